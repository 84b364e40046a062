#include "framework/kernels/instruction_set.h"

#if CHECKER_AVX2_KERNELS
#include <cpuid.h>

// glibc's dynamic loader has asked the processor and the system already, before main: its
// answers are read from memory where it keeps them, for no cpuid of our own.
#if defined(__GLIBC__) && __has_include(<sys/platform/x86.h>)
// The header is C's: clang's C++ has no _Bool, which GCC's takes for bool.
#ifdef __clang__
#define _Bool bool  // NOLINT(bugprone-reserved-identifier): the header's own spelling
#endif
#include <sys/platform/x86.h>
#ifdef __clang__
#undef _Bool
#endif
#define CHECKER_FEATURES_FROM_GLIBC 1
#endif
#endif
#ifndef CHECKER_FEATURES_FROM_GLIBC
#define CHECKER_FEATURES_FROM_GLIBC 0
#endif

namespace checker {
namespace {

#if CHECKER_AVX2_KERNELS
// A few questions to the processor rather than the compiler's runtime detection, which asks some
// twenty, each a trap to the hypervisor on a virtual machine: a tenth of a short run's time.
struct Features {
  bool avx2 = false;
  bool avx512 = false;
};

#if CHECKER_FEATURES_FROM_GLIBC
// A feature glibc calls active is one the processor has and the system keeps the registers of
// (AVX2 the 256-bit ones, AVX-512 the mask registers and the 512-bit ones), as the questions
// below ask it; each cpuid is a trap to the hypervisor on a virtual machine, a fiftieth of a short
// run's time for the two.
Features processor_features() {
  Features features;
  features.avx2 = CPU_FEATURE_ACTIVE(POPCNT) && CPU_FEATURE_ACTIVE(AVX2) &&
                  CPU_FEATURE_ACTIVE(BMI1) && CPU_FEATURE_ACTIVE(BMI2);
  features.avx512 = features.avx2 && CPU_FEATURE_ACTIVE(AVX512F) && CPU_FEATURE_ACTIVE(AVX512BW) &&
                    CPU_FEATURE_ACTIVE(AVX512VL) && CPU_FEATURE_ACTIVE(AVX512_VBMI2);
  return features;
}
#else
Features processor_features() {
  unsigned eax = 0;
  unsigned ebx = 0;
  unsigned ecx = 0;
  unsigned edx = 0;
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) return {};
  constexpr unsigned kPopcnt = 1u << 23;
  constexpr unsigned kOsSavesState = 1u << 27;  // xgetbv tells which registers the system keeps
  constexpr unsigned kAvx = 1u << 28;
  if ((ecx & (kPopcnt | kOsSavesState | kAvx)) != (kPopcnt | kOsSavesState | kAvx)) return {};
  // The registers the system keeps across task switches: SSE and AVX for the AVX2 kernels, and the
  // mask registers and all of the 512-bit ones for the AVX-512 scan.
  unsigned low = 0;
  unsigned high = 0;
  __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  constexpr unsigned kSseAvxState = 0x6u;
  constexpr unsigned kAvx512State = 0xE0u;
  if ((low & kSseAvxState) != kSseAvxState) return {};
  if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) == 0) return {};
  constexpr unsigned kBmi = 1u << 3;
  constexpr unsigned kAvx2 = 1u << 5;
  constexpr unsigned kBmi2 = 1u << 8;
  constexpr unsigned kAvx512F = 1u << 16;
  constexpr unsigned kAvx512Bw = 1u << 30;
  constexpr unsigned kAvx512Vl = 1u << 31;
  constexpr unsigned kAvx512Vbmi2 = 1u << 6;  // in ecx
  Features features;
  features.avx2 = (ebx & (kBmi | kAvx2 | kBmi2)) == (kBmi | kAvx2 | kBmi2);
  features.avx512 =
      features.avx2 && (low & kAvx512State) == kAvx512State &&
      (ebx & (kAvx512F | kAvx512Bw | kAvx512Vl)) == (kAvx512F | kAvx512Bw | kAvx512Vl) &&
      (ecx & kAvx512Vbmi2) != 0;
  return features;
}
#endif
#endif

InstructionSet detect() {
#if CHECKER_AVX2_KERNELS
  const Features features = processor_features();
  if (features.avx512) return InstructionSet::Avx512;
  if (features.avx2) return InstructionSet::Avx2;
#endif
  return InstructionSet::Scalar;
}

// Read when a check chooses its kernels, so it is a plain variable set once before main.
const InstructionSet detected = detect();

}  // namespace

InstructionSet best_instruction_set() { return detected; }

std::string_view instruction_set_description() {
  if (detected == InstructionSet::Avx512) return "AVX-512 (F, BW, VL, VBMI2), AVX2, BMI2";
  if (detected == InstructionSet::Avx2) return "AVX2, BMI2";
  if (!CHECKER_AVX2_KERNELS) return "scalar: this build has no AVX2 kernels";
  return "scalar: this processor lacks AVX2, BMI or BMI2";
}

}  // namespace checker
