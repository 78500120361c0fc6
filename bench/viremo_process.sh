#!/usr/bin/env bash
# What the viremo program costs at rest, measured from outside under Xvfb:
# CPU time as a share of one core and wake-ups a second (voluntary and
# involuntary context switches of all its threads) over SECONDS, from
# /proc/PID/stat and /proc/PID/task/*/status, RSS at the end of each
# measurement, and the time from the start to the shown window.
#
#   bench/viremo_process.sh [--build DIR] [--seconds N] [--rounds N] [--other CMD] [--states LIST]
#
# The states (four demo devices unless said; the demo bus keeps the pace of
# the USB endpoints, so the figures are what the real devices would cost):
#   no devices, idle            viremo without --demo, nothing to find
#   lighting control off        another program asked it to leave the lights;
#                               the headset keeps its lights (the flag is not
#                               the headset's) and moves in the demo's default
#   ..., headset static         the same with the headset in its static mode
#   static, shown / hidden      keyboard mode 6, mouse, pad and headset mode 3
#   keyboard hardware mode 20   the keyboard's own effect; the others static
#   keyboard streaming mode 11  frames from the program, hidden and shown
#   ..., others static          the same hidden, the mouse, pad and headset in
#                               mode 3: what the keyboard's frames cost alone
# Lighting is set before the start with `viremoctl --demo lighting ...`: the
# demo devices keep their memory between runs in the data folder.
#
# Each state runs once per round, the rounds interleaved (the machine may be
# shared: compare figures of the same run); the table shows the median of
# the rounds with the lowest and highest in brackets. With --other CMD
# (another program, started as given) that program is measured idle in each
# round beside viremo, for comparison. --states takes a comma-separated list
# of the states' names below (e.g. streaming-11-hidden,streaming-11-shown)
# to measure only those.
#
# A second table shows the host's share (every thread but those of emulated
# devices, named "emu ...", which on hardware run in the devices) and each
# thread's share by name. The demo's firmware has no thread of its own: it
# answers within the host's write, on the sending thread, where a hidraw
# write waits in the kernel for the device, so its work counts as the
# host's: streaming, about a fifth of the light scheduler's time (perf),
# time the real devices take off the host.
set -euo pipefail
build=build
seconds=20
rounds=3
other=
only=
while [ $# -gt 0 ]; do
  case $1 in
    --build) build=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    --other) other=$2; shift 2 ;;
    --states) only=$2; shift 2 ;;
    *) echo "usage: $0 [--build DIR] [--seconds N] [--rounds N] [--other CMD] [--states LIST]" >&2; exit 2 ;;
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
    --rounds "$rounds" ${other:+--other "$other"} ${only:+--states "$only"}
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
results=$work/results
: >"$results"
hz=$(getconf CLK_TCK)

all_states=(idle control-off control-off-still static-shown static-hidden hardware-20 streaming-11-hidden
  streaming-11-shown streaming-11-alone-hidden)
states=("${all_states[@]}")
if [ -n "$only" ]; then
  IFS=, read -r -a states <<<"$only"
  for state in "${states[@]}"; do
    [[ " ${all_states[*]} " == *" $state "* ]] || { echo "no state $state" >&2; exit 2; }
  done
fi
declare -A title=(
  [idle]="no devices, idle"
  [control-off]="lighting control off"
  [control-off-still]="lighting control off, headset static (mode 3)"
  [static-shown]="every device static (keyboard 6, others 3), shown"
  [static-hidden]="every device static (keyboard 6, others 3), hidden"
  [hardware-20]="keyboard hardware mode 20, others static"
  [streaming-11-hidden]="keyboard streaming mode 11, hidden"
  [streaming-11-shown]="keyboard streaming mode 11, shown"
  [streaming-11-alone-hidden]="keyboard streaming mode 11, others static (mode 3), hidden"
  [other]="${other:-} (the other program), idle"
)

# A fresh data folder for each run.
fresh_data() {
  rm -rf "${work:?}/run"
  mkdir -p "$work/run"
  export XDG_RUNTIME_DIR=$work/run XDG_DATA_HOME=$work/run/data XDG_CONFIG_HOME=$work/run/config
}

lighting() { "$viremoctl" --demo lighting "$@" >/dev/null; }

others_static() { lighting mouse --mode 3; lighting pad --mode 3; lighting headset --mode 3; }

# The lighting of a state, set in the demo devices' kept memory.
prepare() {
  case $1 in
    control-off-still) lighting headset --mode 3 ;;
    static-*) lighting keyboard --mode 6; others_static ;;
    hardware-20) lighting keyboard --mode 20; others_static ;;
    streaming-11-alone-hidden) lighting keyboard --mode 11; others_static ;;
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
# Per thread: "tid name ticks switches", the name with blanks as '_' (the
# name in stat is in brackets and may hold blanks: the fields after it count
# from the closing bracket).
thread_sample() {
  local task name
  for task in /proc/"$1"/task/*; do
    name=$(tr ' ' _ <"$task/comm" 2>/dev/null) || continue
    sed 's/.*) //' "$task/stat" 2>/dev/null | awk -v t="${task##*/}" -v n="$name" -v s="$(
      awk '/^(non)?voluntary_ctxt_switches/ {n += $2} END {print n}' "$task/status" 2>/dev/null)" \
      '{print t, n, $12 + $13, s}'
  done
}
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
  if [ "${state#control-off}" != "$state" ]; then
    dbus-send --session --type=signal /bench org.viremo.Viremo1.Message \
      string:"{4695579F-999A-41d4-9FAF-EFFCE93EBF17}" int64:1 int64:0
    sleep 1
  fi
  ticks0=$(ticks $pid); switches0=$(switches $pid); thread_sample $pid >"$work/threads0"
  sleep "$seconds"
  ticks1=$(ticks $pid); switches1=$(switches $pid); thread_sample $pid >"$work/threads1"
  awk -v s="$state" -v t=$((ticks1 - ticks0)) -v w=$((switches1 - switches0)) -v hz="$hz" -v d="$seconds" \
    -v r="$(rss $pid)" 'BEGIN {printf "%s %.3f %.1f %s\n", s, 100 * t / hz / d, w / d, r}' >>"$results"
  # Each thread's share (threads of the same name summed; one that started
  # meanwhile counts from zero), and the host's share: every thread but the
  # emulated devices' own ("emu ..."), which on hardware run in the devices.
  awk -v s="$state" -v hz="$hz" -v d="$seconds" 'FNR == NR {t0[$1] = $3; w0[$1] = $4; next}
    {t[$2] += $3 - t0[$1]; w[$2] += $4 - w0[$1]; if ($2 !~ /^emu_/) {ht += $3 - t0[$1]; hw += $4 - w0[$1]}}
    END {
      for (n in t) printf "thread %s %s %.3f %.1f\n", s, n, 100 * t[n] / hz / d, w[n] / d
      printf "host %s %.3f %.1f\n", s, 100 * ht / hz / d, hw / d
    }' "$work/threads0" "$work/threads1" >>"$results"
  kill $pid
  wait $pid 2>/dev/null || true
}

# From the start to the window shown after the first discovery pass (the
# "软件标示 " line of --debug), in ms.
startup() {
  local start shown pid
  fresh_data
  # Emptied here: the started program's own redirection may come after the
  # first look, which would then find the last round's line.
  : >"$work/log"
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

# The middle of the n sorted values a[0..n-1] (of two middles, their mean).
median='function median(a, n) { return n % 2 ? a[(n - 1) / 2] : (a[n / 2 - 1] + a[n / 2]) / 2 }'

# The median of a column of a state's rows, with the lowest and highest.
summary() { summary_of "" "$@"; }
# The same of the rows tagged `kind` ("host").
summary_of() {
  awk -v k="$1" -v s="$2" -v c="$3" -v f="$4" "$median"'
    (k == "" && $1 == s) || (k != "" && $1 == k && $2 == s) {v[n++] = $c}
    END {
      if (n == 0) { printf "-"; exit }
      for (i = 0; i < n; i++) for (j = i + 1; j < n; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
      printf f, median(v, n)
      if (n > 1) { printf " ("; printf f, v[0]; printf "-"; printf f, v[n - 1]; printf ")" }
    }' "$results"
}

echo "$(date -u '+%Y-%m-%d %H:%M UTC'), $(uname -n): $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'); $rounds rounds of $seconds s"
echo
echo "| state | CPU % of a core | wake-ups/s | RSS MB |"
echo "|---|---|---|---|"
rows=()
for state in "${states[@]}"; do
  rows+=("$state")
  if [ "$state" = idle ] && [ -n "$other" ]; then rows+=(other); fi
done
for state in "${rows[@]}"; do
  echo "| ${title[$state]} | $(summary "$state" 2 %.2f) | $(summary "$state" 3 %.0f) | $(summary "$state" 4 %.0f) |"
done
echo "| start to window | $(summary startup 2 '%.0f ms') | | |"

# The same without the threads of emulated devices, and where the time goes
# thread by thread (the medians of the rounds; threads under 0.005 % and 1
# wake-up/s left out).
echo
echo "| state | host CPU % | host wake-ups/s | threads: CPU %, wake-ups/s |"
echo "|---|---|---|---|"
for state in "${states[@]}"; do
  threads=$(awk -v s="$state" '$1 == "thread" && $2 == s {print $3}' "$results" | sort -u | while read -r name; do
    awk -v s="$state" -v n="$name" "$median"'
      BEGIN {k = 0} $1 == "thread" && $2 == s && $3 == n {c[k] = $4; w[k] = $5; k++}
      END {
        for (i = 0; i < k; i++) for (j = i + 1; j < k; j++) {
          if (c[j] < c[i]) { x = c[i]; c[i] = c[j]; c[j] = x }
          if (w[j] < w[i]) { x = w[i]; w[i] = w[j]; w[j] = x }
        }
        cm = median(c, k); wm = median(w, k)
        if (cm >= 0.005 || wm >= 1) { gsub(/_/, " ", n); printf "%s %.2f, %.0f; ", n, cm, wm }
      }' "$results"
  done)
  echo "| ${title[$state]} | $(summary_of host "$state" 3 %.2f) | $(summary_of host "$state" 4 %.0f) | ${threads%; } |"
done
