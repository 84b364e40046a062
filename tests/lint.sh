#!/usr/bin/env bash
# The sources' lint: clang-format must leave every C++ file as it is, and clang-tidy (the checks in
# .clang-tidy) must find nothing, over the compile commands of a configured build folder.
# Usage: tests/lint.sh BUILD_DIR   (a folder configured with this tree, e.g. build-ci)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${1:?usage: tests/lint.sh BUILD_DIR}"
tidy=$(command -v clang-tidy-14 || command -v clang-tidy)
format=$(command -v clang-format-14 || command -v clang-format)

mapfile -t sources < <(git ls-files '*.cc' '*.h')
# A quoted include names its header by the path from the tree's root, which is what makes the
# rooms' include folders hold it: never "../x.h", "./x.h" nor a bare sibling name.
echo "== includes by the root-relative path over ${#sources[@]} files"
if grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"/]*"|([^"]*/)?\.\.?/)' \
  "${sources[@]}"; then
  echo "an include above names its header otherwise than by its path from the root" >&2
  exit 1
fi
echo "== clang-format over ${#sources[@]} files"
"$format" --dry-run -Werror "${sources[@]}"

# Every translation unit the build compiles for this machine (the fuzz targets need clang's
# libFuzzer flags and the Windows platform the cross compiler: each is checked in its own build).
mapfile -t units < <(git ls-files '*.cc' | while read -r unit; do
  grep -q "\"file\": \"$PWD/$unit\"" "$build_dir/compile_commands.json" && echo "$unit"
done)
echo "== clang-tidy over ${#units[@]} translation units"
printf '%s\n' "${units[@]}" |
  xargs -P "$(nproc)" -n 4 "$tidy" -p "$build_dir" --quiet --warnings-as-errors='*' 2>/dev/null
echo "lint clean"
