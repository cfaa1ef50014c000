#!/usr/bin/env bash
# Installs Plovix into a program folder (default /opt/plovix): builds, then copies the program,
# its window program and the icons. The starter look "Plovix.cfg" is laid out only where the
# folder has none yet, so installing again never resets the user's look.
set -euo pipefail
cd "$(dirname "$0")/.."
folder=${1:-/opt/plovix}
./scripts/install-deps.sh

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=g++ >/dev/null
cmake --build build -j "$(nproc)" --target plovix plovix-window pvx_dist >/dev/null

mkdir -p "$folder"
rm -rf "$folder/bmp"
cp -r build/bin/plovix build/bin/plovix-window build/bin/bmp "$folder"/
[ -e "$folder/Plovix.cfg" ] || install -m 0600 dist/Plovix.cfg "$folder/Plovix.cfg"
echo "installed in $folder"
