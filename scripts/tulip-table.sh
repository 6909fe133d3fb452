#!/usr/bin/env bash
# The indicator table of the chart engine against Tulip Indicators: fetches
# the npm package tulind (which carries Tulip Indicators' C source) at a fixed
# version into build-bench/_deps, builds bench_chart_indicators with it
# (Release, benchmarks only) and prints the table. Arguments go to the
# program (--table_rounds=N, --table_rows=SMA,MACD for some rows only).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${SORVIK_BENCH_BUILD:-build-bench}
VERSION=0.8.20
DEPS=$BUILD/_deps/tulind-$VERSION
if [ ! -f "$DEPS/package/external/tiamalgamation.c" ]; then
  mkdir -p "$DEPS"
  # npm checks the package against the registry's integrity hash.
  (cd "$DEPS" && npm pack --silent "tulind@$VERSION" >/dev/null && tar xzf "tulind-$VERSION.tgz")
fi
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSORVIK_BENCH=ON -DSORVIK_TESTS=OFF \
      -DSORVIK_TULIP_DIR="$PWD/$DEPS/package/external" >/dev/null
cmake --build "$BUILD" --target bench_chart_indicators
"$BUILD/bin/bench_chart_indicators" --table_only "$@"
