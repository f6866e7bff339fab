#!/usr/bin/env bash
# Makes a screenshot of the calculator window with a small computation on it.
#   tools/screenshot.sh PROGRAM OUTPUT.png [LANG]
# Runs PROGRAM (or a tolvane.exe under Wine) under a virtual X server (Xvfb) with the openbox window manager,
# types two 2 x 2 matrices with xdotool, multiplies them with "=", and saves the
# window with its frame as a PNG (ImageMagick's import).
set -euo pipefail
program=$(realpath "$1")
output=$2
lang=${3:-ru_RU.UTF-8}  # the window's language and number format come from it
for tool in Xvfb openbox xdotool import; do
  command -v "$tool" >/dev/null || { echo "screenshot.sh: $tool is missing" >&2; exit 1; }
done

workdir=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$workdir"
}
trap cleanup EXIT

# A free display number.
display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
export DISPLAY=:$display
Xvfb "$DISPLAY" -noreset -screen 0 1024x768x24 -nolisten tcp >"$workdir/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
openbox >"$workdir/openbox.log" 2>&1 &
pids+=($!)
sleep 1

# A Russian locale unless the caller names another, for the decimal comma (Qt reads LANG even where the locale
# is not installed).
# A Windows build (tolvane.exe) runs under Wine, in the Wine prefix the caller chose.
launch=("$program")
[[ $program == *.exe ]] && launch=(wine "$program")
XDG_RUNTIME_DIR=$workdir QT_QPA_PLATFORM=xcb LANG=$lang "${launch[@]}" >"$workdir/program.log" 2>&1 &
pids+=($!)
window=$(xdotool search --sync --onlyvisible --class tolvane | head -n 1)
xdotool windowactivate --sync "$window" 2>/dev/null || true
sleep 0.5
# Left click at (x, y) pixels of the window's client area.
click() { xdotool mousemove --window "$window" --sync "$1" "$2" click 1; sleep 0.2; }
# Types a value into the current cell of the focused grid and commits it with Enter.
cell() { xdotool type --delay 40 "$1"; xdotool key Return; sleep 0.1; }

click 244 44                          # Option3, "Умножение"
click 53 191                          # Grid1, cell (1, 1)
cell 1; xdotool key Right; cell 2
xdotool key Down; cell 4; xdotool key Left; cell 3
click 237 191                         # Grid2, cell (1, 1)
cell 5; xdotool key Right; cell 6
xdotool key Down; cell 8; xdotool key Left; cell 7
click 400 248                         # Command1, "="
sleep 0.5
import -frame -window "$window" "$output"
echo "screenshot.sh: wrote $output"
