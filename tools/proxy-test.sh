#!/usr/bin/env bash
# Runs the proxy tests of the network code against a real HTTP proxy: Debian's tinyproxy with
# Basic authentication on a free loopback port. The tests start their own quote server on
# 127.0.0.1 and reach it through the proxy; nothing leaves the machine.
# usage: tools/proxy-test.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
TEST_BIN="$BUILD/tests/quotes_net_tests"
[ -x "$TEST_BIN" ] || { echo "proxy-test: $TEST_BIN not built" >&2; exit 1; }
TINYPROXY=$(command -v tinyproxy || true)
[ -n "$TINYPROXY" ] || { echo "proxy-test: tinyproxy is not installed (tools/deps.sh installs it)" >&2; exit 1; }

work=$(mktemp -d)
pid=""
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid"; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()')
user="tkrtest"
pass="p$(od -An -N6 -tx1 /dev/urandom | tr -d ' \n')"
cat > "$work/tinyproxy.conf" <<CONF
User $(id -un)
Group $(id -gn)
Port $port
Listen 127.0.0.1
Timeout 30
MaxClients 20
Allow 127.0.0.1
BasicAuth $user $pass
LogLevel Warning
PidFile "$work/tinyproxy.pid"
CONF

"$TINYPROXY" -d -c "$work/tinyproxy.conf" > "$work/tinyproxy.log" 2>&1 &
pid=$!
for _ in $(seq 1 50); do
  if python3 -c "import socket,sys; s=socket.socket(); sys.exit(s.connect_ex(('127.0.0.1',$port)))" 2>/dev/null; then break; fi
  sleep 0.1
done

echo "--- proxy tests against tinyproxy on 127.0.0.1:$port"
TICKORA_TEST_PROXY="127.0.0.1:$port" TICKORA_TEST_PROXY_USER="$user" TICKORA_TEST_PROXY_PASSWORD="$pass" \
  QT_QPA_PLATFORM=offscreen "$TEST_BIN" --gtest_filter='RealProxy*' --gtest_also_run_disabled_tests
