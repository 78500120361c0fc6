#!/usr/bin/env bash
# A lighting program against viremo: the third-party client library
# openrgb-sdk (tests/sdk-client/client.js) connects to
# viremo --demo --sdk-server=PORT, lists the four demo devices with their
# zones and modes, lights the keyboard's A key in direct mode and sets the
# pad to static blue. Checked here: the light frames the emulated keyboard
# and pad received (viremo --demo --debug logs them), the pad's profile,
# and the keyboard's own lighting coming back when the client goes.
#
#   tests/sdk/sdk_client_test.sh VIREMO VIREMOCTL
set -euo pipefail
viremo=$1
viremoctl=$2
client_dir=$(cd "$(dirname "$0")/../sdk-client" && pwd)

if ! command -v node >/dev/null; then
  echo "SKIPPED: node is missing (scripts/install-deps installs nodejs and npm)"
  exit 77
fi
if [ ! -f "$client_dir/node_modules/openrgb-sdk/package.json" ]; then
  echo "SKIPPED: the client library openrgb-sdk is not in tests/sdk-client/node_modules" \
       "(scripts/install-deps installs it with npm from the npm registry; it could not then)"
  exit 77
fi

work=$(mktemp -d)
viremo_pid=
client_pid=
cleanup() {
  [ -n "$client_pid" ] && kill "$client_pid" 2>/dev/null || true
  [ -n "$viremo_pid" ] && kill "$viremo_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "sdk_client_test: $*"
  echo "--- client"; cat "$work/client" 2>/dev/null || true
  echo "--- viremo (last lines)"; grep -v "^[0-9a-f ]*$" "$work/log" 2>/dev/null | tail -30 || true
  exit 1
}
# Waits up to $1 seconds for a line matching $2 in file $3.
wait_for() {
  for _ in $(seq $(( $1 * 10 ))); do
    grep -q -- "$2" "$3" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}
# The bytes of the last frame the demo device $1 received, one per line.
last_frame() {
  grep "^demo light frame $1: " "$work/log" | tail -1 | sed "s/^demo light frame $1: //" | tr -s ' ' '\n'
}

export HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
export QT_QPA_PLATFORM=offscreen DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')

# Where each key's light lies in the keyboard's frames.
"$viremoctl" --demo --json read keyboard >"$work/keyboard.json"

"$viremo" --demo --debug --sdk-server="$port" 2>"$work/log" &
viremo_pid=$!
wait_for 20 "lighting SDK server on 127.0.0.1:$port" "$work/log" || fail "the server did not start"
wait_for 20 "软件标示 " "$work/log" || fail "the devices were not found"
sleep 1

node "$client_dir/client.js" "$port" >"$work/client" 2>&1 &
client_pid=$!
for _ in $(seq 300); do
  grep -q "^ready " "$work/client" && break
  kill -0 "$client_pid" 2>/dev/null || fail "the client ended early"
  sleep 0.1
done
grep -q "^ready " "$work/client" || fail "the client did not get through"
key=$(sed -n 's/^ready {"keyLight":\([0-9]*\)}$/\1/p' "$work/client")
position=$(python3 -c '
import json, sys
keys = json.load(open(sys.argv[1]))["keys"]
print(next(k["light"] for k in keys if k["key"] == int(sys.argv[2])))' "$work/keyboard.json" "$key")
sleep 1

# The keyboard's frame: A (200, 0, 0 at full level: 200 x 255 / 256 = 199)
# at its position, every other light dark.
expected=$(python3 -c '
import sys
frame = [0] * 384
frame[3 * int(sys.argv[1])] = 199
print("\n".join("%02x" % b for b in frame))' "$position")
[ "$(last_frame keyboard)" = "$expected" ] || fail "the keyboard's frame is not A alone in red: $(last_frame keyboard | tr '\n' ' ')"

# The pad: static blue at full brightness on all 15 lights.
expected=$(for _ in $(seq 15); do printf '00\n00\nc7\n'; done)
[ "$(last_frame pad)" = "$expected" ] || fail "the pad's frame is not static blue: $(last_frame pad | tr '\n' ' ')"

# The pad's mode is kept as the lighting panel keeps it: mode 3 (static) in
# its profile, with the colour and brightness.
"$viremoctl" --json profile pad show >"$work/pad.json"
python3 -c '
import json, sys
lighting = json.load(open(sys.argv[1]))["lighting"]
assert (lighting["mode"], lighting["color"], lighting["brightness"], lighting["multiColor"]) == (3, "#0000C8", 4, 0), lighting' \
  "$work/pad.json" || fail "the pad's profile does not hold static blue"

# The client goes: the keyboard's stored lighting comes back.
direct=$(last_frame keyboard)
kill -TERM "$client_pid"
wait "$client_pid" || fail "the client failed"
client_pid=
sleep 1
[ "$(last_frame keyboard)" != "$direct" ] || fail "the keyboard still shows the client's colours"
echo "sdk_client_test: the client saw the four devices and drove the keyboard and the pad"
