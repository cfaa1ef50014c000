#!/usr/bin/env bash
# Installs Plovix for daily use: builds, lays out a program folder of the user's own (the spool
# lives beside the executable) and links the executable onto the user's PATH.
#   install.sh [PROGRAM-FOLDER]     (default ~/.local/lib/plovix, link in ~/.local/bin)
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

folder=${1:-$HOME/.local/lib/plovix}
links=$HOME/.local/bin

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=g++ >/dev/null
cmake --build build -j "$(nproc)" --target plovix plovix-window >/dev/null
./scripts/lay-out-program.sh build "$folder"

mkdir -p "$links"
ln -sfn "$folder/plovix" "$links/plovix"
echo "Plovix is in $folder; $links/plovix runs it."
case ":$PATH:" in
  *":$links:"*) ;;
  *) echo "Add $links to your PATH to call it as plovix." ;;
esac
