#!/usr/bin/env bash
# Configures and builds the three configurations:
#   build/host   native: portable logic, unit tests, fuzz targets, tools
#   build/win    i686 Windows, the suite as shipped: the programs
#                (build/win/bin), test doubles, integration tests
#   build/win64  the same sources for x86_64 Windows, so that the Wine tests
#                also run where only 64-bit code runs (wine64)
#
# TAV_PROGRAMS_ONLY="ARCH..." builds only the programs of those Windows
# builds, and what their static checks read (the test command uses it for
# the build whose Wine tests do not run here).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

[ -f build/host/build.ninja ] || cmake -S . -B build/host -G Ninja >/dev/null
cmake --build build/host

for arch in i686 x86_64; do
  dir=build/win
  [ $arch = x86_64 ] && dir=build/win64
  [ -f $dir/build.ninja ] || cmake -S . -B $dir -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-$arch.cmake" >/dev/null
  case " ${TAV_PROGRAMS_ONLY:-} " in
    *" $arch "*) cmake --build $dir --target static_checks ;;
    *) cmake --build $dir ;;
  esac
done
