#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets everything up, checks that the layers of src/ include one way only, builds and runs the
# whole test suite: once as released, once more under the address and undefined-behaviour
# sanitizers (the sanitize preset), and the suites of the conversions that work on several
# threads and of the windows under the thread sanitizer (the threads preset); then the Windows
# build of the logic, the command-line tool and its tests, run under wine, and its zip (the
# windows preset).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

vdx_install_missing
"$VDX_ROOT/tools/checks/layers.sh"
vdx_build default
ctest --preset default

# No test may depend on the day: the suite once more with the clock one second before midnight
# of 3 January (a day and a month of one digit), 29 February and 31 December, so that runs go
# on into the next day, month and year. libfaketime fakes the wall clock only, so that timeouts
# and timed waits keep the real monotonic clock (Debian 12's libfaketime then fails Python's
# time.sleep() with EINVAL: the Python tests wait without it). Left out: the test that kills
# runs at measured moments (nothing to do with dates, and long), the one that starts the tool
# under a tight address-space limit (the preloaded libfaketime does not fit in it), and the sum
# window's cancel test, which races the sum against the Escape key and loses now and then under
# faketime's slower clock. Where faketime cannot fake the clock, the stage says so and is left
# out (in continuous integration, VDX_REQUIRE_TOOLS=1, it fails).
if [ "$(faketime '2028-02-29 12:00:00' date +%F 2>/dev/null)" = 2028-02-29 ]; then
  for day in 2027-01-03 2028-02-29 2027-12-31; do
    echo "The suite on $day, into the next day:"
    # The library is preloaded by hand rather than through the faketime command, which makes
    # every process share its clock through a semaphore: a process forked while another holds
    # it (GNU parallel's jobs, say) can wait on it for ever. Each process starts at the time
    # given and its clock runs on from there.
    env LD_PRELOAD='/usr/$LIB/faketime/libfaketime.so.1' FAKETIME="@$day 23:59:59" \
      FAKETIME_DONT_FAKE_MONOTONIC=1 ctest --preset default \
      -E '^(ProcessFaults\.(ARunKilledAtAnyMoment|MemoryRunningOutAnywhere)|SumWindow\.EscapeCancels)'
  done
else
  echo "faketime cannot fake the clock on this machine: the suite on other dates is left out." >&2
  [ "${VDX_REQUIRE_TOOLS-}" = 1 ] && exit 1
fi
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
