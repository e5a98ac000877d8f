#!/usr/bin/env bash
# One table at both optimisation levels: builds the benchmark at -O3 (Release)
# and at -O2 (RelWithDebInfo: the heap and runtime libraries at -O2 as well),
# runs the two with the same arguments, one after the other, and prints the
# two ratio tables merged on case and size.
#
#   bash bench/table.sh [benchmark flags]   (default: 3 repetitions, 0.05 s each)
#
# Build directories and the raw outputs go to $PA_BENCH_DIR (default build-bench).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${PA_BENCH_DIR:-$root/build-bench}
[ $# -gt 0 ] || set -- --benchmark_repetitions=3 --benchmark_min_time=0.05

for level in O3 O2; do
  type=Release
  [ $level = O2 ] && type=RelWithDebInfo
  cmake -S "$root" -B "$dir/$level" -DCMAKE_BUILD_TYPE=$type -DPA_BENCH_OPT=-$level -DPA_BUILD_TESTS=OFF >/dev/null
  cmake --build "$dir/$level" -j "$(nproc)" --target plasticarray_bench >/dev/null
done
for level in O3 O2; do
  echo "running the -$level build" >&2
  "$dir/$level/bench/bench" "$@" >"$dir/$level.txt" 2>&1
done

# Rows of the bench's own table: | case | n | ours | reference | ratio | target |
awk -F' *[|] *' '
  FNR == 1 { level++ }
  /^[|] / && $3 ~ /^[0-9]+$/ {
    key = $2 SUBSEP $3
    if (level == 1) { order[++rows] = key; o3[key] = $4 " | " $5; r3[key] = $6; t3[key] = $7 }
    else { o2[key] = $4 " | " $5; r2[key] = $6; t2[key] = $7 }
  }
  END {
    print "| case | n | -O3 ours (us) | -O3 reference (us) | -O2 ours (us) | -O2 reference (us) | -O3 ratio | -O3 target | -O2 ratio | -O2 target |"
    print "|---|---:|---:|---:|---:|---:|---:|---|---:|---|"
    for (i = 1; i <= rows; i++) {
      key = order[i]; split(key, k, SUBSEP)
      if (!(key in o2)) { o2[key] = " | "; r2[key] = "" }
      printf "| %s | %s | %s | %s | %s | %s | %s | %s |\n", k[1], k[2], o3[key], o2[key], r3[key], t3[key], r2[key], t2[key]
    }
  }' "$dir/O3.txt" "$dir/O2.txt"
