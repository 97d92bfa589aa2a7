#!/usr/bin/env bash
# Runs the model's main job: builds the program, its Auxiliary files and the
# sample-data tool in build/ (GoogleTest is not needed), writes sample input
# data into build/main_job and runs keldrovan there on the Command file
# examples/main_job.cmf. On a fresh Debian machine it first installs what the
# build needs and is missing (cmake, g++, make). KEL_BUILD_DIR chooses another
# build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh

need=()
need_build_packages
install_packages "${need[@]}"

build=${KEL_BUILD_DIR:-build}
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B "$build" >/dev/null
cmake --build "$build" -j "$jobs" --target main_job
echo "The results are in $build/main_job/outdata.har, the log in $build/main_job/main_job.log."
