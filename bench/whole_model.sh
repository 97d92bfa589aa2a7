#!/usr/bin/env bash
# Times the whole model on sample data beside its floor: a plain program
# (bench/io_floor.c) that reads the same input bytes and writes as many
# output bytes through one 1 MiB buffer.
#
# At the base size (about 10^7 input values) the run and the floor take turns
# RUNS times (at least 5); the ratio run/floor is the median of the turns'
# ratios. Then the data is doubled three times (2x, 4x, 8x of the values) and
# each size is timed the same way, with the peak memory of the run (the
# child's maximum resident size from getrusage) and its time beside the
# base size's. KEL_BENCH_SCALES chooses the sizes (default "1 2 4 8").
#
# Each turn also times the held floor: the floor with as much fresh memory
# filled as the run's peak (io_floor's HELD_BYTES), the floor of a design
# that holds its arrays in memory; run/held is the median of the turns'
# ratios. With KEL_BENCH_PEER set to a command that takes the input and an
# output file (a peer doing the same job, e.g. "python3 np_job.py" with
# "--mmap" after the files: the words of KEL_BENCH_PEER_TAIL), the peer takes
# its turn too: peer/run is the median of the turns' ratios.
#
# The run's standard output goes where KEL_BENCH_OUTPUT says: "null"
# (/dev/null, the default), "file" (a file in the work folder) or "pty" (a
# pseudo-terminal that bench/on_terminal.c makes and reads, as a terminal
# emulator does); the floors write theirs to /dev/null.
#   bench/whole_model.sh [build directory] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
runs=${2:-5}
[ "$runs" -ge 5 ] || runs=5
output=${KEL_BENCH_OUTPUT:-null}
case $output in
  null | file | pty) ;;
  *) echo "KEL_BENCH_OUTPUT must be null, file or pty" >&2; exit 2 ;;
esac
work=$(mktemp -d "${TMPDIR:-/tmp}/kel-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

project=$(pwd)
${CC:-cc} -O2 -o "$work/io_floor" bench/io_floor.c
[ "$output" != pty ] || ${CC:-cc} -O2 -o "$work/on_terminal" bench/on_terminal.c -lutil
cp examples/main_job.cmf "$work/"
cd "$work"

# Wall seconds, user+system seconds and peak resident kilobytes of a command
# whose standard output goes to the first argument. The wall time is taken
# to the microsecond (time's own is in hundredths, too coarse for the floor).
timed() {
  local out=$1 start end
  shift
  start=$(date +%s%N)
  /usr/bin/time -f "%U %S %M" -o times.txt "$@" > "$out" < /dev/null
  end=$(date +%s%N)
  awk -v ns=$((end - start)) '{ printf "%.6f %.3f %s\n", ns / 1e9, $1 + $2, $3 }' times.txt
}
# The run, its standard output where KEL_BENCH_OUTPUT says.
timed_run() {
  case $output in
    null) timed /dev/null "$build/keldrovan" -cmf main_job.cmf ;;
    file) timed run.out "$build/keldrovan" -cmf main_job.cmf ;;
    pty) timed /dev/null ./on_terminal "$build/keldrovan" -cmf main_job.cmf ;;
  esac
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# One size: REGION = GOODS = n. Prints: values, run s (median), floor s
# (median), run/floor (median of the turns), run CPU s (median), peak KB,
# input and output bytes, held floor s (median), run/held (median), peer s
# (median) and peer/run (median), the last two "-" without a peer.
measure() {
  local n=$1 values out_bytes peer_s
  values=$("$build/sample_data" "$project/tools/keldrovan.model" . REGION="$n" GOODS="$n" | awk '{print $1}')
  : > turns.txt
  for ((i = 0; i < runs; i++)); do
    read -r run_s run_cpu peak < <(timed_run)
    out_bytes=$(stat -c %s outdata.har)
    read -r floor_s _ _ < <(timed /dev/null ./io_floor indata.har floor.out "$out_bytes")
    read -r held_s _ _ < <(timed /dev/null ./io_floor indata.har floor.out "$out_bytes" "$((peak * 1024))")
    peer_s=-
    if [ -n "${KEL_BENCH_PEER:-}" ]; then
      # shellcheck disable=SC2086
      read -r peer_s _ _ < <(timed /dev/null $KEL_BENCH_PEER indata.har peer.out ${KEL_BENCH_PEER_TAIL:-})
    fi
    echo "$run_s $floor_s $run_cpu $peak $held_s $peer_s" >> turns.txt
  done
  local run floor ratio cpu peak held hratio peer pratio
  run=$(awk '{print $1}' turns.txt | median)
  floor=$(awk '{print $2}' turns.txt | median)
  ratio=$(awk '{ print $1 / ($2 > 0 ? $2 : 1e-6) }' turns.txt | median)
  cpu=$(awk '{print $3}' turns.txt | median)
  peak=$(awk '{print $4}' turns.txt | sort -n | tail -1)
  held=$(awk '{print $5}' turns.txt | median)
  hratio=$(awk '{ print $1 / ($5 > 0 ? $5 : 1e-6) }' turns.txt | median)
  peer=- pratio=-
  if [ -n "${KEL_BENCH_PEER:-}" ]; then
    peer=$(awk '{print $6}' turns.txt | median)
    pratio=$(awk '{ print $6 / ($1 > 0 ? $1 : 1e-6) }' turns.txt | median)
  fi
  echo "$values $run $floor $ratio $cpu $peak $(stat -c %s indata.har) $out_bytes $held $hratio $peer $pratio"
  rm -f indata.har outdata.har floor.out peer.out main_job.log run.out
}

echo "load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "standard output of the run: $output"
printf "%-5s %11s %9s %9s %9s %9s %9s %10s %9s %9s %9s %9s\n" size values "run s" "floor s" run/floor "run cpu" \
  "t/t(1x)" "peak MiB" "held s" run/held "peer s" peer/run
base=""
for scale in ${KEL_BENCH_SCALES:-1 2 4 8}; do
  case $scale in 1) n=110 ;; 2) n=139 ;; 4) n=175 ;; 8) n=220 ;; esac
  read -r values run floor ratio cpu peak in_b out_b held hratio peer pratio < <(measure "$n")
  [ -n "$base" ] || base=$run
  printf "%-5s %11s %9.4f %9.4f %9.2f %9.3f %9.2f %10.1f %9.4f %9.2f %9s %9s\n" "${scale}x" "$values" "$run" "$floor" \
    "$ratio" "$cpu" "$(awk -v a="$run" -v b="$base" 'BEGIN { print a / b }')" \
    "$(awk -v k="$peak" 'BEGIN { print k / 1024 }')" "$held" "$hratio" "$peer" "$pratio"
done
echo "load average at end:   $(cut -d' ' -f1-3 /proc/loadavg)"
