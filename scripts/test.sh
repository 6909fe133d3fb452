#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test; then builds the fuzz targets
# with clang's libFuzzer and runs each for a fixed number of inputs.
#
# The test build links every library as a shared library (the program's parts
# as one, sorvik_program), so that each test program is small and links fast.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD=${SORVIK_TEST_BUILD:-build-test}
JOBS=${JOBS:-$(nproc)}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSORVIK_SANITIZE=ON -DSORVIK_SHARED_LIBS=ON \
      -DSORVIK_UNITY=${SORVIK_UNITY:-OFF} -DSORVIK_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j "$JOBS"
# A test that fails is run once more, alone. One that passes then is named
# at the end with the lines its failing run printed about the failure (test
# expectations, sanitizer reports, crashes), so that the failure can be read
# and mended; one that fails again fails the step.
# One test more than there are jobs: the terminal's walk through every menu
# item (test_reach, twice) spends about two fifths of its time waiting for
# what an item set going, and another test uses that processor time.
if ! (cd "$BUILD" && ctest --output-on-failure -j "$((JOBS + 1))" "$@"); then
  failed=$(cut -d: -f2 "$BUILD/Testing/Temporary/LastTestsFailed.log" 2>/dev/null || true)
  [ -n "$failed" ] || exit 1
  cp "$BUILD/Testing/Temporary/LastTest.log" "$BUILD/Testing/Temporary/FirstRun.log"
  (cd "$BUILD" && ctest --output-on-failure --rerun-failed) || exit 1
  echo "== passed when run again, failed in the first run: $(echo $failed | tr '\n' ' ')"
  grep -a -E '(^\[  FAILED|Failure$|^Expected|^  Actual|Which is:|ERROR: [A-Za-z]+Sanitizer|^SUMMARY: |runtime error:|Segmentation|Aborted|Timeout|Test Failed| Failed )' \
       "$BUILD/Testing/Temporary/FirstRun.log" | head -60 || true
fi

if [ -z "${SORVIK_NO_FUZZ:-}" ] && [ -f tests/fuzz/CMakeLists.txt ]; then
  FUZZ=${SORVIK_FUZZ_BUILD:-build-fuzz}
  CC=clang CXX=clang++ cmake -S . -B "$FUZZ" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSORVIK_FUZZ=ON -DSORVIK_SHARED_LIBS=OFF \
      -DSORVIK_TESTS=ON -DSORVIK_BENCH=OFF >/dev/null
  cmake --build "$FUZZ" -j "$JOBS" --target sorvik_fuzz_all
  (cd "$FUZZ" && ctest --output-on-failure -j "$JOBS" -L fuzz)
fi
