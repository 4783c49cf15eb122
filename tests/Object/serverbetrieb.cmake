# The server engine as workstations and administrators meet it, on a throw-away PostgreSQL cluster.
add_executable(morvendo-arbeitsplatz ${CMAKE_CURRENT_LIST_DIR}/arbeitsplatz.cpp)
target_link_libraries(morvendo-arbeitsplatz PRIVATE Object)
morvendo_add_test(tst_serverbetrieb SOURCES Object/tst_serverbetrieb.cpp LIBS Dialog)
target_compile_definitions(tst_serverbetrieb PRIVATE MORVENDO_ARBEITSPLATZ="$<TARGET_FILE:morvendo-arbeitsplatz>")
add_dependencies(tst_serverbetrieb morvendo-arbeitsplatz)
