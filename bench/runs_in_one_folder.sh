#!/usr/bin/env bash
# Many runs at once in one folder, none disturbing another: ROUNDS rounds
# (default 40) of RUNS runs (default 16) started together in one folder on
# one input, each with its own Command file and outputs. Odd runs take the
# main job's Command file (jobNN.cmf); even runs take the extra statements'
# under a name without ".cmf" (jobNN.job), so that their scratch files take
# temporary names too: the temporary log, the RDT work file, the element
# scratch file, the extra statement and information files (klxxN.*).
#
# Each run is checked against the same job run alone in a folder of its own:
# its exit status; its data files byte for byte once the creation times and
# dates in them are masked (at their length); its log and Display file once
# times, dates, folders, the run's number in file names and the klxxN numbers
# are masked. After each round no klxxN file may be left in the folder.
# Prints the counts; exits 1 when any check failed. Run by hand (not by CI):
#   bench/runs_in_one_folder.sh [build directory] [ROUNDS] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
rounds=${2:-40}
runs=${3:-16}
project=$(pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/kel-folder.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Both folders' names are as long, so that no masked line wraps otherwise.
alone=$work/alone
share=$work/share
mkdir "$alone" "$share"
"$build/sample_data" "$project/tools/keldrovan.model" "$share" > /dev/null
cp "$share/indata.har" "$alone/"

# Writes the Command file of run n (two digits) into the current folder.
command_file() {
  local n=$1
  if ((10#$n % 2)); then
    sed "s/outdata\.har/out$n.har/" "$project/examples/main_job.cmf" > "job$n.cmf"
  else
    sed -e "s/outdata\.har/out$n.har/" -e "s/log file = yes/log file = job$n.log/" \
      -e "s/extra_sets\.har/x${n}_sets.har/" -e "s/extra\./x$n./g" \
      "$project/examples/extra_statements.cmf" > "job$n.job"
  fi
}
# Sets cmf, data (the data files run n writes) and texts (its text files
# that name files: the log, and the Display file).
names_of() {
  local n=$1
  if ((10#$n % 2)); then
    cmf=job$n.cmf data=("out$n.har") texts=("job$n.log")
  else
    cmf=job$n.job texts=("job$n.log" "x$n.dis")
    data=("out$n.har" "x$n.har" "x${n}_sets.har" "x$n.txt" "x$n.gms")
  fi
}
run_one() {
  local n=$1
  names_of "$n"
  "$build/keldrovan" -cmf "$cmf" > "term$n.txt" 2>&1 < /dev/null && echo 0 > "rc$n" || echo $? > "rc$n"
}
# Masks files in place: times and dates at their length (the rest stays byte
# for byte) in data files; in text files also the folders, the runs' numbers
# in file names and the klxxN numbers. Missing files are passed over.
mask() {
  local kind=$1 f files=()
  shift
  for f in "$@"; do [ -e "$f" ] && files+=("$f"); done
  [ ${#files[@]} = 0 ] && return
  local script='s/\d\d:\d\d:\d\d/hh:mm:ss/g; s/\d\d-[A-Z]{3}-\d{4}/dd-MMM-yyyy/g;'
  if [ "$kind" = texts ]; then
    script+=" s#\\Q$work\\E/(alone|share)#FOLDER#g; s/\\b(job|out|x)\\d\\d/\${1}NN/g;"
    script+=' s/\bkl(?:xx[1-9]|x[1-9][0-9])\./klxxN./g;'
  fi
  perl -0777 -i -pe "$script" "${files[@]}"
}
# The sums of files by name ("missing" for a file that is not there), and
# the lone runs' sums by kind of run and name with NN for the run's number
# ("1:outNN.har" for an odd run).
declare -A sums expected
sum_files() {
  local sum name
  sums=()
  while read -r sum name; do sums[$name]=$sum; done < <(md5sum "$@" 2> /dev/null || true)
}
generic() { echo "$((10#$1 % 2)):${2/$1/NN}"; }

# The lone runs, one of each kind of job: their sums are the reference.
cd "$alone"
for n in 01 02; do
  command_file "$n"
  run_one "$n"
  [ "$(cat "rc$n")" = 0 ] || { echo "the lone run $n failed: see $alone/term$n.txt" >&2; trap - EXIT; exit 1; }
  mask data "${data[@]}"
  mask texts "${texts[@]}"
  sum_files "${data[@]}" "${texts[@]}"
  for f in "${data[@]}" "${texts[@]}"; do expected[$(generic "$n" "$f")]=${sums[$f]}; done
done

cd "$share"
for ((i = 1; i <= runs; i++)); do command_file "$(printf %02d "$i")"; done
total=0 failed=0 data_differ=0 texts_differ=0 left=0
for ((round = 1; round <= rounds; round++)); do
  for ((i = 1; i <= runs; i++)); do run_one "$(printf %02d "$i")" & done
  wait
  all_data=() all_texts=()
  for ((i = 1; i <= runs; i++)); do
    names_of "$(printf %02d "$i")"
    all_data+=("${data[@]}") all_texts+=("${texts[@]}")
  done
  mask data "${all_data[@]}"
  mask texts "${all_texts[@]}"
  sum_files "${all_data[@]}" "${all_texts[@]}"
  for ((i = 1; i <= runs; i++)); do
    n=$(printf %02d "$i")
    names_of "$n"
    total=$((total + 1))
    if [ "$(cat "rc$n")" != 0 ]; then
      failed=$((failed + 1))
      echo "round $round, run $n: exit status $(cat "rc$n"):" >&2
      grep -E 'UNABLE|^ \(E-' "term$n.txt" | sed 's/^/   /' >&2 || true
    fi
    for f in "${data[@]}" "${texts[@]}"; do
      [ "${sums[$f]:-missing}" = "${expected[$(generic "$n" "$f")]}" ] && continue
      if [[ " ${data[*]} " == *" $f "* ]]; then
        data_differ=$((data_differ + 1))
      else
        texts_differ=$((texts_differ + 1))
      fi
      echo "round $round, run $n: $f differs" >&2
      grep -sE "Existing file 'kl" "$f" | sed 's/^/   /' >&2 || true
    done
    rm -f "${data[@]}" "${texts[@]}" "term$n.txt" "rc$n"
  done
  leftover=(kl*)
  if [ -e "${leftover[0]}" ]; then
    echo "round $round: temporary files left: ${leftover[*]}" >&2
    left=$((left + ${#leftover[@]}))
    rm -f "${leftover[@]}"
  fi
done
echo "runs $total, failed $failed, data files differing $data_differ, logs and Display files differing $texts_differ," \
  "temporary files left $left"
[ $((failed + data_differ + texts_differ + left)) = 0 ]
