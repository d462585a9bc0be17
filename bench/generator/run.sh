#!/usr/bin/env bash
# vortigen on large shapes: time, bytes written per second next to a plain
# copy of the same file (the I/O floor), and peak memory; then the same shape
# split into construction and writing. $1 is the Release build directory.
# Nothing is asserted. The file grows as N x M^2, so shapes stay within a few
# hundred megabytes.
set -euo pipefail
build=$(realpath "${1:?usage: run.sh <release build dir>}")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
timer=/usr/bin/time
if [ ! -x "$timer" ]; then
  echo "run.sh needs GNU time (/usr/bin/time, Debian package \"time\")" >&2
  exit 1
fi

# seconds <file written by time -f "%e %M">: the wall time; kilobytes: the peak RSS.
seconds() { cut -d' ' -f1 "$1"; }
kilobytes() { cut -d' ' -f2 "$1"; }

# Building an automaton is mostly writing to fresh memory; this rate is its
# floor on this machine (bench/model builds it).
if [ -x "$build/bench_fresh_memory" ]; then
  "$build/bench_fresh_memory" 256
fi
printf '%-28s %9s %12s %9s %9s %9s %6s %9s %10s\n' "shape (N D I O options)" transitions \
  "file MB" "gen s" "gen MB/s" "copy s" ratio "peak MB" "B/trans"
# states, density, inputs, outputs and options, as vortigen takes them.
for shape in "1000 5 49 5" "10000 1 99 5" "10000 10 1 1 -go" "100000 0 1 1 -go"; do
  # shellcheck disable=SC2086
  set -- $shape
  transitions=$(($1 * ($1 * $2 / 100 > 1 ? $1 * $2 / 100 : 1)))
  (cd "$out" && env -u DISPLAY "$timer" -o "$out/gen.time" -f "%e %M" \
    "$build/vortigen" bench $shape 2>"$out/err")
  bytes=$(stat -c %s "$out/bench.zel")
  "$timer" -o "$out/copy.time" -f "%e %M" sh -c "cat '$out/bench.zel' >'$out/copy.zel'"
  rm -f "$out/copy.zel"
  awk -v shape="$shape" -v t="$transitions" -v bytes="$bytes" -v gen="$(seconds "$out/gen.time")" \
    -v copy="$(seconds "$out/copy.time")" -v kb="$(kilobytes "$out/gen.time")" 'BEGIN {
      mb = bytes / 1048576
      printf "%-28s %9d %12.1f %9.2f %9.0f %9.2f %6.1f %9.0f %10.0f\n", shape, t, mb, gen,
        (gen > 0 ? mb / gen : 0), copy, (copy > 0 ? gen / copy : 0), kb / 1024, kb * 1024 / t
    }'
  rm -f "$out/bench.zel"
  # shellcheck disable=SC2086
  "$build/bench_generator_phases" "$out/phases.zel" $shape
  rm -f "$out/phases.zel"
done
