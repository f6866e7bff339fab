#!/usr/bin/env bash
# Runs the window tests of a build directory on a real window system instead of offscreen.
#   tools/window_tests.sh x|wayland|wayland-native BUILD_DIR [ctest options...]
# x:       a virtual X server (Xvfb) with the openbox window manager, QT_QPA_PLATFORM=xcb.
# wayland: a Wayland desktop as a user has it: the weston compositor nested in Xvfb (its x11 backend
#          gives it a seat with keyboard and pointer), its animations off, and an X display beside it
#          (the Xvfb under openbox, where a desktop has XWayland); the tests start on the platform the
#          program chooses there (TOLVANE_TEST_SESSION=1).
# wayland-native: the same compositor without an X display, QT_QPA_PLATFORM=wayland (Qt's Wayland client).
# The servers are started here and stopped again by their process ids; the tests are those labelled
# "window" (ctest -L window), and further ctest options pass through (--repeat until-fail:3, -R ...).
set -euo pipefail
platform=${1:-}
build=${2:-}
if [[ $platform != @(x|wayland|wayland-native) ]] || [ -z "$build" ]; then
  sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
fi
shift 2
[ -f "$build/CTestTestfile.cmake" ] || { echo "window_tests.sh: $build is no configured build directory" >&2; exit 2; }
tools=(Xvfb ctest)
case $platform in
  x) tools+=(openbox) ;;
  wayland) tools+=(weston openbox) ;;
  *) tools+=(weston) ;;
esac
for tool in "${tools[@]}"; do
  command -v "$tool" >/dev/null || { echo "window_tests.sh: $tool is missing" >&2; exit 1; }
done

workdir=$(mktemp -d "${TMPDIR:-/tmp}/tolvane-window-tests.XXXXXX")
chmod 700 "$workdir"
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$workdir"
}
trap cleanup EXIT
# A server that ends early is reported with its log.
alive() {
  kill -0 "$1" 2>/dev/null && return 0
  echo "window_tests.sh: $2 ended early:" >&2
  cat "$3" >&2
  exit 1
}

# Xvfb picks a free display itself and writes its number once it accepts clients, so that runs beside
# other X servers never collide.
# -noreset: without it the server resets whenever its last client leaves and refuses a client that
# connects meanwhile.
unset WAYLAND_DISPLAY
Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$workdir/display" >"$workdir/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$workdir/display" ] && break; sleep 0.1; done
alive "${pids[0]}" Xvfb "$workdir/xvfb.log"
[ -s "$workdir/display" ] || { cat "$workdir/xvfb.log" >&2; echo "window_tests.sh: Xvfb named no display" >&2; exit 1; }
export DISPLAY=:$(head -n 1 "$workdir/display")

export XDG_RUNTIME_DIR=$workdir
if [ "$platform" != wayland-native ]; then
  openbox >"$workdir/openbox.log" 2>&1 &
  pids+=($!)
  sleep 1
  alive "${pids[-1]}" openbox "$workdir/openbox.log"
fi
if [ "$platform" = x ]; then
  export QT_QPA_PLATFORM=xcb
else
  # No animations, no panel, no screen lock: windows appear, take the focus and close at once.
  cat >"$workdir/weston.ini" <<'EOF'
[core]
idle-time=0

[shell]
animation=none
close-animation=none
startup-animation=none
focus-animation=none
panel-position=none
locking=false
EOF
  weston --backend=x11-backend.so --config="$workdir/weston.ini" --socket=wayland-tolvane --width=1280 \
    --height=1024 >"$workdir/weston.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do [ -S "$workdir/wayland-tolvane" ] && break; sleep 0.1; done
  sleep 1
  alive "${pids[-1]}" weston "$workdir/weston.log"
  [ -S "$workdir/wayland-tolvane" ] || { cat "$workdir/weston.log" >&2; echo "window_tests.sh: weston opened no socket" >&2; exit 1; }
  export WAYLAND_DISPLAY=wayland-tolvane XDG_SESSION_TYPE=wayland
  if [ "$platform" = wayland ]; then
    # The X display is the Xvfb under openbox rather than weston's own XWayland (weston --xwayland): there
    # a window loses the activation now and then, with no FocusOut reaching Qt, and gets it back about 0.9 s
    # later, which the random walk's one-second limit per action meets.
    export TOLVANE_TEST_SESSION=1
    unset QT_QPA_PLATFORM
  else
    unset DISPLAY
    export QT_QPA_PLATFORM=wayland
  fi
fi

echo "window_tests.sh: the window tests of $build under $platform (QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-as the program chooses})"
# One test at a time: tests in parallel would take the activation from one another.
unset CTEST_PARALLEL_LEVEL
status=0
ctest --test-dir "$build" -L window --output-on-failure --timeout 600 "$@" || status=$?
exit "$status"
