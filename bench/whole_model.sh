#!/usr/bin/env bash
# Times the whole model on sample data of about 10^7 input values: the main
# job's Command file run by keldrovan, beside a plain copy that reads the
# same input file and writes as many bytes as the run wrote.
#   bench/whole_model.sh [build directory] [REGION size] [GOODS size]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
regions=${2:-110}
goods=${3:-110}
work=$(mktemp -d "${TMPDIR:-/tmp}/kel-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

now() { date +%s.%N; }
rate() { awk -v n="$1" -v t="$2" 'BEGIN { printf "%.1f", n / t }'; }

cp examples/main_job.cmf "$work/"
values=$("$build/sample_data" tools/keldrovan.model "$work" REGION="$regions" GOODS="$goods" | awk '{print $1}')
in_bytes=$(stat -c %s "$work/indata.har")

cd "$work"
start=$(now)
"$build/keldrovan" -cmf main_job.cmf > run.out < /dev/null
end=$(now)
run=$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')
out_bytes=$(stat -c %s outdata.har)

start=$(now)
cat indata.har > copy.har
head -c "$out_bytes" /dev/zero > written.har
end=$(now)
copy=$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')

mb=$(awk -v i="$in_bytes" -v o="$out_bytes" 'BEGIN { print (i + o) / 1e6 }')
echo "input values:        $values ($regions regions, $goods goods)"
echo "bytes read, written: $in_bytes, $out_bytes"
echo "keldrovan:           ${run} s, $(rate "$mb" "$run") MB/s, $(rate "$values" "$run") values/s"
echo "plain copy:          ${copy} s, $(rate "$mb" "$copy") MB/s, $(rate "$values" "$copy") values/s"
