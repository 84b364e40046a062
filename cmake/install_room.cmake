# The framework for checkers outside this tree. `cmake --install` puts every room of framework/
# (checker_room hands each to checker_install_room) into the prefix, in the component `dev` (the
# cellcheck-dev package; the programs are the component `programs`):
#   include/cellcheck/<the header's path in the tree>, so that a jury's sources include
#     "framework/input/check_stream.h" as ours do, with include/cellcheck as the include folder;
#   <libdir>/lib<target>.a, one archive a room;
#   <libdir>/cmake/cellcheck/, the CMake package (cmake/install_package.cmake) whose targets are
#     named as inside the tree: cellcheck::input, cellcheck::os_platform, ...
set(CHECKER_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/cellcheck)

# checker_install_target(target) installs a library of the framework into the package's targets
# under its name inside the tree, cellcheck::<target without its cellcheck_ prefix>.
function(checker_install_target target)
  string(REGEX REPLACE "^cellcheck_" "" name ${target})
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${name})
  install(TARGETS ${target} EXPORT cellcheck-targets
          ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
          OBJECTS DESTINATION ${CMAKE_INSTALL_LIBDIR}/cellcheck COMPONENT dev)
endfunction()

# checker_install_room(target folder headers...) installs a room: its archive, its headers at
# their paths in the tree, and the include folder and C++20 that its headers need.
function(checker_install_room target folder)
  checker_install_target(${target})
  foreach(header IN LISTS ARGN)
    get_filename_component(header_folder ${folder}/${header} DIRECTORY)
    install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/${header}
            DESTINATION ${CHECKER_INSTALL_INCLUDEDIR}/${header_folder} COMPONENT dev)
  endforeach()
  target_include_directories(${target} INTERFACE $<INSTALL_INTERFACE:${CHECKER_INSTALL_INCLUDEDIR}>)
  target_compile_features(${target} INTERFACE cxx_std_20)
  # A build without the vector kernels installs headers that say so to whoever includes them.
  if(CELLCHECK_SCALAR_ONLY)
    target_compile_definitions(${target} INTERFACE $<INSTALL_INTERFACE:CELLCHECK_SCALAR_ONLY>)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "STATIC_LIBRARY")
    checker_install_plain_code(${target})
  endif()
endfunction()

# An installed archive holds machine code that any linker takes, with any compiler or compiler
# version: never GCC's link-time intermediate language alone, which only the very GCC version that
# wrote it reads. Where the build optimises at link time (cmake/release_lto.cmake), a room's
# objects therefore carry both (-ffat-lto-objects, which must follow CMake's own
# -fno-fat-lto-objects, as target options do), so the programs of this tree are still optimised
# across the rooms; the install then removes the intermediate language, as Debian's packaging does
# for a static library (dh_strip), and where it strips (cpack, cmake --install --strip) the debug
# information and the compiler's notes too. Clang writes no fat objects: its installed rooms are
# built without link-time optimisation.
function(checker_install_plain_code target)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set_property(TARGET ${target} PROPERTY INTERPROCEDURAL_OPTIMIZATION OFF)
  endif()
  set(optimised $<BOOL:$<TARGET_PROPERTY:${target},INTERPROCEDURAL_OPTIMIZATION>>)
  target_compile_options(${target} PRIVATE
                         $<$<AND:$<CXX_COMPILER_ID:GNU>,${optimised}>:-ffat-lto-objects>)
  if(NOT CMAKE_STRIP)
    return()
  endif()
  set(archive "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/")
  string(APPEND archive "$<TARGET_FILE_NAME:${target}>")
  install(CODE "
    set(options)
    if(\"${optimised}\")
      list(APPEND options \"--remove-section=.gnu.lto_*\" \"--remove-section=.gnu.debuglto_*\"
                          --strip-symbol=__gnu_lto_v1 --strip-symbol=__gnu_lto_slim)
    endif()
    if(CMAKE_INSTALL_DO_STRIP)
      list(APPEND options --strip-debug --remove-section=.comment --remove-section=.note)
    endif()
    if(options)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --enable-deterministic-archives \${options}
                              \"${archive}\"
                      COMMAND_ERROR_IS_FATAL ANY)
    endif()" COMPONENT dev)
endfunction()
