#!/usr/bin/env bash
# setup.sh [PACKAGE...]: installs what the build and the tests need, and the
# packages named, from Debian's packages only. Idempotent: installs nothing
# when everything is already there.
#
# wine32 (for the i686 build) needs the i386 architecture; on a machine where
# that cannot be added or installed the rest is still installed, and the Wine
# session then runs the x86_64 build with wine64 (scripts/wine-session.sh).
set -euo pipefail

have() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'ok installed'; }
export DEBIAN_FRONTEND=noninteractive
updated=no
update() {
  [ $updated = yes ] && return 0
  apt-get update -qq
  updated=yes
}

need=()
for p in cmake ninja-build g++ clang libclang-rt-14-dev googletest libgtest-dev \
         g++-mingw-w64-i686-posix binutils-mingw-w64-i686 \
         g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 \
         wine wine64 xvfb x11-apps imagemagick xdotool procps file nsis "$@"; do
  have "$p" || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  echo "setup: installing ${need[*]}"
  update
  apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi

if ! have wine32:i386; then
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386 || true
    updated=no
  fi
  if dpkg --print-foreign-architectures | grep -qx i386; then
    echo "setup: installing wine32:i386"
    update || true
    apt-get install -y -qq --no-install-recommends wine32:i386 >/dev/null ||
      echo "setup: wine32:i386 could not be installed; the Wine tests will use the x86_64 build"
  fi
fi
