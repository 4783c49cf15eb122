morvendo_add_test(tst_dlg_person SOURCES Dialog/tst_dlg_person.cpp LIBS Dialog)
