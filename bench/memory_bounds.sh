#!/usr/bin/env bash
# Shows that the checker's memory stays bounded whatever the output holds: peak resident memory
# for multi-gigabyte outputs fed through a pipe (no disk needed), and for millions of pairs.
#   bench/memory_bounds.sh [GIGABYTES]   (default 4)
set -euo pipefail
cd "$(dirname "$0")/.."
gigabytes=${1:-4}
cmake --preset release >/dev/null
cmake --build --preset release >/dev/null
checker=build-release/cellcheck
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '1 1 2500 0 0\n' > "$work/in.txt"
printf '1\n' > "$work/one.txt"
build-release/cellgen "$work/in.txt" "$work/ans20M.txt" "$work/out20M.txt"
printf '1 1 10 0 0\n' > "$work/in-group.txt"
build-release/cellgen "$work/in-group.txt" "$work/ans-group.txt" "$work/out-group.txt" \
  --one-distance 2000000

# measure NAME INPUT OUTPUT ANSWER: runs the checker, prints peak RSS, seconds and the verdict
# with its comment, as the result file gives them.
measure() {
  local name=$1
  shift
  /usr/bin/time -f "%M %e" -o "$work/time" "$checker" "$@" "$work/res.txt" 2>/dev/null || true
  read -r peak seconds < "$work/time"
  printf '| %s | %s | %s | %s |\n' "$name" "$peak" "$seconds" \
    "$(sed -n '2,3s/^[^=]*= //p' "$work/res.txt" | iconv -f CP866 -t UTF-8 | tr -d '\r' |
       sed 'N;s/\n/: /;s/: $//')"
}

echo "| output | peak RSS KiB | seconds | verdict: comment |"
echo "|---|---:|---:|---|"
measure "tiny accepted" examples/accepted/input.txt examples/accepted/output.txt \
  examples/accepted/answer.txt
measure "${gigabytes} GB without a blank" "$work/in.txt" \
  <(head -c "${gigabytes}G" /dev/zero | tr '\0' '7') "$work/one.txt"
measure "${gigabytes} GB of blanks only" "$work/in.txt" \
  <(head -c "${gigabytes}G" /dev/zero | tr '\0' ' ') "$work/one.txt"
measure "${gigabytes} GB: one pair, then blanks and one byte" "$work/in.txt" \
  <(printf '0 0'; head -c "${gigabytes}G" /dev/zero | tr '\0' '\n'; printf 'x') "$work/one.txt"
measure "20M pairs (195 MB)" "$work/in.txt" "$work/out20M.txt" "$work/ans20M.txt"
measure "2M pairs of one distance" "$work/in-group.txt" "$work/out-group.txt" \
  "$work/ans-group.txt"
