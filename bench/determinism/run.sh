#!/usr/bin/env bash
# The determinism test against the writing of the file, on vortigen's shapes
# up to the largest it makes. $1 is the Release build directory.
set -euo pipefail
build=${1:?usage: run.sh <release build dir>}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# states, density, inputs, outputs
for args in "1000 5 49 3" "1000 10 99 3" "3000 3 99 3" "10000 1 99 3"; do
  "$build/bench_determinism" $args "$out/bench.zel"
done
