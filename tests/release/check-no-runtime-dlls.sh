#!/bin/sh
# Fails when any .exe of the build imports a MinGW runtime DLL.
set -e
dir=$1
found=0
count=0
for exe in $(find "$dir" -name '*.exe' -not -path '*/wineprefix/*'); do
  count=$((count + 1))
  if x86_64-w64-mingw32-objdump -p "$exe" | grep -iE 'DLL Name: *(libstdc\+\+|libgcc|libwinpthread)' ; then
    echo "$exe imports a MinGW runtime DLL" >&2
    found=1
  fi
done
[ "$count" -gt 0 ] || { echo "no .exe found under $dir" >&2; exit 1; }
echo "$count executables checked"
exit $found
