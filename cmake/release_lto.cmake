# A Release build, the one docs/install.md installs and packages, is optimised across units at
# link time, as the release preset that the benchmarks measure is: the checker's inner loop runs
# through a kernel table and a stream that live in other libraries, and without link-time
# optimisation neither is inlined. A builder's own choice (-DCMAKE_INTERPROCEDURAL_OPTIMIZATION)
# stands, and a compiler without it builds as before. The other build types keep their own link:
# the tests' many programs would link several times slower.
if(CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT DEFINED CMAKE_INTERPROCEDURAL_OPTIMIZATION)
  include(CheckIPOSupported)
  check_ipo_supported(RESULT checker_release_lto LANGUAGES CXX)
  set(CMAKE_INTERPROCEDURAL_OPTIMIZATION ${checker_release_lto})
endif()
