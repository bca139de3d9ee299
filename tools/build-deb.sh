#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian packages as Debian builds them, from the source tarball of the commit:
#   OUTPUT/veldranox_<version>.orig.tar.xz   the tracked files of the commit (git archive)
#   OUTPUT/veldranox-<version>/              that tarball unpacked, with debian/
#   OUTPUT/*.deb                             veldranox-cli, veldranox, python3-veldranox and
#                                            their -dbgsym packages (dpkg-buildpackage -b)
# The build has Debian's flags and runs the test suite (dh_auto_test); lintian then checks the
# packages, pedantic notes included, and errors and warnings fail. Missing packaging tools and
# build dependencies (debian/control) are installed first.
# Usage: tools/build-deb.sh [--no-lintian] [--source TARBALL] [OUTPUT]
#   OUTPUT            default build/package
#   --source TARBALL  build that source tarball instead of packing one from the checkout
# Uncommitted changes of tracked files are built too (from a stash commit; untracked files
# never are); OUTPUT/tree names the tree that was packed, OUTPUT/commit the commit. DEB_BUILD_OPTIONS is passed on (nocheck: no tests); the build runs on one job per
# core unless it names parallel=N. When ccache is installed, the compiler's results are kept in
# build/ccache-deb, so that a second build of the same sources, in any folder, compiles
# nothing again.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/quickstart/setup.sh"
lintian=1
source_tarball=""
while [ $# -gt 0 ]; do
  case $1 in
    --no-lintian) lintian=0 ;;
    --source) source_tarball=$(realpath "$2") && shift ;;
    *) break ;;
  esac
  shift
done
output=$(mkdir -p "${1:-$VDX_ROOT/build/package}" && cd "${1:-$VDX_ROOT/build/package}" && pwd)

# Only what a packager needs: the packaging tools, then the build dependencies that
# debian/control names (apt-get build-dep), not the developers' toolchain.
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
missing=()
for package in "${vdx_package_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

version=$(dpkg-parsechangelog -l "$VDX_ROOT/debian/changelog" -S Version)
upstream=${version%-*}
tarball=$output/veldranox_$upstream.orig.tar.xz

rm -rf "$output/veldranox-$upstream"
rm -f "$output"/*.deb "$output"/veldranox_*.buildinfo "$output"/veldranox_*.changes \
  "$output/tree" "$output/commit"
if [ -n "$source_tarball" ]; then
  [ "$source_tarball" = "$tarball" ] || cp "$source_tarball" "$tarball"
else
  commit=$(git -C "$VDX_ROOT" stash create)
  commit=$(git -C "$VDX_ROOT" rev-parse "${commit:-HEAD}")
  git -C "$VDX_ROOT" archive --format=tar --prefix="veldranox-$upstream/" "$commit" |
    xz -9 -T1 >"$tarball"
fi
tar -xf "$tarball" -C "$output"
if ! (cd "$output/veldranox-$upstream" && dpkg-checkbuilddeps 2>/dev/null); then
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get build-dep -y -qq --no-install-recommends \
    "$output/veldranox-$upstream"
fi

if command -v ccache >/dev/null; then
  # Debian's flags map the source folder to "." in what the compiler writes, so that the
  # results are the same from any folder; ccache is told so (no folder in its hash, paths
  # below the output folder compared relative to it). Its cache is named here, since
  # debhelper gives the build a home folder of its own.
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache CMAKE_C_COMPILER_LAUNCHER=ccache
  export CCACHE_DIR=$VDX_ROOT/build/ccache-deb CCACHE_BASEDIR=$output CCACHE_NOHASHDIR=1
fi
case " ${DEB_BUILD_OPTIONS-} " in
  *" parallel="*) ;;
  *) export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:+$DEB_BUILD_OPTIONS }parallel=$(nproc)" ;;
esac
(cd "$output/veldranox-$upstream" && dpkg-buildpackage -us -uc -b)

if [ -z "$source_tarball" ]; then
  git -C "$VDX_ROOT" rev-parse "$commit^{tree}" >"$output/tree"
  echo "$commit" >"$output/commit"
fi
printf 'Built %s\n' "$output"/*.deb
if [ "$lintian" = 1 ]; then
  # Errors and warnings fail the build; the notes that remain are printed for the record.
  lintian --pedantic --fail-on error,warning --display-info \
    "$output/veldranox_${version}_$(dpkg --print-architecture).changes"
fi
