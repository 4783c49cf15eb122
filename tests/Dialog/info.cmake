morvendo_add_test(tst_dlg_info SOURCES Dialog/tst_dlg_info.cpp LIBS Dialog)
