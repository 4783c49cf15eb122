morvendo_add_test(tst_owngui SOURCES OwnGui/tst_owngui.cpp LIBS OwnGui)
