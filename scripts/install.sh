#!/usr/bin/env bash
# Installs Plovix for the user who runs it (root too, into root's own folders): builds, lays out a
# program folder of the user's own (the spool lives beside the executable), links the executable
# onto the user's PATH, and adds the menu entry, the autostart entry, the icon and the manual page
# to the user's XDG folders. Every file and folder that it adds is noted in the program folder's
# "installed-files", so that --uninstall removes exactly those.
#   install.sh [--build-folder BUILD] [PROGRAM-FOLDER]
#       PROGRAM-FOLDER defaults to ~/.local/lib/plovix, the link is ~/.local/bin/plovix; with
#       --build-folder the program comes from that build, nothing is built or installed first.
#   install.sh --uninstall [--purge] [PROGRAM-FOLDER]
#       removes what the install added; the program folder's spool and settings ("Plovix.cfg",
#       "Plovix.lng") stay, unless --purge removes them too.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)

usage() {
  sed -n 's/^#   \{0,1\}//p' "$0" | sed -n '/^install.sh/,/^$/p' >&2
  exit 2
}

mode=install build= purge=no folder=
while [ $# -gt 0 ]; do
  case $1 in
    --build-folder) [ $# -ge 2 ] || usage; build=$(cd "$2" && pwd); shift 2 ;;
    --uninstall) mode=uninstall; shift ;;
    --purge) purge=yes; shift ;;
    -h | --help) usage ;;
    -*) echo "install.sh: unknown option $1" >&2; usage ;;
    *) [ -z "$folder" ] || usage; folder=$1; shift ;;
  esac
done
[ "$purge" = no ] || [ "$mode" = uninstall ] || { echo "install.sh: --purge goes with --uninstall" >&2; usage; }

folder=${folder:-$HOME/.local/lib/plovix}
case $folder in /*) ;; *) folder=$PWD/$folder ;; esac
links=$HOME/.local/bin
data=${XDG_DATA_HOME:-$HOME/.local/share}
config=${XDG_CONFIG_HOME:-$HOME/.config}
manifest=$folder/installed-files

# The display instance of the program folder, asked to end: SIGTERM keeps its look and the spool.
stop_display_instance() {
  local pid
  pid=$(cat "$folder/KestrovaPlovix" 2>/dev/null) || return 0
  case $pid in '' | *[!0-9]*) return 0 ;; esac
  [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$folder/plovix-window" ] || return 0
  kill -TERM "$pid" 2>/dev/null || return 0
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  echo "install.sh: the window (process $pid) did not end within 5 s" >&2
}

if [ "$mode" = uninstall ]; then
  [ -f "$manifest" ] || { echo "install.sh: nothing installed in $folder (no $manifest)" >&2; exit 1; }
  stop_display_instance
  if [ "$purge" = yes ]; then
    rm -f "$folder"/msgno.txt "$folder"/email*.msg "$folder"/Kestrova* "$folder"/Plovix.cfg "$folder"/Plovix.lng
    rm -rf "$folder/tmp"
  fi
  # Files first, then the folders that the install made, deepest first, each only when empty.
  noted=$(cat "$manifest")
  rm -f "$manifest"
  { grep -v '/$' <<<"$noted" || true; } | while IFS= read -r path; do rm -f "$path"; done
  { grep '/$' <<<"$noted" || true; } | sort -r | while IFS= read -r path; do rmdir "$path" 2>/dev/null || true; done
  # The program folder stays where it keeps the spool and settings; the folders that the install
  # made for it stay noted, for a later --purge.
  remaining=$({ grep '/$' <<<"$noted" || true; } | while IFS= read -r path; do [ ! -d "$path" ] || printf '%s\n' "$path"; done)
  if [ -d "$folder" ]; then
    [ -z "$remaining" ] || printf '%s\n' "$remaining" >"$manifest"
    echo "Plovix is uninstalled; $folder keeps your spool and settings (--purge removes them)."
  else
    echo "Plovix is uninstalled."
  fi
  exit 0
fi

if [ -z "$build" ]; then
  cd "$src"
  ./scripts/install-deps.sh
  build=$src/build
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=g++ >/dev/null
  cmake --build build -j "$(nproc)" --target plovix plovix-window pvx_desktop >/dev/null
fi

# Notes a path in the manifest once; folders end with "/".
note() {
  grep -qxF -- "$1" "$manifest" 2>/dev/null || printf '%s\n' "$1" >>"$manifest"
}

# Makes a folder and its missing parents, noting each one made (once all are made, since the
# first may be the program folder that holds the manifest).
make_folder() {
  local dir=$1 missing=()
  while [ ! -d "$dir" ]; do
    missing=("$dir" ${missing[@]+"${missing[@]}"})
    dir=$(dirname "$dir")
  done
  for dir in ${missing[@]+"${missing[@]}"}; do mkdir "$dir"; done
  for dir in ${missing[@]+"${missing[@]}"}; do note "$dir/"; done
}

# Puts the bytes of standard input at target, replacing it by rename, and notes it.
put() {
  local target=$1
  make_folder "$(dirname "$target")"
  cat >"$target.new.$$"
  chmod 644 "$target.new.$$"
  mv -f "$target.new.$$" "$target"
  note "$target"
}

# The program folder first: the manifest lives there.
make_folder "$folder"
chmod 700 "$folder"
touch "$manifest"
chmod 600 "$manifest"
make_folder "$folder/bmp"
"$src/scripts/lay-out-program.sh" "$build" "$folder"
note "$folder/plovix"
note "$folder/plovix-window"
for icon in "$src"/dist/bmp/*; do note "$folder/bmp/$(basename "$icon")"; done

make_folder "$links"
ln -sfn "$folder/plovix" "$links/plovix"
note "$links/plovix"

# The entries name the link, quoted as desktop entries quote a path that holds blanks.
exec_path=$links/plovix
case $exec_path in
  *[!A-Za-z0-9/._+-]*)
    exec_path=\"$(printf '%s' "$exec_path" | sed 's/[\\"`$]/\\\\&/g')\" ;;
esac
entry() {
  sed "s|@PLOVIX@|$(printf '%s' "$exec_path" | sed 's/[|&\\]/\\&/g')|" "$src/desktop/$1"
}
entry plovix.desktop.in | put "$data/applications/plovix.desktop"
entry plovix-autostart.desktop.in | put "$config/autostart/plovix.desktop"
put "$data/icons/hicolor/scalable/apps/plovix.svg" <"$src/desktop/plovix.svg"
for png in "$build"/desktop/icons/hicolor/*/apps/plovix.png; do
  size=$(basename "$(dirname "$(dirname "$png")")")
  put "$data/icons/hicolor/$size/apps/plovix.png" <"$png"
done
put "$data/man/man1/plovix.1" <"$src/desktop/plovix.1"

echo "Plovix is in $folder; $links/plovix runs it. The menu entry and the autostart entry run it with --show and --show-waiting."
case ":$PATH:" in
  *":$links:"*) ;;
  *) echo "Add $links to your PATH to call it as plovix." ;;
esac
