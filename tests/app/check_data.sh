#!/usr/bin/env bash
# The data checker passes on the shipped data folder.
# Usage: check_data.sh OUTPOST_EXE CHECK_EXE DATA_DIR
set -u
check_exe=$2
data_dir=$3

output=$("$check_exe" "$data_dir" 2>&1)
status=$?
echo "$output"
if [ "$status" -ne 0 ]; then
  echo "FAIL: outpost-check exited with $status on $data_dir" >&2
  exit 1
fi
if ! grep -qE '^outpost-check: [0-9]+ records?, [0-9]+ templates?, [0-9]+ scenes?: OK$' <<<"$output"; then
  echo "FAIL: no OK summary line" >&2
  exit 1
fi
# Bad usage is a usage message and status 2, not a check.
"$check_exe" --no-such-flag >/dev/null 2>&1
status=$?
if [ "$status" -ne 2 ]; then
  echo "FAIL: an unknown flag gave status $status, expected 2" >&2
  exit 1
fi
echo "PASS"
