#!/usr/bin/env bash
# wine-exec.sh SECONDS PROGRAM [ARGS...]: runs a Windows program under the
# session's Wine prefix with a hard time limit; its exit code is passed on.
set -u
limit=$1
shift
exec timeout -k 10 "$limit" wine "$@"
