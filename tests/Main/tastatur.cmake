morvendo_add_test(tst_tastatur SOURCES Main/tst_tastatur.cpp LIBS Main)
