#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every command and option that "PROGRAM --help" lists appears in each DOCUMENT (a man page
# source, a completion script), so that none of them falls behind the program. The program
# runs without a display, as its --help must.
# Usage: options_documented.sh PROGRAM DOCUMENT...
set -euo pipefail
program=$1
shift
help=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --help)
name=$(basename "$program")

# Options: words that begin with "-" after a blank or a comma ("  -o, --output DIR").
mapfile -t options < <(grep -oE '(^|[][ ,|])--?[A-Za-z][A-Za-z-]*' <<<"$help" | sed 's/^[][ ,|]*//' |
  sort -u)
# Commands: the word after the program's name in the usage lines ("  veldranox-cli vork ...").
mapfile -t commands < <(sed -nE "s/^ *(Usage: *)?$name ([a-z]+)( .*)?\$/\\2/p" <<<"$help" |
  sort -u)
if [ ${#options[@]} -eq 0 ]; then
  echo "$name --help lists no options"
  exit 1
fi

missing=0
for document in "$@"; do
  # Man pages write the hyphens of options as "\-".
  text=$(sed 's/\\-/-/g' "$document")
  for word in "${options[@]}" "${commands[@]}"; do
    if ! grep -qE -- "(^|[^A-Za-z-])$word([^A-Za-z-]|\$)" <<<"$text"; then
      echo "$(basename "$document"): '$word' of $name --help is not described"
      missing=1
    fi
  done
done
[ $missing -eq 0 ] && echo "${#options[@]} options and ${#commands[@]} commands of $name found in: $*"
exit $missing
