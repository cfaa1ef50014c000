#!/usr/bin/env bash
# The display instance under bursts and big spools, each figure against its anchor as a ratio, in
# one run: a burst of deliveries beside a listing window (0 and 10000 rows) against cp, a cold
# start's first painted row against a bare window (under Xvfb), the first poll and the close of
# 100000 messages against cat and rm with the longest time without an answer, a typed character
# against a plain text edit, the start with a Plovix.lng of 100000 languages, the poll's peak
# memory for a 500 MB header line against a 4 KB message, and the hand-off to painted row.
# Usage: bench/speed.sh [build folder, default build] [--quick]
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
quick=${2:-}
bin=$build/bin
for b in spool_burst_bench spool_cold_start_bench spool_large_spool_bench colmemo_memo_repaint_bench \
         language_start_bench spool_memory_bench spool_row_latency_bench; do
  [ -x "$bin/$b" ] || { echo "missing $bin/$b: build first (cmake --build $build)" >&2; exit 1; }
done

xvfb=
cleanup() { [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true; }
trap cleanup EXIT

quiet() { "$@" 2> >(grep -v -e 'XDG_RUNTIME_DIR' -e 'does not support raise' >&2); }

echo "== burst =="
quiet "$bin/spool_burst_bench" $quick
echo "== cold start =="
if command -v Xvfb >/dev/null; then
  exec 4< <(Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null & echo "pid $!"; wait)
  read -r _ xvfb <&4
  read -r number <&4
  DISPLAY=:$number quiet "$bin/spool_cold_start_bench" $quick
else
  quiet "$bin/spool_cold_start_bench" $quick
fi
echo "== large spool =="
quiet "$bin/spool_large_spool_bench" $quick
echo "== typing =="
quiet "$bin/colmemo_memo_repaint_bench" --benchmark_filter=TypedCharacter \
  ${quick:+--benchmark_min_time=0.05} 2>/dev/null | grep -E '^TypedCharacter'
echo "== language file =="
quiet "$bin/language_start_bench" $quick
echo "== memory =="
quiet "$bin/spool_memory_bench" $quick
echo "== hand-off to painted row =="
quiet "$bin/spool_row_latency_bench"
