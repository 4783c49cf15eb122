# Moving a home between the encrypted files and a throw-away PostgreSQL cluster.
morvendo_add_test(tst_uebertragung SOURCES Object/tst_uebertragung.cpp LIBS Dialog)
# One case runs the program itself with --auf-server.
target_compile_definitions(tst_uebertragung PRIVATE MORVENDO_BIN="$<TARGET_FILE:morvendo>")
add_dependencies(tst_uebertragung morvendo)
# A copy into files that stops at a given step, to be killed there.
add_executable(morvendo-kopiehalt ${CMAKE_CURRENT_LIST_DIR}/kopiehalt.cpp)
target_link_libraries(morvendo-kopiehalt PRIVATE Object)
target_compile_definitions(tst_uebertragung PRIVATE MORVENDO_KOPIEHALT="$<TARGET_FILE:morvendo-kopiehalt>")
add_dependencies(tst_uebertragung morvendo-kopiehalt)
