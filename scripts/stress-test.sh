#!/usr/bin/env bash
# stress-test.sh [LOAD]: the integration tests under Wine, as scripts/test.sh
# runs them, on a busy small machine: LOAD CPU workers of stress-ng (default
# twice the cores) keep every core busy while the Wine sessions run on two
# cores (taskset -c 0,1). Installs what is missing and builds first; ends
# the load it started; prints the tests that failed and exits non-zero when
# any did.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
load=${1:-$(( 2 * $(nproc) ))}
case "$load" in ''|*[!0-9]*) echo "usage: stress-test.sh [LOAD]" >&2; exit 2 ;; esac

bash scripts/setup.sh stress-ng
. scripts/wine-session.sh
. scripts/wine-tests.sh
arches=$(wine_arches)
wine_tests_build "$root"

# The load lasts at most three hours (more than the tests' own limits);
# ended by its id when the tests are done.
load_pid=
stop_load() {
  [ -n "$load_pid" ] || return 0
  kill "$load_pid" 2>/dev/null || true
  wait "$load_pid" 2>/dev/null || true
  load_pid=
}
trap stop_load EXIT
stress-ng --cpu "$load" --timeout 3h >"$root/build/stress-ng.log" 2>&1 &
load_pid=$!
echo "== load: stress-ng --cpu $load (pid $load_pid) on $(nproc) cores; the Wine sessions on cores 0 and 1"

failed=0
start=$(date +%s)
for arch in $arches; do
  echo "== integration tests (Wine) on the $arch build, loaded"
  wine_tests_run "$root" "$arch" "$root/build/stress-$arch" taskset -c 0,1 >"$root/build/stress-$arch.log" 2>&1 ||
    failed=1
  grep '^failed: ' "$root/build/stress-$arch.log" || true
  echo "(output: build/stress-$arch.log)"
done
stop_load
echo "== $(( $(date +%s) - start )) s under load: $([ $failed = 0 ] && echo "every test passed" || echo "tests failed")"
exit $failed
