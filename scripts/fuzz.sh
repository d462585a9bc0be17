#!/usr/bin/env bash
# Fuzzes the .zel loader with libFuzzer: installs clang and its runtime when
# missing, builds the fuzz target with the address and undefined-behaviour
# sanitizers, and runs it for the given number of seconds (default 300),
# seeded with the committed corpus. New inputs stay in the build directory;
# crashes land in its artifacts/ folder.
#
#   bash scripts/fuzz.sh [seconds]     fuzz
#   bash scripts/fuzz.sh --merge       fold what the runs found into the
#                                      committed corpus, minimised
#
# FUZZ_BUILD_DIR chooses the build directory (default build-fuzz).
set -euo pipefail
cd "$(dirname "$0")/.."

mode=run
seconds=300
case "${1:-}" in
  --merge) mode=merge ;;
  "") ;;
  *) seconds=$1 ;;
esac

missing=()
command -v clang++ >/dev/null 2>&1 || missing+=(clang)
dpkg-query -W -f='${Status}' libclang-rt-14-dev 2>/dev/null | grep -q 'install ok installed' ||
  missing+=(libclang-rt-14-dev)
if ((${#missing[@]})); then
  echo "fuzz: installing ${missing[*]}" >&2
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq >/dev/null
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
bash scripts/setup.sh

build=${FUZZ_BUILD_DIR:-build-fuzz}
CC=clang CXX=clang++ cmake -S . -B "$build" -DZEL_FUZZ=ON -DZEL_SANITIZE=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEL_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j2 --target fuzz_reader_parse -- --no-print-directory -s

corpus=tests/reader/fuzz/corpus
work="$build/fuzz-corpus"
mkdir -p "$work" "$build/artifacts"
fuzzer="$build/fuzz_reader_parse"
# The loader writes a line per load on each standard stream: keep them quiet.
options=(-close_fd_mask=3 -dict=tests/reader/fuzz/zel.dict -max_len=8192 -timeout=10
         -rss_limit_mb=2048 -artifact_prefix="$build/artifacts/")
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp

if [ "$mode" = merge ]; then
  merged=$(mktemp -d)
  trap 'rm -rf "$merged"' EXIT
  "$fuzzer" "${options[@]}" -merge=1 "$merged" "$corpus" "$work"
  rm -f "$corpus"/*
  cp "$merged"/* "$corpus"/
  echo "fuzz: $(ls "$corpus" | wc -l) inputs, $(du -sh "$corpus" | cut -f1) in $corpus" >&2
else
  "$fuzzer" "${options[@]}" -max_total_time="$seconds" -print_final_stats=1 "$work" "$corpus"
fi
