#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Converts many VORK samples at once with GNU parallel, one sample per job and one output
# folder per sample, and reports the exit status of each.
#
# Usage: tools/convert-samples.sh [-j JOBS] OUTPUT_FOLDER SAMPLE_FILE... [-- VORK_OPTIONS...]
#
#   SAMPLE_FILE   any one spectrum file of a sample (archive/2009/steel.A00); the sample is
#                 converted into OUTPUT_FOLDER/<sample name> (here OUTPUT_FOLDER/steel)
#   VORK_OPTIONS  options of "veldranox-cli vork" for every sample; GNU parallel's replacement
#                 strings name each sample's own files: {//} is the folder of SAMPLE_FILE and
#                 {/.} the sample name, so "--monitors {//}/{/.}_protocol.txt" reads each
#                 sample's monitor counts from the protocol file beside it
#   -j JOBS       samples converted side by side (default: one per core); each conversion
#                 shares the cores among the jobs on threads of its own (VELDRANOX_THREADS, unless
#                 set: the cores this script may use divided by the jobs that run at once)
#
# The protocol of each sample is its OUTPUT_FOLDER/<sample>/VELDRANOX_protocol.txt; messages on
# standard error are prefixed by the sample file; GNU parallel's job log is
# OUTPUT_FOLDER/conversions.log.
# Exit status: 0 when every sample was converted without error events, 1 when any had error
# events or was refused (the table says which), 2 for a usage error (nothing is converted).
set -euo pipefail

usage() {
  sed -n '6,20s/^# \{0,1\}//p' "$0" >&2
  exit 2
}

jobs=100%
if [ "${1-}" = "-j" ]; then
  [ $# -ge 2 ] || usage
  jobs=$2
  shift 2
fi
[ $# -ge 2 ] || usage
output=$1
shift
files=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  files+=("$1")
  shift
done
[ "${1-}" = "--" ] && shift
options=("$@")
[ ${#files[@]} -gt 0 ] || usage
command -v parallel >/dev/null || { echo "convert-samples.sh: GNU parallel is not installed" >&2; exit 2; }
command -v veldranox-cli >/dev/null || { echo "convert-samples.sh: veldranox-cli is not on PATH" >&2; exit 2; }

# A sample name is the file's base name without its extension; two samples of one name would
# write into the same folder.
declare -A seen=()
names=()
for file in "${files[@]}"; do
  base=${file##*/}
  name=${base%.*}
  if [ -n "${seen[$name]-}" ]; then
    echo "convert-samples.sh: two samples are called $name (${seen[$name]} and $file);" \
      "convert them into different output folders" >&2
    exit 2
  fi
  seen[$name]=$file
  names+=("$name")
done

mkdir -p "$output"
log="$output/conversions.log"
# The cores are shared among the jobs that run at once: one thread each when every core has a
# sample, more when there are fewer jobs (or samples) than cores. nproc counts the cores this
# script may use (its affinity), not the machine's.
cores=$(nproc)
case $jobs in
  *[!0-9%]* | '' | %) side_by_side=$cores ;;  # parallel's +N, -N and expressions: about a core each
  *%) side_by_side=$((cores * ${jobs%\%} / 100)) ;;
  *) side_by_side=$jobs ;;
esac
[ "$side_by_side" -ge 1 ] || side_by_side=1
[ "$side_by_side" -le ${#files[@]} ] || side_by_side=${#files[@]}
threads=$((cores / side_by_side))
[ "$threads" -ge 1 ] || threads=1
export VELDRANOX_THREADS="${VELDRANOX_THREADS:-$threads}"
# The protocols printed on standard output are those in each sample's folder: not repeated.
set +e
parallel --jobs "$jobs" --joblog "$log" --tagstring '{}:' --quote \
  veldranox-cli vork "${options[@]}" -o "$output/{/.}" {} ::: "${files[@]}" >/dev/null
set -e

# The job log has one line per sample after its header: Seq Host Starttime JobRuntime Send
# Receive Exitval Signal Command, tab-separated; Seq is the sample's place on the command line.
declare -A statuses=()
while IFS=$'\t' read -r seq _ _ _ _ _ exitval signal _; do
  [ "$seq" = "Seq" ] && continue
  statuses[$seq]=$exitval
  [ "$signal" != 0 ] && statuses[$seq]="signal $signal"
done <"$log"

worst=0
printf '%-24s %-7s %s\n' "sample" "status" "result"
for i in "${!files[@]}"; do
  status=${statuses[$((i + 1))]-"not run"}
  case $status in
    0) result="converted: $output/${names[$i]}" ;;
    1) result="converted with error events: see $output/${names[$i]}/VELDRANOX_protocol.txt" ;;
    2) result="refused: see the message of ${files[$i]} above" ;;
    *) result="did not complete" ;;
  esac
  printf '%-24s %-7s %s\n' "${names[$i]}" "$status" "$result"
  [ "$status" = 0 ] || worst=1
done
exit $worst
