#!/usr/bin/env bash
# Cross-builds Tolvane and Quorril for 64-bit Windows and packages them:
#   build/windows/Tolvane-<version>-win64.zip        a portable folder: unzip anywhere and start tolvane.exe
#   build/windows/Tolvane-<version>-win64-setup.exe  the NSIS installer
# Qt for Windows comes from tools/windows/build-qt.sh (built once, then cached). The cross build with
# its tests is in build/windows/build; tools/windows/test.sh runs those under Wine.
#   tools/windows/build-windows.sh [jobs]
# TOLVANE_WINDOWS_TESTS=OFF builds only what is shipped (the second build that the reproducibility
# check compares).
set -euo pipefail
source "$(dirname "$0")/common.sh"
jobs=${1:-${TOLVANE_JOBS:-$(nproc)}}
say() { echo "build-windows.sh: $*" >&2; }
fail() { say "$*"; exit 1; }

# Every time written into the zip and the installer is SOURCE_DATE_EPOCH: the commit's date unless one
# is given (a checkout without git history takes the date of debian/changelog). Debian's MinGW linker
# and strip write it into the PE headers too.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct 2>/dev/null) ||
    SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Timestamp)
fi
export SOURCE_DATE_EPOCH
say "SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH ($(date -u -d "@$SOURCE_DATE_EPOCH" '+%Y-%m-%d %H:%M:%S UTC'))"

mkdir -p "$out"
qt=$("$here/build-qt.sh" "$jobs" | tail -n 1)
[ -f "$qt/.complete" ] || fail "no Qt for Windows in '$qt'"

say "cross-building with $jobs jobs in $build"
# Qt's toolchain file loads the MinGW one; naming it here keeps the cached Qt independent of where
# the checkout that built it was. The binaries hold neither the checkout's path nor a link time.
cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
  -DQT_CHAINLOAD_TOOLCHAIN_FILE="$here/mingw-w64-x86_64.cmake" \
  -DCMAKE_PREFIX_PATH="$qt" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$here/wine-run.sh" \
  -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST \
  -DCMAKE_BUILD_TYPE=Release \
  -DTOLVANE_WERROR=ON \
  -DTOLVANE_BUILD_BENCHMARKS=OFF \
  -DTOLVANE_BUILD_TESTS="${TOLVANE_WINDOWS_TESTS:-ON}" \
  -DCMAKE_CXX_FLAGS="${CXXFLAGS:+$CXXFLAGS }-ffile-prefix-map=$root=." \
  -DCMAKE_EXE_LINKER_FLAGS="${LDFLAGS:+$LDFLAGS }-Wl,--no-insert-timestamp" \
  -DCMAKE_SHARED_LINKER_FLAGS="${LDFLAGS:+$LDFLAGS }-Wl,--no-insert-timestamp" \
  >"$out/configure.log" 2>&1 || { tail -n 40 "$out/configure.log" >&2; fail "configuring the cross build failed"; }
# The tests are listed by running them under Wine (tools/windows/test.sh), not at build time.
cmake --build "$build" -j "$jobs" || fail "the cross build failed"

# --- The portable folder -----------------------------------------------------------------------
stage=$out/Tolvane-$version-win64
rm -rf "$stage"
mkdir -p "$stage/platforms" "$stage/styles" "$stage/licenses" "$stage/translations"
cp "$build/calculator/tolvane.exe" "$stage/"
quorril_dll=$(find "$build/library" -maxdepth 1 -name '*quorril*.dll' | head -n 1)
[ -n "$quorril_dll" ] || fail "the Quorril DLL is not in $build/library"
cp "$quorril_dll" "$stage/"
# The Windows platform and the native style; nothing else of Qt's plugins is used.
cp "$qt/plugins/platforms/qwindows.dll" "$stage/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
# Qt's own texts in Russian (the context menus of text fields, the buttons of Qt's dialogs), from
# Debian's qt6-translations-l10n; tolvane.exe loads them when its window is Russian.
qt_ru=/usr/share/qt6/translations/qtbase_ru.qm
[ -f "$qt_ru" ] || fail "$qt_ru is missing (Debian's qt6-translations-l10n)"
cp "$qt_ru" "$stage/translations/"

# Every DLL that the program and its plugins import, found in the Qt prefix or the MinGW runtime;
# the others are Windows' own.
mapfile -t runtime_dirs < <(mingw_runtime_dirs)
runtime_dirs=("$qt/bin" "${runtime_dirs[@]}")
# objdump translates its labels ("DLL Name") under a locale that has its messages, so it runs in the C locale.
imports() { LC_ALL=C "$triplet-objdump" -p "$1" | sed -n 's/^[[:space:]]*DLL Name: //p'; }
queue=("$stage/tolvane.exe" "$stage/platforms/qwindows.dll" "$stage/styles/qwindowsvistastyle.dll")
while [ ${#queue[@]} -gt 0 ]; do
  file=${queue[0]}
  queue=("${queue[@]:1}")
  while read -r dll; do
    [ -e "$stage/$dll" ] && continue
    for d in "${runtime_dirs[@]}"; do
      if [ -f "$d/$dll" ]; then
        cp "$d/$dll" "$stage/"
        queue+=("$stage/$dll")
        break
      fi
    done
  done < <(imports "$file")
done
for dll in Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll libstdc++-6.dll; do
  [ -f "$stage/$dll" ] || fail "the program's import tables did not bring $dll into $stage"
done
"$triplet-strip" --strip-unneeded "$stage"/*.exe "$stage"/*.dll "$stage"/*/*.dll

# Licences: Tolvane's own, Qt's (LGPL-3.0, with where its exact source is) and the MinGW runtime's.
if [ -f "$root/LICENSE" ]; then
  cp "$root/LICENSE" "$stage/LICENSE.txt"
else
  say "warning: the project's LICENSE file is missing; LICENSE.txt only names the licence"
  echo "Tolvane is released under the MIT License (the file LICENSE in its source)." >"$stage/LICENSE.txt"
fi
cp "$qt/share/tolvane-licenses/LGPL-3.0-only.txt" "$stage/licenses/Qt-LGPL-3.0.txt"
[ -f "$qt/share/tolvane-licenses/GPL-3.0-only.txt" ] && cp "$qt/share/tolvane-licenses/GPL-3.0-only.txt" "$stage/licenses/GPL-3.0.txt"
cp "$qt/share/tolvane-licenses/debian-copyright" "$stage/licenses/Qt-copyright.txt"
qt_debian_version=$(cat "$qt/share/tolvane-licenses/debian-version")
cat >"$stage/licenses/Qt-README.txt" <<TXT
Qt ${qt_debian_version%%+*} (Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll and the plugins in platforms\\ and
styles\\) is used under the GNU Lesser General Public License version 3 (Qt-LGPL-3.0.txt, which
adds to the GNU General Public License version 3 in GPL-3.0.txt). Qt-copyright.txt lists its
authors and the licences of the code it bundles.

These DLLs were built without changes from the source of Debian's package qt6-base, version
$qt_debian_version (Debian 12):
  apt-get source qt6-base=$qt_debian_version
  https://sources.debian.org/src/qt6-base/$qt_debian_version/
  https://snapshot.debian.org/package/qt6-base/$qt_debian_version/
The build script is tools/windows/build-qt.sh in Tolvane's source. You may replace these DLLs with
your own build of Qt $(echo "${qt_debian_version%%+*}") for MinGW-w64.
TXT
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$stage/licenses/MinGW-GCC-runtime-copyright.txt"
cp /usr/share/doc/mingw-w64-common/copyright "$stage/licenses/MinGW-w64-copyright.txt"
gcc_version=$(dpkg-query -W -f='${Version}' gcc-mingw-w64-x86-64-posix-runtime 2>/dev/null || echo unknown)
winpthread_version=$(dpkg-query -W -f='${Version}' mingw-w64-x86-64-dev 2>/dev/null || echo unknown)
cat >"$stage/licenses/MinGW-README.txt" <<TXT
libstdc++-6.dll and libgcc_s_seh-1.dll are the runtime libraries of GCC, from Debian's
MinGW-w64 GCC $gcc_version. They are licensed under the GNU General Public
License version 3 with the GCC Runtime Library Exception (MinGW-GCC-runtime-copyright.txt).

libwinpthread-1.dll is the POSIX threads library of MinGW-w64, from Debian's mingw-w64
$winpthread_version, under the MIT and BSD-style terms in MinGW-w64-copyright.txt.
TXT
# The readme for users, in Russian and English; the byte order mark tells every editor it is UTF-8.
{ printf '\xef\xbb\xbf'; sed "s/@VERSION@/$version/g" "$here/README.txt.in"; } >"$stage/README.txt"
# Windows text files want CRLF line ends.
for f in "$stage"/README.txt "$stage"/LICENSE.txt "$stage"/licenses/*.txt; do sed -i 's/\r\?$/\r/' "$f"; done

# The same bytes from every build of one commit: fixed modes, every time SOURCE_DATE_EPOCH, the entries
# in byte order of their names, and no owner or extra time fields (-X).
find "$stage" -type d -exec chmod 755 {} + -o -type f -exec chmod 644 {} +
find "$stage" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
zip_file=$out/Tolvane-$version-win64.zip
rm -f "$zip_file"
(cd "$out" && find "$(basename "$stage")" | LC_ALL=C sort | TZ=UTC zip -q -X "$zip_file" -@)
say "wrote $zip_file"

# --- The installer ----------------------------------------------------------------------------
# Explicit lists of what is installed and what the uninstaller removes: it removes exactly those
# files, and a folder only when it is then empty, so that nothing the user put there is lost.
nsh=$out/nsis
rm -rf "$nsh"
mkdir -p "$nsh"
(
  cd "$stage"
  find . -type d | LC_ALL=C sort | while read -r d; do
    d=${d#./}
    [ "$d" = . ] && continue
    echo "CreateDirectory \"\$INSTDIR\\${d//\//\\}\""
  done
  find . -type f | LC_ALL=C sort | while read -r f; do
    f=${f#./}
    echo "File \"/oname=${f//\//\\}\" \"$stage/$f\""
  done
) >"$nsh/install-files.nsh"
(
  cd "$stage"
  echo '!macro UNINSTALL_FILES'
  find . -type f | LC_ALL=C sort | while read -r f; do f=${f#./}; echo "Delete \"\$INSTDIR\\${f//\//\\}\""; done
  echo '!macroend'
  echo '!macro UNINSTALL_FOLDERS'
  find . -mindepth 1 -type d | LC_ALL=C sort -r | while read -r d; do d=${d#./}; echo "RMDir \"\$INSTDIR\\${d//\//\\}\""; done
  echo '!macroend'
  # $R0: one of the files to install that is already in $INSTDIR, or "".
  echo '!macro PRESENT_FILE'
  echo 'StrCpy $R0 ""'
  find . -type f | LC_ALL=C sort | while read -r f; do
    f=${f#./}
    echo "IfFileExists \"\$INSTDIR\\${f//\//\\}\" 0 +2"
    echo "StrCpy \$R0 \"\$INSTDIR\\${f//\//\\}\""
  done
  echo '!macroend'
) >"$nsh/uninstall-files.nsh"
setup=$out/Tolvane-$version-win64-setup.exe
# The installed size from the files' lengths (du would count the blocks of whichever file system the
# build ran on), each rounded up to a KiB.
size_kb=$(find "$stage" -type f -printf '%s\n' | awk '{ kb += int(($1 + 1023) / 1024) } END { print kb }')
# makensis NAME SCRIPT DEFINITIONS...: one run, its messages in $nsh/NAME.log.
makensis_run() {
  local name=$1 script=$2
  shift 2
  makensis -V2 -INPUTCHARSET UTF8 "-DVERSION=$version" "-DICON=$build/windows/tolvane.ico" "$@" "$here/$script" \
    >"$nsh/$name.log" 2>&1 || { cat "$nsh/$name.log" >&2; fail "makensis $script ($name) failed"; }
}
# The uninstaller first, then uninstall.exe around it, then the setup program that installs that. A
# file that a setup program carries keeps its time, so theirs is SOURCE_DATE_EPOCH too.
makensis_run uninstaller installer.nsi "-DSTAGE=$stage" "-DOUTFILE=$nsh/uninstaller-setup.exe" "-DFILES=$nsh" \
  "-DSIZE_KB=$size_kb" "-DUNINSTALLER_OUT=$nsh/uninstaller.exe"
chmod 644 "$nsh/uninstaller.exe"
touch -d "@$SOURCE_DATE_EPOCH" "$nsh/uninstaller.exe"
makensis_run uninstall uninstall.nsi "-DOUTFILE=$nsh/uninstall.exe" "-DUNINSTALLER=$nsh/uninstaller.exe"
touch -d "@$SOURCE_DATE_EPOCH" "$nsh/uninstall.exe"
makensis_run setup installer.nsi "-DSTAGE=$stage" "-DOUTFILE=$setup" "-DFILES=$nsh" "-DSIZE_KB=$size_kb"
say "wrote $setup"
