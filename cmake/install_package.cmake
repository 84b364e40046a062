# What `cmake --install` puts in place besides the programs (installed by checker_program), and
# the packages CPack builds from that: a .deb and a .tar.gz on Linux, a .zip
# where the programs are built for Windows.
# The wrappers that speak other testing systems' conventions (two of exit codes, one of a score
# on standard output): shell scripts, so not for Windows.
if(NOT WIN32)
  install(PROGRAMS ${PROJECT_SOURCE_DIR}/contrib/checker-library-codes.sh
                   ${PROJECT_SOURCE_DIR}/contrib/codes-0-4-5-6-7.sh
                   ${PROJECT_SOURCE_DIR}/contrib/ioi-style-comparator.sh
          DESTINATION ${CMAKE_INSTALL_DATADIR}/cellcheck/contrib)
endif()


# Files a package ships in another form than the tree holds them (compressed, with CR LF,
# rendered) are made by the build under shipped/, by packaging/ship_file.cmake.
set(CHECKER_SHIPPED ${PROJECT_BINARY_DIR}/shipped)
set(CHECKER_SHIP_SCRIPT ${PROJECT_SOURCE_DIR}/packaging/ship_file.cmake)
# checker_ship(mode source shipped destination [DEFINES -DNAME=VALUE...] [DEPENDS FILE...]) makes
# shipped/<shipped> from <source> in one of the script's modes and installs it into <destination>.
function(checker_ship mode source shipped destination)
  cmake_parse_arguments(ARG "" "" "DEFINES;DEPENDS" ${ARGN})
  set(out ${CHECKER_SHIPPED}/${shipped})
  get_filename_component(folder ${out} DIRECTORY)
  file(MAKE_DIRECTORY ${folder})
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DMODE=${mode} -DIN=${source} -DOUT=${out} ${ARG_DEFINES}
            -P ${CHECKER_SHIP_SCRIPT}
    DEPENDS ${source} ${ARG_DEPENDS} ${CHECKER_SHIP_SCRIPT}
    COMMENT "Shipping ${shipped}"
    VERBATIM)
  install(FILES ${out} DESTINATION ${destination})
  set_property(GLOBAL APPEND PROPERTY CHECKER_SHIPPED_FILES ${out})
endfunction()

get_property(checker_pages GLOBAL PROPERTY CHECKER_MANUAL_PAGES)
# Each page names the release it describes in its footer (.Os), where man would otherwise print
# the system's name: it must be this one.
foreach(page IN LISTS checker_pages)
  file(STRINGS ${page} checker_os REGEX "^\\.Os")
  if(NOT checker_os STREQUAL ".Os ${PROJECT_NAME} ${PROJECT_VERSION}")
    message(FATAL_ERROR "${page}: its footer line is '${checker_os}', not "
                        "'.Os ${PROJECT_NAME} ${PROJECT_VERSION}'")
  endif()
endforeach()
get_property(checker_programs GLOBAL PROPERTY CHECKER_INSTALLED_PROGRAMS)
file(GLOB checker_documents CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.md)

if(NOT WIN32)
  # As Debian's rules want them: manual pages and documents compressed, a changelog (this is a
  # native package, so changelog.gz), the licence as a machine-readable copyright file (which
  # holds it whole, so LICENSE itself is not installed twice), and lintian's overrides, each
  # with the reason it holds.
  foreach(page IN LISTS checker_pages)
    get_filename_component(name ${page} NAME)
    checker_ship(gzip ${page} man1/${name}.gz ${CMAKE_INSTALL_MANDIR}/man1)
  endforeach()
  # The front page of the tree speaks of the tree (build/cellcheck, examples/): the installed
  # README is one of its own that speaks of the installed paths.
  checker_ship(gzip ${PROJECT_SOURCE_DIR}/packaging/README.installed.md doc/README.md.gz
               ${CMAKE_INSTALL_DOCDIR})
  # The examples as they are, small text files and pictures a user runs the checker on, so left
  # uncompressed, as Debian leaves examples.
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
  foreach(document IN LISTS checker_documents)
    get_filename_component(name ${document} NAME)
    checker_ship(gzip ${document} doc/docs/${name}.gz ${CMAKE_INSTALL_DOCDIR}/docs)
  endforeach()

  set(checker_changelog ${PROJECT_SOURCE_DIR}/packaging/debian/changelog)
  # The changelog names each release's version, as a changelog does: its latest entry must be
  # the project's version, or the package would describe another release.
  file(STRINGS ${checker_changelog} checker_latest_entry LIMIT_COUNT 1)
  string(REGEX MATCH "^${PROJECT_NAME} \\(([^)]*)\\) " checker_latest_entry
         "${checker_latest_entry}")
  if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "packaging/debian/changelog: its latest entry is version "
                        "'${CMAKE_MATCH_1}', the project's is ${PROJECT_VERSION}: add an entry "
                        "for ${PROJECT_VERSION} at the top")
  endif()
  checker_ship(gzip ${checker_changelog} doc/changelog.gz ${CMAKE_INSTALL_DOCDIR})
  checker_ship(copyright ${PROJECT_SOURCE_DIR}/packaging/debian/copyright.in doc/copyright
               ${CMAKE_INSTALL_DOCDIR}
               DEFINES -DLICENSE=${PROJECT_SOURCE_DIR}/LICENSE
               DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME ${PROJECT_NAME})

  # A stripped program keeps the compiler's .comment section, which nothing reads: removed as
  # Debian's own packaging removes it (dh_strip), when the install strips (cpack, or
  # cmake --install --strip).
  if(CMAKE_OBJCOPY)
    foreach(program IN LISTS checker_programs)
      # Where the install put it: the prefix and DESTDIR as the install sees them.
      set(installed "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/")
      string(APPEND installed "$<TARGET_FILE_NAME:${program}>")
      install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
          execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                                  --remove-section=.note \"${installed}\"
                          COMMAND_ERROR_IS_FATAL ANY)
        endif()")
    endforeach()
  endif()
else()
  # For a Windows judge, who unpacks the ZIP and opens what is at its top: a README of its own
  # (the front page of the tree speaks of building it) and LICENSE as text files with CR LF, the
  # manual pages rendered to HTML, the examples as they are, and beside the .exe files the
  # exit-code wrappers as .cmd scripts (the shell wrappers above need a POSIX shell).
  checker_ship(crlf ${PROJECT_SOURCE_DIR}/packaging/windows/README.txt README.txt .)
  checker_ship(crlf ${PROJECT_SOURCE_DIR}/LICENSE LICENSE.txt .)
  foreach(document IN LISTS checker_documents)
    get_filename_component(name ${document} NAME_WE)
    checker_ship(crlf ${document} docs/${name}.txt docs)
  endforeach()
  find_program(CELLCHECK_MANDOC mandoc DOC "mandoc, which renders the manual pages to HTML")
  foreach(page IN LISTS checker_pages)
    get_filename_component(name ${page} NAME_WE)
    if(CELLCHECK_MANDOC)
      checker_ship(html ${page} manuals/${name}.html manuals DEFINES -DTOOL=${CELLCHECK_MANDOC})
    else()
      message(WARNING "mandoc not found: the ZIP holds the manual pages unrendered")
      install(FILES ${page} DESTINATION manuals)
    endif()
  endforeach()
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION examples)
  foreach(wrapper checker-library-codes codes-0-4-5-6-7)
    checker_ship(crlf ${PROJECT_SOURCE_DIR}/packaging/windows/${wrapper}.cmd bin/${wrapper}.cmd
                 ${CMAKE_INSTALL_BINDIR})
  endforeach()
endif()

# The framework's CMake package (the rooms install themselves, cmake/install_room.cmake): the
# targets a program links besides the rooms, the exported targets, the configuration and its
# version, which a checker of the same major version accepts. The archives are built for one
# processor and compiler target, so the version file also refuses another pointer size.
checker_install_target(cellcheck_checker_program)
checker_install_target(cellcheck_program_runtime)
if(TARGET cellcheck_binary_stdio)
  checker_install_target(cellcheck_binary_stdio)
endif()
set(checker_package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/cellcheck)
install(EXPORT cellcheck-targets NAMESPACE cellcheck:: DESTINATION ${checker_package_dir}
        COMPONENT dev)
include(CMakePackageConfigHelpers)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/cellcheck-config-version.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/cellcheck-config.cmake
              ${PROJECT_BINARY_DIR}/cellcheck-config-version.cmake
        DESTINATION ${checker_package_dir} COMPONENT dev)
if(NOT WIN32)
  # A Debian package has a documentation folder of its own with the copyright file and the
  # changelog: the programs' very files.
  install(FILES ${CHECKER_SHIPPED}/doc/copyright ${CHECKER_SHIPPED}/doc/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/cellcheck-dev COMPONENT dev)
endif()

get_property(checker_shipped_files GLOBAL PROPERTY CHECKER_SHIPPED_FILES)
add_custom_target(shipped_files ALL DEPENDS ${checker_shipped_files})

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "cellcheck developers")
# Whoever builds the package answers for it: -DCELLCHECK_PACKAGE_MAINTAINER="Name <address>".
set(CELLCHECK_PACKAGE_MAINTAINER "cellcheck developers <cellcheck@packages.invalid>"
    CACHE STRING "The packages' maintainer: a name and a mail address")
set(CPACK_PACKAGE_CONTACT "${CELLCHECK_PACKAGE_MAINTAINER}")
# Each package's description starts with its own summary line (so no CPACK_PACKAGE_DESCRIPTION_
# SUMMARY, which CPack would put before both); lines of at most 80 columns, as a package
# description is shown on a terminal.
string(JOIN "\n" CPACK_DEBIAN_PROGRAMS_DESCRIPTION
       "Contest checker for the grid cells within a radius, in order of distance"
       "cellcheck judges a contestant's list of the grid cells that lie within a radius"
       "of a centre point, in order of non-decreasing distance, and reports exactly one"
       "verdict with a comment: in a result file, on the terminal and through the exit"
       "code. A checker for a programming contest's testing system."
       ""
       "The package also holds cellcheck-validator, the same check as an output"
       "validator of open problem packages; cellgen, which writes a test's answer and"
       "a correct output; cellcheck-explain, which shows the jury the facts behind a"
       "verdict and draws them; and wrappers for the exit codes of other testing"
       "systems.")
string(JOIN "\n" CPACK_DEBIAN_DEV_DESCRIPTION
       "Check framework of the cellcheck contest checker (development files)"
       "The framework that cellcheck is built on, for a jury's checker of another"
       "problem: three input streams that read integers and words and charge every"
       "fault of form to the file it lies in, one verdict a run with its comment, and"
       "the protocols that deliver it: cellcheck's own (a result file, the terminal"
       "and an exit code) and an output validator of open problem packages."
       ""
       "The package holds the headers, the static libraries and a CMake package:"
       "find_package(cellcheck) gives each part as a target to link."
       ""
       "An example checker is in cellcheck's sources, in the folder example-checker.")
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
  # One .deb a component: the programs as cellcheck, the framework as cellcheck-dev. The
  # .tar.gz holds both.
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME ${PROJECT_NAME})
  set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # Headers and static libraries load nothing at run time, and what linking them needs beside a
  # C++ compiler (the C and C++ libraries' development files) comes with the compiler, which
  # Debian's rules let a package take for granted (build-essential): no Depends. The CMake
  # package is one way to use them among others.
  set(CPACK_DEBIAN_DEV_PACKAGE_NAME ${PROJECT_NAME}-dev)
  set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
  set(CPACK_DEBIAN_DEV_PACKAGE_SUGGESTS cmake)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
endif()
include(cmake/reproducible_packages.cmake)
include(CPack)
