#!/usr/bin/env bash
# Makes the zip for Windows users: Orvantis.exe, Mirandex.exe and the two
# command-line tools, stripped, with a short text on how to start them. The
# programs are linked statically; the zip is refused when one of them needs
# a DLL that Windows doesn't bring.
#
# usage: scripts/release.sh [OUT_DIR]         (default: dist/)
#   BUILD_DIR=DIR scripts/release.sh ...      package an existing Windows
#                                             build instead of building
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/dist}")
programs=(Orvantis Mirandex orvantis-cli mirandex-cli)

version=$(sed -n 's/^project(Orvantis VERSION \([0-9.]*\).*/\1/p' \
  "$root/CMakeLists.txt")
[ -n "$version" ] || { echo "release: no version in CMakeLists.txt" >&2; exit 1; }

build=${BUILD_DIR:-}
if [ -z "$build" ]; then
  "$root/scripts/install-deps.sh"
  cd "$root"
  cmake --preset windows >/dev/null
  cmake --build --preset windows --target "${programs[@]}"
  build=$root/build/windows
fi

name=orvantis-$version-win64
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir "$stage/$name"

# The DLLs every Windows has; anything else would have to travel along.
system_dll='^(kernel32|user32|gdi32|comdlg32|advapi32|shell32|comctl32|msvcrt|winmm)\.dll$'
for program in "${programs[@]}"; do
  exe=$(find "$build" -name "$program.exe" -not -path '*/wineprefix/*' | head -n1)
  [ -n "$exe" ] || { echo "release: $program.exe not built in $build" >&2; exit 1; }
  x86_64-w64-mingw32-strip -o "$stage/$name/$program.exe" "$exe"
  x86_64-w64-mingw32-objdump -p "$stage/$name/$program.exe" |
    sed -n 's/^\s*DLL Name: *//p' | while read -r dll; do
      if ! echo "$dll" | tr 'A-Z' 'a-z' | grep -Eq "$system_dll"; then
        echo "release: $program.exe needs $dll" >&2
        exit 1
      fi
    done
done
# Windows users open text files with Notepad: CR LF line ends.
sed "s/@VERSION@/$version/; s/\$/\r/" "$root/scripts/release/START-HERE.txt" \
  >"$stage/$name/START-HERE.txt"

mkdir -p "$out"
zip=$out/$name.zip
rm -f "$zip.part"
# Names in a stable order, one date for every file.
(cd "$stage" && find "$name" -type f | sort >files &&
  cmake -E tar cf "$zip.part" --format=zip --mtime=2000-01-01 --files-from=files)
mv -f "$zip.part" "$zip"
echo "$zip"
(cd "$stage" && sed 's/^/  /' files)
