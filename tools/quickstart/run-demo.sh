#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets everything up, builds, makes a synthetic VORK sample and converts it as the program's
# main job does: GSAS data files, the MAUD script and VELDRANOX_protocol.txt.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

vdx_install_missing
vdx_build

demo="$VDX_ROOT/demo"
rm -rf "$demo"
mkdir -p "$demo/sample" "$demo/output"
"$VDX_BUILD/tools/demo/veldranox-demo" vork "$demo/sample"

set +e
"$VDX_BUILD/src/cli/veldranox-cli" vork --monitors "$demo/sample/steel_protocol.txt" \
  -o "$demo/output" "$demo/sample/steel.A00" >"$demo/protocol-on-screen.txt"
status=$?
set -e

echo
echo "The converted sample is in $demo/output:"
echo "  $(ls "$demo/output" | grep -c '\.gda$') GSAS data files (steel_A00.gda ... steel_S71.gda)"
echo "  steel_MAUD_script.cif and VELDRANOX_protocol.txt"
# The protocol's closing lines: the error summary and the end time.
sed -n '/^\(Program encountered no errors!\|Errors encountered:\)/,$p' "$demo/protocol-on-screen.txt"
exit $status
