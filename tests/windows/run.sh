#!/usr/bin/env bash
# Cross-builds the Windows executables, runs their unit tests under Wine, then runs the Linux
# build's end-to-end tables against the .exe files; packs the ZIP, unpacks it as a Windows judge
# would and checks what it holds and that its .cmd wrappers give the shell wrappers' exit codes;
# compares every example's result file and exit codes with the Linux checker's: one command, from
# any folder.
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
# A failed test runs once more: under Wine on a loaded machine a program has now and then ended
# with exit code 1, which no program here gives, in a test that passed on every rerun. A fault of
# the programs fails both times.
CELLCHECK_PROGRAMS_BUILD="$PWD/build-windows" \
CELLCHECK_PROGRAM_SUFFIX=.exe \
CELLCHECK_LAUNCHER="$wine64" \
CELLCHECK_LAUNCHER_ENV="WINEPREFIX WINEDEBUG" \
  ctest --test-dir build -L end_to_end -j "$jobs" --output-on-failure --timeout 600 \
        --no-tests=error --repeat until-pass:2

echo "== the ZIP, unpacked as a judge unpacks it"
(cd build-windows && env -u SOURCE_DATE_EPOCH cpack >/dev/null)
zip_file="$(ls build-windows/cellcheck-*-Windows.zip)"
unzip -q "$zip_file" -d "$WINEPREFIX/zip"
zip_top="$WINEPREFIX/zip/$(basename "$zip_file" .zip)"
not_in_zip() { echo "not in $(basename "$zip_file"): $1"; exit 1; }
[ -d "$zip_top" ] || not_in_zip "the top folder $(basename "$zip_top")/"
# Every program with a manual page, that page rendered with its WINDOWS section, every example as
# it is, and the texts with CR LF line ends.
for page in man/*.1; do
  program="$(basename "$page" .1)"
  test -f "$zip_top/bin/$program.exe" || not_in_zip "bin/$program.exe"
  test -f "$zip_top/manuals/$program.html" || not_in_zip "manuals/$program.html"
  grep -q "<h1 class=\"Sh\" id=\"WINDOWS\">" "$zip_top/manuals/$program.html" ||
    not_in_zip "manuals/$program.html with a WINDOWS section"
done
diff -r examples "$zip_top/examples" || { echo "the ZIP's examples differ from examples/"; exit 1; }
with_crlf() { sed 's/\r$//; s/$/\r/' "$1"; }
texts=("packaging/windows/README.txt:README.txt" "LICENSE:LICENSE.txt")
for document in docs/*.md; do texts+=("$document:docs/$(basename "$document" .md).txt"); done
for text in "${texts[@]}"; do
  cmp -s <(with_crlf "${text%%:*}") "$zip_top/${text#*:}" ||
    { echo "${text#*:} in the ZIP is not ${text%%:*} with CR LF line ends"; exit 1; }
done
echo "$(basename "$zip_file"): every program, manual, example and text"
# Packed again after every file it takes has a later time (the tests under Wine ran since they
# were built), with no SOURCE_DATE_EPOCH given: the same bytes, as the entries are stamped with
# the changelog's date.
cp "$zip_file" "$WINEPREFIX/first.zip"
find build-windows/*.exe build-windows/shipped -exec touch -h {} +
(cd build-windows && env -u SOURCE_DATE_EPOCH cpack >/dev/null)
cmp "$WINEPREFIX/first.zip" "$zip_file" || { echo "a second cpack made another ZIP"; exit 1; }
echo "$(basename "$zip_file"): the same bytes from a second cpack"

echo "== the .cmd wrappers against the shell wrappers, on every example"
# Exit code of one run, detached from any terminal (the report then goes to standard error).
exit_code_of() { setsid -w "$@" </dev/null >/dev/null 2>&1 && echo 0 || echo $?; }
windows_path() { "$wine64" winepath -w "$1"; }
# A shell wrapper finds build/cellcheck on PATH; a .cmd wrapper runs under Wine by its Windows
# path, as a testing system starts it, with WINEPATH as the folders Windows adds to PATH.
shell_wrapper_code() { exit_code_of env PATH="$PWD/build:$PATH" sh "contrib/$1.sh" "${@:2}"; }
cmd_wrapper_code() {  # WINEPATH, wrapper, arguments
  exit_code_of env WINEPATH="$1" "$wine64" cmd /c "$(windows_path "$2")" "${@:3}"
}
alone="$WINEPREFIX/alone"  # a folder with the wrappers and no cellcheck.exe beside them
mkdir -p "$alone"
zip_bin="$(windows_path "$zip_top/bin")"
cases=(examples/*/ "two arguments")  # the last: the checker's usage failure
differences=0
for wrapper in checker-library-codes codes-0-4-5-6-7; do
  test -f "$zip_top/bin/$wrapper.cmd" || not_in_zip "bin/$wrapper.cmd"
  cp "$zip_top/bin/$wrapper.cmd" "$alone/"
  for case in "${cases[@]%/}"; do
    if [ "$case" = "two arguments" ]; then
      files=(input.txt output.txt)
    else
      files=("$case/input.txt" "$case/output.txt" "$case/answer.txt")
    fi
    shell=$(shell_wrapper_code "$wrapper" "${files[@]}")
    beside=$(cmd_wrapper_code "" "$zip_top/bin/$wrapper.cmd" "${files[@]}")
    on_path=$(cmd_wrapper_code "$zip_bin" "$alone/$wrapper.cmd" "${files[@]}")
    if [ "$shell" = "$beside" ] && [ "$shell" = "$on_path" ]; then
      echo "same: $wrapper on $case (exit code $shell; cellcheck.exe beside it and on PATH)"
    else
      echo "DIFFERENT: $wrapper on $case ($shell from the shell wrapper, $beside with" \
           "cellcheck.exe beside it, $on_path with it on PATH)"
      differences=$((differences + 1))
    fi
  done
  # With no cellcheck.exe beside it or on PATH: the wrapper's checker failure, the code the
  # shell wrapper gives for the checker's usage failure (the last case above).
  files=("${cases[0]}input.txt" "${cases[0]}output.txt" "${cases[0]}answer.txt")
  missing=$(cmd_wrapper_code "" "$alone/$wrapper.cmd" "${files[@]}")
  if [ "$missing" = "$shell" ]; then
    echo "same: $wrapper with no cellcheck.exe to find (exit code $missing)"
  else
    echo "DIFFERENT: $wrapper with no cellcheck.exe to find ($missing, not $shell)"
    differences=$((differences + 1))
  fi
done
[ "$differences" -eq 0 ]

echo "== every example: result file bytes and exit codes of the .exe against the Linux checker's"
mkdir -p "$examples_dir"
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
