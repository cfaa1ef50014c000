#!/usr/bin/env bash
# Fails when a C++ file of the tree differs from what clang-format 14 makes of it with the repo's
# .clang-format, and names the files. The first argument is the source tree.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
format=$(command -v clang-format-14 || command -v clang-format)
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    files=$(git ls-files --cached --others --exclude-standard '*.cpp' '*.h')
else
    files=$(find app platform colmemo tests bench -name '*.cpp' -o -name '*.h')
fi
# Each file that differs gives "FILE:LINE:COL: error: code should be clang-formatted".
unformatted=$( (printf '%s\n' $files | xargs -r -n 50 -P "$(nproc)" "$format" --style=file --dry-run -Werror 2>&1 || true) |
    sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)
if [ -n "$unformatted" ]; then
    echo "$unformatted"
    echo "check-format: the files above differ from .clang-format; run: $format -i FILE" >&2
    exit 1
fi
