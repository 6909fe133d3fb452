#!/usr/bin/env bash
# Installs what is missing, builds everything and starts the most complete
# program there is so far: the simulated broker on 127.0.0.1, which prints the
# set-up text that the trading-service library uses to reach it (Ctrl-C ends it).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD=${SORVIK_BUILD:-build}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSORVIK_TESTS=OFF -DSORVIK_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j "$(nproc)"
DATA=${SORVIK_HOME:-${XDG_DATA_HOME:-$HOME/.local/share}/sorvik}
mkdir -p "$DATA"
exec "$BUILD/bin/sorvik-simbroker" --db "$DATA/simbroker.db" "$@"
