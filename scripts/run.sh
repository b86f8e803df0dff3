#!/usr/bin/env bash
# The main job: installs what is missing, builds both configurations, then
# runs the suite under Wine against the simulated controller.
#   - With DISPLAY set and a terminal: TavWin (with TavMsg) starts on that
#     display; type controller events into the simulated controller (e.g.
#     "@LB(60)", "key 66", "help") and see the commands the panel sends,
#     decoded; "quit" ends the simulator and the panel exits through its tray
#     menu.
#   - Otherwise (or with --scenario): on a virtual display, a short scripted
#     scenario plays, screenshots land in build/demo/screenshots, and
#     everything ends.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/setup.sh
bash scripts/build.sh

interactive=no
if [ "${1:-}" != "--scenario" ] && [ -n "${DISPLAY:-}" ] && [ -t 0 ]; then
  interactive=yes
fi

export TAV_WINE_DIR=${TAV_WINE_DIR:-$root/build/wine-demo}
. scripts/wine-session.sh
demo="$root/build/demo"
cleanup() { wine_session_stop; }
trap cleanup EXIT
wine_session_start "$root"

mkdir -p "$demo/screenshots"
# The session chose the build this machine runs (TAV_WIN_BUILD).
echo "run: the ${TAV_WINE_RUN_ARCH} build ($TAV_WIN_BUILD)"
export TAV_BIN_DIR="Z:$TAV_WIN_BUILD/bin" TAV_TESTBIN_DIR="Z:$TAV_WIN_BUILD/testbin"
export TAV_SCREENSHOT_DIR="Z:$demo/screenshots"
testbin="$TAV_WIN_BUILD/testbin"

if [ $interactive = yes ]; then
  work="$demo/panel"
  rm -rf "$work" && mkdir -p "$work"
  cp "$TAV_WIN_BUILD"/bin/*.exe "$testbin/hid.dll" "$testbin/setupapi.dll" "$testbin/avicap32.dll" "$testbin/vsmbus.sys" "$work/"
  echo "run: TavWin starts in $work; type controller events below (help lists them)"
  (cd "$work" && sleep 1 && exec wine TavWin.exe >"$demo/tavwin.out" 2>&1) &
  (cd "$work" && wine "$testbin/ControllerSim.exe") || true
  timeout 30 wine "$testbin/SuiteDemo.exe" exit-panel || true
else
  timeout 300 wine "$testbin/SuiteDemo.exe" scenario | tr -d '\r'
  echo "run: screenshots in $demo/screenshots"
fi
