#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every screenshot that the AppStream metainfo names is a picture of docs/screenshots, of the
# width and height the metainfo gives for it: retaken pictures must not leave it behind.
# Usage: metainfo_screenshots.sh METAINFO SCREENSHOT_FOLDER
set -euo pipefail
metainfo=$1
folder=$2
count=0
failed=0
while read -r width height name; do
  count=$((count + 1))
  picture="$folder/$name"
  if [ ! -f "$picture" ]; then
    echo "$name: named by the metainfo, but not in $folder"
    failed=1
    continue
  fi
  # A PNG file's IHDR chunk holds the width and the height as 32-bit big-endian numbers from
  # byte 16 on.
  read -r w0 w1 w2 w3 h0 h1 h2 h3 < <(od -An -tu1 -j16 -N8 "$picture")
  actual_width=$(((w0 << 24) | (w1 << 16) | (w2 << 8) | w3))
  actual_height=$(((h0 << 24) | (h1 << 16) | (h2 << 8) | h3))
  if [ "$actual_width" != "$width" ] || [ "$actual_height" != "$height" ]; then
    echo "$name: the metainfo says ${width}x$height, the picture is ${actual_width}x$actual_height"
    failed=1
  fi
done < <(sed -nE 's|.*<image[^>]* width="([0-9]+)" height="([0-9]+)"[^>]*>[^<]*/([^/<]+)</image>.*|\1 \2 \3|p' \
  "$metainfo")
if [ $count -eq 0 ]; then
  echo "the metainfo names no screenshots"
  exit 1
fi
[ $failed -eq 0 ] && echo "$count screenshots found as the metainfo describes them"
exit $failed
