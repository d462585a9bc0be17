#!/usr/bin/env bash
# Builds large automata through the add operations and writes them to .zel
# files: times, file sizes and peak memory. $1 is the Release build directory.
set -euo pipefail
build=${1:?usage: run.sh <release build dir>}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# The machine's rate of handing out fresh memory, which bounds the rest.
"$build/bench_fresh_memory" 256
# states, transitions per state, model
for args in "10000 10 0" "100000 10 0" "100000 50 0" "100000 10 1"; do
  "$build/bench_model_write" $args "$out/bench.zel"
done
