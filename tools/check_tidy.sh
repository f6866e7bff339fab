#!/usr/bin/env bash
# Runs clang-tidy 14 with the checks of .clang-tidy over every source of a build made with clang, and fails
# on any finding. It takes minutes (the Qt headers are parsed once per source: 13.5 min on 2 cores, 2.3 min
# on 15), so the test command leaves it out; run it before a change that touches many files.
#   tools/check_tidy.sh [build dir, default build/clang] [jobs]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/clang}
jobs=${2:-${TOLVANE_JOBS:-$(nproc)}}
say() { echo "check_tidy.sh: $*" >&2; }

command -v clang-tidy-14 >/dev/null && command -v run-clang-tidy >/dev/null ||
  { say "needs clang-tidy 14 (Debian: apt-get install clang-tidy-14)"; exit 1; }
[ -f "$build/compile_commands.json" ] ||
  { say "no $build/compile_commands.json; build with clang first (./build.sh test makes build/clang)"; exit 1; }
# The project's own sources only: not the code that Qt's moc writes into the build folder.
run-clang-tidy -clang-tidy-binary clang-tidy-14 -p "$build" -j "$jobs" -quiet \
  "^$PWD/(calculator|fuzz|library|tools)/" || { say "clang-tidy found problems (above)"; exit 1; }
say "no findings"
