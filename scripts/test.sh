#!/usr/bin/env bash
# Builds keldrovan and its tests in build/ and runs every test. On a fresh
# Debian machine it first installs what the build needs and is missing. It
# fails when GoogleTest cannot be had or no test ran.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh

need=()
need_build_packages
[ -f /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
[ -f /usr/include/gmock/gmock.h ] || need+=(libgmock-dev)
install_packages "${need[@]}"

build=${KEL_BUILD_DIR:-build}
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=${KEL_BUILD_TYPE:-RelWithDebInfo} -DBUILD_TESTING=ON \
  -DCMAKE_REQUIRE_FIND_PACKAGE_GTest=ON ${KEL_CMAKE_ARGS:-} >/dev/null
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600 --no-tests=error
