# What `cmake --install` puts in place besides the programs and their manual pages (installed by
# checker_program), and the packages CPack builds from that: a .deb and a .tar.gz on Linux, a .zip
# where the programs are built for Windows.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/README.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The wrappers that speak other testing systems' conventions (two of exit codes, one of a score
# on standard output): shell scripts, so not for Windows.
if(NOT WIN32)
  install(PROGRAMS ${PROJECT_SOURCE_DIR}/contrib/checker-library-codes.sh
                   ${PROJECT_SOURCE_DIR}/contrib/codes-0-4-5-6-7.sh
                   ${PROJECT_SOURCE_DIR}/contrib/ioi-style-comparator.sh
          DESTINATION ${CMAKE_INSTALL_DATADIR}/cellcheck/contrib)
endif()

set(CPACK_PACKAGE_NAME cellcheck)
set(CPACK_PACKAGE_VENDOR "cellcheck developers")
set(CPACK_PACKAGE_CONTACT "cellcheck developers <cellcheck@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Contest checker for the grid cells within a radius, in order of distance")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "cellcheck judges a contestant's list of grid cells within a radius of a centre point, "
       "in order of non-decreasing distance, and reports one verdict with a comment in a result "
       "file, on the terminal and through the exit code. cellcheck-validator speaks the output "
       "validator interface of open problem packages; cellgen writes answers and correct outputs.")
# A package carries the programs without their debug information.
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME})
# Only what `cmake --install` installs goes into a package; the build folder never does.
set(CPACK_SOURCE_IGNORE_FILES "/build.*/" "/\\\\.git/")
if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR DEB TGZ)
  set(CPACK_DEBIAN_PACKAGE_SECTION devel)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
endif()
include(CPack)
