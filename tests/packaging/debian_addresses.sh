#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian files must state the contact, home page and bug address as CMakeLists.txt sets
# them (debian/ is read by tools that cannot be handed the build's values).
# Usage: debian_addresses.sh DEBIAN_FOLDER CONTACT HOME_PAGE BUG_ADDRESS
set -euo pipefail
debian=$1 contact=$2 home=$3 bugs=$4
status=0
expect() {
  if ! grep -Fxq -- "$2" "$debian/$1"; then
    echo "debian/$1 lacks the line: $2" >&2
    status=1
  fi
}
expect control "Maintainer: $contact"
expect control "Homepage: $home"
expect copyright "Upstream-Contact: $contact"
expect copyright "Source: $home"
expect upstream/metadata "Bug-Database: $bugs"
expect upstream/metadata "Bug-Submit: $bugs"
expect upstream/metadata "Repository-Browse: $home"
exit $status
