#!/usr/bin/env bash
# Tests the Windows build under Wine, in a scratch Wine prefix that is removed afterwards:
#   1. the cross-built library and window tests (the window's on the offscreen platform), and the
#      same series of calls through the Windows DLL and through the Linux library of build/release
#      (or $TOLVANE_LINUX_BUILD), which must give the same bits, statuses and partial writes;
#   2. the installer, silently into a folder of its choice (/D=): the files, the Start-menu
#      shortcut and the Add/Remove Programs entry are there, the installed tolvane.exe starts and
#      stays up, and the silent uninstaller leaves nothing behind.
# Needs tools/windows/build-windows.sh to have run. Every Wine step has a time limit; at the end
# this prefix's wineserver and the virtual X server it started are stopped.
#   tools/windows/test.sh [jobs]
set -euo pipefail
source "$(dirname "$0")/common.sh"
jobs=${1:-${TOLVANE_JOBS:-$(nproc)}}
say() { echo "windows test: $*" >&2; }
fail() { say "FAILED: $*"; exit 1; }

setup=$out/Tolvane-$version-win64-setup.exe
[ -f "$setup" ] && [ -f "$build/CMakeCache.txt" ] || fail "no Windows build; run ./build.sh windows first"
qt=$(sed -n 's/^CMAKE_PREFIX_PATH:[A-Z]*=//p' "$build/CMakeCache.txt")
[ -f "$qt/.complete" ] || fail "the cross build's Qt ($qt) is missing"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/tolvane-wine.XXXXXX")
export WINEPREFIX=$scratch/prefix WINEARCH=win64 WINEDEBUG=-all
# No Mono or Gecko installers, and no Linux menu entries for the shortcuts Windows programs create.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
xvfb_pid=
cleanup() {
  timeout 30 wineserver -k >/dev/null 2>&1 || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 143' INT TERM

# Wine's windows need an X server even when Qt draws offscreen; a private virtual one.
# Xvfb picks a free display itself and writes its number: a number free in /tmp can still be taken by a
# server of another root (a container) on the same machine, whose abstract socket is shared.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
[ -s "$scratch/display" ] || { cat "$scratch/xvfb.log" >&2; fail "Xvfb did not start"; }
export DISPLAY=:$(head -n 1 "$scratch/display")

say "making the Wine prefix $WINEPREFIX"
timeout 300 wineboot -i >"$scratch/wineboot.log" 2>&1 || { tail -n 20 "$scratch/wineboot.log" >&2; fail "wineboot -i"; }
timeout 120 wineserver -w || fail "the new Wine prefix did not settle"

# --- 1. The tests ------------------------------------------------------------------------------
mapfile -t runtime_dirs < <(mingw_runtime_dirs)
TOLVANE_WIN_DLL_DIRS=$(IFS=:; echo "$qt/bin:${runtime_dirs[*]}:$build/library")
export TOLVANE_WIN_DLL_DIRS
# Wine hands no QT_* variable of the Linux environment to Windows programs, so Qt's settings for the
# tests go into the prefix's user environment: the offscreen platform; the one folder of fonts that
# it reads on Windows, Wine's own, which has the Windows fonts the window's layout names (MS Sans
# Serif, Tahoma); Qt's warnings on standard error, as on Linux.
qt_env=(QT_QPA_PLATFORM=offscreen 'QT_QPA_FONTDIR=Z:\usr\share\wine\fonts' QT_FORCE_STDERR_LOGGING=1)
for setting in "${qt_env[@]}"; do
  timeout 60 wine reg add 'HKCU\Environment' /v "${setting%%=*}" /d "${setting#*=}" /f >/dev/null 2>&1 ||
    fail "could not set ${setting%%=*} in the Wine prefix"
done
say "running the library and window tests under Wine with $jobs jobs"
ctest --test-dir "$build" -L 'library|window' --output-on-failure -j "$jobs" --timeout 900 || fail "tests under Wine"

linux_build=${TOLVANE_LINUX_BUILD:-$root/build/release}
if [ -f "$linux_build/library/libquorril.so.1" ]; then
  say "comparing the Windows DLL with the Linux library on the same calls"
  g++ -std=c++20 -O2 -I"$root/library/include" "$here/same_bits.cpp" -L"$linux_build/library" -lquorril \
    -Wl,-rpath,"$linux_build/library" -o "$scratch/same_bits" || fail "building same_bits for Linux"
  "$triplet-g++-posix" -std=c++20 -O2 -I"$root/library/include" "$here/same_bits.cpp" \
    "$build/library/libquorril.dll.a" -o "$scratch/same_bits.exe" || fail "building same_bits for Windows"
  "$scratch/same_bits" >"$scratch/same_bits.linux" || fail "same_bits on Linux"
  timeout 300 "$here/wine-run.sh" "$scratch/same_bits.exe" | tr -d '\r' >"$scratch/same_bits.windows" ||
    fail "same_bits under Wine"
  if ! cmp -s "$scratch/same_bits.linux" "$scratch/same_bits.windows"; then
    diff "$scratch/same_bits.linux" "$scratch/same_bits.windows" | head -n 20 >&2
    fail "the Windows DLL and the Linux library differ"
  fi
  say "same bits on $(wc -l <"$scratch/same_bits.linux") lines of results"
else
  say "note: no Linux build in $linux_build; the comparison with the Linux library is left out"
fi
for setting in "${qt_env[@]}"; do
  timeout 60 wine reg delete 'HKCU\Environment' /v "${setting%%=*}" /f >/dev/null 2>&1 || true
done

# --- 2. Install, start, uninstall -----------------------------------------------------------------
# /D= takes the rest of the command line without quotes; Wine quotes an argument with spaces, so
# the folder here has none.
wine_dir='C:\Tools\TolvaneTest'
unix_dir=$WINEPREFIX/drive_c/Tools/TolvaneTest
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tolvane'
shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Tolvane.lnk"

say "installing silently into $wine_dir"
timeout 300 wine "$setup" /S "/D=$wine_dir" || fail "the installer exited with $?"
timeout 120 wineserver -w || fail "the installer did not finish"
expected=$(cd "$out/Tolvane-$version-win64" && find . -type f | sort)
installed=$(cd "$unix_dir" && find . -type f ! -name uninstall.exe | sort)
[ "$expected" = "$installed" ] || { diff <(echo "$expected") <(echo "$installed") >&2; fail "installed files differ from the zip's"; }
[ -f "$unix_dir/uninstall.exe" ] || fail "no uninstaller"
[ -f "$shortcut" ] || fail "no Start-menu shortcut $shortcut"
entry=$(timeout 60 wine reg query "$key" 2>/dev/null | tr -d '\r') || fail "no Add/Remove Programs entry"
for value in "DisplayName.*Tolvane" "DisplayVersion.*$version" "Publisher.*Tolvane" 'DisplayIcon.*tolvane\.exe' \
             'UninstallString.*uninstall\.exe'; do
  grep -q "$value" <<<"$entry" || { echo "$entry" >&2; fail "the Add/Remove Programs entry lacks $value"; }
done

# Started as a user starts it, from its Start-menu shortcut, on Qt's Windows platform (the one the
# package ships) under the private X server: its window must appear and stay.
say "starting the installed tolvane.exe from its shortcut"
timeout 60 wine start "$(winepath -w "$shortcut" 2>/dev/null)" >"$scratch/tolvane.log" 2>&1 ||
  { cat "$scratch/tolvane.log" >&2; fail "wine start of the shortcut failed"; }
# The window is found by its class, which Wine takes from the program's name, and its title is read from
# _NET_WM_NAME, which is UTF-8 whatever the locale: Wine writes WM_NAME in the locale's character set, which under
# the POSIX locale of a system where none is set has no Cyrillic letters.
title='Операции  с матрицами'
tolvane_window() {
  local id
  for id in $(xdotool search --onlyvisible --classname '^tolvane\.exe$' 2>/dev/null); do
    [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$title" ] && { echo "$id"; return 0; }
  done
  return 1
}
window=
for _ in $(seq 60); do
  window=$(tolvane_window) && break
  sleep 0.5
done
[ -n "$window" ] || { cat "$scratch/tolvane.log" >&2; fail "the installed tolvane.exe showed no window titled \"$title\" within 30 s"; }
sleep 3
tolvane_window >/dev/null || fail "the window of tolvane.exe went away"
timeout 30 wineserver -k || true

say "uninstalling silently"
timeout 300 wine "$unix_dir/uninstall.exe" /S || fail "the uninstaller exited with $?"
# The uninstaller runs on from a copy in the temporary folder; wait for it.
timeout 120 wineserver -w || fail "the uninstaller did not finish"
[ ! -e "$unix_dir" ] || { find "$unix_dir" >&2; fail "the uninstaller left files behind"; }
[ ! -e "$shortcut" ] || fail "the uninstaller left the Start-menu shortcut"
if timeout 60 wine reg query "$key" >/dev/null 2>&1; then fail "the uninstaller left the Add/Remove Programs entry"; fi
say "passed"
