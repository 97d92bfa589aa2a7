#!/usr/bin/env bash
# Builds keldrovan and its tests in build/ and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${KEL_BUILD_DIR:-build}
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=${KEL_BUILD_TYPE:-RelWithDebInfo} ${KEL_CMAKE_ARGS:-} >/dev/null
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600
