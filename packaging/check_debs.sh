#!/usr/bin/env bash
# Checks the three Debian packages that build_debs.sh made, as a packager and a user meet them: each holds exactly
# its files with its copyright and changelog, the fields name the right dependencies, the library package has its
# shlibs file and the ldconfig trigger (and no maintainer scripts), the program carries no RPATH, the manual pages
# (English and Russian) read, and the unpacked packages start the program offscreen and build a consumer of the
# CMake package.
#
#   check_debs.sh --version VERSION TOLVANE.deb LIBQUORRIL1.deb LIBQUORRIL-DEV.deb
set -euo pipefail
[ "$1" = --version ] || { echo "check_debs.sh: --version VERSION first" >&2; exit 2; }
version=$2
tolvane_deb=$3
lib_deb=$4
dev_deb=$5
source_dir=$(cd "$(dirname "$0")/.." && pwd)
arch=$(dpkg --print-architecture)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
major=${version%%.*}
libdir=usr/lib/$multiarch

fail() {
  echo "check_debs.sh: FAIL: $*" >&2
  exit 1
}
work=$(mktemp -d "${TMPDIR:-/tmp}/tolvane-debs.XXXXXX")
program=
cleanup() {
  if [ -n "$program" ]; then kill -KILL "$program" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# The files of each package (no directories), as dpkg-deb lists them.
files_of() { dpkg-deb -c "$1" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||' | LC_ALL=C sort; }
docs_of() { printf 'usr/share/doc/%s/changelog.gz\nusr/share/doc/%s/copyright\n' "$1" "$1"; }
expected_files() {
  case $1 in
    tolvane)
      {
        echo usr/bin/tolvane
        echo usr/share/applications/tolvane.desktop
        echo usr/share/icons/hicolor/scalable/apps/tolvane.svg
        echo usr/share/man/man1/tolvane.1.gz
        echo usr/share/man/ru/man1/tolvane.1.gz
        echo usr/share/metainfo/org.tolvane.Tolvane.metainfo.xml
        docs_of tolvane
      } ;;
    libquorril1)
      {
        echo "$libdir/libquorril.so.$major"
        echo "$libdir/libquorril.so.$version"
        docs_of libquorril1
      } ;;
    libquorril-dev)
      {
        for h in "$source_dir"/library/include/quorril/*.h; do echo "usr/include/quorril/${h##*/}"; done
        for f in QuorrilConfig QuorrilConfigVersion QuorrilTargets QuorrilTargets-none; do
          echo "$libdir/cmake/Quorril/$f.cmake"
        done
        echo "$libdir/libquorril.so"
        echo "$libdir/pkgconfig/quorril.pc"
        docs_of libquorril-dev
      } ;;
  esac | LC_ALL=C sort
}

for pair in "tolvane:$tolvane_deb" "libquorril1:$lib_deb" "libquorril-dev:$dev_deb"; do
  package=${pair%%:*}
  deb=${pair#*:}
  [ "$(dpkg-deb -f "$deb" Package)" = "$package" ] || fail "$deb is not the package $package"
  [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "$package has the version $(dpkg-deb -f "$deb" Version)"
  [ "$(dpkg-deb -f "$deb" Architecture)" = "$arch" ] || fail "$package is not for $arch"
  if ! diff -u <(expected_files "$package") <(files_of "$deb") >"$work/diff"; then
    cat "$work/diff" >&2
    fail "the files of $package differ from the expected ones (- expected, + found)"
  fi
  # The copyright file in the machine-readable format, under the MIT (Expat) licence.
  dpkg-deb --fsys-tarfile "$deb" | tar -xO "./usr/share/doc/$package/copyright" >"$work/copyright"
  head -n 1 "$work/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file of $package is not in the machine-readable format"
  grep -qx 'License: Expat' "$work/copyright" || fail "the copyright file of $package names no Expat (MIT) licence"
  # No package runs scripts on install or removal: the library's cache is refreshed by dpkg's ldconfig trigger.
  dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -Eq '(pre|post)(inst|rm)$' && fail "$package has maintainer scripts"
done

# The library: soname, shlibs and symbols files, trigger, multiarch.
dpkg-deb --ctrl-tarfile "$lib_deb" | tar -xO ./shlibs >"$work/shlibs" || fail "libquorril1 has no shlibs file"
grep -qx "libquorril $major libquorril1 (>= 1.2.0)" "$work/shlibs" || fail "libquorril1's shlibs file says: $(cat "$work/shlibs")"
dpkg-deb --ctrl-tarfile "$lib_deb" | tar -xO ./symbols >"$work/symbols" || fail "libquorril1 has no symbols file"
# The nine methods of 1.0.0, the two that 1.1.0 added, and the eight exact methods and eight functions of 1.2.0.
[ "$(grep -c '^ _ZN7quorril9MatrClass[0-9A-Za-z_]*@Base 1\.0\.0$' "$work/symbols")" -eq 9 ] &&
  [ "$(grep -c '^ _ZN7quorril9MatrClass[0-9A-Za-z_]*@Base 1\.1\.0$' "$work/symbols")" -eq 2 ] &&
  [ "$(grep -c '^ _ZN7quorril9MatrClass[0-9]*exact_[0-9A-Za-z_]*@Base 1\.2\.0$' "$work/symbols")" -eq 8 ] &&
  [ "$(grep -c '^ _ZN7quorril[0-9]*\(exact_\|rounding_error\)[0-9A-Za-z_]*@Base 1\.2\.0$' "$work/symbols")" -eq 8 ] ||
  fail "libquorril1's symbols file does not list the nine methods of 1.0.0, the two of 1.1.0 and the sixteen of 1.2.0: $(cat "$work/symbols")"
dpkg-deb --ctrl-tarfile "$lib_deb" | tar -xO ./triggers >"$work/triggers" || fail "libquorril1 has no triggers file"
grep -qx 'activate-noawait ldconfig' "$work/triggers" || fail "libquorril1 does not activate the ldconfig trigger"
for deb in "$lib_deb" "$dev_deb"; do
  [ "$(dpkg-deb -f "$deb" Multi-Arch)" = same ] || fail "$(dpkg-deb -f "$deb" Package) is not Multi-Arch: same"
done

# Dependencies: the program on the library package (through its shlibs) and on Qt; the headers on this very library.
depends_names() { dpkg-deb -f "$1" Depends | tr ',' '\n' | sed 's/|.*//; s/^[[:space:]]*//; s/[[:space:]]*$//'; }
# The program calls methods that the library added in 1.2.0, so its symbols file asks for that version.
for dep in "libquorril1 (>= 1.2.0)" libqt6core6 libqt6widgets6 libstdc++6 libc6 fonts-dejavu-core; do
  depends_names "$tolvane_deb" | sed 's/ (.*)$//' | grep -qxF "${dep% (*}" || fail "tolvane does not depend on $dep"
done
depends_names "$tolvane_deb" | grep -qxF "libquorril1 (>= 1.2.0)" ||
  fail "tolvane's dependency on libquorril1 is not (>= 1.2.0): $(dpkg-deb -f "$tolvane_deb" Depends)"
# Qt's own texts (file dialogs, standard buttons) in the window's language.
dpkg-deb -f "$tolvane_deb" Recommends | tr ',' '\n' | sed 's/^[[:space:]]*//; s/[[:space:]]*$//' |
  grep -qx qt6-translations-l10n || fail "tolvane does not recommend qt6-translations-l10n"
depends_names "$dev_deb" | grep -qxF "libquorril1 (= $version)" ||
  fail "libquorril-dev does not depend on libquorril1 (= $version): $(dpkg-deb -f "$dev_deb" Depends)"

root=$work/root
for deb in "$tolvane_deb" "$lib_deb" "$dev_deb"; do dpkg -x "$deb" "$root"; done
readelf -d "$root/$libdir/libquorril.so.$version" | grep -q "(SONAME).*\[libquorril.so.$major\]" ||
  fail "the library lacks the soname libquorril.so.$major"
[ "$(readlink "$root/$libdir/libquorril.so")" = "libquorril.so.$major" ] || fail "libquorril.so does not link to the soname"
readelf -d "$root/usr/bin/tolvane" | grep -Eq '\((RPATH|RUNPATH)\)' && fail "the packaged tolvane carries an RPATH"
readelf -d "$root/usr/bin/tolvane" | grep -q "(NEEDED).*\[libquorril.so.$major\]" || fail "tolvane does not need libquorril.so.$major"
grep -qx "libdir=\${prefix}/lib/$multiarch" "$root/$libdir/pkgconfig/quorril.pc" ||
  grep -qx "libdir=/usr/lib/$multiarch" "$root/$libdir/pkgconfig/quorril.pc" || fail "quorril.pc names another libdir"

# The manual pages, English and Russian, read with man without a warning, with their NAME line and sections, and
# describe --lang. Each: the file under usr/share/man | the NAME line | the sections.
man_pages=(
  "man1/tolvane.1.gz|tolvane - desktop matrix calculator|NAME;SYNOPSIS;DESCRIPTION;OPTIONS;ENVIRONMENT;FILES;SEE ALSO"
  "ru/man1/tolvane.1.gz|tolvane - настольный матричный калькулятор|ИМЯ;ОБЗОР;ОПИСАНИЕ;ПАРАМЕТРЫ;ОКРУЖЕНИЕ;ФАЙЛЫ;СМОТРИТЕ ТАКЖЕ"
)
for page in "${man_pages[@]}"; do
  IFS='|' read -r file name_line section_list <<<"$page"
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/usr/share/man/$file" >"$work/man.txt" 2>"$work/man.err" ||
    fail "man cannot read $file"
  [ ! -s "$work/man.err" ] || { cat "$work/man.err" >&2; fail "man warns about $file"; }
  IFS=';' read -r -a sections <<<"$section_list"
  for section in "${sections[@]}"; do
    grep -qx "$section" "$work/man.txt" || fail "the manual page $file has no section $section"
  done
  grep -qF "$name_line" "$work/man.txt" || fail "the NAME line of the manual page $file is wrong"
  grep -qF -- '--lang ru|en' "$work/man.txt" || fail "the manual page $file does not describe --lang"
done

# The unpacked program, with the unpacked library: --version, then a window offscreen that stays open.
export LD_LIBRARY_PATH=$root/$libdir
[ "$(QT_QPA_PLATFORM=offscreen "$root/usr/bin/tolvane" --version 2>/dev/null)" = "tolvane $version" ] ||
  fail "the packaged tolvane --version does not print tolvane $version"
QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES="qt.qpa.backingstore.debug=true" \
  "$root/usr/bin/tolvane" >"$work/run.log" 2>&1 </dev/null &
program=$!
shown=no
for _ in $(seq 100); do # up to 10 s, for a loaded machine
  kill -0 "$program" 2>/dev/null || break
  if grep -q '^qt\.qpa\.backingstore' "$work/run.log"; then shown=yes; break; fi
  sleep 0.1
done
sleep 1
kill -0 "$program" 2>/dev/null || { cat "$work/run.log" >&2; fail "the packaged tolvane ended by itself"; }
mapped=$(awk -v lib="$(realpath "$root/$libdir/libquorril.so.$version")" '$6 == lib' "/proc/$program/maps" | wc -l)
kill -TERM "$program"
status=0
wait "$program" || status=$?
program=
[ "$shown" = yes ] || { cat "$work/run.log" >&2; fail "the packaged tolvane showed no window within 10 s"; }
[ "$mapped" -gt 0 ] || fail "the packaged tolvane did not map the packaged library"
[ "$status" -eq 143 ] || fail "the packaged tolvane ended with status $status on SIGTERM"

# A consumer finds the CMake package of libquorril-dev in the multiarch directory and runs with libquorril1.
cmake -S "$source_dir/packaging/tests/consumer" -B "$work/consumer" -G Ninja -DCMAKE_PREFIX_PATH="$root/usr" \
  -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF >"$work/consumer.log" 2>&1 || { cat "$work/consumer.log" >&2; fail "the consumer does not configure"; }
grep -qx "Quorril_DIR:PATH=$root/$libdir/cmake/Quorril" "$work/consumer/CMakeCache.txt" ||
  fail "the consumer took another Quorril: $(grep '^Quorril_DIR' "$work/consumer/CMakeCache.txt")"
cmake --build "$work/consumer" >>"$work/consumer.log" 2>&1 || { cat "$work/consumer.log" >&2; fail "the consumer does not build"; }
"$work/consumer/quorril_consumer" >/dev/null || fail "the consumer program failed"

echo "check_debs.sh: the three packages hold what they should"
