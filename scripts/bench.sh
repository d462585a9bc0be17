#!/usr/bin/env bash
# Builds in Release and runs every benchmark script found under bench/.
# Results are printed; nothing is asserted.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build-release -DCMAKE_BUILD_TYPE=Release
for script in bench/*/run.sh; do
  [ -f "$script" ] || continue
  echo "=== $script" >&2
  bash "$script" "$PWD/build-release"
done
