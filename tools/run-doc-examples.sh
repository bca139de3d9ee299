#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every runnable example of the README and of the pages under docs/, so that the
# documentation cannot promise what the programs no longer do. Each page's examples run in
# order in one shell, as a reader types them into one terminal: a `cd` or a variable of one
# block holds in the next, and the data an example needs is made by an earlier block of the
# same page. Each page starts in a fresh folder of its own, with `tools` there leading to this
# checkout's tools folder.
#
# A runnable example is a fenced block whose info string is "sh runnable" or "python runnable"
# (run with the interpreter of VDX_PYTHON, in the page's folder):
#
#     ```sh runnable
#     veldranox-demo all demo
#     ```
#
# A block whose first line is "# needs: COMMAND..." is left out, and said so, when one of those
# commands is not installed; a Python block when the veldranox module cannot be imported (with
# VDX_REQUIRE_TOOLS=1 in the environment, as in continuous integration, either is a failure).
#
# Usage: tools/run-doc-examples.sh [PROGRAM_FOLDER...]
#   PROGRAM_FOLDER  folders put in front of PATH (default: the default preset's build folders
#                   of veldranox-cli and veldranox-demo)
# Environment: VDX_DOC_PAGES (default: README.md and docs/**/*.md of this checkout); VDX_PYTHON,
# the interpreter of the Python blocks (default python3; "none" leaves them out), and PYTHONPATH
# for it.
# Exit status: 0 when every block succeeded, 1 when one failed (the block and its output are
# shown and the page's folder is kept), 2 when there is nothing to run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -n "${VDX_DOC_PAGES-}" ]; then
  read -r -a pages <<<"$VDX_DOC_PAGES"
else
  mapfile -t pages < <(cd "$root" && { echo README.md; find docs -name '*.md' | sort; })
fi

if [ $# -eq 0 ]; then
  set -- "$root/build/default/src/cli" "$root/build/default/tools/demo"
fi
for folder in "$@"; do
  PATH="$(cd "$folder" && pwd):$PATH"
done
export PATH
python=${VDX_PYTHON:-python3}
export MPLBACKEND=Agg  # a plot in an example opens no window
# The examples and their outputs are written for numbers with "." (the demo's coefficients
# files among them): they run so whatever the locale of the one who runs them.
export LC_ALL=C.UTF-8
python_ok=0
if [ "$python" = none ]; then
  # Asked to leave the Python blocks out (the sanitizers' build, whose module a plain
  # interpreter cannot load; its own tests run it under the sanitizers' runtimes).
  python_ok=skip
elif "$python" -c 'import veldranox' 2>/dev/null; then
  python_ok=1
fi

scripts=$(mktemp -d)
trap 'rm -rf "$scripts"' EXIT
total=0
for page in "${pages[@]}"; do
  file=$page
  [ -f "$file" ] || file=$root/$page
  script=$scripts/$(echo "$page" | tr '/' '_').sh
  # One script per page: each block announces itself (for the report of a failure), then its
  # text as it stands; a Python block goes to python3 as a here-document.
  awk -v page="$page" -v python_ok="$python_ok" -v require="${VDX_REQUIRE_TOOLS-}" '
    function leave(why) { printf "echo \"left out (%s, line %d): %s\"\n", page, start, why; if (require == "1") print "exit 1" }
    /^```(sh|python) runnable[ \t]*$/ {
      inside = 1; kind = ($0 ~ /python/) ? "python" : "sh"; start = NR + 1; text = ""; first = ""; blocks++
      next
    }
    inside && /^```[ \t]*$/ {
      inside = 0
      missing = ""
      if (first ~ /^# needs: /) {
        n = split(substr(first, 10), needs, " ")
        for (i = 1; i <= n; i++) missing = missing " " needs[i]
      }
      printf "printf \"%%s\\n\" \"%s, line %d\" >\"$VDX_BLOCK\"\n", page, start
      if (kind == "python" && python_ok == "skip") { printf "echo \"left out (%s, line %d): Python blocks not asked for\"\n", page, start; next }
      if (kind == "python" && python_ok != "1") { leave("the veldranox module cannot be imported"); next }
      if (missing != "") printf "for c in%s; do command -v \"$c\" >/dev/null || { echo \"left out (%s, line %d): not installed: $c\"; [ \"${VDX_REQUIRE_TOOLS-}\" = 1 ] && exit 1; continue 2; }; done\n", missing, page, start
      if (missing != "") print "for once in 1; do"
      if (kind == "python") printf "\"$VDX_PYTHON\" - <<'\''__VDX_PYTHON__'\''\n%s__VDX_PYTHON__\n", text
      else printf "%s", text
      if (missing != "") print "done"
      next
    }
    inside { if (text == "") first = $0; text = text $0 "\n" }
    END {
      if (inside) { print "unterminated runnable block at line " NR > "/dev/stderr"; exit 1 }
      printf "# blocks: %d\n", blocks
    }
  ' "$file" >"$script"
  blocks=$(sed -n 's/^# blocks: //p' "$script")
  [ "$blocks" -gt 0 ] || continue
  total=$((total + blocks))
  work=$(mktemp -d "${TMPDIR:-/tmp}/veldranox-docs.XXXXXX")
  ln -s "$root/tools" "$work/tools"
  export VDX_BLOCK=$work/.block VDX_PYTHON=$python
  if ! output=$(cd "$work" && bash -e -o pipefail "$script" 2>&1); then
    echo "FAILED ($(cat "$VDX_BLOCK" 2>/dev/null || echo "$page")):" >&2
    sed 's/^/    /' <<<"$output" | tail -n 40 >&2
    echo "  The page's folder is kept: $work" >&2
    exit 1
  fi
  [ -n "$output" ] && grep '^left out' <<<"$output" || true
  echo "ok ($page: $blocks examples)"
  rm -rf "$work"
done
if [ "$total" -eq 0 ]; then
  echo "No runnable examples in ${pages[*]}" >&2
  exit 2
fi
echo "$total examples of ${#pages[@]} pages ran successfully."
