# Storage on both engines: the encrypted files and a throw-away PostgreSQL cluster.
morvendo_add_test(tst_engines SOURCES Object/tst_engines.cpp)
