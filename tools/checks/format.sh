#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that every C++ file of the checkout is formatted as the repository's .clang-format
# says, with clang-format 14 (other versions format some constructs differently). Changes
# nothing; to mend a finding, run clang-format -i on the files it names.
#
#   tools/checks/format.sh [SOURCE_ROOT]     (default: the checkout this script is in)
set -euo pipefail

root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}"
cd "$root"

formatter=""
for candidate in clang-format-14 clang-format; do
  if command -v "$candidate" >/dev/null; then
    formatter="$candidate"
    break
  fi
done
if [ -z "$formatter" ]; then
  echo "format: clang-format is missing (apt-get install clang-format-14)" >&2
  exit 2
fi
if ! "$formatter" --version | grep -q 'version 14\.'; then
  echo "format: $formatter is not version 14 ($("$formatter" --version))" >&2
  exit 2
fi

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
  mapfile -t files < <(find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
fi
if ! "$formatter" --dry-run --Werror "${files[@]}"; then
  echo "format: the files above differ from .clang-format; run $formatter -i on them" >&2
  exit 1
fi
echo "format: ${#files[@]} C++ files as .clang-format says"
