# cellcheck's check framework, installed for checkers outside cellcheck's own tree:
#
#   find_package(cellcheck REQUIRED)
#   add_executable(my_checker my_checker.cc)
#   target_link_libraries(my_checker PRIVATE cellcheck::checker_program)
#
# Each room of the framework is a target named as inside the tree (cellcheck::text,
# cellcheck::platform, cellcheck::os_platform, cellcheck::report, cellcheck::kernels,
# cellcheck::input, cellcheck::output, cellcheck::protocol_common,
# cellcheck::result_file_protocol, cellcheck::problem_package_protocol, cellcheck::entry) that
# gives its headers by their paths in the tree ("framework/input/check_stream.h") and asks for
# C++20. cellcheck::checker_program is all a
# checker program links: the entry, both protocols and cellcheck::program_runtime, which links a
# program as cellcheck's own programs are: the C++ runtime inside it and, on Windows, its standard
# streams and files in binary mode.
include(${CMAKE_CURRENT_LIST_DIR}/cellcheck-targets.cmake)
