#!/usr/bin/env bash
# The program's main job: builds if needed, lays out a program folder (the executable beside its
# files), and hands three sample messages over, as a mail filter would. The first run becomes the
# display instance and opens the window. Without a display it runs under Xvfb, clicks the first
# row so that the message pane shows its body, saves a screenshot, closes the window with Escape
# and prints the screenshot's path.
#
# Run again while a window of an earlier run is open, it closes that window first (Escape, as a
# user would), so that exactly one display instance shows the new build. Files of the program
# folder are replaced by rename, never written into (lay-out-program.sh), so a running program
# keeps its own copy.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
./scripts/install-deps.sh

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=g++ >/dev/null
cmake --build build -j "$(nproc)" --target plovix plovix-window pvx_dist >/dev/null

folder=$root/out/program
title='^Plovix! v6.0$'

# The processes that have the instance lock file open: the display instance (a run that tries the
# lock holds it open for a moment only).
display_instances() {
  local lock=$folder/KestrovaPlovix fd pid
  [ -e "$lock" ] || return 0
  for fd in /proc/[0-9]*/fd/*; do
    [ "$(readlink "$fd" 2>/dev/null)" = "$lock" ] || continue
    pid=${fd#/proc/}
    echo "${pid%%/*}"
  done | sort -u
}

# Closes a display instance as its user would, with Escape on its own display; ends it, and fails,
# only when that does not work within 5 s (no display left, a window that does not answer).
close_display_instance() {
  local pid=$1 display window
  display=$(tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | sed -n 's/^DISPLAY=//p' | head -n 1) || true
  for _ in $(seq 25); do
    kill -0 "$pid" 2>/dev/null || return 0
    if [ -n "$display" ]; then
      # An error dialog of it takes the first Escape; the window the next.
      window=$(DISPLAY=$display xdotool search --all --pid "$pid" --name "$title" 2>/dev/null | head -n 1) || true
      [ -n "$window" ] && DISPLAY=$display xdotool windowfocus --sync "$window" key Escape 2>/dev/null || true
    fi
    sleep 0.2
  done
  kill -0 "$pid" 2>/dev/null || return 0
  echo "process $pid did not close on Escape; ending it" >&2
  kill "$pid" 2>/dev/null || true
  for _ in $(seq 40); do kill -0 "$pid" 2>/dev/null || return 1; sleep 0.05; done
  kill -9 "$pid" 2>/dev/null || true
  return 1
}

for pid in $(display_instances); do close_display_instance "$pid" || true; done
./scripts/lay-out-program.sh build "$folder"
# The demo starts from an empty spool, emptied under the spool lock as the program does it.
(umask 077 && flock "$folder/KestrovaPlovixWrite" rm -f "$folder/msgno.txt" "$folder"/email*.msg)

xvfb_pid=
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec {display_fd}< <(Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null)
  xvfb_pid=$!
  trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true' EXIT
  read -r -t 10 number <&"$display_fd" || { echo "Xvfb did not start" >&2; exit 1; }
  export DISPLAY=:$number
fi

"$folder/plovix" "$root/samples/1-lunch.eml" 1 &
window=
for _ in $(seq 200); do
  window=$(xdotool search --name "$title" 2>/dev/null | head -n 1) && [ -n "$window" ] && break
  sleep 0.05
done
[ -n "$window" ] || { echo "the window did not appear" >&2; exit 1; }
"$folder/plovix" "$root/samples/2-report.eml" 2
"$folder/plovix" "$root/samples/3-build.eml" 3
display_pid=$(display_instances | head -n 1)

if [ -z "$xvfb_pid" ]; then
  echo "Plovix is showing its window (process $display_pid); messages are spooled in $folder"
  exit 0
fi

sleep 1.5 # two polls of the display instance
xdotool getwindowname "$window" >/dev/null 2>&1 ||
  { echo "the window was closed meanwhile (by another run of this job?)" >&2; exit 1; }
# The first row of the list: below the note pane (41 px), the splitter (3 px) and the list header.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove --sync $((X + 60)) $((Y + 44 + 28)) click 1
sleep 0.5
shot=$root/out/screenshot.png
import -window "$window" "$shot"
close_display_instance "$display_pid" || exit 1
echo "$shot"
