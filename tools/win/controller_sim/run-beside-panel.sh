#!/usr/bin/env bash
# run-beside-panel.sh BUILD_DIR [ControllerSim arguments...]
#
# Runs TavWin against the simulated controller in a Wine session of its own:
# copies BUILD_DIR/bin/TavWin.exe and the stand-in hid.dll and setupapi.dll
# from BUILD_DIR/testbin into a scratch folder, starts TavWin there in the
# background and ControllerSim in the foreground (type actions, or pass
# --script FILE). Paths after --script and --log are Linux paths. When
# ControllerSim ends, the session (TavWin included) is ended.
#
# Environment: TAV_WINE_DIR (default BUILD_DIR/wine-sim-run), TAV_WINE_REUSE=1
# to keep a prefix between runs, DISPLAY to watch the panel (else Xvfb).
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
build=$(cd "${1:?usage: run-beside-panel.sh BUILD_DIR [ControllerSim arguments...]}" && pwd)
shift
for f in bin/TavWin.exe testbin/hid.dll testbin/setupapi.dll testbin/vsmbus.sys testbin/ControllerSim.exe; do
  [ -f "$build/$f" ] || { echo "missing $build/$f: build TavWin and ControllerSim first" >&2; exit 2; }
done

export TAV_WINE_DIR=${TAV_WINE_DIR:-$build/wine-sim-run}
. "$root/scripts/wine-session.sh"
scratch=$(mktemp -d)
cleanup() { wine_session_stop; rm -rf "$scratch"; }
trap cleanup EXIT
wine_session_start "$root" "$(wine_build_arch "$build")"

cp "$build/bin/TavWin.exe" "$build/testbin/hid.dll" "$build/testbin/setupapi.dll" "$build/testbin/vsmbus.sys" "$scratch/"

args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --script|--log)
      [ $# -ge 2 ] || { echo "$1 needs a file" >&2; exit 2; }
      args+=("$1" "$(winepath -w "$(realpath -m "$2")")")
      shift 2 ;;
    *) args+=("$1"); shift ;;
  esac
done

# The simulator serves first, so the panel's first connect attempt finds it.
(cd "$scratch" && sleep 1 && wine TavWin.exe >"$scratch/tavwin.out" 2>&1) &
cd "$scratch"
status=0
wine "$build/testbin/ControllerSim.exe" "${args[@]}" || status=$?
exit $status
