#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that the Debian packages are reproducible: the same source built again in another
# folder, at another time of day, in another time zone, locale and umask, gives packages that
# are the same byte for byte (debug symbols included); and packing the source tarball again
# gives the same tarball.
# Usage: tools/check-reproducible.sh [FIRST [SECOND]]
#   FIRST   the packages to compare (default build/package); built by tools/build-deb.sh
#           unless it already holds the packages of the checkout's tree
#   SECOND  where the second build goes (default build/reproduced/elsewhere); it is built
#           without its tests, which the packages do not contain, and from FIRST's tarball
# Exit status 0 when every package is the same, 1 when one differs (the differing files are
# listed, with diffoscope's report when it is installed).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
first=${1:-$root/build/package}
second=${2:-$root/build/reproduced/elsewhere}

tree() {
  local commit
  commit=$(git -C "$root" stash create)
  git -C "$root" rev-parse "${commit:-HEAD}^{tree}"
}
if [ "$(cat "$first/tree" 2>/dev/null)" != "$(tree)" ]; then
  "$root/tools/build-deb.sh" "$first"
fi
tarball=$(ls "$first"/veldranox_*.orig.tar.xz)

# The tarball: the tree's files with the commit's time, so the same for every packing of the
# commit (a tarball of uncommitted changes has the time of its packing).
if [ "$(cat "$first/commit" 2>/dev/null)" = "$(git -C "$root" rev-parse HEAD)" ]; then
  upstream=$(basename "$tarball" .orig.tar.xz)
  upstream=${upstream#veldranox_}
  git -C "$root" archive --format=tar --prefix="veldranox-$upstream/" HEAD | xz -9 -T1 |
    cmp - "$tarball"
  echo "The source tarball packs the same again."
fi

mkdir -p "$second"
(
  umask 0002
  export TZ=Pacific/Kiritimati LC_ALL=C.UTF-8 LANG=C.UTF-8
  export DEB_BUILD_OPTIONS="nocheck${DEB_BUILD_OPTIONS:+ $DEB_BUILD_OPTIONS}"
  "$root/tools/build-deb.sh" --no-lintian --source "$tarball" "$second"
)

status=0
for package in "$first"/*.deb; do
  name=$(basename "$package")
  if [ ! -e "$second/$name" ]; then
    echo "DIFFERS: $name was not built again" >&2
    status=1
  elif cmp -s "$package" "$second/$name"; then
    echo "same: $name"
  else
    echo "DIFFERS: $name" >&2
    if command -v diffoscope >/dev/null; then
      diffoscope "$package" "$second/$name" >&2 || true
    else
      diff <(dpkg-deb --ctrl-tarfile "$package" | tar -xO ./md5sums) \
        <(dpkg-deb --ctrl-tarfile "$second/$name" | tar -xO ./md5sums) >&2 || true
    fi
    status=1
  fi
done
for package in "$second"/*.deb; do
  [ -e "$first/$(basename "$package")" ] || { echo "DIFFERS: only the second build made $(basename "$package")" >&2; status=1; }
done
[ $status -eq 0 ] && echo "The packages are reproducible."
exit $status
