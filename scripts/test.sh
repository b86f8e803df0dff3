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
rm -rf build/win/screenshots
bash scripts/wine-ctest.sh build/win
echo "screenshots: $root/build/win/screenshots"
