#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it on the bundled data.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DGAME_BUILD_TESTS=OFF -DGAME_BUILD_BENCH=OFF
cmake --build build -j"$(nproc)" --target game
# A picture of each scene reached goes to build/shots (a later --shots replaces it).
./build/game --data data --shots build/shots "$@"
