#!/usr/bin/env bash
# Configures and builds both configurations:
#   build/host  native: portable logic, unit tests, fuzz targets, tools
#   build/win   i686 Windows: the programs (build/win/bin), test doubles,
#               integration tests
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

[ -f build/host/build.ninja ] || cmake -S . -B build/host -G Ninja >/dev/null
cmake --build build/host

[ -f build/win/build.ninja ] || cmake -S . -B build/win -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" >/dev/null
cmake --build build/win
