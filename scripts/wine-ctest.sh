#!/usr/bin/env bash
# wine-ctest.sh BUILD_DIR [CTEST ARGS...]: runs a Windows build's tests in a
# Wine session of its own with the loader for that build's architecture
# (build/win: i686, wine32; build/win64: x86_64, wine64), under TAV_WINE_DIR
# (default build/wine; TAV_WINE_REUSE=1 keeps an existing prefix), on DISPLAY
# or a fresh Xvfb, and ends everything the session started.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
shift
. "$root/scripts/wine-session.sh"
arch=$(wine_build_arch "$build")
trap wine_session_stop EXIT
wine_session_start "$root" "$arch"
ctest --test-dir "$build" --output-on-failure --timeout 900 "$@"
