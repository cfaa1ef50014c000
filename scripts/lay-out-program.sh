#!/usr/bin/env bash
# Lays out a program folder from a build: the executable and what it loads, the icons, and the
# starter "Plovix.cfg" and "Plovix.lng" where the folder has none yet (so a user's look and
# language survive an update). Files are replaced by rename, never written in place: a running
# display instance keeps the files it has open, and its spool and locks stay where they are.
#   lay-out-program.sh BUILD-FOLDER PROGRAM-FOLDER
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
bin=$1/bin
folder=$2
mkdir -p "$folder/bmp"
chmod 700 "$folder"

# Replaces target by a copy of source unless both hold the same bytes.
replace() {
  local source=$1 target=$2
  cmp -s "$source" "$target" 2>/dev/null && return 0
  cp -p "$source" "$target.new.$$"
  mv -f "$target.new.$$" "$target"
}

# The executable, and the window program it starts.
for program in "$bin"/plovix "$bin"/plovix-window; do
  [ -f "$program" ] || continue
  replace "$program" "$folder/$(basename "$program")"
done
for icon in "$src"/dist/bmp/*; do
  replace "$icon" "$folder/bmp/$(basename "$icon")"
done
for starter in Plovix.cfg Plovix.lng; do
  if [ -f "$src/dist/$starter" ] && [ ! -e "$folder/$starter" ]; then
    cp "$src/dist/$starter" "$folder/$starter.new.$$"
    chmod 600 "$folder/$starter.new.$$"
    mv -n "$folder/$starter.new.$$" "$folder/$starter"
    rm -f "$folder/$starter.new.$$"
  fi
done
