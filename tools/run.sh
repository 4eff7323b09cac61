#!/usr/bin/env bash
# Builds Tickora and starts it. Extra arguments go to the program (e.g. a .stk path).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTICKORA_TESTS=OFF -DTICKORA_BENCH=OFF >/dev/null
cmake --build build --target tickora tkrdat 2>/dev/null || cmake --build build --target tickora
exec ./build/app/tickora "$@"
