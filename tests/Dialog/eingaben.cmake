morvendo_add_test(tst_dlg_eingaben SOURCES Dialog/tst_dlg_eingaben.cpp LIBS Dialog)
