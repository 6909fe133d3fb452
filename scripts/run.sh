#!/usr/bin/env bash
# Installs what is missing, builds everything and starts the terminal.
#
# sorvikhld starts the simulated market inside itself (the session server on a
# free loopback port; quotes from the simulated exchange), makes the default
# simulated user on first start (its password is kept in
# simsession/default-user.ini of the data folder, mode 0600: $SORVIK_HOME,
# else $XDG_DATA_HOME/sorvik, else ~/.local/share/sorvik), logs it in and shows
# the main window. Without a display it runs offscreen, writes a picture of the
# screen (1920x1080) to a PNG file, prints its path and ends.
#
#   bash scripts/run.sh                     the terminal
#   bash scripts/run.sh --png FILE          offscreen, picture of the screen to FILE
#   bash scripts/run.sh x tick 2330.TW      the terminal, then the tick page of 2330.TW
#   bash scripts/run.sh --servers           the simulated servers alone (session,
#                                           message and account-query servers, broker)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD=${SORVIK_BUILD:-build}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSORVIK_TESTS=OFF -DSORVIK_BENCH=OFF \
      -DSORVIK_SHARED_LIBS=OFF >/dev/null
# Only what the terminal needs: the program with the trading-service library and
# the packed system store it loads (and the simulated servers when they run
# alone).
TARGETS=(sorvikhld)
if [[ "${1:-}" == "--servers" ]]; then
  TARGETS+=(sorvik-simsession sorvik-simservices sorvik-simbroker)
fi
cmake --build "$BUILD" -j "$(nproc)" --target "${TARGETS[@]}"
DATA=${SORVIK_HOME:-${XDG_DATA_HOME:-$HOME/.local/share}/sorvik}
# The data folder holds account data: it and all made in it are the user's alone.
umask 077
mkdir -p "$DATA"
chmod 700 "$DATA"

if [[ "${1:-}" != "--servers" ]]; then
  exec "$BUILD/bin/sorvikhld" "$@"
fi
shift
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true' EXIT
"$BUILD/bin/sorvik-simsession" --db "$DATA/simsession.db" &
pids+=($!)
"$BUILD/bin/sorvik-simservices" --db "$DATA/simbroker.db" &
pids+=($!)
"$BUILD/bin/sorvik-simbroker" --db "$DATA/simbroker.db" "$@"
