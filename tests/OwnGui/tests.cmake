morvendo_add_test(tst_owngui SOURCES OwnGui/tst_owngui.cpp LIBS OwnGui)
morvendo_add_test(tst_gebietsschema SOURCES OwnGui/tst_gebietsschema.cpp LIBS OwnGui)
