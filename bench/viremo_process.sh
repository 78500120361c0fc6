#!/usr/bin/env bash
# What the viremo program costs at rest, measured from outside under Xvfb:
# CPU time as a share of one core and wake-ups a second (voluntary and
# involuntary context switches of all its threads) over SECONDS, from
# /proc/PID/stat and /proc/PID/task/*/status, RSS at the end of each
# measurement, and the time from the start to the shown window.
#
#   bench/viremo_process.sh [--build DIR] [--seconds N] [--rounds N] [--other CMD]
#
# The states (four demo devices unless said; the demo bus keeps the pace of
# the USB endpoints, so the figures are what the real devices would cost):
#   no devices, idle            viremo without --demo, nothing to find
#   lighting control off        another program asked it to leave the lights
#   static, shown / hidden      keyboard mode 6, mouse, pad and headset mode 3
#   keyboard hardware mode 20   the keyboard's own effect; the others static
#   keyboard streaming mode 11  frames from the program, hidden and shown
# Lighting is set before the start with `viremoctl --demo lighting ...`: the
# demo devices keep their memory between runs in the data folder.
#
# Each state runs once per round, the rounds interleaved (the machine may be
# shared: compare figures of the same run); the table shows the median of
# the rounds with the lowest and highest in brackets. With --other CMD
# (another program, started as given) that program is measured idle in each
# round beside viremo, for comparison.
set -euo pipefail
build=build
seconds=20
rounds=3
other=
while [ $# -gt 0 ]; do
  case $1 in
    --build) build=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    --other) other=$2; shift 2 ;;
    *) echo "usage: $0 [--build DIR] [--seconds N] [--rounds N] [--other CMD]" >&2; exit 2 ;;
  esac
done
build=$(cd "$build" && pwd)
viremo=$build/src/app/viremo
viremoctl=$build/tools/viremoctl/viremoctl
[ -x "$viremo" ] && [ -x "$viremoctl" ] || { echo "no $viremo or $viremoctl: build them first" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (scripts/install-deps)" >&2; exit 1; }
command -v dbus-run-session >/dev/null || { echo "dbus-run-session is missing (package dbus)" >&2; exit 1; }

# Everything runs in one Xvfb and one session bus of its own.
if [ -z "${VIREMO_BENCH_INSIDE:-}" ]; then
  export VIREMO_BENCH_INSIDE=1
  exec xvfb-run -a -s "-screen 0 1280x800x24" dbus-run-session -- "$0" --build "$build" --seconds "$seconds" \
    --rounds "$rounds" ${other:+--other "$other"}
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
results=$work/results
: >"$results"
hz=$(getconf CLK_TCK)

states=(idle control-off static-shown static-hidden hardware-20 streaming-11-hidden streaming-11-shown)
declare -A title=(
  [idle]="no devices, idle"
  [control-off]="lighting control off"
  [static-shown]="every device static (keyboard 6, others 3), shown"
  [static-hidden]="every device static (keyboard 6, others 3), hidden"
  [hardware-20]="keyboard hardware mode 20, others static"
  [streaming-11-hidden]="keyboard streaming mode 11, hidden"
  [streaming-11-shown]="keyboard streaming mode 11, shown"
  [other]="${other:-} (the other program), idle"
)

# A fresh data folder for each run.
fresh_data() {
  rm -rf "${work:?}/run"
  mkdir -p "$work/run"
  export XDG_RUNTIME_DIR=$work/run XDG_DATA_HOME=$work/run/data XDG_CONFIG_HOME=$work/run/config
}

lighting() { "$viremoctl" --demo lighting "$@" >/dev/null; }

# The lighting of a state, set in the demo devices' kept memory.
prepare() {
  case $1 in
    static-*) lighting keyboard --mode 6; lighting mouse --mode 3; lighting pad --mode 3; lighting headset --mode 3 ;;
    hardware-20) lighting keyboard --mode 20; lighting mouse --mode 3; lighting pad --mode 3; lighting headset --mode 3 ;;
    streaming-11-*) lighting keyboard --mode 11 ;;
  esac
}

arguments() {
  case $1 in
    idle) ;;
    other) ;;
    *-hidden) echo --demo --hidden ;;
    *) echo --demo ;;
  esac
}

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
switches() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^(non)?voluntary_ctxt_switches/ {n += $2} END {print n}'; }
rss() { awk '/^VmRSS/ {printf "%.0f", $2 / 1024}' "/proc/$1/status"; }

# One measurement: "state cpu% wakeups/s rssMB" into the results.
measure() {
  local state=$1 pid ticks0 switches0 ticks1 switches1
  fresh_data
  prepare "$state"
  if [ "$state" = other ]; then
    $other >/dev/null 2>&1 &
  else
    # shellcheck disable=SC2046
    "$viremo" $(arguments "$state") 2>/dev/null &
  fi
  pid=$!
  sleep 3
  kill -0 $pid 2>/dev/null || { echo "$state: the program ended early" >&2; return 1; }
  if [ "$state" = control-off ]; then
    dbus-send --session --type=signal /bench org.viremo.Viremo1.Message \
      string:"{4695579F-999A-41d4-9FAF-EFFCE93EBF17}" int64:1 int64:0
    sleep 1
  fi
  ticks0=$(ticks $pid); switches0=$(switches $pid)
  sleep "$seconds"
  ticks1=$(ticks $pid); switches1=$(switches $pid)
  awk -v s="$state" -v t=$((ticks1 - ticks0)) -v w=$((switches1 - switches0)) -v hz="$hz" -v d="$seconds" \
    -v r="$(rss $pid)" 'BEGIN {printf "%s %.3f %.1f %s\n", s, 100 * t / hz / d, w / d, r}' >>"$results"
  kill $pid
  wait $pid 2>/dev/null || true
}

# From the start to the window shown after the first discovery pass (the
# "软件标示 " line of --debug), in ms.
startup() {
  local start shown pid
  fresh_data
  start=$(date +%s%N)
  "$viremo" --demo --debug 2>"$work/log" &
  pid=$!
  until grep -q "软件标示 " "$work/log" 2>/dev/null; do
    kill -0 $pid 2>/dev/null || { echo "viremo ended early" >&2; return 1; }
    sleep 0.002
  done
  shown=$(date +%s%N)
  echo "startup $(( (shown - start) / 1000000 ))" >>"$results"
  kill $pid
  wait $pid 2>/dev/null || true
}

for round in $(seq "$rounds"); do
  echo "round $round of $rounds" >&2
  startup
  for state in "${states[@]}"; do
    measure "$state"
    if [ "$state" = idle ] && [ -n "$other" ]; then measure other; fi
  done
done

# The median of a column of a state's rows, with the lowest and highest.
summary() {
  awk -v s="$1" -v c="$2" -v f="$3" '$1 == s {v[n++] = $c}
    END {
      if (n == 0) { printf "-"; exit }
      for (i = 0; i < n; i++) for (j = i + 1; j < n; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
      printf f, v[int((n - 1) / 2)]
      if (n > 1) { printf " ("; printf f, v[0]; printf "-"; printf f, v[n - 1]; printf ")" }
    }' "$results"
}

echo "$(date -u '+%Y-%m-%d %H:%M UTC'), $(uname -n): $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'); $rounds rounds of $seconds s"
echo
echo "| state | CPU % of a core | wake-ups/s | RSS MB |"
echo "|---|---|---|---|"
rows=("${states[@]}")
[ -n "$other" ] && rows=(idle other "${states[@]:1}")
for state in "${rows[@]}"; do
  echo "| ${title[$state]} | $(summary "$state" 2 %.2f) | $(summary "$state" 3 %.0f) | $(summary "$state" 4 %.0f) |"
done
echo "| start to window | $(summary startup 2 '%.0f ms') | | |"
