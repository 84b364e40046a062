#!/usr/bin/env bash
# Builds the tree twice, from two copies in different folders with different file times, installs
# both and checks that the installed files are byte for byte the same and in the form Debian wants
# them (manual pages and documents compressed with gzip -9n, a changelog, a copyright file, the
# examples as they are), and that the framework's headers, archives and CMake package are in
# place; lints the manual pages; then builds the packages in both, with no SOURCE_DATE_EPOCH
# given, and checks that they are the same bytes; holds both .deb files (the programs' cellcheck,
# the framework's cellcheck-dev) to lintian, unpacks each package as a user would, runs the
# installed programs on a shipped example and builds the example checker against the unpacked
# cellcheck-dev.
# Usage: tests/package/check_install.sh [WORK_DIR]   (a temporary folder by default)
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
work="${1:-$(mktemp -d)}"
mkdir -p "$work"
echo "working in $work"
command -v lintian >/dev/null || { echo "lintian is needed (apt-get install lintian)"; exit 1; }

copy_tree() {  # the tracked files only, as a fresh clone has them
  mkdir -p "$2"
  (cd "$1" && git ls-files -z | xargs -0 cp --parents -t "$2")
}

build_and_install() {  # source folder, build folder, install root
  cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCELLCHECK_TESTS=OFF \
        -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
  cmake --build "$2" >/dev/null
  DESTDIR="$3" cmake --install "$2" >/dev/null
}

copy_tree "$source_dir" "$work/one/src"
copy_tree "$source_dir" "$work/second-copy/tree"
# Another day for every file of the second copy, so that nothing of a package can hang on when
# its files were made.
find "$work/second-copy/tree" -exec touch -h -d '2001-02-03 04:05:06' {} +
build_and_install "$work/one/src" "$work/one/build" "$work/one/root"
build_and_install "$work/second-copy/tree" "$work/second-copy/out-of-tree" "$work/second-copy/root"

echo "== installed files"
root="$work/one/root/usr"
(cd "$work/one/root" && find . -type f | sort)
missing() { echo "not installed: $1"; exit 1; }
same_as_gzip() {  # source, installed: the installed file is the source compressed by gzip -9n
  cmp -s <(gzip -9n -c "$1") "$2" || { echo "$2 is not $1 compressed by gzip -9n"; exit 1; }
}
# Every manual page of the tree belongs to a program that is installed with it.
for page in "$source_dir"/man/*.1; do
  program="$(basename "$page" .1)"
  test -x "$root/bin/$program" || missing "bin/$program"
  test -f "$root/share/man/man1/$program.1.gz" || missing "man1/$program.1.gz"
  same_as_gzip "$page" "$root/share/man/man1/$program.1.gz"
done
doc="$root/share/doc/cellcheck"
same_as_gzip "$source_dir/packaging/README.installed.md" "$doc/README.md.gz"
diff -r "$source_dir/examples" "$doc/examples" ||
  { echo "$doc/examples differs from the tree's examples/ (above)"; exit 1; }
same_as_gzip "$source_dir/packaging/debian/changelog" "$doc/changelog.gz"
head -n 1 "$doc/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/' ||
  { echo "$doc/copyright is not in the machine-readable format"; exit 1; }
if find "$root/share/man" "$doc" -path "$doc/examples" -prune -o -type f ! -name '*.gz' \
     ! -name copyright -print | grep .; then
  echo "uncompressed manual pages or documents (above)"
  exit 1
fi
# The framework: every header of its rooms for this system at its path in the tree, as it is, and
# nothing else; an archive a room; the CMake package in the library folder; and the development
# package's own copyright file and changelog.
include="$root/include/cellcheck"
diff <(cd "$source_dir" && git ls-files 'framework/*.h' ':!framework/platform/windows/*') \
     <(cd "$include" && find . -type f | sed 's|^\./||' | sort) ||
  { echo "include/cellcheck/ holds other files than the framework's headers (above)"; exit 1; }
(cd "$include" && find . -type f) | while read -r header; do
  cmp -s "$source_dir/$header" "$include/$header" || { echo "$header differs from the tree's"; exit 1; }
done
libdir="$root/$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$work/one/build/CMakeCache.txt")"
for room in platform os_platform report kernels input output protocol_common \
            result_file_protocol problem_package_protocol; do
  test -f "$libdir/libcellcheck_$room.a" || missing "libcellcheck_$room.a"
done
for file in cellcheck-config.cmake cellcheck-config-version.cmake cellcheck-targets.cmake; do
  test -f "$libdir/cmake/cellcheck/$file" || missing "cmake/cellcheck/$file"
done
cmp -s "$doc/copyright" "$root/share/doc/cellcheck-dev/copyright" || missing "cellcheck-dev/copyright"
same_as_gzip "$source_dir/packaging/debian/changelog" "$root/share/doc/cellcheck-dev/changelog.gz"
if ! diff -r "$work/one/root" "$work/second-copy/root"; then
  echo "two builds from different folders installed different bytes"
  exit 1
fi
echo "two builds from different folders installed the same bytes"

echo "== manual pages"
# The source pages are linted to the style level; a reference to another page is one mandoc can
# only look up among the pages already installed on this machine, so that one is left aside.
lint="$(mandoc -T lint -W style "$source_dir"/man/*.1 2>&1 |
        grep -v -e 'STYLE: referenced manual not found' -e 'outdated mandoc.db' || true)"
[ -z "$lint" ] || { echo "$lint"; echo "mandoc finds the above in the manual pages"; exit 1; }
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$work/one/build/CMakeCache.txt")"
# The installed, compressed pages are read as man reads them: found by name, with the release in
# the footer, and a WINDOWS section. In the C locale, common in judges' containers, man drops
# every Cyrillic letter: each Russian text has its English meaning beside it, so a verdict name
# leaves its meaning, never a bare abbreviation or nothing.
for page in "$root/share/man/man1/"*.1.gz; do
  program="$(basename "$page" .1.gz)"
  rendered="$(MANWIDTH=80 MANPATH="$root/share/man" man "$program" 2>/dev/null)" ||
    { echo "man $program does not find the installed page"; exit 1; }
  grep -q "^cellcheck $version " <<<"$(tail -n 1 <<<"$rendered")" ||
    { echo "man $program does not name cellcheck $version in its footer"; exit 1; }
  grep -q '^WINDOWS$' <<<"$rendered" || { echo "man $program has no WINDOWS section"; exit 1; }
  ascii="$(LC_ALL=C MANWIDTH=80 man -l "$page" 2>/dev/null)"
  for pair in "Неверный ответ:wrong answer" "Облом:failure"; do
    if zcat "$page" | grep -q "${pair%%:*}" && ! grep -qi "${pair#*:}" <<<"$ascii"; then
      echo "man $program in the C locale does not say \"${pair#*:}\" for ${pair%%:*}"
      exit 1
    fi
  done
done
ascii="$(LC_ALL=C MANWIDTH=80 man -l "$root/share/man/man1/cellcheck.1.gz" 2>/dev/null)"
for meaning in "partially correct answer" "wrong answer" "wrong output format" "failure" \
               "Order broken" "Points repeated" "Too few points" "Extra points in the files"; do
  grep -q "($meaning" <<<"$ascii" || { echo "man cellcheck in the C locale lacks ($meaning"; exit 1; }
done
echo "every manual page is clean, found by man, names cellcheck $version, reads in the C locale"

echo "== packages"
# Without SOURCE_DATE_EPOCH, as a packager who knows nothing of it builds them: the packages of
# the two builds must still be the same bytes.
for build in "$work/one/build" "$work/second-copy/out-of-tree"; do
  (cd "$build" && env -u SOURCE_DATE_EPOCH cpack >/dev/null)
done
for package in "$work/one/build/"*.deb "$work/one/build/"*.tar.gz; do
  cmp "$package" "$work/second-copy/out-of-tree/$(basename "$package")" ||
    { echo "two builds from different folders made different $(basename "$package")"; exit 1; }
  echo "$(basename "$package"): the same bytes from both builds"
done
example="$source_dir/examples/wrong-order"
run_installed() {  # prefix (its bin/ holds the programs): each on an example
  "$1/bin/cellcheck" "$example/input.txt" "$example/output.txt" "$example/answer.txt" \
    "$work/result.txt" </dev/null
  iconv -f CP866 -t UTF-8 "$work/result.txt" | grep -q '^.Check Comments = Нарушен порядок' ||
    { echo "the installed checker from $1 gave another result"; exit 1; }
  local status=0
  "$1/bin/cellcheck-explain" "$example/input.txt" "$example/output.txt" "$example/answer.txt" \
    >"$work/explained.txt" </dev/null || status=$?
  if [ "$status" -ne 2 ] || ! grep -q '^comment: Нарушен порядок' "$work/explained.txt"; then
    echo "the installed cellcheck-explain from $1 gave another result (exit code $status)"
    exit 1
  fi
  "$1/bin/cellcheck-explain" --help | grep -q '^usage: cellcheck-explain' ||
    { echo "the installed cellcheck-explain from $1 gives no help"; exit 1; }
  "$1/bin/cellcheck-explain" --version >/dev/null
  "$1/bin/cellgen" --version >/dev/null
}
programs_deb=$(ls "$work/one/build/"cellcheck_*.deb)
dev_deb=$(ls "$work/one/build/"cellcheck-dev_*.deb)
debs=("$work/one/build/"*.deb)
[ "${#debs[@]}" -eq 2 ] ||
  { echo "cpack made other .deb files than cellcheck and cellcheck-dev"; exit 1; }
for deb in "$programs_deb" "$dev_deb"; do
  # Infos too: each one the package keeps is overridden, with its reason, in the package itself.
  lintian --fail-on error,warning,info --display-info "$deb"
  lintian --fail-on error,warning,info,pedantic,experimental --display-info --pedantic \
          --display-experimental "$deb"
  echo "$(basename "$deb"): lintian reports no error, warning, info, pedantic or experimental tag"
done
files_of() { dpkg-deb -c "$1" | awk '$1 !~ /^d/ { sub(/^\.\/usr\//, "", $6); print $6 }'; }
if files_of "$programs_deb" | grep -E '^(include|lib)/'; then
  echo "$(basename "$programs_deb") holds the framework's files (above)"
  exit 1
fi
[ "$(dpkg-deb -f "$dev_deb" Section)" = libdevel ] ||
  { echo "$(basename "$dev_deb") is not in the section libdevel"; exit 1; }
dpkg-deb -x "$programs_deb" "$work/deb-root"
run_installed "$work/deb-root/usr"
echo "$(basename "$programs_deb"): unpacked and ran"
dpkg-deb -x "$dev_deb" "$work/dev-root"
"$source_dir/tests/package/build_example.sh" "$work/dev-root/usr" "$work/example"
echo "$(basename "$dev_deb"): unpacked, and the example checker built against it ran"
# The tarball unpacks, as the README says, into one folder named as the archive.
tarball=$(ls "$work/one/build/"*.tar.gz)
mkdir -p "$work/tgz"
tar -xzf "$tarball" -C "$work/tgz"
top="$(basename "$tarball" .tar.gz)"
[ "$(ls "$work/tgz")" = "$top" ] || { echo "$(basename "$tarball") holds more than $top/"; exit 1; }
run_installed "$work/tgz/$top"
# Both packages' files, and no other.
diff <(cat <(files_of "$programs_deb") <(files_of "$dev_deb") | sort) \
     <(cd "$work/tgz/$top" && find . -type f | sed 's|^\./||' | sort) ||
  { echo "$(basename "$tarball") holds other files than the two .deb files (above)"; exit 1; }
echo "$(basename "$tarball"): unpacked into $top/, holds both packages' files and ran"
