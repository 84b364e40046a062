# How the programs are linked. A program loads only the C library and the system's loader at
# start-up: the C++ runtime (libstdc++ and libgcc) is linked into it, which spares a short run
# the loading and relocation of libstdc++ (most of a three-pair check's time) and leaves the
# package depending on the C library alone. The C library stays shared: the console's conversion
# (iconv) and the locale come from it, as they do for every program of the system.
#
# Not for the sanitizer and fuzzing builds, whose runtimes replace operator new and delete from a
# shared library, nor for Windows, whose package carries what it needs.
set(checker_static_runtime_default OFF)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND
   NOT CELLCHECK_SANITIZE AND NOT CELLCHECK_FUZZ)
  set(checker_static_runtime_default ON)
endif()
option(CELLCHECK_STATIC_RUNTIME "Link libstdc++ and libgcc into the programs (the C library stays shared)"
       ${checker_static_runtime_default})
set(CHECKER_PROGRAM_LINK_OPTIONS)
if(CELLCHECK_STATIC_RUNTIME)
  set(CHECKER_PROGRAM_LINK_OPTIONS -static-libstdc++ -static-libgcc)
endif()

# checker_program_link(target): the link options every program takes.
function(checker_program_link target)
  target_link_options(${target} PRIVATE ${CHECKER_PROGRAM_LINK_OPTIONS})
endfunction()

# cellcheck::program_runtime: everything a program of the framework links besides its rooms, as
# one target, so that checker_program and a jury's program outside this tree (it is installed
# with the framework) are linked alike: the runtime above and, on Windows, every runtime linked in
# (as the MinGW toolchain file links ours: a .exe then needs only the DLLs of Windows itself, on
# any testing machine) and the object that puts the standard streams and every file into binary
# mode (framework/platform/). That object is named through $<TARGET_OBJECTS>, since an object
# library's objects reach only the targets that link it directly, never those that link it
# through another; by its name in the package, which the installed target keeps as it is.
add_library(cellcheck_program_runtime INTERFACE)
add_library(cellcheck::program_runtime ALIAS cellcheck_program_runtime)
target_link_options(cellcheck_program_runtime INTERFACE ${CHECKER_PROGRAM_LINK_OPTIONS})
if(WIN32)
  target_link_options(cellcheck_program_runtime INTERFACE -static)
  target_link_libraries(cellcheck_program_runtime
                        INTERFACE $<TARGET_OBJECTS:cellcheck::binary_stdio>)
endif()
