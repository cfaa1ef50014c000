#!/usr/bin/env bash
# The launcher that runs every test: a test that prints 20 MB and fails still leaves ctest's summary
# naming it, even with ctest under the file-size limit; a test's file beyond the limit ends it by
# SIGXFSZ; exit statuses pass through; a process the test leaves behind does not hold up its end.
# usage: launcher_test.sh LAUNCHER CTEST
set -euo pipefail
launcher=$1
ctest=$2
file_limit_kb=8192
output_limit=1048576

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "$*" >&2
    exit 1
}

# A run of its own: one test that floods its output and fails, one that passes.
mkdir "$work/run"
cat >"$work/run/CTestTestfile.cmake" <<EOF
add_test(floods_and_fails "$launcher" $file_limit_kb $output_limit /bin/sh -c "head -c 20971520 /dev/zero | tr '\\\\0' x; echo; echo the-last-line; exit 1")
add_test(passes "$launcher" $file_limit_kb $output_limit /bin/true)
EOF
status=0
(ulimit -S -f "$file_limit_kb" && "$ctest" --test-dir "$work/run" --output-on-failure) >"$work/ctest.out" 2>&1 ||
    status=$?
[ "$status" -eq 8 ] || fail "ctest ended with status $status, not 8 (a test failed): $(tail -5 "$work/ctest.out")"
grep -q "50% tests passed, 1 tests failed out of 2" "$work/ctest.out" || fail "no summary: $(tail -5 "$work/ctest.out")"
grep -A1 "The following tests FAILED:" "$work/ctest.out" | grep -q "floods_and_fails" ||
    fail "the summary does not name the failed test"
grep -q "bytes of output cut here" "$work/ctest.out" || fail "no note of the cut"
grep -q "the-last-line" "$work/ctest.out" || fail "the end of the output was not kept"
size=$(stat -c %s "$work/ctest.out")
[ "$size" -lt $((2 * output_limit)) ] || fail "ctest's output holds $size bytes"

# A file beyond the limit ends the test by SIGXFSZ, and the launcher by the same signal.
status=0
"$launcher" $file_limit_kb $output_limit /bin/sh -c "head -c $(((file_limit_kb + 1) * 1024)) /dev/zero >'$work/big'" \
    >/dev/null 2>&1 || status=$?
[ "$status" -eq $((128 + 25)) ] || fail "a file beyond the limit gave status $status, not SIGXFSZ's"

# Exit statuses pass through.
for expected in 0 3; do
    status=0
    "$launcher" $file_limit_kb $output_limit /bin/sh -c "exit $expected" || status=$?
    [ "$status" -eq "$expected" ] || fail "exit status $expected came back as $status"
done

# A process that the test starts and leaves running keeps the test's output open; the launcher
# ends with the test all the same (a hang here is caught by the test's TIMEOUT).
"$launcher" $file_limit_kb $output_limit /bin/sh -c "sleep 600 & echo \$! >'$work/left'" >/dev/null
kill "$(cat "$work/left")"
