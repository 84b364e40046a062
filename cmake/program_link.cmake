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

# checker_program_link(target): the link options every program takes.
function(checker_program_link target)
  if(CELLCHECK_STATIC_RUNTIME)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
endfunction()
