#!/usr/bin/env bash
# Runs the determinant of order 25 and the inverse of order 21 (DetFast/25, InvFast/21) of two builds of
# quorril_bench side by side, in alternating rounds, on one pinned processor and on two, and prints the
# medians and their ratios to the first build on one thread:
#   library/bench/side_by_side.sh OLD_BENCH NEW_BENCH [CPU1 CPU2]
# OLD_BENCH runs as it is (threads from QUORRIL_THREADS); NEW_BENCH runs with the AVX2 kernel forced
# (QUORRIL_KERNEL=avx2, as on a processor without AVX-512) and with its best kernel. Each run is one
# process with 3 repetitions, of which the fastest counts; ROUNDS (default 5) rounds; CPU1 and CPU2
# default to 0 and 1.
set -euo pipefail
if [ $# -lt 2 ]; then
  sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
fi
old=$1 new=$2 cpu1=${3:-0} cpu2=${4:-1} rounds=${ROUNDS:-5}
configs=(old:1 avx2:1 best:1 old:2 avx2:2 best:2)
out=$(mktemp)
trap 'rm -f "$out"' EXIT
for _ in $(seq "$rounds"); do
  for config in "${configs[@]}"; do
    kernel=${config%:*} threads=${config#*:}
    bench=$new kernel_env=()
    case $kernel in
      old) bench=$old ;;
      avx2) kernel_env=(QUORRIL_KERNEL=avx2) ;;
    esac
    cpus=$cpu1
    [ "$threads" = 2 ] && cpus=$cpu1,$cpu2
    env QUORRIL_THREADS="$threads" "${kernel_env[@]}" taskset -c "$cpus" "$bench" \
      --benchmark_filter='DetFast/25$|InvFast/21$' --benchmark_repetitions=3 --benchmark_format=csv 2>/dev/null |
      grep '^"' | grep -v '_mean\|_median\|_stddev\|_cv' |
      awk -F, -v c="$config" '{ gsub(/"/, "", $1); print c "," $1 "," $4 }' >>"$out"
  done
done
python3 - "$out" "${configs[@]}" <<'EOF'
import collections, statistics, sys
runs = collections.defaultdict(list)
for line in open(sys.argv[1]):
    config, name, ms = line.strip().split(",")
    runs[(name, config)].append(float(ms))
fastest = {key: [min(v[i:i + 3]) for i in range(0, len(v), 3)] for key, v in runs.items()}
for name in sorted({name for name, _ in fastest}):
    base = statistics.median(fastest[(name, "old:1")])
    print(name)
    for config in sys.argv[2:]:
        v = fastest[(name, config)]
        m = statistics.median(v)
        print(f"  {config:7s} median {m:7.1f} ms (fastest of 3 per run, {min(v):.1f}-{max(v):.1f} over {len(v)} rounds)"
              f"  old on 1 thread / this: x{base / m:.2f}")
EOF
