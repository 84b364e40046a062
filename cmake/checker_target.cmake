include(CheckCXXCompilerFlag)
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/program_link.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/install_room.cmake)

# One warning set and one sanitizer switch for every target of the project. Warnings are errors
# only where a preset asks for it (CMAKE_COMPILE_WARNING_AS_ERROR in the ci, sanitize and fuzz
# presets): a compiler or build type not tried here warns a user rather than breaking the build.
set(CHECKER_WARNINGS
    -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow
    -Wold-style-cast)

# Paths inside the programs (debug information, __FILE__) name the source and build folders
# relative to themselves, so two builds of one tree from different folders install the very same
# bytes.
check_cxx_compiler_flag(-ffile-prefix-map=a=b CHECKER_HAS_FILE_PREFIX_MAP)
if(CHECKER_HAS_FILE_PREFIX_MAP)
  # The build folder may lie inside the source folder: its map comes last, and wins there.
  add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
                      -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)
endif()

if(CELLCHECK_SANITIZE)
  set(CHECKER_SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all
                             -fno-omit-frame-pointer)
  add_compile_options(${CHECKER_SANITIZE_FLAGS})
  add_link_options(${CHECKER_SANITIZE_FLAGS})
endif()

if(CELLCHECK_FUZZ)
  # Coverage for libFuzzer in every library the targets link, plus the sanitizers they check with.
  set(CHECKER_FUZZ_FLAGS -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all)
  add_compile_options(${CHECKER_FUZZ_FLAGS})
  add_link_options(-fsanitize=address,undefined)
endif()

# The reader's inner loops are a few instructions each: where the linker happens to place one
# across a 64-byte line, a release build ran 7% slower on blank-heavy outputs with the very same
# instructions. Aligning loop heads to 32 bytes makes the speed independent of that luck.
check_cxx_compiler_flag(-falign-loops=32 CHECKER_HAS_ALIGN_LOOPS)
if(CHECKER_HAS_ALIGN_LOOPS)
  add_compile_options($<$<CONFIG:Release>:-falign-loops=32>)
endif()

# The warnings. No include folder: a target reaches a header only through a room it links (below).
function(checker_options target)
  target_compile_options(${target} PRIVATE ${CHECKER_WARNINGS})
endfunction()

# checker_room(target [SOURCES...] [HEADERS...] [DEPENDS...] [PRIVATE_DEPENDS...]) makes a room:
# a library of SOURCES (header-only without them) that exposes HEADERS (by default every .h of the
# calling folder) and nothing else. Headers are included by their path in the tree
# ("framework/input/check_stream.h"); each room's are linked, one by one, into a folder of the
# build that holds that room's headers alone, and that folder is the only include folder the room
# gives. A source therefore compiles only against its own room and the rooms it DEPENDS on: an
# include that breaks the layering fails to compile. The alias is cellcheck::<target without
# its cellcheck_ prefix>. Every room of framework/ is also installed, under that name, for
# checkers outside this tree (cmake/install_room.cmake).
function(checker_room target)
  cmake_parse_arguments(ARG "" "" "SOURCES;HEADERS;DEPENDS;PRIVATE_DEPENDS" ${ARGN})
  if(NOT ARG_HEADERS)
    file(GLOB ARG_HEADERS CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
         ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  set(tree ${PROJECT_BINARY_DIR}/rooms/${target})
  file(REMOVE_RECURSE ${tree})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(header IN LISTS ARG_HEADERS)
    get_filename_component(header_folder ${tree}/${folder}/${header} DIRECTORY)
    file(MAKE_DIRECTORY ${header_folder})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${tree}/${folder}/${header} SYMBOLIC)
  endforeach()
  string(REGEX REPLACE "^cellcheck_" "" alias ${target})
  if(ARG_SOURCES)
    add_library(${target} STATIC ${ARG_SOURCES})
    checker_options(${target})
    target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${tree}>)
    target_link_libraries(${target} PUBLIC ${ARG_DEPENDS} PRIVATE ${ARG_PRIVATE_DEPENDS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE $<BUILD_INTERFACE:${tree}>)
    target_link_libraries(${target} INTERFACE ${ARG_DEPENDS})
  endif()
  add_library(cellcheck::${alias} ALIAS ${target})
  if(folder MATCHES "^framework(/|$)")
    checker_install_room(${target} ${folder} ${ARG_HEADERS})
  endif()
endfunction()

# Programs a user runs land at the top of the build folder (build/cellcheck, build/cellgen), each
# linked as cellcheck::program_runtime says (cmake/program_link.cmake).
# checker_program(target INSTALL) also installs it into bin/ and ships its manual page,
# man/<target>.1, which a shipped program must have: cmake/install_package.cmake installs each
# page in the form its package wants (compressed, or rendered for Windows).
function(checker_program target)
  cmake_parse_arguments(ARG "INSTALL" "" "" ${ARGN})
  checker_options(${target})
  target_link_libraries(${target} PRIVATE cellcheck::program_runtime)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
  if(ARG_INSTALL)
    set(page ${PROJECT_SOURCE_DIR}/man/${target}.1)
    if(NOT EXISTS ${page})
      message(FATAL_ERROR "${target} is installed but has no manual page ${page}")
    endif()
    install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    set_property(GLOBAL APPEND PROPERTY CHECKER_INSTALLED_PROGRAMS ${target})
    set_property(GLOBAL APPEND PROPERTY CHECKER_MANUAL_PAGES ${page})
  endif()
endfunction()

# A cross build finds no GoogleTest built for its target: it builds one from the sources that
# Debian's googletest package installs.
if(CMAKE_CROSSCOMPILING AND CELLCHECK_TESTS AND NOT TARGET GTest::gtest)
  set(CELLCHECK_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources for a cross build")
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${CELLCHECK_GTEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endif()

# checker_test(name SOURCES... LIBS...) builds a GoogleTest program and registers its tests.
# LABELS... marks the tests for `ctest -L`.
function(checker_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT TARGET GTest::gtest)
    find_package(GTest REQUIRED)
  endif()
  include(GoogleTest)
  add_executable(${name} ${ARG_SOURCES})
  checker_options(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  if(ARG_LABELS)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${ARG_LABELS}")
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

# checker_e2e_test(name SOURCES... PROGRAMS... [LIBS...] [DEFINITIONS...]) builds a test that runs
# built programs as processes: each program's path reaches it as the macro <PROGRAM>_PATH (upper
# case, "-" as "_"), the shipped examples' folder as EXAMPLES_DIR, and DEFINITIONS as further
# macros. It links the process runner, the generic test support and LIBS (cellcheck::cell_testing
# for a test of the cell problem's programs). These tests fork and open pseudo-terminals: they are
# Linux programs, and a Windows build leaves them out (its programs are tested by the Linux
# build's tests, see testing/process_runner.h).
function(checker_e2e_test name)
  if(WIN32)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;PROGRAMS;LIBS;DEFINITIONS" ${ARGN})
  checker_test(${name} SOURCES ${ARG_SOURCES}
               LIBS cellcheck::process_runner cellcheck::testing ${ARG_LIBS} LABELS end_to_end)
  target_compile_definitions(${name} PRIVATE EXAMPLES_DIR="${PROJECT_SOURCE_DIR}/examples"
                                             ${ARG_DEFINITIONS})
  foreach(program IN LISTS ARG_PROGRAMS)
    string(TOUPPER "${program}" macro)
    string(REPLACE "-" "_" macro "${macro}")
    target_compile_definitions(${name} PRIVATE ${macro}_PATH="$<TARGET_FILE:${program}>")
  endforeach()
  add_dependencies(${name} ${ARG_PROGRAMS})
endfunction()
