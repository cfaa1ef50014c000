#!/usr/bin/env bash
# Runs clang-tidy (the checks of .clang-tidy) over the program's own sources, not tests or
# benchmarks, in parallel, and fails on any finding. Needs a configured build folder for its
# compile commands: the first argument, build/ by default.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${1:-build}
tidy=$(command -v clang-tidy-14 || command -v clang-tidy)
jobs=$(nproc)

# Findings in headers count too, but only in the project's own folders (not in generated code).
filter="^$(printf '%s' "$root" | sed 's/[.[\*^$()+?{|]/\\&/g')/(app|platform|colmemo)/"

echo "== clang-tidy =="
output=$(mktemp)
trap 'rm -f "$output"' EXIT
status=0
find app platform colmemo -name '*.cpp' -print0 | sort -z |
    xargs -0 -n 4 -P "$jobs" "$tidy" -p "$build" --quiet --header-filter="$filter" \
        --warnings-as-errors='*' >"$output" 2>&1 || status=$?
# Each file's count of warnings, most of them in code it does not check, is no finding.
grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' "$output" || true
if [ "$status" -ne 0 ]; then
    echo "clang-tidy: findings above" >&2
    exit 1
fi
