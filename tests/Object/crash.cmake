# The crash campaigns: a writer process killed, or losing its power, at seeded moments.
add_executable(morvendo-crashwriter ${CMAKE_CURRENT_LIST_DIR}/crashwriter.cpp ${CMAKE_CURRENT_LIST_DIR}/CrashHome.h
  ${CMAKE_CURRENT_LIST_DIR}/PowerCutVfs.cpp ${CMAKE_CURRENT_LIST_DIR}/PowerCutVfs.h)
target_link_libraries(morvendo-crashwriter PRIVATE Object)
morvendo_add_test(tst_crash SOURCES Object/tst_crash.cpp Object/CrashHome.h Object/CrashCheck.h)
target_compile_definitions(tst_crash PRIVATE MORVENDO_CRASHWRITER="$<TARGET_FILE:morvendo-crashwriter>")
add_dependencies(tst_crash morvendo-crashwriter)
morvendo_add_test(tst_powercut SOURCES Object/tst_powercut.cpp Object/CrashHome.h Object/CrashCheck.h Object/PowerCutVfs.h)
target_compile_definitions(tst_powercut PRIVATE MORVENDO_CRASHWRITER="$<TARGET_FILE:morvendo-crashwriter>")
add_dependencies(tst_powercut morvendo-crashwriter)
