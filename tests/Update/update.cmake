# The update check and self-update against a local HTTPS server that the
# test starts itself; the descriptions are signed with the maker's tool.
morvendo_add_test(tst_update SOURCES Update/tst_update.cpp Update/UpdateServer.h LIBS Main)
add_dependencies(tst_update morvendo-sign-update)
target_compile_definitions(tst_update PRIVATE MORVENDO_SIGN_TOOL="$<TARGET_FILE:morvendo-sign-update>")
