#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tools/convert-samples.sh on demo samples: a clean sample, one with files missing (error
# events), one that does not exist (refused), each sample's own monitor file through GNU
# parallel's replacement strings; and two samples of one name, refused before anything runs.
# Usage: convert_samples_test.sh SOURCE_FOLDER PROGRAM_FOLDER...
set -euo pipefail
source_folder=$1
shift
for folder in "$@"; do PATH="$folder:$PATH"; done
if ! command -v parallel >/dev/null; then
  echo "GNU parallel is not installed: the check is skipped"
  [ "${VDX_REQUIRE_TOOLS-}" = 1 ] && exit 1
  exit 77
fi
script="$source_folder/tools/convert-samples.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() {
  echo "FAILED: $*"
  echo "--- output:"
  cat out.txt
  exit 1
}

veldranox-demo vork archive/2009 --name steel >/dev/null
veldranox-demo vork archive/2010 --name copper >/dev/null
rm archive/2010/copper.B0[0-4]

status=0
"$script" -j 2 converted archive/2009/steel.A00 archive/2010/copper.A00 archive/2011/brass.A00 \
  -- --monitors '{//}/{/.}_protocol.txt' >out.txt 2>&1 || status=$?
[ $status -eq 1 ] || fail "exit status $status instead of 1"
grep -qE '^steel +0 +converted: converted/steel$' out.txt || fail "steel is not reported as converted"
grep -qE '^copper +1 +converted with error events: see converted/copper/VELDRANOX_protocol.txt$' \
  out.txt || fail "copper is not reported with its error events"
grep -qE '^brass +2 +refused' out.txt || fail "brass is not reported as refused"
grep -q "archive/2011/brass.A00:.*does not exist" out.txt || fail "the refusal of brass is not shown"
[ "$(ls converted/steel | grep -c '\.gda$')" -eq 1368 ] || fail "steel's data files are missing"
grep -q "Errors encountered:  5" converted/copper/VELDRANOX_protocol.txt ||
  fail "copper's protocol does not count its 5 missing files"
# The monitor counts came from each sample's own protocol file.
grep -q "steel_protocol.txt" converted/steel/VELDRANOX_protocol.txt ||
  fail "steel was converted without its monitor file"
[ ! -e converted/brass ] || fail "the refused sample left a folder"
[ -s converted/conversions.log ] || fail "GNU parallel's job log is missing"

mkdir -p archive/again
cp archive/2009/steel.A00 archive/again/
status=0
"$script" twice archive/2009/steel.A00 archive/again/steel.A00 >out.txt 2>&1 || status=$?
[ $status -eq 2 ] || fail "two samples of one name: exit status $status instead of 2"
grep -q "two samples are called steel" out.txt || fail "the name clash is not explained"
[ ! -e twice ] || fail "the name clash left an output folder"
echo "convert-samples.sh reports each sample's status"
