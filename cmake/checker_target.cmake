# One warning set and one sanitizer switch for every target of the project.
set(CHECKER_WARNINGS
    -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow
    -Wold-style-cast -Werror)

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
include(CheckCXXCompilerFlag)
check_cxx_compiler_flag(-falign-loops=32 CHECKER_HAS_ALIGN_LOOPS)
if(CHECKER_HAS_ALIGN_LOOPS)
  add_compile_options($<$<CONFIG:Release>:-falign-loops=32>)
endif()

function(checker_options target)
  target_compile_options(${target} PRIVATE ${CHECKER_WARNINGS})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# Programs a user runs land at the top of the build folder (build/cellcheck, build/cellgen).
function(checker_program target)
  checker_options(${target})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
endfunction()

# checker_test(name SOURCES... LIBS...) builds a GoogleTest program and registers its tests.
function(checker_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  find_package(GTest REQUIRED)
  include(GoogleTest)
  add_executable(${name} ${ARG_SOURCES})
  checker_options(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()

# checker_e2e_test(name SOURCES... PROGRAMS...) builds a test that runs built programs as
# processes: each program's path reaches it as the macro <PROGRAM>_PATH (upper case, "-" as "_"),
# and the shipped examples' folder as EXAMPLES_DIR.
function(checker_e2e_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PROGRAMS" ${ARGN})
  checker_test(${name} SOURCES ${ARG_SOURCES}
               LIBS cellcheck::process_runner cellcheck::testing)
  target_compile_definitions(${name} PRIVATE EXAMPLES_DIR="${PROJECT_SOURCE_DIR}/examples")
  foreach(program IN LISTS ARG_PROGRAMS)
    string(TOUPPER "${program}" macro)
    string(REPLACE "-" "_" macro "${macro}")
    target_compile_definitions(${name} PRIVATE ${macro}_PATH="$<TARGET_FILE:${program}>")
  endforeach()
  add_dependencies(${name} ${ARG_PROGRAMS})
endfunction()
