#!/usr/bin/env bash
# Builds and runs every test, the quickest signal first: the main build with its tests and the
# real peers, the GUI-free build, the ASan+UBSan build (leak checking on for the Qt-free test
# programs), every fuzz target at the same time for a bounded time, then short benchmark runs.
# Warnings are errors in these builds. Installs the packages it needs (tools/deps.sh).
# JOBS (default: the number of processors) and FUZZ_SECONDS (default 20) may be set.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh

JOBS=${JOBS:-$(nproc)}
FUZZ_SECONDS=${FUZZ_SECONDS:-20}
export QT_QPA_PLATFORM=offscreen
UBSAN_OPTIONS=print_stacktrace=1
export UBSAN_OPTIONS

tmp=$(mktemp -d)
fuzz_pids=()
cleanup() {
  for p in "${fuzz_pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$tmp"
}
trap cleanup EXIT

step() { printf '\n=== %s  [%dm%02ds]\n' "$*" $((SECONDS / 60)) $((SECONDS % 60)); }
# ctest, without the line per started and passed test (failures still print in full).
# A test that fails gets one more run (a window test can lose a race with a loaded machine);
# a fault that fails twice still fails the run, and the first failure stays in the log.
run_ctest() {
  ctest "$@" --output-on-failure --repeat until-pass:2 |
    grep -v -E '^ +Start +[0-9]+:|Test +#[0-9]+: .* Passed +[0-9.]+ sec$'
}
configure() { cmake -S . -G Ninja -DTICKORA_WERROR=ON "$@" >/dev/null; }

step "Main build and its tests"
configure -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$JOBS"
run_ctest --test-dir build -j "$JOBS"

step "Real peers: a private keyring, a real HTTP proxy, the session bus, a window manager"
bash tools/keyring-test.sh build  # Secret Service tests on a private keyring
bash tools/proxy-test.sh build    # both HTTP clients through a real tinyproxy with Basic auth
bash tools/browser-link-test.sh build  # the browser link on a private session bus
bash tools/wm-test.sh build             # the docked ticker under Xvfb and a real window manager

step "Installation: the program is installed stripped"
cmake --install build --prefix "$tmp/install" >/dev/null
file -L "$tmp/install/bin/tickora" | grep -q ', stripped' ||
  { echo "the installed program is not stripped" >&2; exit 1; }

step "GUI-free build (no Qt)"
configure -B build-core -DCMAKE_BUILD_TYPE=Debug -DTICKORA_CORE_ONLY=ON -DTICKORA_BENCH=OFF
cmake --build build-core -j "$JOBS"
run_ctest --test-dir build-core -j "$JOBS"

step "ASan+UBSan build (leak checking for the Qt-free test programs)"
configure -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTICKORA_SANITIZE=ON -DTICKORA_BENCH=OFF
cmake --build build-asan -j "$JOBS"
ASAN_OPTIONS=detect_leaks=1 run_ctest --test-dir build-asan -j "$JOBS" -L qt-free
ASAN_OPTIONS=detect_leaks=0 run_ctest --test-dir build-asan -j "$JOBS" -LE qt-free

step "Fuzz targets (clang, libFuzzer, ${FUZZ_SECONDS}s each, all at once)"
CXX=clang++ CC=clang cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTICKORA_FUZZ=ON >/dev/null
cmake --build build-fuzz -j "$JOBS"
shopt -s nullglob
names=()
for f in build-fuzz/fuzz/fuzz_*; do
  [ -f "$f" ] && [ -x "$f" ] || continue
  name=$(basename "$f")
  work="$tmp/fuzz-$name"
  mkdir -p "$work"
  [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$work/"
  # One process per target; -max_total_time bounds it, timeout guards a target that hangs.
  timeout $((FUZZ_SECONDS + 60)) "$f" -max_total_time="$FUZZ_SECONDS" -rss_limit_mb=2048 \
    -timeout=10 -print_final_stats=1 "$work" >"$tmp/$name.log" 2>&1 &
  fuzz_pids+=($!)
  names+=("$name")
done
failed=()
for i in "${!fuzz_pids[@]}"; do
  if ! wait "${fuzz_pids[$i]}"; then failed+=("${names[$i]}"); fi
done
fuzz_pids=()
for name in "${names[@]}"; do
  echo "--- $name"
  grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|Done)' "$tmp/$name.log" || true
done
if [ ${#failed[@]} -gt 0 ]; then
  for name in "${failed[@]}"; do
    echo "--- $name FAILED"
    tail -n 40 "$tmp/$name.log"
  done
  exit 1
fi

step "Benchmarks (short runs)"
for b in build/bench/bench_*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  echo "--- $(basename "$b")"
  "$b" --benchmark_min_time=0.01 2>&1 | tail -n 30
done
step "All passed"
