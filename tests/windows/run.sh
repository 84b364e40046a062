#!/usr/bin/env bash
# Cross-builds the Windows executables, runs their unit tests under Wine, then runs the Linux
# build's end-to-end tables against the .exe files: one command, from any folder.
#   tests/windows/run.sh [JOBS]    JOBS: end-to-end tests at once (default 3; Wine is slow)
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs="${1:-3}"

wine64=/usr/lib/wine/wine64
[ -x "$wine64" ] || wine64="$(command -v wine64)"
wineserver="$(dirname "$wine64")/wineserver"
[ -x "$wineserver" ] || wineserver="$(command -v wineserver)"

# A Wine prefix of this run's own, removed at the end; its first start prints to standard error,
# so it is made before any test.
export WINEPREFIX="$(mktemp -d "${TMPDIR:-/tmp}/cellcheck-wine.XXXXXX")"
export WINEDEBUG=-all
examples_dir="$WINEPREFIX/examples"
cleanup() {
  "$wineserver" -k >/dev/null 2>&1 || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT
# One Wine server for the whole run rather than one per program started (a speed-up only).
"$wineserver" -p 2>/dev/null || true
"$wine64" wineboot -i >/dev/null 2>&1

echo "== Windows build and its unit tests under Wine"
cmake --workflow --preset windows

echo "== end-to-end tables against the .exe files"
cmake --preset default >/dev/null
cmake --build --preset default
CELLCHECK_PROGRAMS_BUILD="$PWD/build-windows" \
CELLCHECK_PROGRAM_SUFFIX=.exe \
CELLCHECK_LAUNCHER="$wine64" \
CELLCHECK_LAUNCHER_ENV="WINEPREFIX WINEDEBUG" \
  ctest --test-dir build -L end_to_end -j "$jobs" --output-on-failure --timeout 600 \
        --no-tests=error

echo "== every example: result file bytes and exit codes of the .exe against the Linux checker's"
mkdir -p "$examples_dir"
# Exit code of one run, detached from any terminal (the report then goes to standard error).
exit_code_of() { setsid -w "$@" </dev/null >/dev/null 2>&1 && echo 0 || echo $?; }
differences=0
checked=0
# The examples' table: each folder with the checker's exit code without a result file.
while read -r example expected; do
  dir="examples/$example"
  files=("$dir/input.txt" "$dir/output.txt" "$dir/answer.txt")
  checked=$((checked + 1))
  linux_named=$(exit_code_of build/cellcheck "${files[@]}" "$examples_dir/$example.linux")
  windows_named=$(exit_code_of "$wine64" build-windows/cellcheck.exe "${files[@]}" \
                  "$examples_dir/$example.windows")
  linux=$(exit_code_of build/cellcheck "${files[@]}")
  windows=$(exit_code_of "$wine64" build-windows/cellcheck.exe "${files[@]}")
  if cmp -s "$examples_dir/$example.linux" "$examples_dir/$example.windows" &&
     [ "$linux_named" = "$windows_named" ] && [ "$linux" = "$windows" ] &&
     [ "$linux" = "$expected" ]; then
    echo "same: $example (exit codes $linux_named with a result file, $linux without)"
  else
    echo "DIFFERENT: $example (exit codes $linux_named/$windows_named, $linux/$windows;" \
         "the table's $expected)"
    differences=$((differences + 1))
  fi
done < <(awk -F '\t' '!/^#/ && NF { print $1, $4 }' examples/verdicts.tsv)
[ "$differences" -eq 0 ] && [ "$checked" -gt 0 ]
