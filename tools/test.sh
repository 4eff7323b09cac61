#!/usr/bin/env bash
# Builds and runs every test: the normal build, the GUI-free build, the ASan+UBSan build,
# the benchmarks (briefly, to prove they run) and each fuzz target for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh

JOBS=$(nproc)
FUZZ_SECONDS=${FUZZ_SECONDS:-20}
export QT_QPA_PLATFORM=offscreen

step() { printf '\n=== %s\n' "$*"; }
# ctest, without the line per started and passed test (failures still print in full).
run_ctest() { ctest "$@" --output-on-failure | grep -v -E '^ +Start +[0-9]+:|Test +#[0-9]+: .* Passed +[0-9.]+ sec$'; }

step "GUI-free build (no Qt)"
cmake -S . -B build-core -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTICKORA_CORE_ONLY=ON -DTICKORA_BENCH=OFF >/dev/null
cmake --build build-core -j "$JOBS"
run_ctest --test-dir build-core -j "$JOBS"

step "Fuzz targets (clang, libFuzzer, ${FUZZ_SECONDS}s each)"
CXX=clang++ CC=clang cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTICKORA_FUZZ=ON >/dev/null
cmake --build build-fuzz -j "$JOBS"
shopt -s nullglob
for f in build-fuzz/fuzz/fuzz_*; do
  [ -f "$f" ] && [ -x "$f" ] || continue
  name=$(basename "$f")
  work=$(mktemp -d)
  [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$work/"
  echo "--- $name"
  "$f" -max_total_time="$FUZZ_SECONDS" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 "$work" 2>&1 | tail -n 12
  rm -rf "$work"
done

step "ASan+UBSan build"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTICKORA_SANITIZE=ON -DTICKORA_BENCH=OFF >/dev/null
cmake --build build-asan -j "$JOBS"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  run_ctest --test-dir build-asan -j "$JOBS"

step "Benchmarks (short runs)"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$JOBS"
for b in build/bench/bench_*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  echo "--- $(basename "$b")"
  "$b" --benchmark_min_time=0.01 2>&1 | tail -n 30
done

step "Real peers: a private keyring and a real HTTP proxy"
bash tools/keyring-test.sh build  # Secret Service tests on a private keyring
bash tools/proxy-test.sh build  # both HTTP clients through a real tinyproxy with Basic auth
bash tools/wm-test.sh build  # the ticker bar docked under Xvfb + openbox, read with xprop, driven by xdotool

step "Main build"
run_ctest --test-dir build -j "$JOBS"
