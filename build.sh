#!/usr/bin/env bash
# One entry point for building, running and testing Tolvane and Quorril.
#   ./build.sh run          install what the window needs, build the program and library, start the calculator
#   ./build.sh test         install what the tests need, check the formatting, build, run every test (GCC, clang, sanitized), fuzz 30 s each
#   ./build.sh bench        build in release mode and run the library and window benchmarks
#   ./build.sh screenshot   make docs/screenshot.png and docs/screenshot-en.png of the window under Xvfb
#   ./build.sh package      build the Debian packages tolvane, libquorril1 and libquorril-dev in build/package/
#   ./build.sh fuzz [secs]  build the libFuzzer targets and run each for secs seconds (default 600)
#   ./build.sh window-tests x|wayland|wayland-native  the window tests under Xvfb + openbox, weston + an X display, or weston
#   ./build.sh windows      cross-build build/windows/Tolvane-<version>-win64.zip and -setup.exe
set -euo pipefail
cd "$(dirname "$0")"
root=$PWD
jobs=${TOLVANE_JOBS:-$(nproc)}  # TOLVANE_JOBS caps the parallel jobs on a shared machine

# What each command installs on a Debian 12 machine. The window needs Qt 6 Widgets with its platform plugins, Qt's
# translation tools (lrelease makes its English texts, lupdate refreshes them) and
# a font with Cyrillic glyphs; the tests add GoogleTest, Qt's private headers, clang (a second build and the fuzz
# targets), the tools of the packaging test and what builds and checks the Debian packages; only the screenshot needs an X server, a window manager and the
# tools that drive it.
packages_window=(cmake ninja-build g++ qt6-base-dev libgl-dev fonts-dejavu-core qt6-tools-dev qt6-l10n-tools)
# The library's exact arithmetic: Boost.Multiprecision, header-only (nothing of it is shipped).
packages_window+=(libboost-dev)
packages_debian=(build-essential debhelper dpkg-dev lintian man-db)
packages_test=("${packages_window[@]}" libbenchmark-dev clang clang-format-14 libclang-rt-14-dev pkg-config googletest libgtest-dev
  libgmock-dev qt6-base-private-dev desktop-file-utils appstream "${packages_debian[@]}")
packages_bench=("${packages_window[@]}" libbenchmark-dev)
packages_fuzz=(cmake ninja-build g++ clang libclang-rt-14-dev qt6-base-dev libboost-dev)
packages_display=(xvfb xauth openbox xdotool imagemagick)
# The screen-reader test reads the window over AT-SPI under Xvfb and openbox, with a D-Bus session of its own.
packages_test+=(xvfb xauth openbox xdotool dbus-daemon at-spi2-core python3-pyatspi)
# Qt's own Russian texts, which the program loads for its Russian window, for the language tests.
packages_test+=(qt6-translations-l10n)
# NumPy and SciPy write and read the matrix files that the exchange test hands them.
packages_test+=(python3-numpy python3-scipy)
# pandas writes the CSV files with a header row and an index column that the exchange test reads.
packages_test+=(python3-pandas)
# The reproducibility check builds a second time in a Russian locale (made from locales' sources) and shows
# any difference with diffoscope.
packages_test+=(diffoscope-minimal locales)
# SymPy gives the exact determinants, inverses and products that the library's exact values are compared with.
packages_test+=(python3-sympy)
# pdflatex compiles the step view's LaTeX export in its test.
packages_test+=(texlive-latex-base)
packages_wayland=(weston qt6-wayland)
packages_package=("${packages_window[@]}" "${packages_debian[@]}")
# The Windows build: MinGW-w64, Wine with its fonts, NSIS, the icon tools, and an X server for Wine.
packages_windows=(cmake ninja-build qt6-base-dev qt6-tools-dev qt6-l10n-tools googletest dpkg-dev g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
  wine wine64 fonts-wine nsis icoutils librsvg2-bin zip unzip xvfb xauth xdotool qt6-translations-l10n)
# Boost.Multiprecision's headers for the cross build's exact arithmetic (portable C++, compiled into the DLL).
packages_windows+=(libboost-dev)

# --- Phases --------------------------------------------------------------------------------------------------------

# phase NAME COMMAND [ARGS...]: runs one step of a command, with a line as it starts and its duration when it ends.
# A failing step stops build.sh (set -e); the exit trap then reports the step and how long it ran.
phase_name=
phase_start=0
phase() {
  phase_name=$1
  shift
  phase_start=$SECONDS
  echo "== $phase_name"
  "$@"
  echo "== $phase_name: done in $(duration $((SECONDS - phase_start)))"
  phase_name=
}
duration() {
  if [ "$1" -ge 60 ]; then echo "$(($1 / 60)) min $(($1 % 60)) s"; else echo "$1 s"; fi
}
on_exit() {
  local status=$?
  if [ -n "$phase_name" ] && [ "$status" -ne 0 ]; then
    echo "== $phase_name: FAILED after $(duration $((SECONDS - phase_start)))" >&2
  fi
}
trap on_exit EXIT

# --- Debian packages -----------------------------------------------------------------------------------------------

missing_packages() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$' || echo "$p"
  done | LC_ALL=C sort -u
}

# install_packages PACKAGES...: installs those that are missing. As root directly; otherwise through sudo where it is
# available (saying so, with the line it runs), or it prints the line to run as root and stops.
install_packages() {
  local missing
  mapfile -t missing < <(missing_packages "$@")
  if [ ${#missing[@]} -eq 0 ]; then
    echo "build.sh: the Debian packages this command needs are all installed"
    return 0
  fi
  # Non-interactive, so that debconf asks nothing and needs no terminal, as root and through sudo alike.
  local update=(DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 update -q)
  local install=(DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends
    "${missing[@]}")
  if [ "$(id -u)" -eq 0 ]; then
    echo "build.sh: installing ${#missing[@]} Debian packages:"
    echo "  ${update[*]} && ${install[*]}"
    env "${update[@]}"
    env "${install[@]}"
  elif command -v sudo >/dev/null; then
    echo "build.sh: installing ${#missing[@]} missing Debian packages through sudo (it may ask for your password):"
    echo "  sudo ${update[*]} && sudo ${install[*]}"
    # sudo refuses a user it does not know, or one whose password it cannot ask for without a terminal.
    if ! { sudo "${update[@]}" && sudo "${install[@]}"; }; then
      echo "build.sh: installing through sudo failed; as root, run:" >&2
      echo "  ${update[*]} && ${install[*]}" >&2
      exit 1
    fi
  else
    echo "build.sh: ${#missing[@]} Debian packages are missing; as root, run:" >&2
    echo "  ${update[*]} && ${install[*]}" >&2
    exit 1
  fi
}

# --- Who builds ----------------------------------------------------------------------------------------------------

# Run as root (through sudo, su or a root shell) in a checkout that belongs to a user, build.sh installs the packages
# as root and then goes on as that user, so that build/ and everything else it writes in the checkout stays the
# user's. Returns without coming back when it re-runs the command as the owner.
continue_as_owner() {
  local owner
  owner=$(stat -c %u "$root")
  [ "$(id -u)" -eq 0 ] && [ "$owner" -ne 0 ] || return 0
  local user home group
  user=$(getent passwd "$owner" | cut -d: -f1)
  home=$(getent passwd "$owner" | cut -d: -f6)
  group=$(getent passwd "$owner" | cut -d: -f4)
  if [ -z "$user" ]; then
    echo "build.sh: the checkout belongs to uid $owner, which has no account here; run build.sh as its owner" >&2
    exit 1
  fi
  echo "build.sh: going on as $user, who owns the checkout"
  exec setpriv --reuid="$owner" --regid="$group" --init-groups -- \
    env HOME="$home" USER="$user" LOGNAME="$user" TOLVANE_PHASES_DONE=packages "$root/build.sh" "$@"
}

# A build directory left by an earlier run as root cannot be written by the user: say how to clear it.
check_writable() {
  local dir
  for dir in "$@"; do
    if [ -e "$dir" ] && [ -n "$(find "$dir" ! -user "$(id -u)" -print -quit 2>/dev/null)" ]; then
      echo "build.sh: $dir holds files of another user (an earlier run as root?); remove it with: sudo rm -rf $dir" >&2
      exit 1
    fi
  done
}

# needs PACKAGES...: the package phase of a command (done once, before build.sh goes on as the checkout's owner).
needs() {
  if [ "${TOLVANE_PHASES_DONE:-}" != packages ]; then
    phase "Debian packages" install_packages "$@"
  fi
}

# The root part of the Windows build: the apt source entry that Qt's source comes from.
needs_windows() {
  needs "$@" "${packages_windows[@]}"
  if [ "${TOLVANE_PHASES_DONE:-}" != packages ]; then
    phase "Debian source entry for Qt" tools/windows/build-qt.sh --source-entry
  fi
}

# --- The display ---------------------------------------------------------------------------------------------------

# The same rule as the program's: a platform chosen explicitly, or a Wayland or X display that can be reached.
display_reachable() {
  [ -n "${QT_QPA_PLATFORM:-}" ] && return 0
  if [ -n "${WAYLAND_DISPLAY:-}" ]; then
    local socket=$WAYLAND_DISPLAY
    [[ $socket == /* ]] || socket=${XDG_RUNTIME_DIR:-/nonexistent}/$socket
    [ -S "$socket" ] && return 0
  fi
  if [ -n "${DISPLAY:-}" ]; then
    local host=${DISPLAY%%:*} number=${DISPLAY#*:}
    number=${number%%.*}
    # A display on another host (or a forwarded one) can only be tried; a local one has its socket here.
    if [ -n "$host" ] && [ "$host" != unix ]; then return 0; fi
    [ -S "/tmp/.X11-unix/X$number" ] && return 0
  fi
  return 1
}

# --- Builds --------------------------------------------------------------------------------------------------------

# configure DIR [cmake options...]
configure() {
  local dir=$1
  shift
  cmake -S "$root" -B "$dir" -G Ninja -DTOLVANE_WERROR=ON "$@" >/dev/null
}

# build DIR [cmake --build options...]
build() {
  local dir=$1
  shift
  cmake --build "$dir" -j "$jobs" "$@"
}

# The program and its library alone, for run and screenshot: no tests, no benchmarks.
build_window() {
  configure build/run -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVANE_BUILD_TESTS=OFF -DTOLVANE_BUILD_BENCHMARKS=OFF
  build build/run --target tolvane
}

build_plain() {
  configure build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
  build build/release
}

build_clang() {
  configure build/clang -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++
  build build/clang
}

# The library with its lanes run one after the other, as compilers without GCC's vector extensions
# (MSVC) build it; its tests compare it with the literal models as they do the vector form.
build_portable_lanes() {
  configure build/portable-lanes -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVANE_BUILD_WINDOW=OFF \
    -DTOLVANE_BUILD_BENCHMARKS=OFF -DCMAKE_CXX_FLAGS=-DQUORRIL_PORTABLE_LANES
  build build/portable-lanes
}

build_sanitize() {
  configure build/sanitize -DCMAKE_BUILD_TYPE=Debug -DTOLVANE_SANITIZE=address,undefined -DTOLVANE_BUILD_BENCHMARKS=OFF
  build build/sanitize
}

# The library alone under ThreadSanitizer: its tests call every method from several threads at once while
# the determinant and the inverse run threads of their own.
build_tsan() {
  configure build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DTOLVANE_SANITIZE=thread \
    -DTOLVANE_BUILD_WINDOW=OFF -DTOLVANE_BUILD_BENCHMARKS=OFF
  build build/tsan
}

run_tests() {
  local dir=$1
  QT_QPA_PLATFORM=offscreen ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 600
}

run_tsan_tests() {
  TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 run_tests build/tsan
}

# without_locale COMMAND...: runs COMMAND with no locale variable set, as on a fresh system where none is configured,
# so that the test command itself shows the tests do not depend on the caller's locale.
without_locale() {
  local name unset=()
  for name in $(compgen -e); do
    case $name in LANG | LANGUAGE | LC_*) unset+=(-u "$name") ;; esac
  done
  env "${unset[@]}" "$@"
}

run_sanitized_tests() {
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_tests build/sanitize
}

build_fuzzers() {
  configure build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DTOLVANE_BUILD_FUZZERS=ON \
    -DTOLVANE_BUILD_WINDOW=OFF -DTOLVANE_BUILD_TESTS=OFF -DTOLVANE_BUILD_BENCHMARKS=OFF
  build build/fuzz
}

# run_fuzzers SECONDS: runs each libFuzzer target of build/fuzz for SECONDS on a scratch copy of its seed corpus
# (fuzz/corpus/<target>, which stays as it is). A crash, a sanitizer report, a failed check or a hang fails the
# command; the input that caused it is kept in build/fuzz/artifacts/.
run_fuzzers() {
  local seconds=$1 dir=build/fuzz target name scratch status
  mkdir -p "$dir/artifacts"
  scratch=$(mktemp -d)
  for target in "$dir"/fuzz/fuzz_*; do
    [ -f "$target" ] && [ -x "$target" ] || continue
    name=$(basename "$target")
    mkdir -p "$scratch/$name"
    [ -d "fuzz/corpus/$name" ] && cp -R "fuzz/corpus/$name/." "$scratch/$name/"
    echo "build.sh: fuzzing $name for $seconds s"
    status=0
    "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
      -artifact_prefix="$root/$dir/artifacts/$name-" "$scratch/$name" >"$scratch/$name.log" 2>&1 || status=$?
    if [ "$status" -ne 0 ]; then
      tail -n 60 "$scratch/$name.log"
      echo "build.sh: $name failed (exit $status); the input is in $dir/artifacts/" >&2
      rm -rf "$scratch"
      return 1
    fi
    grep -E '^#[0-9]+[[:space:]]+DONE|stat::number_of_executed_units|stat::average_exec_per_sec' "$scratch/$name.log" || true
  done
  rm -rf "$scratch"
}

build_bench() {
  configure build/bench -DCMAKE_BUILD_TYPE=Release -DTOLVANE_BUILD_TESTS=OFF
  build build/bench
}

run_bench() {
  local b
  for b in build/bench/library/bench/quorril_bench build/bench/calculator/bench/tolvane_bench \
    build/bench/calculator/bench/tolvane_files_bench; do
    if [ -x "$b" ]; then "$b" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"; fi
  done
}

# The packages tolvane, libquorril1 and libquorril-dev from debian/, checked with lintian and check_debs.sh.
build_packages() {
  packaging/build_debs.sh build/package "$jobs"
}

# --- Commands ------------------------------------------------------------------------------------------------------

cmd=${1:-}
case "$cmd" in
  run)
    # Without a display the window cannot open: say so before spending minutes on packages and a build.
    if ! display_reachable; then
      echo "build.sh: не найден дисплей: задайте DISPLAY или WAYLAND_DISPLAY (или QT_QPA_PLATFORM=offscreen для невидимого окна) / no display found: set DISPLAY or WAYLAND_DISPLAY (or QT_QPA_PLATFORM=offscreen for a window nobody sees)" >&2
      exit 1
    fi
    needs "${packages_window[@]}"
    continue_as_owner "$@"
    check_writable build/run
    phase "build the program and library (build/run)" build_window
    exec build/run/calculator/tolvane "${@:2}"
    ;;
  test)
    needs_windows "${packages_test[@]}"
    continue_as_owner "$@"
    check_writable build/release build/clang build/portable-lanes build/sanitize build/tsan build/fuzz build/package build/windows \
      build/reproducible
    phase "formatting (tools/check_format.sh)" tools/check_format.sh
    phase "plain build (build/release)" build_plain
    phase "plain tests" run_tests build/release
    phase "screen-reader test (AT-SPI)" calculator/tests/atspi/run.sh build/release/calculator/tolvane
    phase "clang build (build/clang)" build_clang
    phase "clang tests" run_tests build/clang
    phase "library without vector extensions (build/portable-lanes)" build_portable_lanes
    phase "library tests without vector extensions" run_tests build/portable-lanes
    phase "AddressSanitizer + UndefinedBehaviorSanitizer build (build/sanitize)" build_sanitize
    phase "sanitized tests" run_sanitized_tests
    phase "ThreadSanitizer build of the library (build/tsan)" build_tsan
    phase "library tests under ThreadSanitizer" run_tsan_tests
    phase "libFuzzer build (build/fuzz)" build_fuzzers
    phase "libFuzzer targets, 30 s each" run_fuzzers 30
    phase "Debian packages (build/package)" build_packages
    phase "Windows cross build (build/windows)" tools/windows/build-windows.sh "$jobs"
    phase "Windows tests under Wine" without_locale tools/windows/test.sh "$jobs"
    phase "reproducible builds: packages, zip and installer built again elsewhere (build/reproducible)" \
      tools/check_reproducible.sh "$jobs"
    echo "build.sh: all tests passed"
    ;;
  bench)
    needs "${packages_bench[@]}"
    continue_as_owner "$@"
    check_writable build/bench
    phase "release build (build/bench)" build_bench
    phase "benchmarks" run_bench "${@:2}"
    ;;
  package)
    needs "${packages_package[@]}"
    continue_as_owner "$@"
    check_writable build/package
    phase "Debian packages (build/package)" build_packages
    ;;
  fuzz)
    needs "${packages_fuzz[@]}"
    continue_as_owner "$@"
    check_writable build/fuzz
    phase "libFuzzer build (build/fuzz)" build_fuzzers
    phase "libFuzzer targets, ${2:-600} s each" run_fuzzers "${2:-600}"
    ;;
  window-tests)
    # The window tests under a real window system instead of offscreen, one at a time.
    needs "${packages_test[@]}" "${packages_display[@]}" "${packages_wayland[@]}"
    continue_as_owner "$@"
    check_writable build/release
    phase "plain build (build/release)" build_plain
    phase "window tests under ${2:-?}" tools/window_tests.sh "${2:-}" build/release "${@:3}"
    ;;
  screenshot)
    needs "${packages_window[@]}" "${packages_display[@]}"
    continue_as_owner "$@"
    check_writable build/run
    phase "build the program and library (build/run)" build_window
    phase "screenshot (docs/screenshot.png)" tools/screenshot.sh build/run/calculator/tolvane docs/screenshot.png
    phase "English screenshot (docs/screenshot-en.png)" tools/screenshot.sh build/run/calculator/tolvane \
      docs/screenshot-en.png en_US.UTF-8
    ;;
  windows)
    needs_windows "${packages_window[@]}"
    continue_as_owner "$@"
    check_writable build/windows
    phase "Windows cross build (build/windows)" tools/windows/build-windows.sh "$jobs"
    ;;
  *)
    sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
    ;;
esac
