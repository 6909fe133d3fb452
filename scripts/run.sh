#!/usr/bin/env bash
# Installs what is missing, builds everything and starts the simulated servers
# on 127.0.0.1: the session (login) server, the message and account-query
# servers over the broker's books, and the simulated broker, which prints the
# set-up text that the trading-service library uses to reach it (Ctrl-C ends
# them all).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD=${SORVIK_BUILD:-build}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSORVIK_TESTS=OFF -DSORVIK_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j "$(nproc)"
DATA=${SORVIK_HOME:-${XDG_DATA_HOME:-$HOME/.local/share}/sorvik}
mkdir -p "$DATA"
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true' EXIT
"$BUILD/bin/sorvik-simsession" --db "$DATA/simsession.db" &
pids+=($!)
"$BUILD/bin/sorvik-simservices" --db "$DATA/simbroker.db" &
pids+=($!)
"$BUILD/bin/sorvik-simbroker" --db "$DATA/simbroker.db" "$@"
