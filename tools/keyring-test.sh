#!/usr/bin/env bash
# Runs the Secret Service tests against a gnome-keyring-daemon of their own: a private D-Bus
# session (dbus-run-session), a throw-away HOME with a new login keyring unlocked from stdin,
# nothing on screen. The user's own keyring and session bus are never touched.
# Usage: tools/keyring-test.sh [build-dir]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
exe="$build/tests/platform_tests"

# The test command builds the program and installs the tools (tools/deps.sh), so a missing one
# is a failure, not a reason to skip.
fail() { echo "keyring tests failed: $*" >&2; exit 1; }
[ -x "$exe" ] || fail "$exe is not built"
for tool in dbus-run-session dbus-send gnome-keyring-daemon; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (tools/deps.sh installs it)"
done

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -m 700 "$home/run"

export HOME="$home" XDG_RUNTIME_DIR="$home/run" XDG_DATA_HOME="$home/data" \
       XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache"
export QT_QPA_PLATFORM=offscreen TZ=America/New_York TICKORA_KEYRING_TEST=1
unset DISPLAY WAYLAND_DISPLAY XDG_CURRENT_DESKTOP
export EXE="$exe"

timeout 300 dbus-run-session -- bash -c '
  set -u
  # --foreground keeps the daemon our child, so we end exactly the process we started.
  printf "tickora-test" | gnome-keyring-daemon --foreground --unlock --components=secrets \
    >/dev/null 2>&1 &
  daemon=$!
  ready=0
  for _ in $(seq 100); do
    if dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
         org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null |
         grep -q "boolean true"; then ready=1; break; fi
    sleep 0.1
  done
  if [ "$ready" != 1 ]; then
    kill "$daemon" 2>/dev/null || true
    echo "keyring tests failed: gnome-keyring-daemon did not start" >&2
    exit 1
  fi
  rc=0
  timeout 120 "$EXE" --gtest_filter="SecretServiceStore*" --gtest_brief=1 || rc=$?
  kill "$daemon" 2>/dev/null || true
  wait "$daemon" 2>/dev/null || true
  exit $rc
' 2> >(grep -v "Failed to set fd limit" >&2)
