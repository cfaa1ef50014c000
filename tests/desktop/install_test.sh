#!/usr/bin/env bash
# scripts/install.sh with the program of a build, into homes of the test's own: one in use (some
# XDG folders exist and hold the user's files) and one whose path holds a blank. Checks the entries
# with desktop-file-validate, the manual page with man's warnings, the icon's sizes, a refused
# cmake --install, and that --uninstall and --purge leave the home's file list as it was.
#   install_test.sh SOURCE-FOLDER BUILD-FOLDER
set -euo pipefail
src=$1 build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The program's copies are bigger than the test command lets a test write.
ulimit -S -f "$(ulimit -H -f)"

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Every path below the home with its kind and mode, as find tells them.
listing() { (cd "$1" && find . -printf '%p %y %m\n' | LC_ALL=C sort); }
installer() {
  local home=$1
  shift
  env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$home" "$src/scripts/install.sh" "$@" >"$work/out" 2>&1 ||
    { cat "$work/out" >&2; return 1; }
}

# Width and height of a PNG file, from its header.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8 }'; }

check_installation() {
  local home=$1 link=$1/.local/bin/plovix
  local menu=$home/.local/share/applications/plovix.desktop autostart=$home/.config/autostart/plovix.desktop
  for entry in "$menu" "$autostart"; do
    [ -f "$entry" ] || { fail "no $entry"; continue; }
    out=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate $entry: $out"
    [ -z "$out" ] || fail "desktop-file-validate $entry: $out"
  done
  grep -qx 'Categories=Network;Email;' "$menu" || fail "menu entry categories: $(grep Categories "$menu")"
  # The entries run the link on the user's PATH, quoted where its path holds a blank.
  local exec_path=$link
  case $link in *' '*) exec_path=\"$link\" ;; esac
  grep -qxF "Exec=$exec_path --show" "$menu" || fail "menu entry: $(grep Exec "$menu")"
  grep -qxF "Exec=$exec_path --show-waiting" "$autostart" || fail "autostart entry: $(grep Exec "$autostart")"
  "$link" --version | grep -q '^plovix ' || fail "the link does not run plovix"

  local icons=$home/.local/share/icons/hicolor
  [ -s "$icons/scalable/apps/plovix.svg" ] || fail "no scalable icon"
  for size in 16 22 24 32 48 64 128 256; do
    local png=$icons/${size}x${size}/apps/plovix.png
    if [ ! -f "$png" ]; then
      fail "no $size px icon"
    elif [ "$(png_size "$png")" != "${size}x${size}" ]; then
      fail "$png is $(png_size "$png")"
    fi
  done

  local page=$home/.local/share/man/man1/plovix.1
  warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) || fail "man -l $page failed"
  [ -z "$warnings" ] || fail "man page warnings: $warnings"
  found=$(env HOME="$home" PATH="$home/.local/bin:/usr/bin:/bin" MANPATH= man -w plovix 2>&1) || true
  [ "$found" = "$page" ] || fail "man plovix finds \"$found\", not the installed page"
}

# A home in use: the XDG folders partly there, with files of the user's own.
home=$work/home
mkdir -p "$home/.local/share/applications" "$home/.config/autostart" "$home/.local/bin"
printf '[Desktop Entry]\nType=Application\nName=Other\nExec=other\n' >"$home/.local/share/applications/other.desktop"
printf '#!/bin/sh\n' >"$home/.local/bin/tool"
before=$(listing "$home")

installer "$home" --build-folder "$build" || fail "install failed"
check_installation "$home"

# Mail that waits, and a display instance that runs while the program is removed.
program=$home/.local/lib/plovix
printf 'From: a@example.org\r\n\r\nbody\r\n' >"$work/m.eml"
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen "$home/.local/bin/plovix" "$work/m.eml" 1 ||
  fail "delivery failed"
pid=$(cat "$program/KestrovaPlovix" 2>/dev/null || true)
[ -n "$pid" ] && kill -0 "$pid" 2>/dev/null || fail "no display instance runs"

installer "$home" --uninstall || fail "uninstall failed"
kill -0 "$pid" 2>/dev/null && fail "the display instance outlived the uninstall"
kept=$(cd "$program" && ls -A | LC_ALL=C sort | tr '\n' ' ')
# The lock files are the spool's and go with it only on --purge.
[ "$kept" = "KestrovaPlovix KestrovaPlovixWrite Plovix.cfg Plovix.lng email1.msg installed-files msgno.txt tmp " ] ||
  fail "the program folder after --uninstall holds: $kept"
others=$(listing "$home" | grep -v '^\./\.local/lib' || true)
[ "$others" = "$(grep -v '^\./\.local/lib' <<<"$before" || true)" ] ||
  fail "--uninstall left the XDG folders changed: $(diff <(echo "$before") <(echo "$others") || true)"

installer "$home" --build-folder "$build" || fail "install over a kept program folder failed"
[ "$(cat "$program/msgno.txt")" = $'1\r' ] || fail "installing again lost the spool"
installer "$home" --uninstall --purge || fail "uninstall --purge failed"
after=$(listing "$home")
[ "$after" = "$before" ] || fail "--purge left the home changed: $(diff <(echo "$before") <(echo "$after") || true)"

# A home whose path holds a blank, and no XDG folder yet.
home2="$work/a home"
mkdir "$home2"
installer "$home2" --build-folder "$build" || fail "install into \"$home2\" failed"
check_installation "$home2"
installer "$home2" --uninstall --purge || fail "uninstall from \"$home2\" failed"
[ -z "$(ls -A "$home2")" ] || fail "--purge left in \"$home2\": $(ls -A "$home2")"

# cmake --install lays out nothing and says where the installation comes from.
if out=$(cmake --install "$build" --prefix "$work/prefix" 2>&1); then
  fail "cmake --install reported success"
fi
grep -q 'scripts/install.sh' <<<"$out" || fail "cmake --install does not point to the script: $out"
[ ! -e "$work/prefix" ] || fail "cmake --install put files into $work/prefix"

[ "$failures" -eq 0 ] || exit 1
echo "passed"
