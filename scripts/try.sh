#!/usr/bin/env bash
# Set up, build, and generate an example automaton (examples-out/demo.zel).
# Without a display the message windows print to standard error.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build
mkdir -p examples-out
cd examples-out
set +e
../build/vortigen demo 4 50 1 1
status=$?
set -e
echo "vortigen exited with status $status" >&2
if [ -f demo.zel ]; then
  echo "--- examples-out/demo.zel ---" >&2
  cat demo.zel >&2
fi
exit "$status"
