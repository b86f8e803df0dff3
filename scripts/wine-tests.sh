# Sourced by scripts/test.sh and scripts/stress-test.sh (after
# scripts/wine-session.sh): the Windows builds they need and the integration
# tests under Wine, run the same way by both.

# wine_tests_build ROOT: builds everything; of the Windows build whose Wine
# tests do not run here, only the programs and what their checks read.
wine_tests_build() {
  local root=$1 arches arch untested=
  arches=$(wine_arches) || return 1
  for arch in i686 x86_64; do
    case " $arches " in *" $arch "*) ;; *) untested="$untested $arch" ;; esac
  done
  TAV_PROGRAMS_ONLY="$untested" bash "$root/scripts/build.sh"
}

# wine_tests_run ROOT ARCH DIR [COMMAND...]: the integration tests of the ARCH
# build, with the sessions' prefixes and logs in folders named DIR-*. The
# panel's tests run in one Wine session, the other programs' in a
# second one beside it: each session has its own prefix, wineserver and Xvfb
# display, so the programs of one never find the windows of the other, and
# real key presses and clicks land on their own screen. On a person's
# DISPLAY the two halves run one after the other. COMMAND (e.g. taskset -c
# 0,1) runs each session. Prints the sessions' output, then the tests that
# failed; the status is 0 when none did.
wine_tests_run() {
  local root=$1 arch=$2 dir=$3 build logs failed=0
  shift 3
  build=$(wine_build_dir "$root" "$arch")
  local panel_tests='^(panel_|hidlink_|sim_|osd_|hw_)'
  logs="$dir-logs"
  mkdir -p "$logs"
  if [ -n "${DISPLAY:-}" ]; then
    "$@" env TAV_WINE_DIR="$dir" \
      bash "$root/scripts/wine-ctest.sh" "$build" -LE static 2>&1 | tee "$logs/all.log" || failed=1
    wine_tests_failed "$logs/all.log"
    return $failed
  fi
  local panel_run companions_run
  "$@" env TAV_WINE_DIR="$dir-panel" \
    bash "$root/scripts/wine-ctest.sh" "$build" -LE static -R "$panel_tests" >"$logs/panel.log" 2>&1 &
  panel_run=$!
  "$@" env TAV_WINE_DIR="$dir-companions" \
    bash "$root/scripts/wine-ctest.sh" "$build" -LE static -E "$panel_tests" >"$logs/companions.log" 2>&1 &
  companions_run=$!
  wait "$panel_run" || failed=1
  wait "$companions_run" || failed=1
  echo "-- the panel's tests"
  cat "$logs/panel.log"
  echo "-- the other programs' tests"
  cat "$logs/companions.log"
  wine_tests_failed "$logs/panel.log" "$logs/companions.log"
  return $failed
}

# wine_tests_failed LOG...: the names of the tests CTest reported failed in
# these logs, one line each (a session that ended before its summary is
# named by its log).
wine_tests_failed() {
  local log
  for log in "$@"; do
    if grep -q 'tests passed, [0-9]* tests failed out of' "$log"; then
      sed -n '/The following tests FAILED:/,$p' "$log" | sed -n 's/^[[:space:]]*[0-9]* - \([^ ]*\).*/failed: \1/p'
    else
      echo "failed: the session of $log ended without a summary"
    fi
  done
}
