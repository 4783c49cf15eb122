# The server engine as workstations and administrators meet it, on a throw-away PostgreSQL cluster.
morvendo_add_test(tst_serverbetrieb SOURCES Object/tst_serverbetrieb.cpp LIBS Dialog)
