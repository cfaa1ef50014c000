#!/usr/bin/env bash
# Times delivering runs of plovix against cp of the same message, and plovix - (the message on
# standard input) against cat of it into a file, measured side by side in one run: single runs
# one after the other, then 1000 runs started at once. Another process holds the
# display instance's mutex, so every run only hands its message over, as behind a running window.
# Usage: bench/app/spool/handoff.sh [build folder, default build]
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
plovix=$build/bin/plovix
helper=$build/bin/pvx_process_helper
for f in "$plovix" "$helper"; do
  [ -x "$f" ] || { echo "missing $f: build first (cmake --build $build)" >&2; exit 1; }
done

rounds=11      # alternating batches of the one-by-one comparison
batch=100      # runs per batch
concurrent=1000
concurrentRounds=3

work=$(mktemp -d)
holder=
cleanup() {
  [ -n "$holder" ] && kill "$holder" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

program=$work/program
copies=$work/copies
mkdir -p "$program" "$copies"
cp "$plovix" "$program/plovix"

# A usual small message: a header block and a body of 60 lines, about 4 KB.
message=$work/message.eml
{
  printf 'From: Sender <sender@example.org>\r\nTo: you@example.org\r\n'
  printf 'Subject: =?ISO-8859-2?Q?=C1rv=EDzt=FBr=F5_t=FCk=F6rf=FAr=F3g=E9p?=\r\n'
  printf 'Date: Tue, 22 Dec 2026 04:40:03 +0000\r\nMessage-ID: <bench@example.org>\r\n\r\n'
  for i in $(seq 60); do printf 'Body line %d of the message, with some text to make it a usual length.\r\n' "$i"; done
  printf '> a quoted line\r\n'
} > "$message"

mkfifo "$work/hold"
"$helper" hold "$program/KestrovaPlovix" < "$work/hold" > "$work/held" &
holder=$!
exec 3> "$work/hold"
for _ in $(seq 500); do grep -q held "$work/held" 2>/dev/null && break; sleep 0.01; done
grep -q held "$work/held" || { echo "the helper could not take the instance mutex" >&2; exit 1; }

emptySpool() { rm -f "$program"/msgno.txt "$program"/email*.msg "$copies"/*; }
now() { date +%s%N; }

# Fails the benchmark unless the spool holds exactly count whole copies of the message.
checkSpool() {
  local count=$1 want
  [ "$(cat "$program/msgno.txt")" = "$count"$'\r' ] || { echo "counter is not $count" >&2; exit 1; }
  want=$( { printf -- '-1\r\n'; cat "$message"; } | md5sum)
  for n in $(seq "$count"); do
    [ "$(md5sum < "$program/email$n.msg")" = "$want" ] || { echo "message $n lost or damaged" >&2; exit 1; }
  done
}

echo "one by one: $rounds alternating batches of $batch runs each"
batches=()
inputBatches=()
for _ in $(seq "$rounds"); do
  emptySpool
  t0=$(now)
  for _ in $(seq "$batch"); do "$program/plovix" "$message"; done
  t1=$(now)
  for i in $(seq "$batch"); do cp "$message" "$copies/m$i"; done
  t2=$(now)
  checkSpool "$batch"
  emptySpool
  t3=$(now)
  for _ in $(seq "$batch"); do "$program/plovix" - < "$message"; done
  t4=$(now)
  for i in $(seq "$batch"); do cat "$message" > "$copies/m$i"; done
  t5=$(now)
  checkSpool "$batch"
  batches+=("$((t1 - t0)) $((t2 - t1))")
  inputBatches+=("$((t4 - t3)) $((t5 - t4))")
done
# Per batch the time of one run; the median batch of each side and the median of the batch ratios.
medians() {
  awk -v n="$batch" -v what="$1" -v other="$2" -v target="$3" '
    function median(a, k,   i, j, t) {
      for (i = 1; i <= k; i++) for (j = i + 1; j <= k; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
      return k % 2 ? a[(k + 1) / 2] : (a[k / 2] + a[k / 2 + 1]) / 2
    }
    { p[NR] = $1 / n / 1e6; c[NR] = $2 / n / 1e6; r[NR] = $1 / $2 }
    END {
      printf "  median %s: %7.3f ms   %s: %7.3f ms   median ratio %.2f (target %s or less)\n",
        what, median(p, NR), other, median(c, NR), median(r, NR), target }'
}
printf '%s\n' "${batches[@]}" | medians "delivering run" "cp" 1.0
printf '%s\n' "${inputBatches[@]}" | medians "plovix -      " "cat > file" 1.5

echo "at once: $concurrentRounds alternating rounds of $concurrent runs started together"
plovixNs=0
cpNs=0
for _ in $(seq "$concurrentRounds"); do
  emptySpool
  pids=()
  t0=$(now)
  for _ in $(seq "$concurrent"); do "$program/plovix" "$message" & pids+=($!); done
  wait "${pids[@]}"
  t1=$(now)
  pids=()
  for i in $(seq "$concurrent"); do cp "$message" "$copies/m$i" & pids+=($!); done
  wait "${pids[@]}"
  t2=$(now)
  checkSpool "$concurrent"
  plovixNs=$((plovixNs + t1 - t0))
  cpNs=$((cpNs + t2 - t1))
done
awk -v p="$plovixNs" -v c="$cpNs" -v r="$concurrentRounds" -v n="$concurrent" 'BEGIN {
  printf "  %d delivering runs: %8.1f ms   %d cp: %8.1f ms   ratio %.2f (target 3 or less), no message lost\n",
    n, p / r / 1e6, n, c / r / 1e6, p / c }'
