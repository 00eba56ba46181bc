#!/usr/bin/env bash
# Runs a test program for ctest and turns a skip it reports only in its output into ctest's:
#   skips_as_status.sh PATTERN PROGRAM [ARGUMENTS...]
# A failure (any status but 0) stays that failure, whatever else was skipped. When the program
# passed and a line of its output matches PATTERN (grep -E), this ends with 77, which the test's
# SKIP_RETURN_CODE makes a skip. ctest's SKIP_REGULAR_EXPRESSION would call a run that failed
# and skipped a skip too.
set -uo pipefail
pattern=$1
shift
output=$(mktemp)
trap 'rm -f "$output"' EXIT
"$@" 2>&1 | tee "$output"
status=${PIPESTATUS[0]}
((status == 0)) || exit "$status"
if grep -Eq -- "$pattern" "$output"; then
  echo "skips_as_status: $1 skipped: $(grep -E -- "$pattern" "$output" | head -n 3 | tr '\n' ' ')" >&2
  exit 77
fi
exit 0
