#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the build needs (only those missing), then configures and builds
# a preset (default: "default"). Sourced by the quick-start scripts, build-deb.sh and .ci/run.
set -euo pipefail

VDX_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
VDX_BUILD="$VDX_ROOT/build/default"

vdx_packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev
  # The command-line tests read the JSON of "inspect" back with a parser of their own.
  nlohmann-json3-dev
  qt6-base-dev
  # The spectrum plots, and the SVG export of the plots, the sample map and the pole figure.
  # Qt Charts' CMake files need Qt's OpenGL module, which its package does not pull in.
  qt6-charts-dev libqt6opengl6-dev qt6-svg-dev
  fonts-dejavu-core
  # The Python module and its tests, for Debian's own interpreter.
  pybind11-dev python3-dev python3-numpy python3-pytest
  # The formatting check of continuous integration.
  clang-format-14
  # The tests of the installed metadata, the documentation's examples and the script for many samples.
  desktop-file-utils appstream parallel
  # The suite on other dates than today's (libfaketime), and the locale definitions the tests
  # of a user's decimal comma make a German locale from (localedef).
  faketime locales
  # The slow-share benchmark's pass-through file system, and the tool that unmounts it.
  libfuse3-dev fuse3
  # The fuzz preset: clang with its libFuzzer and sanitizer runtimes.
  clang libclang-rt-14-dev llvm-14
)

# The windows stage: the cross compiler, GoogleTest's source to build with it, and wine to run
# the tests, with its preloader, which keeps the address ranges wine needs free (without it a
# program now and then fails to start: "failed to map the shared user data").
vdx_windows_packages=(g++-mingw-w64-x86-64-posix googletest wine64 wine64-preloader)

# The Debian packages (tools/build-deb.sh): the package tools, the Python helper of debhelper,
# lintian to check them, and debootstrap for the check that they install on a bare system.
vdx_package_packages=(debhelper dh-python devscripts lintian file xz-utils ccache debootstrap)

vdx_install_missing() {
  local missing=()
  for package in "${vdx_packages[@]}" "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$package")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  echo "Installing: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
  fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Configures and builds one preset of CMakePresets.json into build/<preset>. The presets build
# with Ninja on every core; a build folder left by an older checkout that used another
# generator is started afresh, since CMake cannot switch the generator of a folder.
vdx_build() {
  local preset="${1:-default}"
  local cache="$VDX_ROOT/build/$preset/CMakeCache.txt"
  if [ -f "$cache" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$cache"; then
    rm -rf "${VDX_ROOT:?}/build/$preset"
  fi
  cmake --preset "$preset" -S "$VDX_ROOT" >/dev/null
  cmake --build --preset "$preset"
}
