morvendo_add_test(tst_export SOURCES Online/tst_export.cpp)
# vsftpd, ProFTPD and Pure-FTPd serve most tests; the Python server only
# breaks a connection off on request.
# The Python server runs on the system's Python, where the distribution
# installs pyftpdlib (a Python of the user's own in PATH usually lacks it).
find_program(MORVENDO_SYSTEM_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT MORVENDO_SYSTEM_PYTHON3)
  find_program(MORVENDO_SYSTEM_PYTHON3 python3 REQUIRED)
endif()
target_compile_definitions(tst_export PRIVATE
  MORVENDO_PYTHON3="${MORVENDO_SYSTEM_PYTHON3}"
  MORVENDO_FTPSERVER="${CMAKE_CURRENT_LIST_DIR}/ftpserver.py"
  # ProFTPD and Pure-FTPd, unpacked by scripts/install-deps.sh
  MORVENDO_FTPD_DIR="/opt/morvendo-ftpd")
find_package(Qt6 REQUIRED COMPONENTS Network)
target_link_libraries(tst_export PRIVATE Qt6::Network)
