#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Packs the Windows zip as users get it, unpacks it and runs its programs from the unpacked
# folder under wine, where no DLL of the compiler's runtime exists: they must run alone.
#
#   zip_runs_where_unpacked.sh CPACK CMAKE CPACK_CONFIG WORK EMULATOR
set -euo pipefail
cpack="$1"
cmake="$2"
config="$3"
work="$4"
emulator="$5"

rm -rf "$work"
mkdir -p "$work/unpacked"
"$cpack" -G ZIP --config "$config" -B "$work" >/dev/null
zip="$(ls "$work"/veldranox-*-windows-x86_64.zip)"
(cd "$work/unpacked" && "$cmake" -E tar xf "$zip")
folder="$(ls -d "$work/unpacked"/veldranox-*)"

status=0
fail() {
  echo "$1" >&2
  status=1
}

listing="$(cd "$folder" && ls)"
expected="$(printf '%s\n' LICENSE.txt README-Windows.txt vdxhelp.doc veldranox-cli.exe \
  veldranox-demo.exe)"
[ "$listing" = "$expected" ] || fail "The zip holds $(echo $listing), not $(echo $expected)"
# Notepad of older Windows shows a file with bare LF line ends as one line.
readme="$folder/README-Windows.txt"
if [ "$(grep -c $'\r$' "$readme")" != "$(wc -l <"$readme")" ]; then
  fail "README-Windows.txt does not end every line with CR LF"
fi

version="$("$emulator" "$folder/veldranox-cli.exe" --version | tr -d '\r')"
[[ "$version" == "veldranox-cli "* ]] || fail "veldranox-cli.exe --version printed '$version'"
"$emulator" "$folder/veldranox-demo.exe" vork "Z:${work//\//\\}\\demo" >/dev/null ||
  fail "veldranox-demo.exe from the zip failed"
set +e
"$emulator" "$folder/veldranox-cli.exe" vork --single -o "Z:${work//\//\\}\\demo" \
  "Z:${work//\//\\}\\demo\\steel.A00" >"$work/protocol.txt"
converted=$?
set -e
[ "$converted" -eq 0 ] || fail "veldranox-cli.exe from the zip converted with status $converted"
[ -f "$work/demo/steel_A00.gda" ] || fail "veldranox-cli.exe from the zip wrote no steel_A00.gda"
exit $status
