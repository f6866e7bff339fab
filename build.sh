#!/usr/bin/env bash
# One entry point for building, running and testing Tolvane and Quorril.
#   ./build.sh run          install what is missing, build, start the calculator
#   ./build.sh test         install what is missing, build, run every test (GCC, clang, sanitized), fuzz 30 s each
#   ./build.sh bench        build in release mode and run the library and window benchmarks
#   ./build.sh screenshot   make docs/screenshot.png of the window under Xvfb
#   ./build.sh package      build the Debian package build/package/packages/tolvane_<version>_<arch>.deb
#   ./build.sh fuzz [secs]  build the libFuzzer targets and run each for secs seconds (default 600)
set -euo pipefail
cd "$(dirname "$0")"
root=$PWD
jobs=${TOLVANE_JOBS:-$(nproc)}  # TOLVANE_JOBS caps the parallel jobs on a shared machine

packages_build=(cmake ninja-build g++ clang libclang-rt-14-dev pkg-config googletest libgtest-dev libgmock-dev
  libbenchmark-dev qt6-base-dev qt6-base-private-dev libgl-dev fonts-dejavu-core)
packages_display=(xvfb xauth openbox xdotool imagemagick)
packages_packaging=(desktop-file-utils appstream dpkg-dev file)

# Installs the Debian packages that are not there yet (needs root, or does nothing).
ensure_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "build.sh: missing Debian packages: ${missing[*]} (run as root, or install them)" >&2
    return 1
  fi
  echo "build.sh: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get -o DPkg::Lock::Timeout=600 update -qq
  apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
}

# configure DIR [cmake options...]
configure() {
  local dir=$1
  shift
  cmake -S "$root" -B "$dir" -G Ninja -DTOLVANE_WERROR=ON "$@" >/dev/null
}

build_plain() {
  configure build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
  cmake --build build/release -j "$jobs"
}

run_tests() {
  local dir=$1
  QT_QPA_PLATFORM=offscreen ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 600
}

# run_fuzzers SECONDS: builds the libFuzzer targets with clang in build/fuzz and runs each one for
# SECONDS on a scratch copy of its seed corpus (fuzz/corpus/<target>, which stays as it is). A crash,
# a sanitizer report, a failed check or a hang fails the command; the input that caused it is kept in
# build/fuzz/artifacts/.
run_fuzzers() {
  local seconds=$1 dir=build/fuzz target name scratch status
  configure "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DTOLVANE_BUILD_FUZZERS=ON \
    -DTOLVANE_BUILD_WINDOW=OFF -DTOLVANE_BUILD_TESTS=OFF -DTOLVANE_BUILD_BENCHMARKS=OFF
  cmake --build "$dir" -j "$jobs"
  mkdir -p "$dir/artifacts"
  scratch=$(mktemp -d)
  for target in "$dir"/fuzz/fuzz_*; do
    [ -f "$target" ] && [ -x "$target" ] || continue
    name=$(basename "$target")
    mkdir -p "$scratch/$name"
    [ -d "fuzz/corpus/$name" ] && cp -R "fuzz/corpus/$name/." "$scratch/$name/"
    echo "== fuzzing $name for $seconds s"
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

cmd=${1:-}
case "$cmd" in
  run)
    ensure_packages "${packages_build[@]}"
    build_plain
    exec build/release/calculator/tolvane
    ;;
  test)
    ensure_packages "${packages_build[@]}" "${packages_display[@]}" "${packages_packaging[@]}"
    echo "== plain build"
    build_plain
    run_tests build/release
    echo "== clang build"
    configure build/clang -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++
    cmake --build build/clang -j "$jobs"
    run_tests build/clang
    echo "== AddressSanitizer + UndefinedBehaviorSanitizer"
    configure build/sanitize -DCMAKE_BUILD_TYPE=Debug -DTOLVANE_SANITIZE=address,undefined \
      -DTOLVANE_BUILD_BENCHMARKS=OFF
    cmake --build build/sanitize -j "$jobs"
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      run_tests build/sanitize
    echo "== libFuzzer targets"
    run_fuzzers 30
    echo "build.sh: all tests passed"
    ;;
  bench)
    ensure_packages "${packages_build[@]}"
    configure build/bench -DCMAKE_BUILD_TYPE=Release -DTOLVANE_BUILD_TESTS=OFF
    cmake --build build/bench -j "$jobs"
    for b in build/bench/library/bench/quorril_bench build/bench/calculator/bench/tolvane_bench; do
      if [ -x "$b" ]; then "$b" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "${@:2}"; fi
    done
    ;;
  package)
    ensure_packages "${packages_build[@]}" "${packages_packaging[@]}"
    configure build/package -DCMAKE_BUILD_TYPE=Release -DTOLVANE_BUILD_TESTS=OFF -DTOLVANE_BUILD_BENCHMARKS=OFF
    cmake --build build/package -j "$jobs"
    (cd build/package && cpack)
    ;;
  fuzz)
    ensure_packages "${packages_build[@]}"
    run_fuzzers "${2:-600}"
    ;;
  screenshot)
    ensure_packages "${packages_build[@]}" "${packages_display[@]}"
    build_plain
    tools/screenshot.sh build/release/calculator/tolvane docs/screenshot.png
    ;;
  *)
    sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
    ;;
esac
