#!/bin/sh
# Makes the Windows release zip from the build at hand and checks what a
# user gets: the four programs and the text on how to start them, nothing
# else.
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
BUILD_DIR=$build "$root/scripts/release.sh" "$out" >/dev/null
zip=$(ls "$out"/orvantis-*-win64.zip)
name=$(basename "$zip" .zip)
listed=$(cd "$out" && cmake -E tar tf "$zip" | sort | tr '\n' ' ')
expected="$name/Mirandex.exe $name/Orvantis.exe $name/START-HERE.txt $name/mirandex-cli.exe $name/orvantis-cli.exe "
if [ "$listed" != "$expected" ]; then
  echo "zip holds: $listed" >&2
  echo "expected:  $expected" >&2
  exit 1
fi
cd "$out" && cmake -E tar xf "$zip"
for exe in "$name"/*.exe; do
  # Stripped: no symbol table left.
  if ! x86_64-w64-mingw32-objdump -t "$exe" | grep -q 'no symbols'; then
    echo "$exe is not stripped" >&2
    exit 1
  fi
done
echo "$zip: $listed"
