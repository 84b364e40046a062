#include "framework/kernels/scan_path.h"

namespace checker {
namespace {

ScanPath detect() {
#if CHECKER_VECTOR_KERNELS
  // Safe however early it runs: the feature table is filled here if no constructor did yet.
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
      __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt")) {
    return ScanPath::Vector;
  }
#endif
  return ScanPath::Scalar;
}

// Read on every check, so it is a plain variable set once before main.
const ScanPath detected = detect();
ScanPath chosen = detected;

}  // namespace

ScanPath best_scan_path() { return detected; }

ScanPath scan_path() { return chosen; }

void set_scan_path(ScanPath path) { chosen = path == ScanPath::Vector ? detected : path; }

std::string_view scan_path_description() {
  if (chosen == ScanPath::Vector) return "vectorised (AVX2, BMI2)";
  if (!CHECKER_VECTOR_KERNELS) return "scalar: this build has no vectorised kernels";
  if (detected == ScanPath::Scalar) return "scalar: this processor lacks AVX2, BMI or BMI2";
  return "scalar: chosen for this run";
}

}  // namespace checker
