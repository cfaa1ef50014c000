#!/usr/bin/env bash
# The program's main job: builds if needed, lays out a program folder (the executable beside its
# files), and hands three sample messages over, as a mail filter would. The first run becomes the
# display instance and opens the window. Without a display it runs under Xvfb, saves a screenshot,
# closes the window with Escape and prints the screenshot's path.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
./scripts/install-deps.sh

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=g++ >/dev/null
cmake --build build -j "$(nproc)" --target plovix plovix-gui pvx_dist >/dev/null

folder=$root/out/program
rm -rf "$folder"
mkdir -p "$folder"
cp -r build/bin/plovix build/bin/libplovix-gui.so build/bin/bmp "$folder"/
# The language file records the language picked: an existing one stays.
[ -e "$folder/Plovix.lng" ] || install -m 0600 dist/Plovix.lng "$folder/Plovix.lng"

xvfb_pid=
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  display=:$((90 + RANDOM % 100))
  Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true' EXIT
  export DISPLAY=$display
  for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
fi

"$folder/plovix" "$root/samples/1-lunch.eml" 1 &
display_pid=$!
window=
for _ in $(seq 200); do
  window=$(xdotool search --name '^Plovix! v6.0$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
  sleep 0.05
done
[ -n "$window" ] || { echo "the window did not appear" >&2; exit 1; }
"$folder/plovix" "$root/samples/2-report.eml" 2
"$folder/plovix" "$root/samples/3-build.eml" 3

if [ -z "$xvfb_pid" ]; then
  echo "Plovix is showing its window (process $display_pid); messages are spooled in $folder"
  exit 0
fi

sleep 1.5 # two polls of the display instance
shot=$root/out/screenshot.png
import -window "$window" "$shot"
xdotool windowfocus --sync "$window" key Escape
for _ in $(seq 100); do kill -0 "$display_pid" 2>/dev/null || break; sleep 0.05; done
if kill -0 "$display_pid" 2>/dev/null; then
  echo "the window did not close on Escape" >&2
  kill "$display_pid"
  exit 1
fi
echo "$shot"
