#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build on this Linux machine: installs the cross compiler, GoogleTest's source and
# wine where missing, cross-builds the logic, the command-line tool, the demo generator and
# their tests (the windows preset), runs the tests under wine and packs the zip for Windows
# users (build/windows/veldranox-<version>-windows-x86_64.zip). Part of run-tests.sh.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

vdx_install_missing "${vdx_windows_packages[@]}"
vdx_build windows
ctest --preset windows
cmake --build --preset windows --target package
