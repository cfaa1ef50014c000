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

# The program's own compile commands of the build folder (not those of tests, benchmarks or
# generated code), as NUL-separated file names.
sources_of_build() {
    python3 - "$1" "$root" <<'PY'
import json, os, re, sys
build, root = os.path.realpath(sys.argv[1]), sys.argv[2]
own = re.compile(re.escape(root) + r"/(app|platform|colmemo)/.*\.cpp$")
batch = re.compile(re.escape(build) + r"/(app|platform|colmemo)/.*/Unity/unity_[0-9]+_cxx\.cxx$")
with open(os.path.join(build, "compile_commands.json")) as db:
    files = sorted({e["file"] for e in json.load(db) if own.match(e["file"]) or batch.match(e["file"])})
sys.stdout.write("".join(f + "\0" for f in files))
PY
}

echo "== clang-tidy =="
output=$(mktemp)
trap 'rm -f "$output"' EXIT
status=0
# The files are those the build compiles: the sources themselves, or, in a unity build, the
# batches that include them, so that the toolkit's headers are checked once a batch. A batch is
# nothing but includes of .cpp files, which is what bugprone-suspicious-include looks for.
extra=()
grep -q '/Unity/unity_' "$build/compile_commands.json" && extra=(--checks=-bugprone-suspicious-include)
sources_of_build "$build" | xargs -0 -n 1 -P "$jobs" "$tidy" -p "$build" --quiet --header-filter="$filter" \
        "${extra[@]}" --warnings-as-errors='*' >"$output" 2>&1 || status=$?
# Each file's count of warnings, most of them in code it does not check, is no finding.
grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' "$output" || true
if [ "$status" -ne 0 ]; then
    echo "clang-tidy: findings above" >&2
    exit 1
fi
