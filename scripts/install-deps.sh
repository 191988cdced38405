#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need, when any is
# missing: compilers (native and mingw-w64), CMake and Ninja, GoogleTest,
# wine with its fonts, Xvfb for the Windows programs' window tests, and
# clang with its runtime libraries (libFuzzer, the sanitizers) for the fuzz
# targets.
set -euo pipefail

packages=(
  cmake ninja-build g++ make libgtest-dev googletest libcli11-dev
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  wine wine64 fonts-wine xvfb xauth x11-utils imagemagick
  clang libclang-rt-14-dev
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null |
      grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q \
  --no-install-recommends "${missing[@]}"
