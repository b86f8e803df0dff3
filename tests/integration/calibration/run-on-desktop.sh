#!/usr/bin/env bash
# run-on-desktop.sh SECONDS NAME WIDTHxHEIGHT TEST_PROGRAM [ARGS...]: runs a
# GoogleTest program inside a Wine virtual desktop of the given size, so that
# it and every program it starts see a screen of that size. The desktop's
# explorer does not hand on the test's exit code, so the verdict comes from
# the test's XML report.
set -u
limit=$1
name=$2
size=$3
program=$4
shift 4
report=$(mktemp -d)/report.xml
trap 'rm -rf "$(dirname "$report")"' EXIT
winreport=$(winepath -w "$report" 2>/dev/null)
winprogram=$(winepath -w "$program" 2>/dev/null)
timeout -k 10 "$limit" wine explorer "/desktop=$name,$size" "$winprogram" \
  "--gtest_output=xml:$winreport" "$@"
status=$?
# The desktop leaves its screen size with the session's wineserver: end it,
# so that the tests after this one get the real screen again.
timeout 30 wineserver -k >/dev/null 2>&1 || true
timeout 30 wineserver -w >/dev/null 2>&1 || true
if [ $status -ne 0 ]; then
  echo "run-on-desktop: wine explorer ended with $status" >&2
  exit $status
fi
if ! [ -s "$report" ]; then
  echo "run-on-desktop: no test report (the test program did not run to the end)" >&2
  exit 1
fi
summary=$(grep -m1 -o '<testsuites [^>]*>' "$report")
echo "run-on-desktop: $summary"
failures=$(sed -n 's/.* failures="\([0-9]*\)".*/\1/p' <<<"$summary")
errors=$(sed -n 's/.* errors="\([0-9]*\)".*/\1/p' <<<"$summary")
tests=$(sed -n 's/.* tests="\([0-9]*\)".*/\1/p' <<<"$summary")
if [ "${failures:-x}" != 0 ] || [ "${errors:-x}" != 0 ] || [ "${tests:-0}" = 0 ]; then
  grep -o '<failure message="[^"]*"' "$report" | head -40 >&2
  exit 1
fi
exit 0
