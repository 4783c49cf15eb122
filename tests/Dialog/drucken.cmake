morvendo_add_test(tst_dlg_drucken SOURCES Dialog/tst_dlg_drucken.cpp LIBS Dialog)
target_compile_definitions(tst_dlg_drucken PRIVATE MORVENDO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
