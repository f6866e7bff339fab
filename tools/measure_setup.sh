#!/usr/bin/env bash
# Measures what build.sh's commands download and how long they take on a fresh Debian 12 machine, and writes the
# table of the README's set-up section.
#
#   sudo tools/measure_setup.sh [--cpus LIST] [--stages LIST] [--mirror URL] WORKDIR
#
# As root on a Debian host with debootstrap and network to the Debian mirror. In WORKDIR it makes one new Debian 12
# root (`debootstrap --variant=minbase bookworm`, with sudo added), copies it once per stage, and in each copy runs the
# commands as a user with sudo and no locale set, in a clone of this checkout's committed HEAD, on the cores LIST
# names (`taskset -c LIST`, and TOLVANE_JOBS the number of cores in LIST). The stages:
#   run      `./build.sh run` as the first command (with QT_QPA_PLATFORM=offscreen; stopped once the window is up),
#            then `./build.sh package`
#   test     `./build.sh test` as the first command, Qt for Windows not yet built
#   cached   after `test` in the same root: `./build.sh test` in a new clone with Qt for Windows cached, then again
#            in that clone
#   check    a quick look that the root works: the user's sudo, apt's lists from the mirror, no locale
# --stages takes a comma-separated list (default run,test). --cpus defaults to 0,1. Stages run one after the other;
# two instances on other cores may share WORKDIR when their stages differ (run on 2,3 beside test,cached on 0,1).
#
# Downloads and installed sizes are apt's own report ("Need to get ..." and "After this operation, ..."), times are
# build.sh's phase lines ("== NAME: done in T") and the whole command's wall-clock time. Each command's output is
# kept in WORKDIR/<stage>.<command>.log; the tables are written to WORKDIR/setup-figures-<stages>.md and printed.
set -euo pipefail

cpus=0,1
stages=run,test
mirror=http://deb.debian.org/debian
while [ $# -gt 1 ]; do
  case $1 in
    --cpus) cpus=$2; shift 2 ;;
    --stages) stages=$2; shift 2 ;;
    --mirror) mirror=$2; shift 2 ;;
    *) break ;;
  esac
done
[ $# -eq 1 ] || { sed -n '5p' "$0" | sed 's/^# *//' >&2; exit 2; }
work=$(mkdir -p "$1" && cd "$1" && pwd)
checkout=$(cd "$(dirname "$0")/.." && pwd)
[ "$(id -u)" -eq 0 ] || { echo "measure_setup.sh: needs root (debootstrap, chroot, mounts)" >&2; exit 1; }
command -v debootstrap >/dev/null || { echo "measure_setup.sh: debootstrap is not installed" >&2; exit 1; }

# The number of cores LIST names: "0,1" is 2, "0-3,8" is 5.
count_cpus() {
  local n=0 part
  for part in ${1//,/ }; do
    if [[ $part == *-* ]]; then n=$((n + ${part#*-} - ${part%-*} + 1)); else n=$((n + 1)); fi
  done
  echo "$n"
}
jobs=$(count_cpus "$cpus")
user=builder
declare -A figure  # what the stages measured, by name
say() { echo "measure_setup.sh: $*" >&2; }

# --- The roots -----------------------------------------------------------------------------------------------------

# The base root, made once: minbase with sudo, the apt sources a Debian 12 installation has, a user in group sudo
# who needs no password, and no locale anywhere.
make_base() {
  local base=$work/base
  [ -f "$base/.complete" ] && return 0
  rm -rf "$base"
  say "debootstrap bookworm into $base"
  debootstrap --variant=minbase --include=sudo bookworm "$base" "$mirror" >"$work/debootstrap.log" 2>&1 ||
    { tail -n 20 "$work/debootstrap.log" >&2; exit 1; }
  local security=${mirror%/debian}/debian-security
  cat >"$base/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb $security bookworm-security main
EOF
  echo tolvane-setup >"$base/etc/hostname"
  # sudo looks up the kernel's host name, which the chroot shares with this machine.
  printf '127.0.0.1 localhost\n127.0.1.1 tolvane-setup %s\n' "$(hostname)" >"$base/etc/hosts"
  chroot "$base" useradd --create-home --shell /bin/bash --groups sudo "$user"
  echo "$user ALL=(ALL) NOPASSWD: ALL" >"$base/etc/sudoers.d/$user"
  chmod 440 "$base/etc/sudoers.d/$user"
  rm -f "$base/etc/default/locale"
  apt-get clean -o RootDir="$base" 2>/dev/null || true
  rm -rf "$base"/var/lib/apt/lists/*
  touch "$base/.complete"
}

mounted=()
mount_root() {
  local root=$1
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  mount -t proc proc "$root/proc"
  mount --rbind /sys "$root/sys"
  mount --make-rslave "$root/sys"
  mount --rbind /dev "$root/dev"
  mount --make-rslave "$root/dev"
  mounted+=("$root")
}
unmount_roots() {
  local root
  for root in "${mounted[@]}"; do
    umount -R "$root/dev" 2>/dev/null || umount -lR "$root/dev" 2>/dev/null || true
    umount -R "$root/sys" 2>/dev/null || umount -lR "$root/sys" 2>/dev/null || true
    umount "$root/proc" 2>/dev/null || umount -l "$root/proc" 2>/dev/null || true
  done
}
trap unmount_roots EXIT

# new_root STAGE: a fresh copy of the base root for STAGE, mounted.
new_root() {
  local root=$work/$1
  rm -rf "$root"
  cp -a "$work/base" "$root"
  mount_root "$root"
}

# clone ROOT DIR: a clone of the checkout's HEAD in the user's home of ROOT, as if the user had cloned it.
clone() {
  local root=$1 dir=$2
  git clone -q --no-local "$checkout" "$root/home/$user/$dir"
  git -C "$root/home/$user/$dir" remote remove origin
  # Before it becomes the user's: git refuses to read a repository of another user.
  figure[tree]=$(git -C "$root/home/$user/$dir" rev-parse --short HEAD)
  chroot "$root" chown -R "$user:$user" "/home/$user/$dir"
}

# as_user ROOT DIR COMMAND...: runs COMMAND in ROOT's /home/USER/DIR as the user, with no locale and nothing of this
# shell's environment, on the chosen cores. Replaces itself with the command (so a caller's $! is its process).
as_user() {
  local root=$1 dir=$2
  shift 2
  exec chroot "$root" /usr/bin/env -i HOME="/home/$user" USER="$user" LOGNAME="$user" SHELL=/bin/bash \
    PATH=/usr/local/bin:/usr/bin:/bin TERM=dumb TOLVANE_JOBS="$jobs" "${extra_env[@]}" \
    /usr/bin/taskset -c "$cpus" /usr/bin/setpriv --reuid="$user" --regid="$user" --init-groups -- \
    /bin/bash -c 'cd "$1" && shift && exec "$@"' bash "/home/$user/$dir" "$@"
}
extra_env=()

# timed LOG ROOT DIR COMMAND...: runs COMMAND as the user, its output in LOG; sets elapsed (the wall-clock time, or
# "failed after" it) and returns the command's status.
elapsed=
timed() {
  local log=$1 start status=0
  shift
  start=$(date +%s)
  (as_user "$@") >"$log" 2>&1 || status=$?
  elapsed=$(duration $(($(date +%s) - start)))
  if [ "$status" -ne 0 ]; then
    elapsed="failed after $elapsed"
    say "${*:3} failed (exit $status); see $log"
    tail -n 30 "$log" >&2
  fi
  return "$status"
}

# --- Reading the logs ----------------------------------------------------------------------------------------------

duration() {
  if [ "$1" -ge 60 ]; then echo "$(($1 / 60)) min $(($1 % 60)) s"; else echo "$1 s"; fi
}
# downloads LOG: what apt said it fetches and adds, summed over its installs, as "186 MB (782 MB)", or "none".
downloads() {
  awk '
    function mb(value, unit) {
      gsub(",", "", value)
      if (unit ~ /^kB/) return value / 1000
      if (unit ~ /^GB/) return value * 1000
      if (unit ~ /^B/) return value / 1000000
      return value
    }
    /^Need to get / {
      # "Need to get 186 MB of archives." or "Need to get 12.3 MB/186 MB of archives." (part already fetched)
      v = $4; sub(".*/", "", v); get += mb(v, $5); seen = 1
    }
    /^After this operation, .* additional disk space will be used/ { used += mb($4, $5) }
    END {
      if (!seen) { print "none"; exit }
      printf "%.0f MB (%.0f MB)\n", get, used
    }' "$1"
}
# phase_time LOG NAME: the duration build.sh printed for phase NAME, or "0 s" where it did not run.
phase_time() {
  local line
  line=$(grep -F "== $2: done in " "$1" | tail -n 1 || true)
  if [ -n "$line" ]; then echo "${line##*: done in }"; else echo "0 s"; fi
}
# seconds "1 min 7 s" -> 67
seconds() {
  local t=$1 s=0
  [[ $t =~ ([0-9]+)\ min ]] && s=$((BASH_REMATCH[1] * 60))
  [[ $t =~ ([0-9]+)\ s ]] && s=$((s + BASH_REMATCH[1]))
  echo "$s"
}
add_times() {
  local total=0 t
  for t in "$@"; do total=$((total + $(seconds "$t"))); done
  duration "$total"
}
# The size of Qt's source package, which build-qt.sh fetches with apt-get source (not part of apt's install report).
source_size() {
  local root=$1 version
  version=$(chroot "$root" dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null) || { echo "?"; return; }
  chroot "$root" apt-get source --print-uris -qq "qt6-base=$version" 2>/dev/null |
    awk '{ s += $3 } END { printf "%.0f MB\n", s / 1000000 }'
}

# --- The stages ----------------------------------------------------------------------------------------------------

results=$work/setup-figures-${stages//,/-}.md

stage_check() {
  local root=$work/check
  new_root check
  (as_user "$root" . /bin/sh -c 'id && env | sort && sudo -n apt-get update -q && nproc') >"$work/check.log" 2>&1 ||
    { cat "$work/check.log" >&2; say "check: the root does not work"; return 1; }
  cat "$work/check.log"
}

stage_run() {
  local root=$work/run log=$work/run.run.log pid start built=
  new_root run
  clone "$root" tolvane
  say "run: ./build.sh run as the first command (log: $log)"
  extra_env=(QT_QPA_PLATFORM=offscreen)
  start=$(date +%s)
  (as_user "$root" tolvane ./build.sh run) >"$log" 2>&1 &
  pid=$!
  extra_env=()
  # build.sh replaces itself with the program: once its build phase is done and the process is the program, the
  # window is up.
  while kill -0 "$pid" 2>/dev/null; do
    if grep -q '^== build the program and library (build/run): done in ' "$log" &&
      [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = tolvane ]; then
      built=$(($(date +%s) - start))
      sleep 5
      break
    fi
    sleep 1
  done
  if [ -z "$built" ] || ! kill -0 "$pid" 2>/dev/null; then
    say "run: the window did not start; see $log"
    tail -n 30 "$log" >&2
    return 1
  fi
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  figure[run.downloads]=$(downloads "$log")
  figure[run.total]=$(duration "$built")
  figure[run.packages]=$(phase_time "$log" "Debian packages")
  figure[run.build]=$(phase_time "$log" "build the program and library (build/run)")

  log=$work/run.package.log
  say "run: ./build.sh package after run (log: $log)"
  timed "$log" "$root" tolvane ./build.sh package || true
  figure[package.total]=$elapsed
  figure[package.downloads]=$(downloads "$log")
  figure[package.packages]=$(phase_time "$log" "Debian packages")
  figure[package.build]=$(phase_time "$log" "Debian packages (build/package)")
}

# The phases of build.sh test, in its order, as the table shows them: a row's name, then the phases it adds up.
test_rows=(
  "Debian packages (apt through sudo)|Debian packages"
  "Debian source entry for Qt (sudo)|Debian source entry for Qt"
  "formatting|formatting (tools/check_format.sh)"
  "plain build + tests|plain build (build/release)|plain tests"
  "screen-reader test (AT-SPI)|screen-reader test (AT-SPI)"
  "clang build + tests|clang build (build/clang)|clang tests"
  "library without vector extensions, build + tests|library without vector extensions (build/portable-lanes)|library tests without vector extensions"
  "AddressSanitizer + UndefinedBehaviorSanitizer build + tests|AddressSanitizer + UndefinedBehaviorSanitizer build (build/sanitize)|sanitized tests"
  "ThreadSanitizer build of the library + tests|ThreadSanitizer build of the library (build/tsan)|library tests under ThreadSanitizer"
  "libFuzzer build + the targets, 30 s each|libFuzzer build (build/fuzz)|libFuzzer targets, 30 s each"
  "Debian packages (build/package)|Debian packages (build/package)"
  "Windows cross build (with Qt for Windows when it is not cached)|Windows cross build (build/windows)"
  "Windows tests under Wine|Windows tests under Wine"
  "reproducible builds (build/reproducible)|reproducible builds: packages, zip and installer built again elsewhere (build/reproducible)"
)

# test_phases KEY LOG: each row's time, as "a + b" where the row has two phases.
test_phases() {
  local key=$1 log=$2 row name phases i t
  for i in "${!test_rows[@]}"; do
    IFS='|' read -r -a phases <<<"${test_rows[$i]}"
    t=
    for name in "${phases[@]:1}"; do t+="${t:+ + }$(phase_time "$log" "$name")"; done
    figure[$key.row$i]=$t
  done
}

stage_test() {
  local root=$work/test log=$work/test.test.log
  new_root test
  clone "$root" tolvane
  say "test: ./build.sh test as the first command, from an empty cache (log: $log)"
  timed "$log" "$root" tolvane ./build.sh test || true
  figure[test.total]=$elapsed
  figure[test.downloads]=$(downloads "$log")
  figure[test.source]=$(source_size "$root")
  test_phases test "$log"
}

stage_cached() {
  local root=$work/test log
  [ -d "$root/home/$user/.cache/tolvane" ] || { say "cached: needs the test stage's root first"; return 1; }
  grep -qs "$root" /proc/mounts || mount_root "$root"
  rm -rf "$root/home/$user/tolvane-cached"
  clone "$root" tolvane-cached
  log=$work/cached.test.log
  say "cached: ./build.sh test in a new clone with Qt for Windows cached (log: $log)"
  timed "$log" "$root" tolvane-cached ./build.sh test || true
  figure[cached.total]=$elapsed
  test_phases cached "$log"
  log=$work/cached.again.log
  say "cached: ./build.sh test again in the same clone (log: $log)"
  timed "$log" "$root" tolvane-cached ./build.sh test || true
  figure[again.total]=$elapsed
}

# --- The tables ----------------------------------------------------------------------------------------------------

write_tables() {
  local i name
  {
    echo "Measured $(date -u +%Y-%m-%d) by tools/measure_setup.sh on $(nproc) cores of which the commands had"
    echo "\`taskset -c $cpus\` (TOLVANE_JOBS=$jobs), tree ${figure[tree]:-?}, host load at the end"
    echo "$(cut -d' ' -f1-3 /proc/loadavg)."
    echo
    echo "| Command, on a new root | Downloads (installed) | $jobs cores |"
    echo "|---|---|---|"
    if [ -n "${figure[run.total]:-}" ]; then
      echo "| \`./build.sh run\` with a display, the first command | ${figure[run.downloads]} | ${figure[run.total]} until the window shows: packages ${figure[run.packages]}, build ${figure[run.build]} |"
      echo "| \`./build.sh package\` after \`run\` | ${figure[package.downloads]} | ${figure[package.total]}: packages ${figure[package.packages]}, build ${figure[package.build]} |"
    fi
    if [ -n "${figure[test.total]:-}" ]; then
      echo "| \`./build.sh test\`, the first command, Qt for Windows not yet built | ${figure[test.downloads]}, and Qt's source ${figure[test.source]} | ${figure[test.total]} |"
    fi
    if [ -n "${figure[cached.total]:-}" ]; then
      echo "| \`./build.sh test\` in a new clone, Qt for Windows cached | none | ${figure[cached.total]} |"
      echo "| \`./build.sh test\` again in the same clone | none | ${figure[again.total]} |"
    fi
    if [ -n "${figure[test.total]:-}${figure[cached.total]:-}" ]; then
      echo
      echo "| Phase of \`./build.sh test\` | Empty cache | Qt cached, new clone |"
      echo "|---|---|---|"
      for i in "${!test_rows[@]}"; do
        name=${test_rows[$i]%%|*}
        echo "| $name | ${figure[test.row$i]:-} | ${figure[cached.row$i]:-} |"
      done
    fi
  } >"$results"
  cat "$results"
}

make_base
for stage in ${stages//,/ }; do
  case $stage in
    check) stage_check ;;
    run) stage_run ;;
    test) stage_test ;;
    cached) stage_cached ;;
    *) say "unknown stage $stage"; exit 2 ;;
  esac
  write_tables >/dev/null
done
write_tables
