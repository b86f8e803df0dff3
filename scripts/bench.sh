#!/usr/bin/env bash
# bench.sh [IDLE_SECONDS]: builds, then prints the panel's benchmark figures
# against the simulated controller under Wine: outbound throughput and
# report spacing, input-to-action and report-to-display delays, brightness
# commands while dragging, and CPU time and peak memory while synchronised
# and idle, as ratios to a minimal dialog program measured in the same run.
# Figures, not pass/fail. Default idle period: 60 s.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
idle=${1:-60}

bash scripts/setup.sh >/dev/null
bash scripts/build.sh >/dev/null

. scripts/wine-session.sh
arch=$(wine_arches)
arch=${arch%% *}
echo "bench: the $arch build ($(wine_build_dir "$root" "$arch")) under Wine, simulated controller"
export TAV_WINE_DIR=${TAV_WINE_DIR:-$root/build/wine-bench}
trap wine_session_stop EXIT
wine_session_start "$root" "$arch"
export TAV_BIN_DIR="Z:$TAV_WIN_BUILD/bin" TAV_TESTBIN_DIR="Z:$TAV_WIN_BUILD/testbin"
bench="$TAV_WIN_BUILD/testbin/PanelBench.exe"

echo "== link"
timeout 300 wine "$bench" link | tr -d '\r'
echo "== on-screen display"
timeout 300 wine "$bench" osd | tr -d '\r'

echo "== idle for ${idle}s, synchronised, against the minimal dialog"
out=$(mktemp)
timeout $((idle + 120)) wine "$bench" idle "$idle" >"$out" 2>&1 &
runner=$!
for _ in $(seq 1 600); do grep -q READY "$out" && break; sleep 0.1; done
grep -q READY "$out" || { echo "bench: the idle run did not start"; cat "$out"; exit 1; }
# The Windows process is the Linux process whose command line holds the
# program's private folder and that holds the memory (wine's launcher
# processes match too).
biggest() {
  local best= size=0 pid rss
  for pid in $(pgrep -f "$1"); do
    tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -qF "$2" || continue
    rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
    if [ "${rss:-0}" -gt "$size" ]; then best=$pid; size=$rss; fi
  done
  echo "$best"
}
folder() { tr -d '\r' <"$out" | awk -v k="$1" '$1 == k {print $2}'; }
panel=$(biggest 'TavWin\.exe' "$(folder panel-folder)")
minimal=$(biggest 'MinimalDialog\.exe' "$(folder minimal-folder)")
if [ -z "$panel" ] || [ -z "$minimal" ]; then
  echo "bench: cannot find the processes"; cat "$out"; exit 1
fi
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hwm() { awk '/^VmHWM/ {print $2}' "/proc/$1/status"; }
p0=$(ticks "$panel"); m0=$(ticks "$minimal")
for _ in $(seq 1 $((idle * 10 + 300))); do grep -q DONE "$out" && break; sleep 0.1; done
p1=$(ticks "$panel"); m1=$(ticks "$minimal")
ph=$(hwm "$panel"); mh=$(hwm "$minimal")
wait "$runner" || true
hz=$(getconf CLK_TCK)
awk -v p=$((p1 - p0)) -v m=$((m1 - m0)) -v hz="$hz" -v s="$idle" -v ph="$ph" -v mh="$mh" 'BEGIN {
  printf "%-34s TavWin %.0f ms, minimal dialog %.0f ms over %d s, ratio %.2f\n", "CPU time while idle", p*1000/hz, m*1000/hz, s, (m > 0 ? p/m : 0)
  printf "%-34s TavWin %.1f MB, minimal dialog %.1f MB, ratio %.2f\n", "peak memory (VmHWM)", ph/1024, mh/1024, (mh > 0 ? ph/mh : 0)
}'
rm -f "$out"
