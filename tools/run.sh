#!/usr/bin/env bash
# Builds Tickora and starts it. Extra arguments go to the program (e.g. a .stk path).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
# The same configuration as the test script's main build, so the two never undo each other.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target tickora
exec ./build/app/tickora "$@"
