#!/usr/bin/env bash
# The determinism test against the writing of the file, on vortigen's shapes
# up to the largest it makes; then the test, the writer and the loader as the
# inputs grow from 1,000 to 20,000 at 2,000 states, across 4,096, where the
# test once began to grow as states x inputs: processor seconds per megabyte
# of the file stay level when time is linear in the size; then vortigen
# itself on such shapes, with its wall time and peak memory. $1 is the
# Release build directory. Nothing is asserted.
set -euo pipefail
build=$(realpath "${1:?usage: run.sh <release build dir>}")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# states, density, inputs, outputs
for args in "1000 5 49 3" "1000 10 99 3" "3000 3 99 3" "10000 1 99 3"; do
  "$build/bench_determinism" $args "$out/bench.zel"
done

inputs="1000 2000 4000 4096 4097 4200 5000 8000 10000 15000 20000"
# shellcheck disable=SC2086
"$build/bench_scale" "$out" 2000 0 $inputs
# shellcheck disable=SC2086
"$build/bench_scale" "$out" 2000 1 $inputs
# 5,000 inputs and 5,000 states, against 4,000 inputs.
"$build/bench_scale" "$out" 5000 0 4000 5000

timer=/usr/bin/time
if [ ! -x "$timer" ]; then
  echo "run.sh needs GNU time (/usr/bin/time, Debian package \"time\")" >&2
  exit 1
fi
printf '%-26s %8s %9s\n' "vortigen m N D I O" "wall s" "peak MB"
for args in "2000 0 2000 1" "2000 0 4000 1" "2000 0 4200 1" "2000 0 20000 1" \
  "10 50 1000000 1" "100000 0 100000 1"; do
  # shellcheck disable=SC2086
  (cd "$out" && env -u DISPLAY "$timer" -o "$out/time" -f "%e %M" "$build/vortigen" m $args \
    >/dev/null 2>&1)
  read -r wall kb <"$out/time"
  printf '%-26s %8s %9d\n' "$args" "$wall" $((kb / 1024))
  rm -f "$out/m.zel"
done
