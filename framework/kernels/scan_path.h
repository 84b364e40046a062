// Which scan reads a block: today's scalar reader, or the vectorised kernels. Chosen once at
// start-up from what the processor offers; the program itself is built for the baseline x86-64,
// and only the kernels are compiled for AVX2 and BMI2.
#pragma once

#include <cstdint>
#include <string_view>

// The kernels exist for x86-64 (also under MinGW) unless the build asks for the scalar path only.
#if (defined(__x86_64__) || defined(_M_X64)) && !defined(CELLCHECK_SCALAR_ONLY)
#define CHECKER_VECTOR_KERNELS 1
#else
#define CHECKER_VECTOR_KERNELS 0
#endif

// What the kernels are compiled for; they run only where the processor has all of it.
#define CHECKER_VECTOR_TARGET __attribute__((target("avx2,bmi,bmi2,popcnt")))

namespace checker {

enum class ScanPath : std::uint8_t { Scalar, Vector };

// The fastest path this build and this processor can run.
ScanPath best_scan_path();

// The path in use: best_scan_path() from start-up on. Tests set it to Scalar to hold the two
// against each other; setting Vector where it is not available has no effect.
ScanPath scan_path();
void set_scan_path(ScanPath path);

// A short plain description of the path in use, for a test log: "vectorised (AVX2)", or why the
// scalar path runs.
std::string_view scan_path_description();

}  // namespace checker
