// Which instruction set the kernels may use: detected once, before main, from what this build
// holds and what the processor offers. The programs themselves are built for the baseline x86-64;
// only the kernels of an instruction set's own folder are compiled for it.
#pragma once

#include <cstdint>
#include <string_view>

// The AVX2 kernels exist for x86-64 (also under MinGW) unless the build asks for the scalar ones
// only; the AVX-512 scan, which shares their second pass, exists beside them. Only the files that
// define or choose kernels look at this.
#if (defined(__x86_64__) || defined(_M_X64)) && !defined(CELLCHECK_SCALAR_ONLY)
#define CHECKER_AVX2_KERNELS 1
#else
#define CHECKER_AVX2_KERNELS 0
#endif

// What the AVX2 kernels are compiled for; they run only where the processor has all of it.
#define CHECKER_AVX2_TARGET __attribute__((target("avx2,bmi,bmi2,popcnt")))
// What the AVX-512 scan is compiled for: the AVX2 set and the 512-bit byte compares and
// compression.
#define CHECKER_AVX512_TARGET \
  __attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi2,avx2,bmi,bmi2,popcnt")))

namespace checker {

// Each set holds the one before it: a processor that runs Avx512 (AVX-512 F, BW, VL and VBMI2
// with the AVX2 set) runs the Avx2 kernels too.
enum class InstructionSet : std::uint8_t { Scalar, Avx2, Avx512 };

// The widest instruction set this build and this processor can run.
InstructionSet best_instruction_set();

// Whether this build and this processor run the kernels of `set`.
inline bool runs_kernels_of(InstructionSet set) { return best_instruction_set() >= set; }

// A short plain description of best_instruction_set(), for a test log: "AVX2, BMI2", or why the
// scalar kernels run.
std::string_view instruction_set_description();

}  // namespace checker
