#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the user guide's screenshots of the real windows under a virtual X display.
# Needs: xvfb xauth fonts-dejavu-core (apt-get install -y xvfb xauth fonts-dejavu-core).
# Usage: tools/screenshots.sh [BUILD_FOLDER]   (default: the default preset's build/default)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build/default"}
cmake --build "$build" --target veldranox_screenshots
mkdir -p "$root/docs/screenshots"
# A fixed, plain environment so that the pictures do not depend on the desktop that runs this.
env -u QT_QPA_PLATFORM -u QT_STYLE_OVERRIDE LANG=C.UTF-8 LC_ALL=C.UTF-8 \
    xvfb-run -a -s "-screen 0 1280x800x24 -dpi 96" \
    "$build/src/app/veldranox_screenshots" "$root/docs/screenshots"
