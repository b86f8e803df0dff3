# Sourced by the run and test scripts: one Wine prefix and, unless DISPLAY is
# set, one Xvfb display for the whole run. wine_session_stop ends everything
# the session started (Wine's processes, then Xvfb by its id); callers trap it.

wine_session_start() {
  local root=$1
  # TAV_WINE_DIR lets several sessions run side by side, each with its own
  # prefix (and so its own wineserver, window list and named objects).
  local dir=${TAV_WINE_DIR:-$root/build/wine}
  mkdir -p "$dir"
  export WINEPREFIX="$dir/prefix"
  export WINEDEBUG=-all
  export WINEARCH=win64
  # No Mono/Gecko installers; a hid.dll or setupapi.dll beside a program
  # (the simulated controller's stand-ins) is loaded before Wine's own.
  export WINEDLLOVERRIDES="mscoree,mshtml=;hid,setupapi,avicap32=n,b"

  XVFB_PID=
  if [ -z "${DISPLAY:-}" ]; then
    # Xvfb picks a free display itself and writes its number to the file.
    rm -f "$dir/display"
    Xvfb -displayfd 3 -screen 0 1024x600x24 -nolisten tcp 3>"$dir/display" \
      >"$dir/xvfb.log" 2>&1 &
    XVFB_PID=$!
    local i
    for i in $(seq 1 100); do
      [ -s "$dir/display" ] && break
      sleep 0.1
    done
    if ! [ -s "$dir/display" ] || ! kill -0 "$XVFB_PID" 2>/dev/null; then
      echo "wine-session: Xvfb did not start" >&2
      return 1
    fi
    export DISPLAY=":$(head -n1 "$dir/display")"
  fi

  # A fresh prefix once per run (TAV_WINE_REUSE=1 keeps a working one, for
  # quick runs while developing); wine's helpers' output goes to a file so
  # that nothing waits on an inherited pipe.
  if [ "${TAV_WINE_REUSE:-0}" = 1 ] && [ -f "$WINEPREFIX/system.reg" ]; then
    return 0
  fi
  rm -rf "$WINEPREFIX"
  timeout 180 wineboot --init >"$dir/wineboot.log" 2>&1 || true
  timeout 120 wineserver -w || true
  # No crash dialog: a crashing program just ends.
  timeout 60 wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
    >>"$dir/wineboot.log" 2>&1 || true
  # No sound device here: no audio driver, so nothing probes ALSA.
  timeout 60 wine reg add 'HKCU\Software\Wine\Drivers' /v Audio /t REG_SZ /d "" /f \
    >>"$dir/wineboot.log" 2>&1 || true
  # Without a window manager (our Xvfb), Wine waits about two seconds for one
  # whenever an activated window hides; unmanaged windows do not wait.
  if [ -n "$XVFB_PID" ]; then
    timeout 60 wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f \
      >>"$dir/wineboot.log" 2>&1 || true
  fi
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
