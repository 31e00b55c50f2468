#!/usr/bin/env bash
# Builds the programs and the default data set, then starts the editor in it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWR_TESTS=OFF -DWR_BENCH=OFF
cmake --build build -j"$(nproc)"
if [ ! -x build/tools/datakit ] || [ ! -x build/src/WRovik ]; then
  echo "Built what exists so far. The editor WRovik and the data set tool are not built yet, so there is nothing to start."
  exit 0
fi
build/tools/datakit data
cd data
exec ../build/src/WRovik
