#!/usr/bin/env bash
# The report viewer's filters on reports of growing length: times, sizes and
# peak memory. $1 is the Release build directory.
set -euo pipefail
build=${1:?usage: run.sh <release build dir>}
for rows in 10000 100000 1000000; do
  "$build/bench_report" "$rows"
done
# The automaton view: 10,000 states with a chain only, and with 20 and 100
# random transitions per state (200,000 and 1,000,000 transitions).
for extra in 0 20 100; do
  xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bench_view" 10000 "$extra"
done
