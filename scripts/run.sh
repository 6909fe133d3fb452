#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it on the simulated market.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD=${SORVIK_BUILD:-build}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSORVIK_TESTS=OFF -DSORVIK_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j "$(nproc)"
exec "$BUILD/bin/sorvik-run" "$@"
