#!/usr/bin/env bash
# Runs the BDD engine benchmarks from a Release build directory given as $1.
set -euo pipefail
build=${1:?usage: run.sh <release build dir>}
"$build/bdd_diagnostics_bench" "${BDD_BENCH_REPETITIONS:-5}"
if [ ! -x "$build/bdd_bench" ]; then
  echo "bench/bdd: $build/bdd_bench not built (is libbdd-dev installed?)" >&2
  exit 0
fi
"$build/bdd_bench" "${BDD_BENCH_REPETITIONS:-5}"
