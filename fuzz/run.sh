#!/bin/sh
# Builds the fuzz targets (clang with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs each for the given
# number of seconds (default 60), one after the other, memory limited to
# 256 MB, each in its own directory build-fuzz/<target>, growing its corpus in build-fuzz/corpus/<target> from the
# regression inputs of fuzz/corpus/<target>. A crash is left as a file
# crash-* in build-fuzz/<target>/: add it to fuzz/corpus/<target>.
#   fuzz/run.sh [seconds] [target ...]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
[ $# -gt 0 ] && shift
targets=${*:-"header_array command_file answers free_form extra_statements"}
build="$here/build-fuzz"
cmake -S "$here" -B "$build" -DKEL_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
for t in $targets; do
  cmake --build "$build" -j2 --target "fuzz_$t" >/dev/null
done
for t in $targets; do
  mkdir -p "$build/corpus/$t" "$build/$t"
  echo "== fuzz_$t for $seconds s"
  # Inputs up to 16 kB: long enough for lines past every bound a reader keeps.
  # The sanitizer's quarantine of freed memory is kept small, so that the
  # memory limit measures what the readers hold.
  (cd "$build/$t" && ASAN_OPTIONS=detect_leaks=0:quarantine_size_mb=32 "$build/fuzz_$t" -max_total_time="$seconds" -rss_limit_mb=256 \
    -malloc_limit_mb=256 -timeout=10 -max_len=16384 -print_final_stats=1 \
    "$build/corpus/$t" "$here/fuzz/corpus/$t")
done
