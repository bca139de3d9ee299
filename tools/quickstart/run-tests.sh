#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets everything up, checks that the layers of src/ include one way only, builds and runs the
# whole test suite: once as released, once more under the address and undefined-behaviour
# sanitizers (the sanitize preset), and the suites of the conversions that work on several
# threads under the thread sanitizer (the threads preset); then the Windows build of the
# logic, the command-line tool and its tests, run under wine, and its zip (the windows preset).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

vdx_install_missing
"$VDX_ROOT/tools/checks/layers.sh"
vdx_build default
ctest --preset default
vdx_build sanitize
ctest --preset sanitize
vdx_build threads
# The thread sanitizer's runtime cannot start under every kernel's address-space layout; there
# the stage says so and is left out rather than failing for the machine's sake.
if "$VDX_ROOT/build/threads/tests/core/core_tests" --gtest_list_tests >/dev/null 2>&1; then
  ctest --preset threads
else
  echo "The thread sanitizer cannot start on this machine: its stage is left out." >&2
fi
"$VDX_ROOT/tools/quickstart/run-windows-tests.sh"
