morvendo_add_test(tst_dlg_statistic SOURCES Dialog/tst_dlg_statistic.cpp LIBS Dialog)
