#!/usr/bin/env bash
# Fails when a file in a folder without the window toolkit includes a toolkit header or a header
# of a folder that has the toolkit (directly; those folders' own headers are checked the same
# way, so nothing reaches the toolkit through them), and when a build file names a source of
# another folder. The first argument is the source tree.
set -euo pipefail
root=${1:-$(dirname "$0")/..}
cd "$root"

toolkit_free=(app/spool app/settings app/headers app/mime platform/core platform/display colmemo/core)
# Folders whose headers may include the toolkit, and the toolkit's own header names.
pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*(<Q|<qt|"(app/window|platform/widgets|platform/codepage|colmemo/widget)/)'

status=0
for folder in "${toolkit_free[@]}"; do
    [ -d "$folder" ] || continue
    if found=$(grep -rnE "$pattern" "$folder" --include='*.h' --include='*.cpp'); then
        echo "$found"
        status=1
    fi
done
if [ "$status" -ne 0 ]; then
    echo "check-layers: the files above lie in a folder without the window toolkit" >&2
fi

# Each folder's build file builds its own folder's files: no source named through a path.
if found=$(find . -name CMakeLists.txt -not -path './build*' -print0 |
    xargs -0 grep -HnE '[^[:space:]()"]*/[^[:space:]()"]*\.(cpp|h)([[:space:])]|$)'); then
    echo "$found"
    echo "check-layers: the build files above name sources of another folder" >&2
    status=1
fi
exit "$status"
