#!/usr/bin/env bash
# Runs one fuzz target for a fixed time over its seeds and what earlier runs found, and fails
# when it finds a crash, a leak, undefined behaviour, a slow input or runaway memory.
#   run-target.sh <program> <seed folder> <work folder>
# RACER_FUZZ_SECONDS sets the time (default 20); RACER_FUZZ_ARGS adds libFuzzer flags.
set -uo pipefail
program=$1 seeds=$2 work=$3
seconds=${RACER_FUZZ_SECONDS:-20}
mkdir -p "$work/corpus" "$work/findings"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# New inputs go to the first folder only, so the committed seeds stay as they are.
# shellcheck disable=SC2086
"$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$work/findings/" ${RACER_FUZZ_ARGS:-} "$work/corpus" "$seeds" \
  >"$work/log.txt" 2>&1
status=$?
if [ "$status" -ne 0 ]; then
  tail -n 80 "$work/log.txt"
  echo "fuzz: $(basename "$program") found a fault (exit $status); input in $work/findings/" >&2
else
  grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$work/log.txt" || true
fi
exit "$status"
