#!/usr/bin/env bash
# Runs the ticker's window-manager tests against a real X server and window manager: Xvfb with
# openbox on a private display. The tests read the work area with xprop and drive the pointer
# with xdotool; nothing else on the machine is touched.
# usage: tools/wm-test.sh [build-dir] [-- command...]
#   With a command after --, runs that on the same display instead (the ticker's screenshot and
#   processor-time runs of tests/app); WM_TEST_SCREEN sets the screen (default 1024x768x24).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
shift || true
[ "${1:-}" = "--" ] && shift
TEST_BIN="$BUILD/tests/ticker_tests"
[ $# -gt 0 ] || [ -x "$TEST_BIN" ] || { echo "wm-test: $TEST_BIN not built" >&2; exit 1; }
for tool in Xvfb openbox xprop xdotool; do
  command -v "$tool" >/dev/null || { echo "wm-test: $tool is not installed (tools/deps.sh installs it)" >&2; exit 1; }
done

work=$(mktemp -d)
xpid=""; wmpid=""
cleanup() {
  for p in $wmpid $xpid; do
    if kill -0 "$p" 2>/dev/null; then kill "$p"; wait "$p" 2>/dev/null || true; fi
  done
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 "${WM_TEST_SCREEN:-1024x768x24}" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xpid=$!
for _ in $(seq 1 50); do [ -s "$work/display" ] && break; kill -0 "$xpid" 2>/dev/null || break; sleep 0.1; done
if [ ! -s "$work/display" ]; then
  echo "wm-test: skipped: no X server could be started"; cat "$work/xvfb.log" >&2; exit 0
fi
export DISPLAY=":$(cat "$work/display")"

openbox --sm-disable >"$work/openbox.log" 2>&1 &
wmpid=$!
for _ in $(seq 1 50); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || { echo "wm-test: openbox did not start" >&2; cat "$work/openbox.log" >&2; exit 1; }

if [ $# -gt 0 ]; then
  QT_QPA_PLATFORM=xcb "$@"
  exit $?
fi
echo "--- window-manager tests on $DISPLAY (Xvfb + openbox)"
QT_QPA_PLATFORM=xcb "$TEST_BIN" --gtest_filter='RealWindowManager*' --gtest_also_run_disabled_tests
