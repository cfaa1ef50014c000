#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Plovix needs.
# Idempotent: does nothing when all of them are present.
set -euo pipefail

packages=(
  g++ cmake make pkg-config
  qt6-base-dev libgl-dev libicu-dev
  libgmime-3.0-dev libxml2-dev python3
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  clang libclang-rt-14-dev lld
  clang-tidy clang-format-14
  xvfb xdotool x11-utils imagemagick fonts-liberation openbox
  fonts-noto-core fonts-noto-cjk fonts-noto-color-emoji fonts-dejavu-core
  libx11-dev libxtst-dev
  procmail maildrop fdm
  librsvg2-bin desktop-file-utils man-db
  strace
  dbus at-spi2-core python3-pyatspi python3-gi gir1.2-atspi-2.0 gir1.2-gtk-3.0
  orca speech-dispatcher
  qt6-translations-l10n
  e2fsprogs
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
