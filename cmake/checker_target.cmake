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

# checker_room(target [SOURCES...] [HEADERS...] [DEPENDS...] [PUBLIC_DEPENDS...]) makes a room: a
# library of SOURCES (header-only without them) that exposes HEADERS (by default every .h of the
# calling folder) and nothing else. Headers are included by their path in the tree
# ("framework/input/check_stream.h"); each room's are linked, one by one, into a folder of the
# build that holds that room's headers alone, and that folder is the only include folder the room
# gives. A source therefore compiles only against its own room and the rooms it names: an include
# that breaks the layering fails to compile. The alias is cellcheck::<target without its
# cellcheck_ prefix>. Every room of framework/ is also installed, under that name, for checkers
# outside this tree (cmake/install_room.cmake).
#
# A room named in DEPENDS is the room's own business: whoever links the room does not see it. A
# room whose own headers include another room's names that one in PUBLIC_DEPENDS, and passes it
# on, since its headers cannot compile without it. A header-only room is all headers, so every
# room it names is public. Every header is compiled alone in its own room (checker_header_check),
# so a header that leans on an include before it, or on a room its room names privately or not at
# all, fails the build.
function(checker_room target)
  cmake_parse_arguments(ARG "" "" "SOURCES;HEADERS;DEPENDS;PUBLIC_DEPENDS" ${ARGN})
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
    target_link_libraries(${target} PUBLIC ${ARG_PUBLIC_DEPENDS} PRIVATE ${ARG_DEPENDS})
  else()
    if(ARG_DEPENDS)
      message(FATAL_ERROR "${target} is header-only: the rooms it names are PUBLIC_DEPENDS")
    endif()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE $<BUILD_INTERFACE:${tree}>)
    target_link_libraries(${target} INTERFACE ${ARG_PUBLIC_DEPENDS})
  endif()
  add_library(cellcheck::${alias} ALIAS ${target})
  checker_header_check(${target} ${folder} ${ARG_HEADERS})
  checker_record_room(${target} ${folder} PUBLIC ${ARG_PUBLIC_DEPENDS} PRIVATE ${ARG_DEPENDS})
  if(folder MATCHES "^framework(/|$)")
    checker_install_room(${target} ${folder} ${ARG_HEADERS})
  endif()
endfunction()

# checker_header_check(target folder HEADERS...): one unit per header that includes that header
# and nothing else, compiled against the room as its users see it (its own headers and the rooms
# it names public), as a part of the normal build.
function(checker_header_check target folder)
  set(units)
  foreach(header IN LISTS ARGN)
    set(unit ${CMAKE_CURRENT_BINARY_DIR}/header_check/${target}/${header}.cc)
    file(CONFIGURE OUTPUT ${unit} CONTENT "#include \"${folder}/${header}\"\n")
    list(APPEND units ${unit})
  endforeach()
  if(units)
    add_library(${target}_header_check OBJECT ${units})
    checker_options(${target}_header_check)
    target_link_libraries(${target}_header_check PRIVATE ${target})
  endif()
endfunction()

# The rooms' graph as the build names it, one line per room: its target, its folder, the rooms it
# names public and those it names privately (each without its cellcheck prefix), tab-separated.
# Written at the end of the configuration to room_graph.tsv, where the layer table's test reads
# it (tests/layering/). Folders an option leaves out are listed as "left out", since their rooms
# are missing from this build's graph for that reason alone.
function(checker_record_room target folder)
  cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE" ${ARGN})
  foreach(kind IN ITEMS PUBLIC PRIVATE)
    set(${kind})
    foreach(room IN LISTS ARG_${kind})
      string(REGEX REPLACE "^cellcheck(::|_)" "" room ${room})
      # Another project's target (GoogleTest's) is no room of this one.
      if(NOT room MATCHES "::")
        list(APPEND ${kind} ${room})
      endif()
    endforeach()
    list(SORT ${kind})
    list(JOIN ${kind} "," ${kind})
  endforeach()
  string(REGEX REPLACE "^cellcheck_" "" name ${target})
  set_property(GLOBAL APPEND PROPERTY CHECKER_ROOM_GRAPH
               "room\t${name}\t${folder}\t${PUBLIC}\t${PRIVATE}")
endfunction()

# checker_folder_left_out(folder): a folder this build's options leave out (see above).
function(checker_folder_left_out folder)
  set_property(GLOBAL APPEND PROPERTY CHECKER_ROOM_GRAPH "left out\t${folder}")
endfunction()

function(checker_write_room_graph)
  get_property(lines GLOBAL PROPERTY CHECKER_ROOM_GRAPH)
  list(JOIN lines "\n" text)
  file(WRITE ${PROJECT_BINARY_DIR}/room_graph.tsv "${text}\n")
endfunction()
cmake_language(DEFER CALL checker_write_room_graph)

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

# GoogleTest, found once here, so that its target is seen by every folder: the tests link it, and
# so does the test support, one of whose headers is a GoogleTest fixture (and, like every header,
# is compiled alone). A cross build finds no GoogleTest built for its target: it builds one from
# the sources that Debian's googletest package installs.
if(CMAKE_CROSSCOMPILING AND CELLCHECK_TESTS AND NOT TARGET GTest::gtest)
  set(CELLCHECK_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources for a cross build")
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${CELLCHECK_GTEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endif()
if((CELLCHECK_TESTS OR CELLCHECK_FUZZ) AND NOT TARGET GTest::gtest)
  find_package(GTest REQUIRED)
endif()

# checker_test(name SOURCES... LIBS...) builds a GoogleTest program and registers its tests.
# LABELS... marks the tests for `ctest -L`.
function(checker_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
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
