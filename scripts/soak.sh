#!/usr/bin/env bash
# soak.sh [SECONDS]: builds the panel and the soak driver, then runs TavWin
# against the simulated controller under Wine for SECONDS (default 600):
# random controller reports and hot keys at the rate the link carries, a
# suspend/resume cycle every 4 s, and checks that the panel keeps answering,
# that both state pushes follow every resume complete, that "TavWin.dat" is
# always a whole record, and that handles and memory stay flat. Prints the
# figures and a verdict; the exit code is 0 for PASS.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
seconds=${1:-600}

bash scripts/setup.sh
. scripts/wine-session.sh
arch=$(wine_arches)
arch=${arch%% *}
build=$(wine_build_dir "$root" "$arch")
[ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-$arch.cmake" >/dev/null
cmake --build "$build" --target PanelSoak >/dev/null

export TAV_WINE_DIR=${TAV_WINE_DIR:-$root/build/wine-soak}
trap wine_session_stop EXIT
wine_session_start "$root" "$arch"
echo "soak: the $arch build ($build)"
export TAV_BIN_DIR="Z:$build/bin" TAV_TESTBIN_DIR="Z:$build/testbin"

# The output goes to a file: Wine's helper processes inherit it and would
# hold a pipe open after the run. It is shown as it grows, without the sound
# system's complaints (no sound card here).
out="$TAV_WINE_DIR/soak.log"
: >"$out"
timeout -k 10 $((seconds + 180)) wine "$build/testbin/PanelSoak.exe" "$seconds" >"$out" 2>&1 &
soak=$!
tail -n +1 --pid="$soak" -f "$out" | tr -d '\r' | grep --line-buffered -v '^ALSA lib' || true
wait "$soak"
