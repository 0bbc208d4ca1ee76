#!/usr/bin/env bash
# Runs every fuzz target for FUZZ_SECONDS (default 60), starting from the
# test fixtures; stops at the first crash, hang, leak or abort and leaves the
# input under build/fuzz/findings. The growing corpus stays in build/fuzz.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/fuzz"
seconds=${FUZZ_SECONDS:-60}
declare -A seeds=(
  [zip]=tests/fixtures/lib/zip
  [cfb]=tests/fixtures/lib/cfb
  [xml]=fuzz/seeds/xml
  [text]=tests/fixtures/lib/text
  [xlsx]=tests/fixtures/workbook/xlsx
  [xlsb]=tests/fixtures/workbook/xlsb
  [xls]=tests/fixtures/workbook/xls
  [ods]=tests/fixtures/workbook/ods
  [fods]=tests/fixtures/workbook/ods
  [xml2003]=tests/fixtures/workbook/text
  [html]=tests/fixtures/workbook/text
  [delimited]=tests/fixtures/workbook/text
  [rtf]=tests/fixtures/workbook/rtf
  [sylk]=tests/fixtures/workbook/rtf
  [docx]=tests/fixtures/word
  [doc]=tests/fixtures/word
  [kaynak]=tests/fixtures/engine
  [json]=fuzz/seeds/json
  [calisma]=fuzz/seeds/calisma
)

mkdir -p "$build/findings"
for target in zip cfb xml text xlsx xlsb xls ods fods xml2003 html delimited rtf sylk docx doc kaynak json calisma; do
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  # Archives and compound files need room; texts are quicker to mutate short.
  case $target in
    text | delimited | sylk | json) max_len=1024 ;;
    calisma) max_len=4096 ;;
    xml | fods | xml2003 | html | rtf) max_len=8192 ;;
    *) max_len=65536 ;;
  esac
  args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$max_len"
        -artifact_prefix="$build/findings/$target-" -print_final_stats=1)
  if [ -f "$root/fuzz/$target.dict" ]; then args+=(-dict="$root/fuzz/$target.dict"); fi
  echo "fuzz: $target for $seconds s"
  if ! "$build/fuzz_$target" "$corpus" "$root/${seeds[$target]}" "${args[@]}" \
      > "$build/$target.log" 2>&1; then
    tail -n 40 "$build/$target.log"
    echo "fuzz: $target failed; the input is in $build/findings" >&2
    exit 1
  fi
  grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$build/$target.log"
done
