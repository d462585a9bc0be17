#!/usr/bin/env bash
# Loads the largest automata the generator benchmarks make and compares the
# loader's speed with a plain read of the same files. $1 is the Release build
# directory. Nothing is asserted.
set -euo pipefail
build=${1:?usage: run.sh <release build dir>}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cd "$out"
# Without a display the generator's windows print on standard error.
if [ -x "$build/vortigen" ]; then
  env -u DISPLAY "$build/vortigen" big 10000 1 99 1 2>/dev/null
  env -u DISPLAY "$build/vortigen" huge 100000 0 1 1 -go 2>/dev/null
  files=(huge.zel big.zel)
else
  "$build/bench_model_write" 100000 10 0 huge.zel >/dev/null
  files=(huge.zel)
fi
"$build/bench_reader_load" -r 3 "${files[@]}"
