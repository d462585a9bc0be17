#!/usr/bin/env bash
# zel's two figures of speed. $1 is the Release build directory. Nothing is
# asserted; quote medians, the machine is shared.
#  1. zel generate --count 100 of 1,000-state automata with --jobs 1 and
#     --jobs 2, run in turn (A B A B ...): wall and processor seconds of each
#     run, peak memory, and the ratio of the two walls pair by pair. The files
#     (about 1 MB each) go to a fresh directory every run.
#  2. zel check on the 1,000,000-transition automaton of the reader benchmark
#     (vortigen big 10000 1 99 1): the phases timed apart in one process
#     (load, determinism test, declaration and run checks) against zel check
#     run whole, with the peak memory of each.
set -euo pipefail
build=$(realpath "${1:?usage: run.sh <release build dir>}")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
timer=/usr/bin/time
if [ ! -x "$timer" ]; then
  echo "run.sh needs GNU time (/usr/bin/time, Debian package \"time\")" >&2
  exit 1
fi
zel=$build/zel
runs=${ZEL_BENCH_RUNS:-5}

echo "processors: $(nproc), load average: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "zel generate a --states 1000 --density 1 --inputs 9 --outputs 3 --seed 1 --count 100"
printf '%4s %8s %8s %8s %8s %8s %8s\n' run "wall 1" "cpu 1" "wall 2" "cpu 2" "1 / 2" "peak MB"
generate() { # generate <jobs>: leaves "wall cpu peak-kB" in $out/time
  rm -rf "$out/batch" && mkdir "$out/batch"
  "$timer" -o "$out/time" -f "%e %U %S %M" "$zel" generate a --states 1000 --density 1 \
    --inputs 9 --outputs 3 --seed 1 --count 100 --jobs "$1" --output-dir "$out/batch"
}
generate 2 # warm-up
ratios=()
for ((r = 1; r <= runs; ++r)); do
  generate 1
  read -r w1 u1 s1 m1 <"$out/time"
  generate 2
  read -r w2 u2 s2 m2 <"$out/time"
  ratio=$(awk -v a="$w1" -v b="$w2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
  ratios+=("$ratio")
  awk -v r="$r" -v w1="$w1" -v c1="$(awk -v u="$u1" -v s="$s1" 'BEGIN { print u + s }')" \
    -v w2="$w2" -v c2="$(awk -v u="$u2" -v s="$s2" 'BEGIN { print u + s }')" -v q="$ratio" \
    -v m="$((m1 > m2 ? m1 : m2))" \
    'BEGIN { printf "%4d %8.2f %8.2f %8.2f %8.2f %8s %8.0f\n", r, w1, c1, w2, c2, q, m / 1024 }'
done
printf '%s\n' "${ratios[@]}" | sort -n | awk '{ v[NR] = $1 } END {
  printf "median ratio --jobs 1 / --jobs 2: %s (min %s, max %s)\n", v[int((NR + 1) / 2)], v[1], v[NR] }'

echo
echo "zel check on a 1,000,000-transition automaton"
(cd "$out" && env -u DISPLAY "$build/vortigen" big 10000 1 99 1 >/dev/null 2>&1)
printf '%-28s %9s %9s %9s %9s %9s %8s\n' file transitions "load s" "determ s" "decl s" "sum s" \
  "peak MB"
"$build/bench_check_phases" "$out/big.zel"
"$timer" -o "$out/time" -f "%e %M" "$zel" check "$out/big.zel" >/dev/null
read -r wall peak <"$out/time"
printf '%-28s %9s %9s %9s %9s %9.2f %8.0f\n' "zel check, whole process" "" "" "" "" "$wall" \
  "$((peak / 1024))"
