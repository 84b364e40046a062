#!/usr/bin/env bash
# Builds example-checker/ as a jury builds its copy: out of this tree, against an installed
# cellcheck alone (its headers, archives and CMake package), then runs both programs on a sum that
# is right and one that is wrong and checks their exit codes. On Linux it first checks that every
# installed archive holds machine code, no link-time intermediate language only one compiler
# reads; build it with another compiler (CXX=clang++-14) to see that any links it.
# Usage: tests/package/build_example.sh PREFIX [WORK_DIR]
#          PREFIX: a Linux install (cmake --install BUILD --prefix PREFIX); built with $CXX or c++
#        tests/package/build_example.sh --windows PREFIX [WORK_DIR]
#          PREFIX: the windows preset's install tree; cross-built with the MinGW toolchain
#          (cmake/mingw-w64-x86_64.cmake) and run under Wine
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
windows=false
if [ "${1:-}" = "--windows" ]; then
  windows=true
  shift
fi
prefix="$(cd "${1:?usage: build_example.sh [--windows] PREFIX [WORK_DIR]}" && pwd)"
work="${2:-$(mktemp -d)}"
mkdir -p "$work"
work="$(cd "$work" && pwd)"
echo "building example-checker/ against $prefix in $work"

fail() { echo "$1"; exit 1; }
if ! $windows; then
  mapfile -t archives < <(find "$prefix" -name 'libcellcheck_*.a' | sort)
  [ "${#archives[@]}" -gt 0 ] || fail "no archive of the framework under $prefix"
  for archive in "${archives[@]}"; do
    sections="$(readelf -S -W "$archive")"
    ! grep -q '\.gnu\.lto_' <<<"$sections" || fail "$archive holds link-time intermediate language"
    grep -q ' T ' <<<"$(nm --defined-only "$archive")" || fail "$archive defines no code"
  done
  echo "${#archives[@]} archives, each with machine code and no intermediate language"
fi

# The copy knows nothing of this tree: only the prefix can give it the framework.
rm -rf "$work/example" "$work/build"
cp -r "$source_dir/example-checker" "$work/example"
configure=(cmake -S "$work/example" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release)
if $windows; then
  # The toolchain file keeps packages to MinGW's own root, so the prefix is named as the
  # package's folder.
  configure+=(--toolchain "$source_dir/cmake/mingw-w64-x86_64.cmake"
              "-Dcellcheck_DIR=$prefix/lib/cmake/cellcheck")
  wine64=/usr/lib/wine/wine64
  [ -x "$wine64" ] || wine64="$(command -v wine64)"
  export WINEPREFIX="$work/wine" WINEDEBUG=-all
  trap '"$(dirname "$wine64")/wineserver" -k >/dev/null 2>&1 || true' EXIT
  # A fresh Wine prefix's first start makes it and fails the program it was started for.
  "$wine64" wineboot -i >/dev/null 2>&1
  run=("$wine64")
  suffix=.exe
else
  configure+=("-DCMAKE_PREFIX_PATH=$prefix")
  run=()
  suffix=
fi
"${configure[@]}" >/dev/null
cmake --build "$work/build" >/dev/null
echo "built sum_checker$suffix and sum_validator$suffix"

cd "$work"
printf '1 2 3\n' >in.txt
printf '6\n' >ans.txt
mkdir -p feedback
code_of() { "${run[@]}" "$@" </dev/null >/dev/null 2>&1 && echo 0 || echo $?; }
# An output, then each program's exit code on it: the checker's own (0 accepted, 2 a wrong
# answer) and the validator's (42 accepted, 43 rejected).
for row in "6 0 42" "7 2 43"; do
  read -r output checker validator <<<"$row"
  printf '%s\n' "$output" >out.txt
  got=$(code_of "build/sum_checker$suffix" in.txt out.txt ans.txt)
  [ "$got" = "$checker" ] || fail "sum_checker on output $output: exit code $got, not $checker"
  got=$("${run[@]}" "build/sum_validator$suffix" in.txt ans.txt feedback <out.txt \
          >/dev/null 2>&1 && echo 0 || echo $?)
  [ "$got" = "$validator" ] ||
    fail "sum_validator on output $output: exit code $got, not $validator"
  echo "output $output: sum_checker exits $checker, sum_validator $validator"
done
