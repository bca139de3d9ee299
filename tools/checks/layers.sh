#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that the layers of src/ include one way only: a folder may include from itself and
# from the folders below it, never from one above it or beside it, and the logic includes no
# Qt. The build links the layers the same way (src/CMakeLists.txt); this check also catches a
# header that is included but not linked.
#
#   tools/checks/layers.sh [SOURCE_ROOT]     (default: the checkout this script is in)
set -euo pipefail

root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}"
cd "$root/src"

logic="core formats vork helmi sum instruments"
# What each folder may include, itself included.
declare -A may=(
  [core]="core"
  [formats]="core formats"
  [vork]="core formats vork"
  [helmi]="core formats helmi"
  [sum]="core formats vork sum"
  [instruments]="$logic"
  [notice]="notice"
  [ui]="$logic notice ui"
  [cli]="$logic notice cli"
  # The notice (the program's name, version and addresses) is a leaf every program may show.
  # The Python module stands on the logic alone, beside the command-line tool.
  [python]="$logic notice python"
  [app]="$logic notice ui app"
)

failures=0
fail() {
  echo "$1" >&2
  failures=$((failures + 1))
}

for folder in */; do
  folder="${folder%/}"
  if [ -z "${may[$folder]+set}" ]; then
    fail "src/$folder: not in the layer map of tools/checks/layers.sh; give it its place"
    continue
  fi
  is_logic=0
  [[ " $logic " == *" $folder "* ]] && is_logic=1
  while IFS=: read -r file line text; do
    if [[ "$text" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]*)\" ]]; then
      included="${BASH_REMATCH[1]}"
      if [[ "$included" != */* ]]; then
        fail "src/$file:$line: \"$included\" names no folder (write \"<folder>/$included\")"
        continue
      fi
      from="${included%%/*}"
      if [[ " ${may[$folder]} " != *" $from "* ]]; then
        fail "src/$file:$line: $folder includes $included, but $folder may include only from: ${may[$folder]}"
      fi
    elif [ "$is_logic" -eq 1 ] && [[ "$text" =~ \<Q[A-Za-z]*\> ]]; then
      fail "src/$file:$line: the logic uses the standard library only, not Qt ($text)"
    fi
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include' --include='*.h' --include='*.cpp' "$folder" || true)
done

if [ "$failures" -gt 0 ]; then
  echo "layers: $failures finding(s) against the one-way order of the layers" >&2
  exit 1
fi
echo "layers: every include of src/ points down"
