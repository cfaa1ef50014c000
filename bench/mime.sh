#!/usr/bin/env bash
# Mail read as MIME, each figure against its anchor, in one run: the first poll of 1000 real
# messages with MIME reading off and on, and a click on a multipart message of 30000 characters
# until its body is painted against setPlainText of the same text.
# Usage: bench/mime.sh [build folder, default build]
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
bin=$build/bin
for b in mime_poll_bench mime_viewer_bench; do
  [ -x "$bin/$b" ] || { echo "missing $bin/$b: build first (cmake --build $build)" >&2; exit 1; }
done

quiet() { "$@" 2> >(grep -v -e 'XDG_RUNTIME_DIR' -e 'does not support raise' >&2); }

echo "== first poll, MIME reading off and on =="
quiet "$bin/mime_poll_bench"
echo "== click to painted body =="
quiet "$bin/mime_viewer_bench" 2>/dev/null | grep -E '^ClickToPaintedMime'
