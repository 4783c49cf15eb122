morvendo_add_test(tst_reports SOURCES Report/tst_reports.cpp Report/PdfLesen.h LIBS Report)
target_compile_definitions(tst_reports PRIVATE MORVENDO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
