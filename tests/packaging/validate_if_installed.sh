#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a validator of the installed metadata when it is installed, and reports the check as
# skipped (exit status 77) when it is not. With --silent, anything the validator prints fails
# the check too: desktop-file-validate prints its hints but passes them. With VDX_REQUIRE_TOOLS=1
# in the environment (continuous integration) a missing validator fails the check.
# Usage: validate_if_installed.sh [--silent] VALIDATOR ARGUMENT...
set -uo pipefail
silent=0
if [ "$1" = "--silent" ]; then
  silent=1
  shift
fi
if ! command -v "$1" >/dev/null; then
  echo "$1 is not installed: the check is skipped"
  [ "${VDX_REQUIRE_TOOLS-}" = 1 ] && exit 1
  exit 77
fi
output=$("$@" 2>&1)
status=$?
[ -n "$output" ] && echo "$output"
[ $status -ne 0 ] && exit 1
[ $silent -eq 1 ] && [ -n "$output" ] && exit 1
exit 0
