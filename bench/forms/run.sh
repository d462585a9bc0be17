#!/usr/bin/env bash
# The report viewer's filters on reports of growing length: times, sizes and
# peak memory. $1 is the Release build directory.
set -euo pipefail
build=${1:?usage: run.sh <release build dir>}
for rows in 10000 100000 1000000; do
  "$build/bench_report" "$rows"
done
