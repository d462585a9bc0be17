#!/usr/bin/env bash
# Set up, build, and run the whole test suite; window tests run on a private
# Xvfb display. A second build with the address and undefined-behaviour
# sanitizers runs the tests again unless ZEL_SKIP_SANITIZE=1.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build

run_tests() {
  xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --test-dir "$1" --output-on-failure -j "$(nproc)" --timeout 600 "${@:2}"
}

run_tests build
if [ "${ZEL_SKIP_SANITIZE:-0}" != 1 ]; then
  bash scripts/build.sh build-asan -DZEL_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DZEL_BUILD_BENCH=OFF
  ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0 run_tests build-asan -LE slow
fi
