#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every fuzz target for a bounded time over a fresh corpus: the seeds that the demo-data
# generators make plus the kept regression inputs of fuzz/regressions/<target>/. Builds
# nothing: build the fuzz preset first (cmake --preset fuzz && cmake --build --preset fuzz).
#
#   fuzz/run-fuzzers.sh [BUILD_DIR [SECONDS]]     (defaults: build/fuzz, 60)
#
# VDX_FUZZ_JOBS (default 1) runs that many targets side by side. A finding (crash, sanitizer
# report, leak, time-out, broken rule) fails the run; its input is kept as
# <work folder>/findings/<target>/crash-* (or timeout-*, leak-*, slow-unit-*), ready to be
# added to fuzz/regressions/<target>/ once it is fixed.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/fuzz}"
seconds="${2:-60}"
jobs="${VDX_FUZZ_JOBS:-1}"

if [ ! -d "$build" ]; then
  echo "run-fuzzers: $build is missing; build the fuzz preset first" >&2
  exit 2
fi
# The targets run from the seeds' folder, so a build folder given relative to the caller's
# folder is made absolute first.
build="$(cd "$build" && pwd)"
seeder="$build/fuzz/veldranox-fuzz-seeds"

if [ ! -x "$seeder" ]; then
  echo "run-fuzzers: $seeder is missing; build the fuzz preset first" >&2
  exit 2
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/vdx-fuzz.XXXXXX")"
echo "run-fuzzers: $seconds s per target, work folder $work"
"$seeder" "$work/seeds" >/dev/null

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:symbolize=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

# One target: corpus = seeds + regressions; its output goes to a log of its own.
run_target() {
  local target="$1"
  local binary="$build/fuzz/fuzz_$target"
  local corpus="$work/corpus/$target"
  local findings="$work/findings/$target"
  mkdir -p "$corpus" "$findings"
  cp "$work/seeds/$target"/* "$corpus"/
  if [ -d "$root/fuzz/regressions/$target" ]; then
    cp "$root/fuzz/regressions/$target"/* "$corpus"/ 2>/dev/null || true
  fi
  if [ ! -x "$binary" ]; then
    echo "run-fuzzers: $binary is missing" >"$work/$target.log"
    return 1
  fi
  # Inputs that make a reader hang count as findings: no input may take 5 s. The files
  # the command-line seeds name lie in the work folder, which is also where they are run.
  (cd "$work/seeds/files" &&
    "$binary" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2560 -max_len=65536 \
      -artifact_prefix="$findings/" -print_final_stats=1 "$corpus") >"$work/$target.log" 2>&1
}

targets=()
for folder in "$work/seeds"/*/; do
  name="$(basename "$folder")"
  [ "$name" = files ] || targets+=("$name")
done

failed=()
passed=0
declare -A pids=()
finish() {
  local target="$1" pid="$2"
  if wait "$pid"; then
    passed=$((passed + 1))
    echo "  $target: $(grep -Eo 'stat::number_of_executed_units: *[0-9]+' "$work/$target.log" |
      grep -Eo '[0-9]+$' || echo '?') inputs, no finding"
  else
    failed+=("$target")
    echo "  $target: FINDING (log $work/$target.log)"
    tail -n 40 "$work/$target.log" | sed 's/^/    /'
  fi
}
for target in "${targets[@]}"; do
  while [ "${#pids[@]}" -ge "$jobs" ]; do
    for running in "${!pids[@]}"; do
      if ! kill -0 "${pids[$running]}" 2>/dev/null; then
        finish "$running" "${pids[$running]}"
        unset "pids[$running]"
      fi
    done
    [ "${#pids[@]}" -ge "$jobs" ] && sleep 1
  done
  run_target "$target" &
  pids[$target]=$!
done
for running in "${!pids[@]}"; do
  finish "$running" "${pids[$running]}"
done

echo
echo "fuzz: $passed passed, ${#failed[@]} failed"
if [ "${#failed[@]}" -gt 0 ]; then
  echo "run-fuzzers: findings in $work/findings (${failed[*]})"
  exit 1
fi
rm -rf "$work"
