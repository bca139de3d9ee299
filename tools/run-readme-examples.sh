#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every example of the README that is marked as runnable, in the order they stand, so
# that the README cannot promise what the programs no longer do.
#
# A runnable example is a fenced block whose info string is "sh runnable":
#
#     ```sh runnable
#     veldranox-demo all demo
#     ```
#
# Each block runs in its own bash with -e and -o pipefail, starting in one fresh folder that
# all blocks share (so a later block finds what an earlier one wrote), with `tools` there
# leading to this checkout's tools folder. A block whose first line is "# needs: COMMAND..."
# is left out, and said so, when one of those commands is not installed (with
# VDX_REQUIRE_TOOLS=1 in the environment, as in continuous integration, that is a failure).
#
# Usage: tools/run-readme-examples.sh [PROGRAM_FOLDER...]
#   PROGRAM_FOLDER  folders put in front of PATH (default: the default preset's build folders
#                   of veldranox-cli and veldranox-demo)
# Environment: VDX_README (default: the README.md of this checkout).
# Exit status: 0 when every block succeeded, 1 when one failed (its output is shown and the
# folder is kept), 2 when there is nothing to run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
readme=${VDX_README:-"$root/README.md"}

if [ $# -eq 0 ]; then
  set -- "$root/build/default/src/cli" "$root/build/default/tools/demo"
fi
for folder in "$@"; do
  PATH="$(cd "$folder" && pwd):$PATH"
done
export PATH

# Each block goes into a file of its own, named by its number and its first line.
blocks=$(mktemp -d)
trap 'rm -rf "$blocks"' EXIT
awk -v blocks="$blocks" '
  /^```sh runnable[ \t]*$/ { inside = 1; count++; file = sprintf("%s/%03d-%d", blocks, count, NR + 1); printf "" > file; next }
  inside && /^```[ \t]*$/ { inside = 0; close(file); next }
  inside { print > file }
  END { if (inside) { print "unterminated runnable block at line " NR > "/dev/stderr"; exit 1 } }
' "$readme"
mapfile -t files < <(find "$blocks" -type f | sort)
if [ ${#files[@]} -eq 0 ]; then
  echo "No runnable examples in $readme" >&2
  exit 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/veldranox-readme.XXXXXX")
ln -s "$root/tools" "$work/tools"
ran=0
for file in "${files[@]}"; do
  text=$(cat "$file")
  where="$(basename "$readme"), line ${file##*-}"
  needs=$(sed -n '1s/^# needs: *//p' <<<"$text")
  missing=""
  for command in $needs; do
    command -v "$command" >/dev/null || missing="$missing $command"
  done
  if [ -n "$missing" ]; then
    echo "left out ($where): not installed:$missing"
    [ "${VDX_REQUIRE_TOOLS-}" = 1 ] && exit 1
    continue
  fi
  if ! output=$(cd "$work" && bash -e -o pipefail -c "$text" 2>&1); then
    echo "FAILED ($where):" >&2
    sed 's/^/    /' <<<"$text" >&2
    echo "  output:" >&2
    sed 's/^/    /' <<<"$output" | tail -n 40 >&2
    echo "  The examples' folder is kept: $work" >&2
    exit 1
  fi
  echo "ok ($where)"
  ran=$((ran + 1))
done
rm -rf "$work"
echo "$ran of ${#files[@]} README examples ran successfully."
