#!/usr/bin/env bash
# fuzz.sh [SECONDS]: runs each fuzz target of the host build for SECONDS
# (default 300) from its seed corpus. Any crash, memory error or undefined
# behaviour fails the run (the targets are built not to recover from them).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-300}
shopt -s nullglob
targets=("$root"/build/host/tests/fuzz/fuzz_*)
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz: no fuzz targets built"
  exit 0
fi
for t in "${targets[@]}"; do
  [ -x "$t" ] || continue
  name=$(basename "$t")
  corpus="$root/build/host/fuzz-corpus/$name"
  mkdir -p "$corpus"
  seeds="$root/tests/fuzz/seeds/${name#fuzz_}"
  [ -d "$seeds" ] && cp -n "$seeds"/* "$corpus"/ 2>/dev/null || true
  echo "fuzz: $name for ${seconds}s"
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 "$t" -max_total_time="$seconds" -timeout=10 -print_final_stats=0 "$corpus" \
    >"$root/build/host/$name.log" 2>&1 || { tail -40 "$root/build/host/$name.log"; exit 1; }
done
