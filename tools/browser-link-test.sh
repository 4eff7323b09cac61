#!/usr/bin/env bash
# Runs the browser-link tests on a private D-Bus session bus (dbus-run-session) with a
# throw-away HOME and its own X display: a fake browser answers on that bus, stand-in programs record what they are
# given. The user's own session bus is never touched.
# Usage: tools/browser-link-test.sh [build-dir]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
exe="$build/tests/platform_tests"

fail() { echo "browser-link tests cannot run: $*" >&2; exit 1; }
[ -x "$exe" ] || fail "$exe is not built"
command -v dbus-run-session >/dev/null || fail "dbus-run-session is not installed"

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -m 700 "$home/run"
export HOME="$home" XDG_RUNTIME_DIR="$home/run" XDG_DATA_HOME="$home/data" \
       XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache"
export QT_QPA_PLATFORM=offscreen TZ=America/New_York TICKORA_DBUS_TEST=1
unset DISPLAY WAYLAND_DISPLAY XDG_CURRENT_DESKTOP BROWSER

command -v xvfb-run >/dev/null || fail "xvfb-run is not installed"
# A real display, so the desktop's own URL handler (xdg-open) is the one Qt uses.
export QT_QPA_PLATFORM=xcb
timeout 120 xvfb-run -a dbus-run-session -- "$exe" --gtest_filter='BrowserLinkBus*' --gtest_brief=1 \
  2> >(grep -v "Failed to set fd limit" >&2)
