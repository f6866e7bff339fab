#!/usr/bin/env bash
# Checks what a screen reader meets of the calculator over the desktop's accessibility bus.
#   calculator/tests/atspi/run.sh PROGRAM
# Starts a virtual X server (Xvfb) with the openbox window manager, a private D-Bus
# session bus and the AT-SPI bus (at-spi2-core), runs PROGRAM with Qt's accessibility
# bridge switched on, and reads and drives it with pyatspi (check.py). Every process it
# starts is stopped again by its id, also when a check fails.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "$1")
python=/usr/bin/python3  # Debian's Python, which has the pyatspi bindings

missing() {
  echo "atspi: $1 is missing ($2)" >&2
  exit 1
}
[ -x "$program" ] || missing "$program" "build the calculator first"
for tool in Xvfb openbox xdotool dbus-daemon; do
  command -v "$tool" >/dev/null || missing "$tool" "Debian packages xvfb, openbox, xdotool, dbus-daemon"
done
launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || missing "$launcher" "Debian package at-spi2-core"
[ -x "$python" ] || missing "$python" "Debian package python3"
"$python" -c 'import pyatspi' 2>/dev/null || missing "the Python module pyatspi" "Debian package python3-pyatspi"

workdir=$(mktemp -d)
pids=()
# The ids of the processes below $1 (the AT-SPI launcher starts the bus daemon, which starts the registry).
descendants() {
  local child
  for child in $(ps -o pid= --ppid "$1" 2>/dev/null); do
    descendants "$child"
    echo "$child"
  done
}
cleanup() {
  local status=$? pid all=()
  for pid in "${pids[@]}"; do
    all+=($(descendants "$pid") "$pid")
  done
  for pid in "${all[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${all[@]}"; do
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  done
  if [ "$status" -ne 0 ]; then
    for log in "$workdir"/*.log; do
      [ -s "$log" ] && { echo "--- $(basename "$log")"; tail -n 20 "$log"; }
    done
  fi
  rm -rf "$workdir"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

export XDG_RUNTIME_DIR=$workdir
chmod 700 "$workdir"
# The program keeps its settings here, not among the user's.
export XDG_CONFIG_HOME=$workdir/config

# Xvfb picks a free display itself and writes its number, so that runs beside other X servers never collide.
# -noreset: by default the server resets when its last client leaves (here xdotool's probe, or the AT-SPI
# launcher once it has set its root-window property), and a client that connects during the reset is refused.
Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$workdir/display" >"$workdir/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 200); do [ -s "$workdir/display" ] && break; sleep 0.1; done
[ -s "$workdir/display" ] || { echo "atspi: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n 1 "$workdir/display")
for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
xdotool getdisplaygeometry >/dev/null 2>&1 || { echo "atspi: Xvfb did not start" >&2; exit 1; }

# A private session bus, so that nothing of the caller's desktop is read or changed.
dbus-daemon --session --nofork --nosyslog --print-address=1 >"$workdir/bus-address" 2>"$workdir/dbus.log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$workdir/bus-address" ] && break; sleep 0.1; done
[ -s "$workdir/bus-address" ] || { echo "atspi: the D-Bus session bus did not start" >&2; exit 1; }
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$workdir/bus-address")
export DBUS_SESSION_BUS_ADDRESS

"$launcher" --launch-immediately >"$workdir/at-spi-bus.log" 2>&1 &
pids+=($!)
# openbox runs its start-up command once it manages the screen.
openbox --startup "touch $workdir/wm-ready" >"$workdir/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 200); do [ -e "$workdir/wm-ready" ] && break; sleep 0.1; done
[ -e "$workdir/wm-ready" ] || { echo "atspi: the window manager openbox did not start" >&2; exit 1; }

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb
unset QT_SCALE_FACTOR
# Russian numbers and texts (Qt reads LANG even where that locale is not installed), and the POSIX character type of
# a system where no locale is set, under which the window's title must still reach X whole.
env -u LC_ALL -u LC_NUMERIC -u LANGUAGE LANG=ru_RU.UTF-8 LC_CTYPE=POSIX "$program" >"$workdir/program.log" 2>&1 &
program_pid=$!
pids+=("$program_pid")

timeout 120 "$python" "${ATSPI_CHECK:-$here/check.py}" "$program_pid"

# The title as a window manager that reads only WM_NAME shows it (xdotool's --name matches WM_NAME alone).
title='Операции  с матрицами'
xdotool search --onlyvisible --name "^$title\$" >/dev/null ||
  { echo "atspi: no window has the WM_NAME \"$title\"" >&2; exit 1; }
echo "atspi: the window's WM_NAME is its title"
