morvendo_add_test(tst_konflikt SOURCES Dialog/tst_konflikt.cpp LIBS Dialog)
# The other workstation as a second running program.
add_executable(morvendo-andererplatz ${CMAKE_CURRENT_LIST_DIR}/andererplatz.cpp)
target_link_libraries(morvendo-andererplatz PRIVATE Object)
target_compile_definitions(tst_konflikt PRIVATE MORVENDO_ANDERERPLATZ="$<TARGET_FILE:morvendo-andererplatz>")
add_dependencies(tst_konflikt morvendo-andererplatz)
