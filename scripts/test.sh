#!/usr/bin/env bash
# The test command: installs what is missing, builds every configuration and
# runs every test: unit tests, short fuzz runs, the checks of both Windows
# builds' executables, and the integration tests under Wine on a virtual
# display, on the build this machine runs (scripts/wine-session.sh;
# TAV_WINE_ARCH=i686|x86_64|both chooses).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/setup.sh
. scripts/wine-session.sh
arches=$(wine_arches)
# The other Windows build's programs are built for their checks; its tests,
# which would not run here, are not.
untested=
for arch in i686 x86_64; do
  case " $arches " in *" $arch "*) ;; *) untested="$untested $arch" ;; esac
done
TAV_PROGRAMS_ONLY="$untested" bash scripts/build.sh

echo "== unit tests (host)"
ctest --test-dir build/host --output-on-failure -j"$(nproc)" --timeout 120

echo "== fuzz targets (short runs)"
bash scripts/fuzz.sh 20

echo "== executables and release of both Windows builds"
for arch in i686 x86_64; do
  ctest --test-dir "$(wine_build_dir "$root" $arch)" --output-on-failure -L static
done

# The panel's tests in one Wine session, the other programs' in a second one
# beside it: each session has its own prefix, wineserver and Xvfb display, so
# the programs of one never find the windows of the other, and real key
# presses and clicks land on their own screen. On a person's DISPLAY the two
# halves run one after the other.
panel_tests='^(panel_|hidlink_|sim_|osd_|hw_)'
for arch in $arches; do
  build=$(wine_build_dir "$root" "$arch")
  why="the build users get"
  [ "$arch" = x86_64 ] && { wine_runs_32bit && why="as asked" || why="this machine does not run 32-bit code"; }
  echo "== integration tests (Wine) on the $arch build ($build): $why"
  rm -rf "$build/screenshots"
  if [ -n "${DISPLAY:-}" ]; then
    TAV_WINE_DIR="$root/build/wine-$arch" bash scripts/wine-ctest.sh "$build" -LE static
  else
    logs="$root/build/wine-$arch-logs"
    mkdir -p "$logs"
    TAV_WINE_DIR="$root/build/wine-$arch-panel" \
      bash scripts/wine-ctest.sh "$build" -LE static -R "$panel_tests" >"$logs/panel.log" 2>&1 &
    panel_run=$!
    TAV_WINE_DIR="$root/build/wine-$arch-companions" \
      bash scripts/wine-ctest.sh "$build" -LE static -E "$panel_tests" >"$logs/companions.log" 2>&1 &
    companions_run=$!
    failed=0
    wait "$panel_run" || failed=1
    wait "$companions_run" || failed=1
    echo "-- the panel's tests"
    cat "$logs/panel.log"
    echo "-- the other programs' tests"
    cat "$logs/companions.log"
    [ "$failed" = 0 ] || { echo "== integration tests failed on the $arch build" >&2; exit 1; }
  fi
  echo "screenshots: $build/screenshots"
done
