#!/bin/sh
# Runs the Orvantis part of the screenshots command into OUT and checks
# that each of its five pictures is a PNG of a window, not of an empty
# screen: larger than 200 x 150 and of more than two colours.
#
# usage: screenshots_test.sh OUT WINDOWS_BUILD_DIR NATIVE_BUILD_DIR
set -e
here=$(cd "$(dirname "$0")/../.." && pwd)
out=$1
rm -rf "$out"
"$here/scripts/screenshots-orvantis.sh" "$out" "$2" "$3"
for name in empty password loaded select-items about; do
  file="$out/orvantis-$name.png"
  [ -s "$file" ] || { echo "FAIL: no $file" >&2; exit 1; }
  set -- $(identify -format '%m %w %h %k' "$file")
  if [ "$1" != PNG ] || [ "$2" -le 200 ] || [ "$3" -le 150 ] || [ "$4" -le 2 ]; then
    echo "FAIL: $file is $*" >&2
    exit 1
  fi
done
echo "ok: five pictures in $out"
