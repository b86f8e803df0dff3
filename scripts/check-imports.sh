#!/usr/bin/env bash
# check-imports.sh BINDIR ARCH: fails when a program in BINDIR is not a
# Windows executable of ARCH (i686: PE32 i386, x86_64: PE32+ x86-64) or
# imports a DLL that does not ship with Windows (the mingw runtime must be
# linked statically).
set -euo pipefail
dir=$1
arch=$2
case "$arch" in
  i686) format='PE32 executable.*Intel 80386'; kind='PE32 i386'; objdump=i686-w64-mingw32-objdump ;;
  x86_64) format='PE32\+ executable.*x86-64'; kind='PE32+ x86-64'; objdump=x86_64-w64-mingw32-objdump ;;
  *) echo "FAIL unknown architecture '$arch'"; exit 1 ;;
esac
allowed='^(kernel32|user32|gdi32|shell32|comctl32|advapi32|ole32|oleaut32|msvcrt|winmm|setupapi|hid|iphlpapi|powrprof|version|comdlg32|avicap32|vfw32|msvfw32|ws2_32|shlwapi|ntdll|uxtheme|cfgmgr32)\.dll$'
status=0
count=0
for exe in "$dir"/*.exe; do
  [ -e "$exe" ] || continue
  count=$((count + 1))
  file "$exe" | grep -Eq "$format" || { echo "FAIL $exe is not $kind"; status=1; }
  while read -r dll; do
    lower=$(echo "$dll" | tr 'A-Z' 'a-z')
    if ! [[ $lower =~ $allowed ]]; then
      echo "FAIL $(basename "$exe") imports $dll"
      status=1
    fi
  done < <($objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p')
done
[ "$count" -gt 0 ] || { echo "FAIL no programs in $dir"; exit 1; }
[ $status -eq 0 ] && echo "ok: $count $arch programs import only system DLLs"
exit $status
