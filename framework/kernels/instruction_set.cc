#include "framework/kernels/instruction_set.h"

namespace checker {
namespace {

InstructionSet detect() {
#if CHECKER_AVX2_KERNELS
  // Safe however early it runs: the feature table is filled here if no constructor did yet.
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
      __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt")) {
    return InstructionSet::Avx2;
  }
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
