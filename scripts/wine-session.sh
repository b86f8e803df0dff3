# Sourced by the run and test scripts: one Wine prefix and, unless DISPLAY is
# set, one Xvfb display for the whole run. wine_session_stop ends everything
# the session started (Wine's processes, then Xvfb by its id); callers trap it.

wine_session_start() {
  local root=$1
  export WINEPREFIX="$root/build/wine/prefix"
  export WINEDEBUG=-all
  export WINEARCH=win64
  export WINEDLLOVERRIDES="mscoree,mshtml="
  mkdir -p "$root/build/wine"

  XVFB_PID=
  if [ -z "${DISPLAY:-}" ]; then
    local n
    for n in $(seq 90 140); do
      [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
      Xvfb ":$n" -screen 0 1024x600x24 -nolisten tcp >"$root/build/wine/xvfb.log" 2>&1 &
      XVFB_PID=$!
      local i
      for i in $(seq 1 50); do
        [ -e "/tmp/.X11-unix/X$n" ] && break
        sleep 0.1
      done
      if kill -0 "$XVFB_PID" 2>/dev/null && [ -e "/tmp/.X11-unix/X$n" ]; then
        export DISPLAY=":$n"
        break
      fi
      XVFB_PID=
    done
    [ -n "${DISPLAY:-}" ] || { echo "wine-session: no free X display" >&2; return 1; }
  fi

  # A fresh prefix once per run; its helpers' output goes to a file so that
  # nothing waits on an inherited pipe.
  rm -rf "$WINEPREFIX"
  timeout 180 wineboot --init >"$root/build/wine/wineboot.log" 2>&1 || true
  timeout 120 wineserver -w || true
  # No crash dialog: a crashing program just ends.
  timeout 60 wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
    >>"$root/build/wine/wineboot.log" 2>&1 || true
  timeout 60 wineserver -w || true
  [ -f "$WINEPREFIX/system.reg" ] || { echo "wine-session: prefix was not created" >&2; return 1; }
}

wine_session_stop() {
  [ -n "${WINEPREFIX:-}" ] && timeout 30 wineserver -k >/dev/null 2>&1 || true
  if [ -n "${XVFB_PID:-}" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=
  fi
}
