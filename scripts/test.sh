#!/usr/bin/env bash
# Builds everything and runs every test, then runs each fuzz target briefly.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs" --timeout 300

# The same tests again under AddressSanitizer and UBSan, which catch memory
# faults that pass unnoticed in the plain build.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWR_SANITIZE=ON -DWR_BENCH=OFF
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs" --timeout 600

# The fuzz targets: a clang build with libFuzzer, each run for a short while
# on the seeds kept beside it.
if ls tests/fuzz/*.cpp >/dev/null 2>&1; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DWR_FUZZ=ON -DWR_GUI=OFF -DWR_TESTS=OFF -DWR_BENCH=OFF
  cmake --build build-fuzz -j"$jobs"
  secs=${WR_FUZZ_SECONDS:-20}
  for f in build-fuzz/tests/fuzz/fuzz_*; do
    n=$(basename "$f"); n=${n#fuzz_}
    corpus=$(mktemp -d)
    seeds=tests/fuzz/seeds/$n
    [ -d "$seeds" ] && cp -r "$seeds"/. "$corpus"/
    echo "fuzzing $n for ${secs}s"
    "$f" -max_total_time="$secs" -rss_limit_mb=2048 -print_final_stats=0 "$corpus" > "build-fuzz/fuzz_$n.log" 2>&1 \
      || { tail -50 "build-fuzz/fuzz_$n.log"; exit 1; }
    rm -rf "$corpus"
  done
fi
