#!/usr/bin/env bash
# Installs what is missing, builds and runs every test twice: a normal build (g++, warnings on)
# and a build with AddressSanitizer and UndefinedBehaviorSanitizer (clang, which also brings the fuzz targets).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

jobs=$(nproc)

# Every test ends: one without a TIMEOUT of its own gets this many seconds, then fails as a timeout.
test_timeout=60
# No file a test writes may grow beyond this (in KB), so that a runaway write fails at once
# (SIGXFSZ) instead of filling the disk. Only the soft limit, and only in the test's process, set by
# the launcher that runs each test (tests/launcher): ctest's own log stays unbounded, so the run
# always ends with its summary. A test that writes bigger files on purpose raises its own limit for
# them (tests/platform/file_size_limit.h).
test_file_limit_kb=$((8 * 1024))
# Many tests spend most of their time waiting: for the processes they start, for a display, or
# through a fixed span of random use. Two at a time on each core keep the cores busy; the tests
# hold on a loaded machine by design.
test_jobs=$((jobs * 2))
run_tests() {
    ctest --test-dir "$1" --output-on-failure -j "$test_jobs" --timeout "$test_timeout"
}

# Each phase says when it starts, so a slow machine shows where the time goes.
phase() { echo "== $1 == (${SECONDS} s since the start)"; }

phase "normal build"
# Line tables are all that a test's backtrace needs; full debug information made each build a
# sixth slower on a two-core machine. The normal build compiles each target's sources in batches
# (a unity build): the toolkit's headers are read once a batch instead of once a file, by the
# compiler and by clang-tidy. The sanitizer build keeps the program's own files one at a time, so
# a file of the program that misses an include still fails there; it batches the tests.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
    -DCMAKE_UNITY_BUILD=ON -DCMAKE_CXX_COMPILER=g++ -DPLOVIX_TEST_FILE_LIMIT_KB="$test_file_limit_kb" >/dev/null
cmake --build build -j "$jobs"
./scripts/tidy.sh build
phase "normal tests"
run_tests build

phase "sanitizer build"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only -DPLOVIX_SANITIZE=ON \
    -DCMAKE_CXX_COMPILER=clang++ -DPLOVIX_TEST_FILE_LIMIT_KB="$test_file_limit_kb" >/dev/null
cmake --build build-asan -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
phase "sanitizer tests"
run_tests build-asan
phase "all passed"
