#!/usr/bin/env bash
# Tests the Windows build under Wine, in a scratch Wine prefix that is removed afterwards:
#   1. the cross-built library and window tests (the window's on the offscreen platform; the step
#      view's test keeps a screenshot of the view in build/windows/steps-view.png), and the
#      same series of calls through the Windows DLL and through the Linux library of build/release
#      (or $TOLVANE_LINUX_BUILD), which must give the same bits, statuses and partial writes;
#   2. the installer, silently into a folder of its choice (/D=): the files, the Start-menu
#      shortcut and the Add/Remove Programs entry are there, the installed tolvane.exe starts and
#      stays up; while it runs the uninstaller and the installer refuse and change nothing; then
#      an upgrade in place, a non-empty folder that is refused, another folder (the earlier
#      installation goes, a file of the user's stays byte for byte), the uninstaller that is waited
#      for; the installer's pages gone through as a user does (setup_driver.c), with a folder that
#      holds the earlier installation and with a folder of the user's files: where it goes is said
#      and asked before the earlier installation is touched; the waited-for uninstaller with its
#      folder quoted (as PowerShell passes a path with blanks); a file held open by another program
#      (the uninstaller refuses and keeps its entry), and the ordinary silent uninstaller, which
#      leaves nothing behind.
# Needs tools/windows/build-windows.sh to have run. Every Wine step has a time limit; at the end
# this prefix's wineserver and the virtual X server it started are stopped. "installer" as the
# second argument runs part 2 alone.
#   tools/windows/test.sh [jobs] [installer]
set -euo pipefail
source "$(dirname "$0")/common.sh"
jobs=${1:-${TOLVANE_JOBS:-$(nproc)}}
parts=${2:-all}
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
# -noreset: without it the server resets whenever its last client leaves and refuses a client that
# connects meanwhile.
Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
[ -s "$scratch/display" ] || { cat "$scratch/xvfb.log" >&2; fail "Xvfb did not start"; }
export DISPLAY=:$(head -n 1 "$scratch/display")

say "making the Wine prefix $WINEPREFIX"
timeout 300 wineboot -i >"$scratch/wineboot.log" 2>&1 || { tail -n 20 "$scratch/wineboot.log" >&2; fail "wineboot -i"; }
timeout 120 wineserver -w || fail "the new Wine prefix did not settle"

# --- 1. The tests ------------------------------------------------------------------------------
if [ "$parts" != installer ]; then
# One wineserver for all the tests: without it, a test program that starts while the server of the one
# before is shutting down can be killed before it runs.
wineserver -p  # the server of wineboot has ended: this one lasts until it is stopped below
mapfile -t runtime_dirs < <(mingw_runtime_dirs)
TOLVANE_WIN_DLL_DIRS=$(IFS=:; echo "$qt/bin:${runtime_dirs[*]}:$build/library")
export TOLVANE_WIN_DLL_DIRS
# Wine hands no QT_* variable of the Linux environment to Windows programs, so Qt's settings for the
# tests go into the prefix's user environment: the offscreen platform; the one folder of fonts that
# it reads on Windows: Wine's own, which has the Windows fonts the window's layout names (MS Sans
# Serif, Tahoma), and the Linux system's DejaVu Sans, which Wine offers its programs too (through
# fontconfig) and which has the subscript digits that Wine's own faces lack; Qt's warnings on
# standard error, as on Linux.
# The step view's test keeps a screenshot of the view as drawn here (Wine shows the Linux root as Z:).
steps_png=$out/steps-view.png
rm -f "$steps_png"
fonts=$scratch/fonts
mkdir "$fonts"
cp /usr/share/wine/fonts/* "$fonts/"
dejavu=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
[ -f "$dejavu" ] || fail "no $dejavu (fonts-dejavu-core)"
cp "$dejavu" "$fonts/"
qt_env=(QT_QPA_PLATFORM=offscreen "QT_QPA_FONTDIR=Z:${fonts//\//\\}" QT_FORCE_STDERR_LOGGING=1
        "TOLVANE_STEPS_SCREENSHOT=Z:${steps_png//\//\\}")
for setting in "${qt_env[@]}"; do
  timeout 60 wine reg add 'HKCU\Environment' /v "${setting%%=*}" /d "${setting#*=}" /f >/dev/null 2>&1 ||
    fail "could not set ${setting%%=*} in the Wine prefix"
done
say "running the library and window tests under Wine with $jobs jobs"
# A test is run a second time only where its Wine process failed: seen a few times in a loaded machine's
# runs, with the test's own output saying it passed. A test that fails twice fails the command.
ctest --test-dir "$build" -L 'library|window' --output-on-failure -j "$jobs" --timeout 900 --repeat until-pass:2 ||
  fail "tests under Wine"
[ -s "$steps_png" ] || fail "the step view's test kept no screenshot in $steps_png"
say "the step view as drawn under Wine (its face and its selected line checked by its test): $steps_png"

# quorril_same_bits is a target of both builds (tools/windows/CMakeLists.txt).
linux_build=${TOLVANE_LINUX_BUILD:-$root/build/release}
linux_same_bits=$linux_build/tools/windows/quorril_same_bits
windows_same_bits=$build/tools/windows/quorril_same_bits.exe
[ -f "$windows_same_bits" ] || fail "no $windows_same_bits in the Windows build"
if [ -x "$linux_same_bits" ]; then
  say "comparing the Windows DLL with the Linux library on the same calls"
  "$linux_same_bits" >"$scratch/same_bits.linux" || fail "same_bits on Linux"
  timeout 300 "$here/wine-run.sh" "$windows_same_bits" | tr -d '\r' >"$scratch/same_bits.windows" ||
    fail "same_bits under Wine"
  if ! cmp -s "$scratch/same_bits.linux" "$scratch/same_bits.windows"; then
    diff "$scratch/same_bits.linux" "$scratch/same_bits.windows" | head -n 20 >&2
    fail "the Windows DLL and the Linux library differ"
  fi
  say "same bits on $(wc -l <"$scratch/same_bits.linux") lines of results"
else
  say "note: no $linux_same_bits (a Linux build with its tests); the comparison with the Linux library is left out"
fi
for setting in "${qt_env[@]}"; do
  timeout 60 wine reg delete 'HKCU\Environment' /v "${setting%%=*}" /f >/dev/null 2>&1 || true
done
# The installer part below waits for the server to end after each step, so the lasting one ends here.
timeout 30 wineserver -k || true
timeout 60 wineserver -w || true
fi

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
[ "$expected" = "$installed" ] || { diff <(echo "$expected") <(echo "$installed") >&2 || true; fail "installed files differ from the zip's"; }
[ -f "$unix_dir/uninstall.exe" ] || fail "no uninstaller"
[ -f "$shortcut" ] || fail "no Start-menu shortcut $shortcut"
entry=$(timeout 60 wine reg query "$key" 2>/dev/null | tr -d '\r') || fail "no Add/Remove Programs entry"
for value in "DisplayName.*Tolvane" "DisplayVersion.*$version" "Publisher.*Tolvane" 'DisplayIcon.*tolvane\.exe' \
             'UninstallString.*uninstall\.exe' 'Comments.*[a-z]' 'NoModify.*0x1' 'NoRepair.*0x1'; do
  grep -q "$value" <<<"$entry" || { echo "$entry" >&2; fail "the Add/Remove Programs entry lacks $value"; }
done

# Started as a user starts it, from its Start-menu shortcut, on Qt's Windows platform (the one the
# package ships) under the private X server: its window must appear and stay.
say "starting the installed tolvane.exe from its shortcut"
timeout 60 wine start "$(winepath -w "$shortcut" 2>/dev/null)" >"$scratch/tolvane.log" 2>&1 ||
  { cat "$scratch/tolvane.log" >&2; fail "wine start of the shortcut failed"; }
# The window is found by its class, which Wine takes from the program's name, and its title is read from
# _NET_WM_NAME, which is UTF-8 whatever the locale: Wine writes WM_NAME in the locale's character set, which under
# the POSIX locale of a system where none is set has no Cyrillic letters. The title is Russian or English, as
# the display language Wine makes of the locale (English where none is set) chooses.
titles=('Операции  с матрицами' 'Matrix operations')
tolvane_window() {
  local id name title
  for id in $(xdotool search --onlyvisible --classname '^tolvane\.exe$' 2>/dev/null); do
    name=$(xdotool getwindowname "$id" 2>/dev/null)
    for title in "${titles[@]}"; do
      [ "$name" = "$title" ] && { echo "$id"; return 0; }
    done
  done
  return 1
}
window=
for _ in $(seq 60); do
  window=$(tolvane_window) && break
  sleep 0.5
done
[ -n "$window" ] || { cat "$scratch/tolvane.log" >&2; fail "the installed tolvane.exe showed no window titled \"${titles[0]}\" or \"${titles[1]}\" within 30 s"; }
sleep 3
tolvane_window >/dev/null || fail "the window of tolvane.exe went away"

# --- The installer and the uninstaller around a running Tolvane, upgrades and the user's files ---------
# Wine hands the Windows program's exit code back; every run has its own time limit.
status_of() { local status=0; timeout 300 wine "$@" >>"$scratch/setup.log" 2>&1 || status=$?; echo "$status"; }
# Every file under a folder with its checksum, to see that nothing changed.
sums() { (cd "$1" && find . -type f -print0 | sort -z | xargs -0 -r sha256sum); }
key32='HKLM\Software\WOW6432Node\Microsoft\Windows\CurrentVersion\Uninstall\Tolvane'
entry_location() { timeout 60 wine reg query "$key" /v InstallLocation 2>/dev/null | tr -d '\r' | sed -n 's/.*REG_SZ *//p'; }
# One installation: the zip's files and the uninstaller in unix folder $1 (with the extra files
# named after it, the user's), the entry pointing there, the Start-menu shortcut, and no entry in
# the 32-bit view of the registry.
check_installed() {
  local dir=$1 wine_path=$2
  shift 2
  local want
  want=$( (echo "$expected"; echo ./uninstall.exe; for f in "$@"; do echo "./$f"; done) | sort)
  [ "$want" = "$(cd "$dir" 2>/dev/null && find . -type f | sort)" ] ||
    { diff <(echo "$want") <(cd "$dir" 2>/dev/null && find . -type f | sort) >&2 || true; fail "the files in $wine_path are not the installation's"; }
  [ "$(entry_location)" = "$wine_path" ] || fail "the entry points to '$(entry_location)', not to $wine_path"
  [ -f "$shortcut" ] || fail "no Start-menu shortcut"
  if timeout 60 wine reg query "$key32" >/dev/null 2>&1; then fail "a second entry in the 32-bit registry"; fi
}

before=$(sums "$unix_dir")
say "uninstalling while tolvane.exe runs (refused)"
code=$(status_of "$unix_dir/uninstall.exe" /S "_?=$wine_dir")
[ "$code" = 2 ] || fail "the uninstaller exited with $code while Tolvane ran, not 2"
[ "$(sums "$unix_dir")" = "$before" ] || fail "the refused uninstaller changed the installation"
timeout 60 wine reg query "$key" >/dev/null 2>&1 || fail "the refused uninstaller removed the entry"
[ -f "$shortcut" ] || fail "the refused uninstaller removed the shortcut"

say "installing over the running tolvane.exe (refused)"
code=$(status_of "$setup" /S)
[ "$code" = 2 ] || fail "the installer exited with $code while Tolvane ran, not 2"
[ "$(sums "$unix_dir")" = "$before" ] || fail "the refused installer changed the installation"

say "closing tolvane.exe"
timeout 60 wine taskkill /im tolvane.exe >>"$scratch/setup.log" 2>&1 || fail "taskkill could not close tolvane.exe"
for _ in $(seq 60); do
  tolvane_window >/dev/null || break
  sleep 0.5
done
if tolvane_window >/dev/null; then fail "tolvane.exe did not close"; fi

# A file of the user's in the installation folder stays through the upgrade.
echo "my notes" >"$unix_dir/notes.txt"
say "upgrading in place (no /D=: the earlier installation's folder)"
code=$(status_of "$setup" /S)
[ "$code" = 0 ] || fail "the upgrade exited with $code"
check_installed "$unix_dir" "$wine_dir" notes.txt
[ ! -e "$WINEPREFIX/drive_c/Program Files/Tolvane" ] || fail "the upgrade went to the default folder"

# A non-empty folder whose Tolvane folder holds other files too is refused, and nothing changes.
full=$WINEPREFIX/drive_c/Full
mkdir -p "$full/Tolvane"
echo a >"$full/a.txt"
echo b >"$full/Tolvane/b.txt"
before=$(sums "$WINEPREFIX/drive_c/Tools")
code=$(status_of "$setup" /S '/D=C:\Full')
[ "$code" = 4 ] || fail "installing into a full folder exited with $code, not 4"
[ "$(cd "$full" && find . -type f | LC_ALL=C sort)" = "$(printf './Tolvane/b.txt\n./a.txt')" ] || fail "the refused installer wrote into C:\\Full"
[ "$(sums "$WINEPREFIX/drive_c/Tools")" = "$before" ] || fail "the refused installer changed the installation"

# Another folder, which holds a LICENSE.txt of the user's: Tolvane goes into a Tolvane folder of its
# own there, and the earlier installation is removed first (the user's notes stay).
mine=$WINEPREFIX/drive_c/Mine
mkdir -p "$mine"
head -c 3000 /dev/urandom >"$mine/LICENSE.txt"
license_sum=$(sha256sum <"$mine/LICENSE.txt")
say "installing into another folder, C:\\Mine, which holds a LICENSE.txt of the user's"
code=$(status_of "$setup" /S '/D=C:\Mine')
[ "$code" = 0 ] || fail "installing into another folder exited with $code"
check_installed "$mine/Tolvane" 'C:\Mine\Tolvane'
[ "$(sha256sum <"$mine/LICENSE.txt")" = "$license_sum" ] || fail "the user's LICENSE.txt changed"
[ "$(cd "$unix_dir" && find . | LC_ALL=C sort)" = "$(printf '.\n./notes.txt')" ] ||
  { find "$unix_dir" >&2; fail "the earlier installation was not removed (or the user's notes were)"; }
[ "$(ls "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs" | grep -ci tolvane)" = 1 ] ||
  fail "not exactly one Start-menu shortcut"

# The uninstaller that is waited for: when wine returns, everything but itself is gone.
say "uninstalling with the form that is waited for (/S _?=)"
code=$(status_of "$mine/Tolvane/uninstall.exe" /S '_?=C:\Mine\Tolvane')
[ "$code" = 0 ] || fail "the uninstaller exited with $code"
[ "$(cd "$mine" && find . | LC_ALL=C sort)" = "$(printf '.\n./LICENSE.txt\n./Tolvane\n./Tolvane/uninstall.exe')" ] ||
  { find "$mine" >&2; fail "the waited-for uninstaller left more than itself, or took the user's file"; }
[ "$(sha256sum <"$mine/LICENSE.txt")" = "$license_sum" ] || fail "the uninstaller changed the user's LICENSE.txt"
if timeout 60 wine reg query "$key" >/dev/null 2>&1; then fail "the waited-for uninstaller left the entry"; fi
[ ! -e "$shortcut" ] || fail "the waited-for uninstaller left the Start-menu shortcut"
# As the README tells administrators: then the uninstaller itself and its folder.
{ timeout 60 wine cmd /c del 'C:\Mine\Tolvane\uninstall.exe' && timeout 60 wine cmd /c rmdir 'C:\Mine\Tolvane'; } \
  >>"$scratch/setup.log" 2>&1 || fail "could not remove the uninstaller after it ended"
[ ! -e "$mine/Tolvane" ] || fail "C:\\Mine\\Tolvane is still there"

# The folder page as a user goes through it: setup_driver.exe presses the default button on each page
# (the folder typed in beforehand with /D=) and answers the message boxes; its log has each box's text
# and whether the earlier installation was still there while the box was shown.
"$triplet-gcc" -O2 -municode "$here/setup_driver.c" -o "$scratch/setup_driver.exe" || fail "building setup_driver.exe"
setup_w=$(winepath -w "$setup" 2>/dev/null)
# drive LOG WATCHED ANSWERS FOLDER: the installer's pages with FOLDER in the folder field; prints the exit code.
drive() {
  : >"$scratch/$1"
  status_of "$scratch/setup_driver.exe" "$(winepath -w "$scratch/$1" 2>/dev/null)" "$2" "$3" "$setup_w" "/D=$4"
}
# boxes LOG: the message boxes of a driven run, one a line.
boxes() { tr -d '\r' <"$scratch/$1" | sed -n 's/^box //p'; }
par=$WINEPREFIX/drive_c/Par
mkdir -p "$par"
echo "mine" >"$par/mine.txt"
code=$(status_of "$setup" /S '/D=C:\Par\Tolvane')
[ "$code" = 0 ] || fail "installing into C:\\Par\\Tolvane exited with $code"
say "the folder page: choosing C:\\Par, the folder that holds the earlier installation"
code=$(drive par.log 'C:\Par\Tolvane\uninstall.exe' o 'C:\Par')
[ "$code" = 0 ] || { cat "$scratch/par.log" >&2; fail "the installer's pages with C:\\Par exited with $code"; }
check_installed "$par/Tolvane" 'C:\Par\Tolvane'
[ "$(cd "$par" && find . -maxdepth 1 | LC_ALL=C sort)" = "$(printf '.\n./Tolvane\n./mine.txt')" ] ||
  { find "$par" -maxdepth 1 >&2; fail "the installer wrote into C:\\Par beside the user's file"; }
[ "$(boxes par.log | wc -l)" = 1 ] && boxes par.log | grep -q '^present .*C:\\Par\\Tolvane' ||
  { cat "$scratch/par.log" >&2; fail "the folder page did not say first that Tolvane goes into C:\\Par\\Tolvane"; }

busy=$WINEPREFIX/drive_c/Busy
mkdir -p "$busy"
head -c 3000 /dev/urandom >"$busy/LICENSE.txt"
license_sum=$(sha256sum <"$busy/LICENSE.txt")
say "the folder page: choosing C:\\Busy, which holds a LICENSE.txt of the user's"
code=$(drive busy.log 'C:\Par\Tolvane\uninstall.exe' oo 'C:\Busy')
[ "$code" = 0 ] || { cat "$scratch/busy.log" >&2; fail "the installer's pages with C:\\Busy exited with $code"; }
check_installed "$busy/Tolvane" 'C:\Busy\Tolvane'
[ "$(sha256sum <"$busy/LICENSE.txt")" = "$license_sum" ] || fail "the user's LICENSE.txt in C:\\Busy changed"
[ "$(cd "$par" && find . | LC_ALL=C sort)" = "$(printf '.\n./mine.txt')" ] ||
  { find "$par" >&2; fail "the earlier installation in C:\\Par\\Tolvane was not removed (or the user's file was)"; }
# Where it goes, then that the earlier installation goes: both asked while it was still whole.
{ [ "$(boxes busy.log | wc -l)" = 2 ] && [ "$(boxes busy.log | grep -c '^present ')" = 2 ] &&
  boxes busy.log | head -n 1 | grep -q 'C:\\Busy\\Tolvane' && boxes busy.log | tail -n 1 | grep -q 'C:\\Par\\Tolvane'; } ||
  { cat "$scratch/busy.log" >&2; fail "the folder page did not ask first where Tolvane goes and that C:\\Par\\Tolvane is removed"; }
code=$(status_of "$busy/Tolvane/uninstall.exe" /S '_?=C:\Busy\Tolvane')
[ "$code" = 0 ] || fail "the uninstaller in C:\\Busy\\Tolvane exited with $code"
rm -rf "$busy" "$par"

# A folder with blanks (the default one) given quoted after _?=, as PowerShell and Wine pass an
# argument with blanks: the uninstaller is waited for all the same and leaves only itself.
default_dir="$WINEPREFIX/drive_c/Program Files/Tolvane"
code=$(status_of "$setup" /S)
[ "$code" = 0 ] || fail "installing into the default folder exited with $code"
check_installed "$default_dir" 'C:\Program Files\Tolvane'
say "uninstalling with the folder quoted after _?= (/S \"_?=C:\\Program Files\\Tolvane\")"
code=$(status_of "$default_dir/uninstall.exe" /S '_?=C:\Program Files\Tolvane')
[ "$code" = 0 ] || fail "the uninstaller with a quoted _?= exited with $code"
[ "$(cd "$default_dir" && find . | LC_ALL=C sort)" = "$(printf '.\n./uninstall.exe')" ] ||
  { find "$default_dir" >&2; fail "the uninstaller with a quoted _?= was not waited for, or left more than itself"; }
if timeout 60 wine reg query "$key" >/dev/null 2>&1; then fail "the uninstaller with a quoted _?= left the entry"; fi
timeout 120 wineserver -w || fail "Wine's processes did not end after the uninstaller"
[ -f "$default_dir/uninstall.exe" ] || fail "with a quoted _?=, the uninstaller went on from the temporary folder"
rm -rf "$default_dir"

# Once more from scratch, with a desktop shortcut, and in the end the ordinary silent uninstaller: it
# goes on in a copy of itself in the temporary folder, so wait for Wine's processes to end.
desktop="$WINEPREFIX/drive_c/users/Public/Desktop/Tolvane.lnk"
temp_dir=$(winepath -u "$(timeout 60 wine cmd /c echo %TEMP% | tr -d '\r')")
say "installing again, with a desktop shortcut (/DESKTOP)"
rm "$unix_dir/notes.txt"
code=$(status_of "$setup" /S /DESKTOP "/D=$wine_dir")
[ "$code" = 0 ] || fail "the installer exited with $code"
check_installed "$unix_dir" "$wine_dir"
[ -f "$desktop" ] || fail "no desktop shortcut after /DESKTOP"
# A file that another program keeps open cannot be removed: the uninstaller says so (exit code 3)
# and keeps itself, the entry and the shortcuts for another try, so that no file is left that
# nothing can remove.
cat >"$scratch/hold.c" <<'C'
#include <windows.h>
/* Opens the file argv[1] without sharing, makes the file argv[2] to say so, and keeps it open. */
int main(int argc, char** argv) {
  if (argc != 3) return 2;
  HANDLE held = CreateFileA(argv[1], GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
  if (held == INVALID_HANDLE_VALUE) return 1;
  CloseHandle(CreateFileA(argv[2], GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL));
  Sleep(120000);
  return 0;
}
C
"$triplet-gcc" -O2 "$scratch/hold.c" -o "$scratch/hold.exe" || fail "building hold.exe"
timeout 150 wine "$scratch/hold.exe" "$wine_dir\\README.txt" 'C:\held' >>"$scratch/setup.log" 2>&1 &
holder=$!
for _ in $(seq 100); do [ -e "$WINEPREFIX/drive_c/held" ] && break; sleep 0.1; done
[ -e "$WINEPREFIX/drive_c/held" ] || fail "hold.exe did not open README.txt"
say "uninstalling while another program holds README.txt open (refused)"
code=$(status_of "$unix_dir/uninstall.exe" /S "_?=$wine_dir")
[ "$code" = 3 ] || fail "the uninstaller exited with $code with a file held open, not 3"
[ -f "$unix_dir/README.txt" ] && [ -f "$unix_dir/uninstall.exe" ] || fail "the held file or the uninstaller went"
timeout 60 wine reg query "$key" >/dev/null 2>&1 || fail "the uninstaller removed the entry though files stayed"
[ -f "$shortcut" ] && [ -f "$desktop" ] || fail "the uninstaller removed a shortcut though files stayed"
timeout 60 wine taskkill /f /im hold.exe >>"$scratch/setup.log" 2>&1 || true
wait "$holder" 2>/dev/null || true
say "uninstalling with the ordinary /S"
timeout 300 wine "$unix_dir/uninstall.exe" /S || fail "the uninstaller exited with $?"
timeout 120 wineserver -w || fail "the uninstaller did not finish"
[ ! -e "$unix_dir" ] || { find "$unix_dir" >&2; fail "the uninstaller left files behind"; }
[ ! -e "$shortcut" ] || fail "the uninstaller left the Start-menu shortcut"
[ ! -e "$desktop" ] || fail "the uninstaller left the desktop shortcut"
if timeout 60 wine reg query "$key" >/dev/null 2>&1; then fail "the uninstaller left the Add/Remove Programs entry"; fi
leftovers=$(find "$temp_dir" -maxdepth 1 -name '~nsu*' 2>/dev/null)
[ -z "$leftovers" ] || fail "the uninstaller left $leftovers in the temporary folder"
say "passed"
