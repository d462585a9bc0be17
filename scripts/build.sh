#!/usr/bin/env bash
# Configures and builds into build/ (or the directory given as $1), with the
# benchmarks so that they keep compiling. Extra arguments go to cmake.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
shift || true
cmake -S . -B "$dir" -DZEL_BUILD_BENCH=ON "$@" >/dev/null
cmake --build "$dir" -j "$(nproc)" -- --no-print-directory -s
