# Moving a home between the encrypted files and a throw-away PostgreSQL cluster.
morvendo_add_test(tst_uebertragung SOURCES Object/tst_uebertragung.cpp LIBS Dialog)
# One case runs the program itself with --auf-server.
target_compile_definitions(tst_uebertragung PRIVATE MORVENDO_BIN="$<TARGET_FILE:morvendo>")
add_dependencies(tst_uebertragung morvendo)
