#!/usr/bin/env bash
# Builds Qt for 64-bit Windows once, from Debian's own qt6-base source package (the same version as
# the host Qt, whose moc, rcc and uic the cross build reuses), with MinGW-w64 GCC, and installs it
# into a cache outside the checkout:
#   ${XDG_CACHE_HOME:-$HOME/.cache}/tolvane/qt-<version>-mingw64-<key>
# where <key> is a hash of the configure options and the toolchain file, so that a change to either
# builds a new Qt beside the old one. Later runs find the finished prefix and return at once.
# GoogleTest for the cross-built tests is built into the same prefix from Debian's googletest source.
# Prints the prefix as its last line of output.
#   tools/windows/build-qt.sh [jobs]
#   tools/windows/build-qt.sh --source-entry   only add the apt source entry (as root; build.sh does
#                                              that before it goes on as the checkout's owner)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
mode=build
if [ "${1:-}" = --source-entry ]; then
  mode=source-entry
  shift
fi
jobs=${1:-${TOLVANE_JOBS:-8}}
toolchain=$here/mingw-w64-x86_64.cmake

say() { echo "build-qt.sh: $*" >&2; }
fail() { say "$*${work:+ (logs in $work)}"; exit 1; }

qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null) ||
  fail "qt6-base-dev is not installed; the cross build reuses its moc, rcc and uic"
[ -d /usr/lib/x86_64-linux-gnu/cmake/Qt6 ] || [ "$mode" = source-entry ] || fail "the host Qt's CMake files are missing"
upstream=${qt_version%%+*}
upstream=${upstream#*:}

# Qt is a widgets program's runtime here: only Core, Gui, Widgets and Test, with the Windows,
# offscreen and minimal platform plugins. Everything from outside (zlib, PNG, HarfBuzz, FreeType,
# PCRE2, ...) comes from Qt's own bundled copies; nothing of the host may leak in through pkg-config.
# Debian's source has no Wacom wintab header, which the Windows plugin needs for tablet events.
qt_options=(
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=ON
  -DQT_BUILD_EXAMPLES=OFF
  -DQT_BUILD_TESTS=OFF
  -DQT_BUILD_BENCHMARKS=OFF
  -DQT_GENERATE_SBOM=OFF
  -DFEATURE_pkg_config=OFF
  -DFEATURE_sql=OFF
  -DFEATURE_network=OFF
  -DFEATURE_dbus=OFF
  -DFEATURE_opengl=OFF
  -DINPUT_opengl=no
  -DFEATURE_printsupport=OFF
  -DFEATURE_xml=OFF
  -DFEATURE_vulkan=OFF
  -DFEATURE_concurrent=OFF
  -DFEATURE_tabletevent=OFF
  -DFEATURE_system_zlib=OFF
  -DFEATURE_system_png=OFF
  -DFEATURE_system_jpeg=OFF
  -DFEATURE_system_freetype=OFF
  -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_doubleconversion=OFF
  -DFEATURE_system_md4c=OFF
  # No link writes its time into a DLL (the export table keeps it, whatever strip does to the header).
  -DCMAKE_EXE_LINKER_FLAGS=-Wl,--no-insert-timestamp
  -DCMAKE_SHARED_LINKER_FLAGS=-Wl,--no-insert-timestamp
  -DCMAKE_MODULE_LINKER_FLAGS=-Wl,--no-insert-timestamp
)
# Qt's checks name their source files; the random work folder is written as one fixed name instead, so
# that the DLLs do not depend on where they were built.
path_map() { echo "-ffile-prefix-map=$1=/qt-build"; }
# The source comes from the same Debian archive as the binary packages: a deb-src entry in a
# sources file of its own, next to (never instead of) the system's.
ensure_deb_src() {
  if apt-get source --print-uris -qq "qt6-base=$qt_version" 2>/dev/null | grep -q "qt6-base_"; then
    return 0
  fi
  if [ "$(id -u)" -ne 0 ]; then
    if [ "$mode" = source-entry ] && command -v sudo >/dev/null; then
      say "adding the deb-src entry for Qt's source needs root; through sudo: sudo $0 --source-entry"
      exec sudo "$0" --source-entry
    fi
    fail "no deb-src entry for Debian's archive; run as root: $0 --source-entry"
  fi
  local list=/etc/apt/sources.list.d/tolvane-deb-src.sources
  say "adding the source entry $list"
  # Every 'Types: deb' stanza of Debian's own archive, as deb-src.
  awk 'BEGIN { RS = ""; ORS = "\n\n" }
       /(^|\n)Types:[^\n]*deb/ && /debian/ {
         out = ""
         n = split($0, lines, "\n")
         for (i = 1; i <= n; i++) {
           if (lines[i] ~ /^#/) continue
           if (lines[i] ~ /^Types:/) lines[i] = "Types: deb-src"
           out = out lines[i] "\n"
         }
         printf "%s\n", out
       }' /etc/apt/sources.list.d/debian.sources 2>/dev/null >"$list.new" || true
  if [ ! -s "$list.new" ] && [ -f /etc/apt/sources.list ]; then
    # One-line format: turn each 'deb URI SUITE COMPONENTS' of a Debian archive into a stanza.
    awk '$1 == "deb" && $2 ~ /debian/ { printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents:", $2, $3;
           for (i = 4; i <= NF; i++) printf " %s", $i; printf "\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n\n" }' \
      /etc/apt/sources.list >"$list.new"
  fi
  [ -s "$list.new" ] || { rm -f "$list.new"; fail "found no Debian archive in the apt sources to take the source from"; }
  mv "$list.new" "$list"
  apt-get -o DPkg::Lock::Timeout=600 update -qq || fail "apt-get update failed"
}

if [ "$mode" = source-entry ]; then
  ensure_deb_src
  exit 0
fi

key=$( { echo "$qt_version"; printf '%s\n' "${qt_options[@]}" "$(path_map WORK)"; cat "$toolchain";
         dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix googletest 2>/dev/null; } | sha256sum | cut -c1-12)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/tolvane
prefix=$cache/qt-$upstream-mingw64-$key
mkdir -p "$cache"

# One build at a time per cache: a second run waits for the first and then finds its result.
exec 9>"$cache/.qt-build.lock"
flock 9

if [ -f "$prefix/.complete" ]; then
  say "reusing Qt $upstream for Windows in $prefix"
  echo "$prefix"
  exit 0
fi


ensure_deb_src
# Left-over work folders of failed runs (kept for their logs) go now; the lock is ours.
rm -rf "$cache"/qt-work.*
work=$(mktemp -d "$cache/qt-work.XXXXXX")
say "fetching Debian's qt6-base $qt_version source into $work"
(cd "$work" && apt-get source -qq "qt6-base=$qt_version" >"$work/source.log" 2>&1) ||
  { tail -n 20 "$work/source.log" >&2; fail "apt-get source qt6-base=$qt_version failed"; }
src=$(find "$work" -maxdepth 1 -mindepth 1 -type d -name 'qt6-base-*' | head -n 1)
[ -n "$src" ] || fail "the unpacked source is not where apt-get source puts it"

say "configuring Qt for Windows (log: $work/configure.log)"
# rcc writes a time into each resource: always the source package's date, never one given for the
# checkout that happens to build the cache first.
export SOURCE_DATE_EPOCH
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Timestamp)
start=$(date +%s)
cmake -S "$src" -B "$work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DQT_HOST_PATH=/usr \
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_C_FLAGS="$(path_map "$work")" -DCMAKE_CXX_FLAGS="$(path_map "$work")" \
  "${qt_options[@]}" >"$work/configure.log" 2>&1 ||
  { tail -n 60 "$work/configure.log" >&2; fail "configuring Qt failed"; }
say "building Qt for Windows with $jobs jobs (log: $work/build.log)"
cmake --build "$work/build" -j "$jobs" >"$work/build.log" 2>&1 ||
  { grep -m 20 -B 2 -A 8 'error' "$work/build.log" >&2 || tail -n 60 "$work/build.log" >&2; fail "building Qt failed"; }
rm -rf "$prefix"
cmake --install "$work/build" >"$work/install.log" 2>&1 ||
  { tail -n 30 "$work/install.log" >&2; fail "installing Qt failed"; }

# Qt's licence texts and where its exact source comes from, for the packages that ship its DLLs.
mkdir -p "$prefix/share/tolvane-licenses"
cp "$src/LICENSES/LGPL-3.0-only.txt" "$prefix/share/tolvane-licenses/" 2>/dev/null ||
  cp "$src"/LICENSE.LGPL3 "$prefix/share/tolvane-licenses/LGPL-3.0-only.txt"
cp "$src/LICENSES/GPL-3.0-only.txt" "$prefix/share/tolvane-licenses/" 2>/dev/null || true
cp "$src/debian/copyright" "$prefix/share/tolvane-licenses/debian-copyright"
echo "$qt_version" >"$prefix/share/tolvane-licenses/debian-version"

say "building GoogleTest for Windows"
gtest_src=/usr/src/googletest
[ -f "$gtest_src/CMakeLists.txt" ] || fail "Debian's googletest source is missing in $gtest_src"
cmake -S "$gtest_src" -B "$work/gtest" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -Dgtest_disable_pthreads=OFF \
  >"$work/gtest.log" 2>&1 && cmake --build "$work/gtest" -j "$jobs" >>"$work/gtest.log" 2>&1 &&
  cmake --install "$work/gtest" >>"$work/gtest.log" 2>&1 ||
  { tail -n 40 "$work/gtest.log" >&2; fail "building GoogleTest failed"; }

say "Qt $upstream for Windows is in $prefix ($(( ($(date +%s) - start) / 60 )) min)"
touch "$prefix/.complete"
rm -rf "$work"
echo "$prefix"
