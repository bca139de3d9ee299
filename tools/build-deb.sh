#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package the way a packager builds: a plain Release build (no developer
# preset, so warnings are not errors) with Debian's compiler and linker flags, installed under
# /usr, packed by CPack and checked by lintian when it is installed.
# Usage: tools/build-deb.sh [BUILD_FOLDER [CMAKE_OPTION...]]   (default build/package)
#   CMAKE_OPTION  more settings of the build, e.g. -DVELDRANOX_WERROR=ON as continuous
#                 integration builds it
# Installs the missing build packages first, as the quick start does; lintian is used when it
# is installed (apt-get install lintian).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/quickstart/setup.sh"
root=$VDX_ROOT
build=${1:-"$root/build/package"}
shift $(($# > 0 ? 1 : 0))

# dpkg-shlibdeps (dpkg-dev) and file find the libraries the programs link.
vdx_install_missing dpkg-dev file

# Debian's flags: optimisation, stack protector, format checks, fortified calls, RELRO and
# immediate binding.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)

# The linker flags reach the programs and the Python module (a loadable module) alike.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
  -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" -DVELDRANOX_BUILD_BENCH=OFF "$@" >/dev/null
cmake --build "$build"
rm -f "$build"/veldranox_*.deb "$build"/python3-veldranox_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
# The programs' package, and the Python module's when the build has it.
debs=("$build"/veldranox_*.deb)
[ -e "$build"/python3-veldranox_*.deb ] && debs+=("$build"/python3-veldranox_*.deb)
printf 'Built %s\n' "${debs[@]}"

if command -v lintian >/dev/null; then
  # Errors and warnings fail the build; the notes that remain are printed for the record.
  lintian --fail-on error,warning --display-info "${debs[@]}"
else
  echo "lintian is not installed: the packages were not checked." >&2
fi
