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
build=$VDX_ROOT/build/windows

# wine's server ends a few seconds after the last Windows program has ended, and a program that
# starts in that moment fails ("wine client error: ... Connection reset by peer"), which the
# tests meet now and then on a busy machine. So one server stays for the whole test run, and
# is ended with this script. The build's wine prefix is made before (by running one program);
# the first program under the lasting server starts wine's own services, which live as long as
# the server: it runs with nothing attached, so that no test's output stays open in them.
wineserver=$(sed -n 's/^VELDRANOX_WINESERVER:FILEPATH=//p' "$build/CMakeCache.txt")
if [ -x "$build/wine-run.sh" ] && [ -x "$wineserver" ]; then
  cli=$build/src/cli/veldranox-cli.exe
  "$build/wine-run.sh" "$cli" --version </dev/null >/dev/null 2>&1
  WINEPREFIX=$build/wineprefix "$wineserver" -w
  WINEPREFIX=$build/wineprefix "$wineserver" -p </dev/null >/dev/null 2>&1
  trap 'WINEPREFIX=$build/wineprefix "$wineserver" -k 2>/dev/null || true' EXIT
  "$build/wine-run.sh" "$cli" --version </dev/null >/dev/null 2>&1
fi
ctest --preset windows
cmake --build --preset windows --target package
