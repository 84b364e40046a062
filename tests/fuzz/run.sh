#!/usr/bin/env bash
# Builds the fuzz targets and runs each for SECONDS (default 60) on all cores but one, starting
# from the seed corpus in tests/fuzz/corpus. New inputs go to build-fuzz/corpus, findings to
# build-fuzz/findings; the script fails when any target finds something.
#   tests/fuzz/run.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] ||
  targets=(integer_fuzz check_fuzz group_fuzz input_agreement_fuzz scan_fuzz validator_fuzz
           explain_fuzz)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

jobs=${FUZZ_JOBS:-$(( $(nproc) > 2 ? $(nproc) / ${#targets[@]} - 1 : 1 ))}
[ "$jobs" -ge 1 ] || jobs=1
status=0
for target in "${targets[@]}"; do
  corpus=build-fuzz/corpus/$target
  findings=build-fuzz/findings/$target
  mkdir -p "$corpus" "$findings"
  echo "== $target for ${seconds}s"
  # A target's dictionary, where it has one, holds the token forms worth combining.
  dictionary=()
  [ -f "tests/fuzz/$target.dict" ] && dictionary=(-dict="tests/fuzz/$target.dict")
  # -fork keeps going after a finding only if told; here a finding stops the target and fails.
  if ! build-fuzz/modules/tests/fuzz/"$target" "$corpus" "tests/fuzz/corpus/$target" \
      -max_total_time="$seconds" -fork="$jobs" -artifact_prefix="$findings/" \
      -max_len=4096 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "${dictionary[@]}" \
      > "build-fuzz/$target.log" 2>&1; then
    status=1
    echo "$target found something:"
    tail -40 "build-fuzz/$target.log"
  else
    grep -E 'stat::number_of_executed_units|cov:' "build-fuzz/$target.log" | tail -2 || true
  fi
done
exit $status
