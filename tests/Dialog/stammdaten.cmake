morvendo_add_test(tst_dlg_stammdaten SOURCES Dialog/tst_dlg_stammdaten.cpp LIBS Dialog)
