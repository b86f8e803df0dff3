#!/usr/bin/env bash
# release.sh [BUILD_DIR]: installs what is missing, builds, and makes the
# release of a Windows build: its programs (the seven dialog programs and
# the command line TavCtl) in
# BUILD_DIR/release/TavSuite-<version>/, that folder as a zip beside it, and
# the installer TavSuite-<version>-setup.exe. BUILD_DIR is build/win, the
# shipped i686 build; build/win64 gives the x86-64 release (named ...-x64)
# that the Wine tests use on machines that run only 64-bit code.
# Fails, naming them, while any of the programs is missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=${1:-build/win}

bash scripts/setup.sh
# The programs of both Windows builds, without their tests: the installer
# target builds what it packs.
TAV_PROGRAMS_ONLY="i686 x86_64" bash scripts/build.sh
[ -f "$build/build.ninja" ] || { echo "release: $build is not a configured build" >&2; exit 1; }
cmake --build "$build" --target installer
echo "release: $(ls -d "$build"/release/TavSuite-*/ | head -n1)"
ls "$build"/release/*.zip "$build"/release/*-setup.exe
