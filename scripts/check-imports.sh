#!/usr/bin/env bash
# check-imports.sh BINDIR: fails when a program in BINDIR imports a DLL that
# does not ship with Windows (the mingw runtime must be linked statically).
set -euo pipefail
dir=$1
allowed='^(kernel32|user32|gdi32|shell32|comctl32|advapi32|ole32|oleaut32|msvcrt|winmm|setupapi|hid|iphlpapi|powrprof|version|comdlg32|avicap32|vfw32|msvfw32|ws2_32|shlwapi|ntdll|uxtheme|cfgmgr32)\.dll$'
status=0
count=0
for exe in "$dir"/*.exe; do
  [ -e "$exe" ] || continue
  count=$((count + 1))
  file "$exe" | grep -q 'PE32 executable.*Intel 80386' || { echo "FAIL $exe is not PE32 i386"; status=1; }
  while read -r dll; do
    lower=$(echo "$dll" | tr 'A-Z' 'a-z')
    if ! [[ $lower =~ $allowed ]]; then
      echo "FAIL $(basename "$exe") imports $dll"
      status=1
    fi
  done < <(i686-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p')
done
[ "$count" -gt 0 ] || { echo "FAIL no programs in $dir"; exit 1; }
[ $status -eq 0 ] && echo "ok: $count programs import only system DLLs"
exit $status
