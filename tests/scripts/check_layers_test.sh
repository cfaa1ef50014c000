#!/usr/bin/env bash
# The layer check passes on the source tree and names each fault planted in a small tree.
set -euo pipefail
check=$1/scripts/check-layers.sh
"$check" "$1"

planted=$(mktemp -d)
trap 'rm -rf "$planted"' EXIT
mkdir -p "$planted/app/spool" "$planted/colmemo/core" "$planted/platform/core" "$planted/app/window"
printf '#include <QString>\n' >"$planted/app/spool/toolkit.h"
printf '#include "colmemo/widget/color_memo.h"\n' >"$planted/colmemo/core/widget.cpp"
printf '#include "platform/core/files.h"\n#include <string>\n' >"$planted/platform/core/clean.h"
printf '#include <QWidget>\n' >"$planted/app/window/allowed.h"
printf 'add_library(planted STATIC ../spool/toolkit.cpp)\n' >"$planted/app/window/CMakeLists.txt"
if output=$("$check" "$planted" 2>&1); then
    echo "the planted tree passed the check" >&2
    exit 1
fi
for fault in app/spool/toolkit.h colmemo/core/widget.cpp app/window/CMakeLists.txt; do
    grep -q "$fault" <<<"$output" || { echo "not named: $fault" >&2; echo "$output" >&2; exit 1; }
done
for clean in platform/core/clean.h app/window/allowed.h; do
    if grep -q "$clean" <<<"$output"; then echo "named though clean: $clean" >&2; exit 1; fi
done
