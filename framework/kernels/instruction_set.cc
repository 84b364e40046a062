#include "framework/kernels/instruction_set.h"

#if CHECKER_AVX2_KERNELS
#include <cpuid.h>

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
