morvendo_add_test(tst_konflikt SOURCES Dialog/tst_konflikt.cpp LIBS Dialog)
