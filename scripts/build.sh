#!/usr/bin/env bash
# Configures and builds into build/ (or the directory given as $1), with the
# benchmarks so that they keep compiling. Extra arguments go to cmake.
# Of the configure output only the project's own status lines are shown (the
# "-- zelmora: ..." lines: build type, options, optional parts found or not);
# warnings and errors go to standard error as cmake writes them.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
shift || true
cmake -S . -B "$dir" -DZEL_BUILD_BENCH=ON "$@" | sed -n 's/^-- zelmora: /-- /p'
cmake --build "$dir" -j "$(nproc)" -- --no-print-directory -s
