# cmake -P assemble_package.cmake: writes the problem package, afresh, into PACKAGE_DIR and its
# ZIP into ZIP, with problem.yaml at the ZIP's top. Called by the target problem_package
# (problem/CMakeLists.txt), which passes:
#   SOURCE_DIR       the tree's root
#   PACKAGE_DIR      the package's folder (build/problem/cells)
#   ZIP              the ZIP to write
#   CELLGEN          the generator, which writes each test's correct list
#   INPUT_VALIDATOR  the package's input validator as CMake built it, which every input must pass
#   CLOSURE_DIR      where the configuration wrote, per program, the sources and headers its
#                    CMake program is built from and its definitions (PROGRAM.closure: one
#                    absolute path or -D word a line)
cmake_minimum_required(VERSION 3.25)
set(problem ${SOURCE_DIR}/problem)
file(REMOVE_RECURSE ${PACKAGE_DIR})
file(MAKE_DIRECTORY ${PACKAGE_DIR}/data/sample ${PACKAGE_DIR}/data/secret)

file(COPY_FILE ${problem}/problem.yaml ${PACKAGE_DIR}/problem.yaml)
file(COPY ${problem}/problem_statement DESTINATION ${PACKAGE_DIR})
file(COPY ${problem}/submissions DESTINATION ${PACKAGE_DIR})

# The first sample is the shipped accepted example, so the statement shows what the README shows.
file(COPY_FILE ${SOURCE_DIR}/examples/accepted/input.txt ${PACKAGE_DIR}/data/sample/1.in)
file(COPY_FILE ${SOURCE_DIR}/examples/accepted/output.txt ${PACKAGE_DIR}/data/sample/1.ans)

# The table of tests: every input held to the input validator, every answer cellgen's list.
file(STRINGS ${problem}/tests.tsv rows ENCODING UTF-8 REGEX "^[^#]")
foreach(row IN LISTS rows)
  if(NOT row MATCHES "^(sample|secret)\t([a-z0-9-]+)\t(-?[0-9]+)\t(-?[0-9]+)\t(-?[0-9]+)\t(-?[0-9]+)\t(-?[0-9]+)\t[^\t]+$")
    message(FATAL_ERROR "problem/tests.tsv: not group, name, five integers and what: ${row}")
  endif()
  set(test ${PACKAGE_DIR}/data/${CMAKE_MATCH_1}/${CMAKE_MATCH_2})
  if(EXISTS ${test}.in)
    message(FATAL_ERROR "problem/tests.tsv: two tests named ${CMAKE_MATCH_1}/${CMAKE_MATCH_2}")
  endif()
  file(WRITE ${test}.in
       "${CMAKE_MATCH_3} ${CMAKE_MATCH_4} ${CMAKE_MATCH_5} ${CMAKE_MATCH_6} ${CMAKE_MATCH_7}\n")
endforeach()
file(GLOB inputs ${PACKAGE_DIR}/data/*/*.in)
foreach(input IN LISTS inputs)
  execute_process(COMMAND ${INPUT_VALIDATOR} INPUT_FILE ${input} RESULT_VARIABLE verdict
                  ERROR_VARIABLE reason)
  if(NOT verdict EQUAL 42)
    file(READ ${input} values)
    string(STRIP "${values}" values)
    message(FATAL_ERROR "the package's input validator rejects ${input} (${values}): ${reason}")
  endif()
  # The first sample's answer is the example's own accepted output.
  if(NOT input MATCHES "/sample/1\\.in$")
    string(REGEX REPLACE "\\.in$" ".ans" answer ${input})
    execute_process(COMMAND ${CELLGEN} ${input} ${answer} /dev/null RESULT_VARIABLE status
                    ERROR_VARIABLE said)
    if(NOT status EQUAL 0 OR NOT said STREQUAL "")
      message(FATAL_ERROR "cellgen on ${input}: exit ${status}: ${said}")
    endif()
  endif()
endforeach()

# Each validator, and the visualizer: its sources and headers as copies (the format's verifier
# rejects links out of the package), the list they are compiled from and its build script. The
# visualizer (the 2023-07-draft interface, which a legacy judge passes over) runs the explain tool
# through a script of its own.
file(STRINGS ${problem}/package_sources.txt listed REGEX "^[a-z_]+ ")
set(programs output_validator input_validator output_visualizer)
set(folders output_validators/cellcheck input_validators/cells output_visualizer)
set(binaries run run cellcheck-explain)
foreach(program folder binary IN ZIP_LISTS programs folders binaries)
  set(sources)
  foreach(line IN LISTS listed)
    if(line MATCHES "^${program} (.+)$")
      list(APPEND sources ${CMAKE_MATCH_1})
    endif()
  endforeach()
  file(STRINGS ${CLOSURE_DIR}/${program}.closure closure)
  set(built)
  set(headers)
  set(definitions)
  foreach(path IN LISTS closure)
    if(path MATCHES "^-D")
      list(APPEND definitions ${path})
      continue()
    endif()
    file(RELATIVE_PATH path ${SOURCE_DIR} ${path})
    if(path MATCHES "\\.h$")
      list(APPEND headers ${path})
    else()
      list(APPEND built ${path})
    endif()
  endforeach()
  list(SORT sources)
  list(SORT built)
  if(NOT sources STREQUAL built)
    set(missing ${built})
    list(REMOVE_ITEM missing ${sources})
    set(extra ${sources})
    list(REMOVE_ITEM extra ${built})
    message(FATAL_ERROR "problem/package_sources.txt lists for ${program} other sources than "
                        "its CMake program is built from: missing [${missing}], not built from "
                        "[${extra}]")
  endif()
  set(to ${PACKAGE_DIR}/${folder})
  foreach(path IN LISTS sources headers)
    get_filename_component(where ${to}/src/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${where})
    file(COPY_FILE ${SOURCE_DIR}/${path} ${to}/src/${path})
  endforeach()
  file(COPY_FILE ${problem}/package_sources.txt ${to}/package_sources.txt)
  set(PROGRAM ${program})
  set(BINARY ${binary})
  list(JOIN definitions " " DEFINITIONS)
  set(executable FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE)
  configure_file(${problem}/build_program.sh.in ${to}/build @ONLY ${executable})
  if(program STREQUAL "output_visualizer")
    configure_file(${problem}/output_visualizer_run.sh ${to}/run COPYONLY ${executable})
  endif()
endforeach()

# The ZIP holds the package's files at its top, in a fixed order and with a fixed time, so that
# one tree gives the same bytes.
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${PACKAGE_DIR} ${PACKAGE_DIR}/*)
list(SORT files)
file(REMOVE ${ZIP})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip --mtime=2026-01-01 ${files}
                WORKING_DIRECTORY ${PACKAGE_DIR} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the package's ZIP could not be written: ${ZIP}")
endif()
