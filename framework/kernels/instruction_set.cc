#include "framework/kernels/instruction_set.h"

#if CHECKER_AVX2_KERNELS
#include <cpuid.h>

#endif

namespace checker {
namespace {

#if CHECKER_AVX2_KERNELS
// Three questions to the processor rather than the compiler's runtime detection, which asks some
// twenty, each a trap to the hypervisor on a virtual machine: a tenth of a short run's time.
bool processor_runs_avx2_kernels() {
  unsigned eax = 0;
  unsigned ebx = 0;
  unsigned ecx = 0;
  unsigned edx = 0;
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) return false;
  constexpr unsigned kPopcnt = 1u << 23;
  constexpr unsigned kOsSavesState = 1u << 27;  // xgetbv tells which registers the system keeps
  constexpr unsigned kAvx = 1u << 28;
  if ((ecx & (kPopcnt | kOsSavesState | kAvx)) != (kPopcnt | kOsSavesState | kAvx)) return false;
  // The system must keep the SSE and AVX registers across task switches.
  unsigned low = 0;
  unsigned high = 0;
  __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  if ((low & 0x6u) != 0x6u) return false;
  if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) == 0) return false;
  constexpr unsigned kBmi = 1u << 3;
  constexpr unsigned kAvx2 = 1u << 5;
  constexpr unsigned kBmi2 = 1u << 8;
  return (ebx & (kBmi | kAvx2 | kBmi2)) == (kBmi | kAvx2 | kBmi2);
}
#endif

InstructionSet detect() {
#if CHECKER_AVX2_KERNELS
  if (processor_runs_avx2_kernels()) return InstructionSet::Avx2;
#endif
  return InstructionSet::Scalar;
}

// Read when a check chooses its kernels, so it is a plain variable set once before main.
const InstructionSet detected = detect();

}  // namespace

InstructionSet best_instruction_set() { return detected; }

std::string_view instruction_set_description() {
  if (detected == InstructionSet::Avx2) return "AVX2, BMI2";
  if (!CHECKER_AVX2_KERNELS) return "scalar: this build has no AVX2 kernels";
  return "scalar: this processor lacks AVX2, BMI or BMI2";
}

}  // namespace checker
