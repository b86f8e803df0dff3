#!/usr/bin/env bash
# wine-exec.sh SECONDS PROGRAM [ARGS...]: runs a Windows program under the
# session's Wine prefix with a hard time limit; its exit code is passed on.
# Its output goes through a file, and whatever it left running in the
# session (programs it started that outlived it) is ended afterwards: such
# processes would otherwise hold the caller's output pipe open and meet the
# next test's windows.
set -u
limit=$1
shift
out=$(mktemp)
timeout -k 10 "$limit" wine "$@" >"$out" 2>&1
status=$?
timeout 30 wineserver -k >/dev/null 2>&1 || true
timeout 30 wineserver -w >/dev/null 2>&1 || true
cat "$out"
rm -f "$out"
exit $status
