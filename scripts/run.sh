#!/usr/bin/env bash
# Builds the programs and the default data set, then starts the editor in it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
targets=()
for t in WRovik datakit installer; do
  cmake --build build --target help | grep -q "^$t:" && targets+=("$t")
done
if [ ${#targets[@]} -eq 0 ]; then
  cmake --build build -j"$(nproc)"
else
  cmake --build build -j"$(nproc)" --target "${targets[@]}"
fi
if [ -x build/tools/datakit ]; then
  build/tools/datakit data
  echo "Wrote the default data set to data/."
fi
if [ ! -x build/src/WRovik ]; then
  echo "The editor WRovik is not built yet, so there is nothing to start."
  exit 0
fi
cd data
exec ../build/src/WRovik
