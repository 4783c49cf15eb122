morvendo_add_test(tst_kwmail SOURCES Object/tst_kwmail.cpp)
# The test writes its Outlook .msg fixtures with libgsf's compound-document writer.
find_package(PkgConfig REQUIRED)
pkg_check_modules(KWMAIL_TEST_GSF REQUIRED IMPORTED_TARGET libgsf-1)
target_link_libraries(tst_kwmail PRIVATE PkgConfig::KWMAIL_TEST_GSF)
