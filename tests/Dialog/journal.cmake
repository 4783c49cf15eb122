morvendo_add_test(tst_dlg_journal SOURCES Dialog/tst_dlg_journal.cpp LIBS Dialog)
