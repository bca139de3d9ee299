#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages into a minimal Debian 12 system, as a facility's machines get
# them, and uses them there: first the command-line package alone, as on a cluster node (no
# window system may come with it), which converts a demo sample; then the desktop program and
# the Python module, which give their versions; then all three are purged, and nothing of
# theirs may be left (no __pycache__, no documentation folder).
# Usage: tools/check-install.sh [PACKAGES [SYSTEM]]   (as root)
#   PACKAGES  the folder of the .deb files (default build/package)
#   SYSTEM    the folder of the minimal system (default build/debian-12), made afresh for each
#             check from SYSTEM.tar, which debootstrap makes when missing from the Debian
#             mirror this machine's apt uses for bookworm ($VDX_DEBIAN_MIRROR to choose another)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
packages=$(cd "${1:-$root/build/package}" && pwd)
system=${2:-$root/build/debian-12}
mirror=${VDX_DEBIAN_MIRROR:-$(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' \
  'Created-By: Packages' 2>/dev/null | awk '$2 == "bookworm" { print $1; exit }')}
if [ -z "$mirror" ]; then
  echo "check-install: apt names no Debian 12 (bookworm) mirror here; give one in VDX_DEBIAN_MIRROR" >&2
  exit 1
fi

rm -rf "$system"
if [ ! -s "$system.tar" ]; then
  debootstrap --variant=minbase bookworm "$system" "$mirror" >"$system.log" 2>&1 ||
    { tail -n 20 "$system.log" >&2; exit 1; }
  tar -cf "$system.tar.new" -C "$system" . && mv "$system.tar.new" "$system.tar"
else
  mkdir -p "$system" && tar -xf "$system.tar" -C "$system"
fi
mount -t proc proc "$system/proc"
trap 'umount "$system/proc"' EXIT
inside() { chroot "$system" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C.UTF-8 "$@"; }
# apt's output goes to a log, shown when it fails.
apt() {
  inside env DEBIAN_FRONTEND=noninteractive apt-get -y -qq "$@" >"$system.apt.log" 2>&1 ||
    { tail -n 30 "$system.apt.log" >&2; exit 1; }
}
install() { apt install --no-install-recommends "$@"; }

rm -rf "$system/tmp/veldranox"
mkdir -p "$system/tmp/veldranox"
for name in veldranox-cli veldranox python3-veldranox; do
  cp "$packages/${name}_"*.deb "$system/tmp/veldranox/$name.deb"
done
apt update

install /tmp/veldranox/veldranox-cli.deb
window_system=$(inside dpkg-query -W -f '${Package}\n' | grep -E '^(libx11|libwayland|libgl|libqt)' || true)
if [ -n "$window_system" ]; then
  echo "veldranox-cli brought a window system along:" $window_system >&2
  exit 1
fi
inside veldranox-cli --version | head -n 1
inside veldranox-demo --version | head -n 1
inside sh -c 'cd /tmp/veldranox && veldranox-demo vork sample >/dev/null &&
  veldranox-cli vork -q -o out sample/steel.A00 2>/dev/null && test -s out/steel_S71.gda &&
  test -s out/steel_MAUD_script.cif'
echo "veldranox-cli converted the demo sample."

install /tmp/veldranox/veldranox.deb /tmp/veldranox/python3-veldranox.deb
inside veldranox --version | head -n 1
inside python3 -c 'import veldranox; print("python3-veldranox", veldranox.__version__)'

# What the packages installed, then the purge: none of it may remain, nor a folder of ours.
owned=$(inside dpkg -L veldranox-cli veldranox python3-veldranox | sort -u)
apt purge veldranox veldranox-cli python3-veldranox
left=""
while read -r path; do
  [ -e "$system$path" ] && [ ! -d "$system$path" ] && left="$left $path"
done <<<"$owned"
for folder in /usr/lib/python3/dist-packages/veldranox /usr/share/doc/veldranox \
  /usr/share/doc/veldranox-cli /usr/share/doc/python3-veldranox /usr/share/veldranox; do
  [ -e "$system$folder" ] && left="$left $folder"
done
if [ -n "$left" ]; then
  echo "The purge left behind:$left" >&2
  exit 1
fi
echo "The packages install, run and purge without a trace on Debian 12."
