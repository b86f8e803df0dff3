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
. scripts/wine-tests.sh
arches=$(wine_arches)
# The other Windows build's programs are built for their checks; its tests,
# which would not run here, are not.
wine_tests_build "$root"

echo "== unit tests (host)"
ctest --test-dir build/host --output-on-failure -j"$(nproc)" --timeout 120

echo "== fuzz targets (short runs)"
bash scripts/fuzz.sh 20

echo "== executables and release of both Windows builds"
for arch in i686 x86_64; do
  ctest --test-dir "$(wine_build_dir "$root" $arch)" --output-on-failure -L static
done

for arch in $arches; do
  build=$(wine_build_dir "$root" "$arch")
  why="the build users get"
  [ "$arch" = x86_64 ] && { wine_runs_32bit && why="as asked" || why="this machine does not run 32-bit code"; }
  echo "== integration tests (Wine) on the $arch build ($build): $why"
  rm -rf "$build/screenshots"
  wine_tests_run "$root" "$arch" "$root/build/wine-$arch" || { echo "== integration tests failed on the $arch build" >&2; exit 1; }
  echo "screenshots: $build/screenshots"
done
