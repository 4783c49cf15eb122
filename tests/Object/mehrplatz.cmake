# Workstations as processes of their own (the crash writer) on one home.
morvendo_add_test(tst_mehrplatz SOURCES Object/tst_mehrplatz.cpp Object/CrashHome.h)
target_compile_definitions(tst_mehrplatz PRIVATE MORVENDO_CRASHWRITER="$<TARGET_FILE:morvendo-crashwriter>")
add_dependencies(tst_mehrplatz morvendo-crashwriter)
add_test(NAME tst_mehrplatz_server COMMAND tst_mehrplatz)
set_tests_properties(tst_mehrplatz_server PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;MORVENDO_TEST_ENGINE=server"
  TIMEOUT 300)
