morvendo_add_test(tst_dlg_vorlagen SOURCES Dialog/tst_dlg_vorlagen.cpp LIBS Dialog)
