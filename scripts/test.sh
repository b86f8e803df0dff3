#!/usr/bin/env bash
# The test command: installs what is missing, builds both configurations and
# runs every test: unit tests, short fuzz runs, the import check, and the
# integration tests under Wine on a virtual display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/setup.sh
bash scripts/build.sh

echo "== unit tests (host)"
ctest --test-dir build/host --output-on-failure -j"$(nproc)" --timeout 120

echo "== fuzz targets (short runs)"
bash scripts/fuzz.sh 20

echo "== integration tests (Wine)"
. scripts/wine-session.sh
trap wine_session_stop EXIT
wine_session_start "$root"
rm -rf build/win/screenshots
ctest --test-dir build/win --output-on-failure --timeout 900
echo "screenshots: $root/build/win/screenshots"
