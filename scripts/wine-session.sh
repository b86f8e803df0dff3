# Sourced by the run and test scripts: one Wine prefix and, unless DISPLAY is
# set, one Xvfb display for the whole run. wine_session_stop ends everything
# the session started (Wine's processes, then Xvfb by its id); callers trap it.
#
# Two Windows builds exist: build/win (i686, the suite as shipped) and
# build/win64 (x86_64). The i686 build needs wine32's loader, which runs only
# where the kernel runs 32-bit code; elsewhere the session runs the x86_64
# build with wine64's loader, called directly: /usr/bin/wine, wineboot and
# winepath pick the 32-bit loader whenever wine32 is installed. The session
# puts its own wine, wineboot and winepath first on PATH, so everything
# started inside it (CTest, the test scripts) uses the chosen loader.
#
# TAV_WINE_ARCH=i686|x86_64|both forces the choice (default: i686 where it
# runs, else x86_64); a forced choice this machine cannot run is an error.

WINE32_LOADER=/usr/lib/wine/wine
WINE64_LOADER=/usr/lib/wine/wine64

# True when wine32's loader starts here (it is missing, or the kernel refuses
# 32-bit executables, on some machines).
wine_runs_32bit() {
  [ -x "$WINE32_LOADER" ] && "$WINE32_LOADER" --version >/dev/null 2>&1
}

# The architectures whose Wine tests run here, one word each, i686 first.
wine_arches() {
  local want=${TAV_WINE_ARCH:-auto}
  case "$want" in
    auto)
      if wine_runs_32bit; then echo i686; else echo x86_64; fi ;;
    i686|both)
      if ! wine_runs_32bit; then
        echo "wine-session: TAV_WINE_ARCH=$want needs wine32, which cannot run on this machine" \
             "(missing, or the kernel refuses 32-bit code); use x86_64" >&2
        return 1
      fi
      if [ "$want" = both ]; then echo "i686 x86_64"; else echo i686; fi ;;
    x86_64)
      [ -x "$WINE64_LOADER" ] || { echo "wine-session: wine64 is not installed" >&2; return 1; }
      echo x86_64 ;;
    *)
      echo "wine-session: TAV_WINE_ARCH must be i686, x86_64 or both, not '$want'" >&2
      return 1 ;;
  esac
}

# wine_build_dir ROOT ARCH: the Windows build of that architecture.
wine_build_dir() {
  if [ "$2" = x86_64 ]; then echo "$1/build/win64"; else echo "$1/build/win"; fi
}

# wine_build_arch BUILD_DIR: the architecture a configured build targets.
wine_build_arch() {
  local toolchain
  toolchain=$(sed -n 's/^CMAKE_TOOLCHAIN_FILE:[A-Z]*=//p' "$1/CMakeCache.txt" 2>/dev/null)
  case "$toolchain" in
    *mingw-x86_64.cmake) echo x86_64 ;;
    *mingw-i686.cmake) echo i686 ;;
    *) echo "wine-session: $1 is not a configured Windows build" >&2; return 1 ;;
  esac
}

# wine_session_start ROOT [ARCH]: ARCH defaults to the first of wine_arches.
# Exports TAV_WINE_RUN_ARCH and TAV_WIN_BUILD (the build the session runs).
wine_session_start() {
  local root=$1 arch=${2:-}
  if [ -z "$arch" ]; then
    arch=$(wine_arches) || return 1
    arch=${arch%% *}
  fi
  local loader=$WINE64_LOADER
  if [ "$arch" = i686 ]; then
    loader=$WINE32_LOADER
    if ! wine_runs_32bit; then
      echo "wine-session: the i686 build needs wine32, which cannot run on this machine" >&2
      return 1
    fi
  fi
  export TAV_WINE_RUN_ARCH=$arch
  export TAV_WIN_BUILD
  TAV_WIN_BUILD=$(wine_build_dir "$root" "$arch")

  # TAV_WINE_DIR lets several sessions run side by side, each with its own
  # prefix (and so its own wineserver, window list and named objects).
  local dir=${TAV_WINE_DIR:-$root/build/wine}
  mkdir -p "$dir/bin"
  export WINEPREFIX="$dir/prefix"
  export WINEDEBUG=-all
  export WINEARCH=win64
  # No Mono/Gecko installers; a hid.dll, setupapi.dll or avicap32.dll beside
  # a program (the stand-ins for the controller and the camera) is loaded
  # before Wine's own.
  # winemenubuilder off: shortcuts made by an installer stay in the prefix
  # instead of landing in the Linux desktop's menus.
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;hid,setupapi,avicap32=n,b"
  if [ "$arch" = x86_64 ]; then
    export WINELOADER=$loader
  else
    unset WINELOADER
  fi
  local tool
  printf '#!/bin/sh\nexec %s "$@"\n' "$loader" >"$dir/bin/wine"
  for tool in wineboot winepath; do
    printf '#!/bin/sh\nexec %s %s "$@"\n' "$loader" "$tool" >"$dir/bin/$tool"
  done
  chmod +x "$dir/bin/wine" "$dir/bin/wineboot" "$dir/bin/winepath"
  case ":$PATH:" in
    *":$dir/bin:"*) ;;
    *) export PATH="$dir/bin:$PATH" ;;
  esac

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

  # A fresh prefix once per run (TAV_WINE_REUSE=1 keeps a working one made
  # with the same loader, for quick runs while developing); wine's helpers'
  # output goes to a file so that nothing waits on an inherited pipe.
  if [ "${TAV_WINE_REUSE:-0}" = 1 ] && [ -f "$WINEPREFIX/system.reg" ] &&
     [ "$(cat "$dir/prefix.arch" 2>/dev/null)" = "$arch" ]; then
    return 0
  fi
  rm -rf "$WINEPREFIX" "$dir/prefix.arch"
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
  [ -f "$WINEPREFIX/system.reg" ] || {
    echo "wine-session: prefix was not created ($arch loader $loader; see $dir/wineboot.log)" >&2
    return 1
  }
  echo "$arch" >"$dir/prefix.arch"
}

wine_session_stop() {
  [ -n "${WINEPREFIX:-}" ] && timeout 30 wineserver -k >/dev/null 2>&1 || true
  if [ -n "${XVFB_PID:-}" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=
  fi
}
