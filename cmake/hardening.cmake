# The hardening Debian's own builds get (dpkg-buildflags): a stack protector on every function
# with a local array or an address taken, glibc's checked variants of the string and memory
# functions where a size is known at compile time, and a Global Offset Table that is resolved at
# start-up and then made read-only. They apply to the optimised builds (Release, RelWithDebInfo,
# MinSizeRel): the release preset, the packages and an install built by hand. They stay off
#  - in a Debug build, where _FORTIFY_SOURCE has no effect without optimisation and glibc warns;
#  - under the sanitizers and the fuzzer, which intercept the very functions fortification
#    replaces;
#  - on Windows, whose .exe files are no Debian program: a PE file has no read-only relocation
#    section for the linker flags to make.
# A packager whose build system adds its own flags may turn them off with
# -DCELLCHECK_HARDENING=OFF.
#
# Their cost on the checker's hot path was measured with bench/run.py --repeat 9 --compare
# before=<the release build with -DCELLCHECK_HARDENING=OFF>, twice: no case ran more than 3%
# slower in both runs (the worst, 20 million pairs, 1.06 in one run and 0.93 in the other; 3
# million pairs 0.97 and 1.08), within the runs' noise, so every unit keeps every flag. The stack
# protector reaches the hot path only in a few functions: the vectorised pair scan and the repeat
# check of short runs, once a block or a run, and the general pair check, once a pair the scan
# declines (the 255-byte tokens case, all of whose pairs go that way, ran 1.00 and 0.59).
option(CELLCHECK_HARDENING "Build optimised programs with Debian's hardening flags" ON)

include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)

if(CELLCHECK_HARDENING AND NOT WIN32 AND NOT CELLCHECK_SANITIZE AND NOT CELLCHECK_FUZZ)
  set(checker_optimised $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
  check_cxx_compiler_flag(-fstack-protector-strong CHECKER_HAS_STACK_PROTECTOR_STRONG)
  if(CHECKER_HAS_STACK_PROTECTOR_STRONG)
    add_compile_options($<${checker_optimised}:-fstack-protector-strong>)
  endif()
  # Undefined first: a compiler that fortifies by default (at another level) would otherwise warn
  # of a redefinition, which the warnings-as-errors builds refuse.
  add_compile_options($<${checker_optimised}:-U_FORTIFY_SOURCE>
                      $<${checker_optimised}:-D_FORTIFY_SOURCE=2>)
  check_linker_flag(CXX "LINKER:-z,relro,-z,now" CHECKER_HAS_RELRO_NOW)
  if(CHECKER_HAS_RELRO_NOW)
    add_link_options($<${checker_optimised}:LINKER:-z,relro,-z,now>)
  endif()
endif()
