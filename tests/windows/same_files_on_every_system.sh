#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Converts the demo data with veldranox-cli as a user would and checks every file the runs
# write against the digests recorded from the Linux build (same_files_digests.txt): the Windows
# build, run under wine with Windows paths, must write the same bytes.
#
#   same_files_on_every_system.sh STYLE DIGESTS WORK CLI DEMO [EMULATOR]
#
# STYLE is "posix" (paths as Linux has them) or "windows" (Windows paths on wine's drive Z:,
# which is "/"; the emulator runs the .exe files). WORK is emptied and filled with the data, the
# outputs and digests.txt, the digest of every single file, kept for comparing the two builds
# file by file when a group differs.
#
# The runs: a whole VORK sample with monitor counts, in a folder with a non-ASCII name
# (Messungen/Stahl_ü); a part of it normalised by a vanadium table, named in the long form
# "\\?\..."; a HELMI set in a folder whose path is longer than Windows' 260 characters; a sum
# of three samples, given with "/" where the others use "\". The protocols may differ only in their time lines and in the
# spelling of the folders (masked below). With STYLE windows, a run with German regional
# settings checks that the time lines and the numbers take the Windows formats.
#
# When the files change on purpose, record the Linux build's new digests:
#   VDX_RECORD_DIGESTS=1 tests/windows/same_files_on_every_system.sh posix \
#     tests/windows/same_files_digests.txt /tmp/same-files \
#     build/default/src/cli/veldranox-cli build/default/tools/demo/veldranox-demo
set -euo pipefail
export LC_ALL=C.UTF-8  # wine hands non-ASCII arguments over in the locale's character set

style="$1"
expected="$2"
work="$3"
cli="$4"
demo="$5"
emulator="${6:-}"

run() {
  if [ -n "$emulator" ]; then "$emulator" "$@"; else "$@"; fi
}

# The path as the program is given it. Windows: "Z:" and "\", or "/" when asked, or the long
# form "\\?\Z:\...".
native() {
  local path="$1" separator="${2:-\\}"
  if [ "$style" = windows ]; then
    case "$separator" in
      long) path="\\\\?\\Z:${path//\//\\}" ;;
      *) path="Z:${path//\//$separator}" ;;
    esac
  fi
  printf '%s' "$path"
}

rm -rf "$work"
mkdir -p "$work"
work="$(cd "$work" && pwd)"
data="$work/data"
out="$work/out"
run "$demo" all "$(native "$data")" >/dev/null

vork="$work/Messungen/Stahl_ü"
mkdir -p "$vork"
mv "$data/vork/"* "$vork/"
helmi="$work"
for i in 1 2 3 4 5; do helmi="$helmi/HELMI_Messzeit_2012_Mai_Reihe_$i$(printf '%030d' "$i")"; done
mkdir -p "$helmi"
mv "$data/helmi/"* "$helmi/"
sum="$data/sum"

# convert NAME ARGUMENTS...: one run into out/NAME, its standard output and exit status kept.
convert() {
  local name="$1"
  shift
  mkdir -p "$out/$name"
  set +e
  run "$cli" "$@" >"$out/$name/stdout.txt" 2>"$out/$name/stderr.txt"
  echo $? >"$out/$name/status.txt"
  set -e
}

p() { native "$@"; }  # a path as the program is given it
convert vork vork --monitors "$(p "$vork/steel_protocol.txt")" -o "$(p "$out/vork")" \
  "$(p "$vork/steel.A00")"
convert vork_vanadium vork --vanadium 2004 --multiplier 10 --shift 3 --fix-zeroes \
  --detectors C-F --positions 0-35 -o "$(p "$out/vork_vanadium")" "$(p "$vork/steel.A00" long)"
convert helmi helmi --script "$(p "$helmi/helmi_setup.py")" \
  --vanadium "$(p "$helmi/vanadium_a.dat")" --vanadium "$(p "$helmi/vanadium_b.dat")" \
  --vanadium "$(p "$helmi/vanadium_c.dat")" --multiplier 1000 -o "$(p "$out/helmi")" \
  "$(p "$helmi/run0042.dat")" "$(p "$helmi/run0042a.dat")" "$(p "$helmi/run0042b.dat")" \
  "$(p "$helmi/run0042c.dat")"
convert sum sum -o "$(p "$out/sum" /)" \
  --sample "1=$(p "$sum/sample1/sample1.A00" /)" \
  --monitors "1=$(p "$sum/sample1/sample1_protocol.txt" /)" \
  --coefficients "1=$(p "$sum/sample1/sample1_coefficients.txt" /)" \
  --sample "2=$(p "$sum/sample2/sample2.A00" /)" --rotate 2=-5 \
  --monitors "2=$(p "$sum/sample2/sample2_protocol.txt" /)" \
  --coefficients "2=$(p "$sum/sample2/sample2_coefficients.txt" /)" \
  --sample "3=$(p "$sum/sample3/sample3.A00" /)" --rotate 3=10

# The texts that may differ: the time lines after "... start at" and "... end at", and the
# folders, which begin with the work folder as the program spells it (the rest of such a line
# is compared with "/" for "\"); a path given in the long form keeps it in the protocol.
# Line ends stay, but standard output has CR LF on Windows.
root="$(native "$work")"
long_root="$(native "$work" long)"
mask() {
  ROOT="$root" LONG_ROOT="$long_root" awk '
    function replaced(text, from, to,   done, at) {
      done = ""
      while ((at = index(text, from)) > 0) {
        done = done substr(text, 1, at - 1) to
        text = substr(text, at + length(from))
      }
      return done text
    }
    {
      line = $0
      end = sub(/\r$/, "", line) ? "\r" : ""
      if (time) {
        line = "<time>"
        time = 0
      } else if (index(line, ENVIRON["ROOT"]) > 0) {
        line = replaced(line, ENVIRON["LONG_ROOT"], "<work>")
        line = replaced(line, ENVIRON["ROOT"], "<work>")
        gsub(/\\/, "/", line)
      }
      if (line ~ /^VELDRANOX protocol file (start|end) at$/) time = 1
      printf "%s%s\n", line, end
    }' "$1"
}

results="$work/compared"
mkdir -p "$results"
(cd "$out" && find . -type f | sort) | while read -r file; do
  file="${file#./}"
  mkdir -p "$results/$(dirname "$file")"
  case "$file" in
    */stdout.txt | */stderr.txt) mask "$out/$file" | tr -d '\r' >"$results/$file" ;;
    */VELDRANOX_protocol.txt | */SumSample_protocol.txt) mask "$out/$file" >"$results/$file" ;;
    *) cp "$out/$file" "$results/$file" ;;
  esac
done
(cd "$results" && find . -type f | sort | sed 's#^\./##' | xargs -d '\n' sha256sum) >"$work/digests.txt"

# One line per text file, one per run for its data files (count and digest of their digests).
grouped="$work/grouped.txt"
{
  awk '$2 ~ /\.(txt|cif)$/ { print $2, $1 }' "$work/digests.txt"
  for name in $(cd "$results" && ls); do
    files="$(grep -E "^[0-9a-f]+  $name/" "$work/digests.txt" | grep -vE '\.(txt|cif)$' || true)"
    if [ -n "$files" ]; then
      printf '%s/data-files %d %s\n' "$name" "$(printf '%s\n' "$files" | wc -l)" \
        "$(printf '%s\n' "$files" | sha256sum | cut -d' ' -f1)"
    fi
  done
} | sort >"$grouped"

if [ "${VDX_RECORD_DIGESTS:-0}" = 1 ]; then
  {
    echo "# The Linux build's outputs of tests/windows/same_files_on_every_system.sh:"
    echo "# <file> <sha-256>, or <run>/data-files <count> <sha-256 of their digest listing>"
    cat "$grouped"
  } >"$expected"
  echo "recorded the digests in $expected"
  exit 0
fi

status=0
if ! diff <(grep -v '^#' "$expected") "$grouped" >"$work/differences.txt"; then
  echo "The files written differ from the Linux build's (< recorded, > this build):" >&2
  cat "$work/differences.txt" >&2
  echo "Every file's digest: $work/digests.txt; the masked outputs: $results" >&2
  status=1
fi

# Windows takes its time, date and number formats from the user's regional settings (wine
# takes them from LANG): German ones give 14:03:27 (21.12.2011) and a decimal comma.
if [ "$style" = windows ]; then
  regional="$work/regional"
  mkdir -p "$regional"
  set +e
  sample1="$data/sum/sample1"
  env LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 "$emulator" "$cli" vork --detectors A-A --positions 0-1 \
    --monitors "$(native "$sample1/sample1_protocol.txt")" -o "$(native "$regional")" \
    "$(native "$sample1/sample1.A00")" | tr -d '\r' >"$regional/stdout.txt"
  set -e
  time_line="$(sed -n 2p "$regional/stdout.txt")"
  # The short forms carry a day and a month of one or two digits (wine writes 3.1.2027 where
  # Windows may write 03.01.2027), and an hour of one or two: take either, on any date.
  if ! [[ "$time_line" =~ ^[0-9]{1,2}:[0-9]{2}:[0-9]{2}\ \([0-9]{1,2}\.[0-9]{1,2}\.[0-9]{2,4}\)$ ]]; then
    echo "With German regional settings the time line is '$time_line', not like" \
      "'14:03:27 (21.12.2011)'" >&2
    status=1
  fi
  if ! grep -qE '^Monitor counts: [0-9]+,[0-9]+$' "$regional/stdout.txt"; then
    echo "With German regional settings the monitor coefficients have no decimal comma:" >&2
    grep '^Monitor counts: ' "$regional/stdout.txt" >&2 || true
    status=1
  fi
fi
exit $status
