#!/usr/bin/env bash
# check-imports.sh BINDIR ARCH: fails when a program in BINDIR is not a
# Windows executable of ARCH (i686: PE32 i386, x86_64: PE32+ x86-64),
# imports a DLL that does not ship with Windows (the mingw runtime must be
# linked statically), or, for i686 (the build users get, which must load on
# Windows XP SP3), imports a function that the mingw headers declare only for
# a later system than XP.
#
# The later-only functions come from the headers themselves: the same
# platform headers are preprocessed once for XP (_WIN32_WINNT 0x0501) and
# once for the newest system the headers know; a name declared only in the
# second pass sits behind a version guard above XP.
set -euo pipefail
dir=$1
arch=$2
case "$arch" in
  i686) format='PE32 executable.*Intel 80386'; kind='PE32 i386'; prefix=i686-w64-mingw32 ;;
  x86_64) format='PE32\+ executable.*x86-64'; kind='PE32+ x86-64'; prefix=x86_64-w64-mingw32 ;;
  *) echo "FAIL unknown architecture '$arch'"; exit 1 ;;
esac
objdump=$prefix-objdump
allowed='^(kernel32|user32|gdi32|shell32|comctl32|advapi32|ole32|oleaut32|msvcrt|winmm|setupapi|hid|iphlpapi|powrprof|version|comdlg32|avicap32|vfw32|msvfw32|ws2_32|shlwapi|ntdll|uxtheme|cfgmgr32)\.dll$'

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# later_only_functions: one identifier per line, declared by the platform
# headers for the newest system but not for XP.
later_only_functions() {
  local cc=$prefix-gcc-posix
  command -v "$cc" >/dev/null || cc=$prefix-gcc
  cat >"$scratch/headers.c" <<'HEADERS'
#include <windows.h>
#include <shellapi.h>
#include <commctrl.h>
#include <commdlg.h>
#include <mmsystem.h>
#include <setupapi.h>
#include <hidsdi.h>
#include <dbt.h>
#include <iphlpapi.h>
#include <powrprof.h>
#include <winver.h>
#include <vfw.h>
#include <objbase.h>
#include <shlobj.h>
#include <shlwapi.h>
#include <psapi.h>
HEADERS
  local words
  for version in 0x0501 0x0A00; do
    words="$scratch/words-$version"
    "$cc" -E -P -D_WIN32_WINNT=$version -DWINVER=$version "$scratch/headers.c" 2>"$scratch/cpp.err" |
      grep -oE '[A-Za-z_][A-Za-z0-9_]*' | sort -u >"$words" ||
      { echo "FAIL the platform headers do not preprocess:"; cat "$scratch/cpp.err"; return 1; }
    [ -s "$words" ] || { echo "FAIL the platform headers gave no declarations"; return 1; }
  done
  comm -13 "$scratch/words-0x0501" "$scratch/words-0x0A00"
}

if [ "$arch" = i686 ]; then
  later_only_functions >"$scratch/later-only" || { cat "$scratch/later-only"; exit 1; }
  # Sanity: the derivation must know the best-known Vista function.
  grep -qx CancelIoEx "$scratch/later-only" ||
    { echo "FAIL the headers' version guards were not found (CancelIoEx is not later-only)"; exit 1; }
fi

status=0
count=0
for exe in "$dir"/*.exe; do
  [ -e "$exe" ] || continue
  count=$((count + 1))
  name=$(basename "$exe")
  file "$exe" | grep -Eq "$format" || { echo "FAIL $exe is not $kind"; status=1; }
  $objdump -p "$exe" >"$scratch/imports"
  while read -r dll; do
    lower=$(echo "$dll" | tr 'A-Z' 'a-z')
    if ! [[ $lower =~ $allowed ]]; then
      echo "FAIL $name imports $dll"
      status=1
    fi
  done < <(sed -n 's/^\s*DLL Name: //p' "$scratch/imports")
  if [ "$arch" = i686 ]; then
    # Import lines: "<vma> <hint> <name>" under each "DLL Name:".
    while read -r fn; do
      echo "FAIL $name imports $fn, which the platform declares only for systems after Windows XP"
      status=1
    done < <(awk '/DLL Name:/ {inside = 1; next} inside && NF == 3 && $1 ~ /^[0-9a-f]+$/ {print $3}' \
               "$scratch/imports" | sort -u | comm -12 - "$scratch/later-only")
  fi
done
[ "$count" -gt 0 ] || { echo "FAIL no programs in $dir"; exit 1; }
if [ $status -eq 0 ]; then
  echo "ok: $count $arch programs import only system DLLs"
  [ "$arch" = i686 ] && echo "ok: and no function newer than Windows XP ($(wc -l <"$scratch/later-only") names are later-only)"
fi
exit $status
