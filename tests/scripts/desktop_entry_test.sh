#!/usr/bin/env bash
# The desktop entry passes desktop-file-validate without an error, a warning or a hint (such as
# two main categories, which would list the window twice in a menu): the tool's status stays 0
# for hints, so any output fails.
#   desktop_entry_test.sh ENTRY
set -uo pipefail
out=$(desktop-file-validate "$1" 2>&1)
status=$?
if [ "$status" -ne 0 ] || [ -n "$out" ]; then
  echo "FAIL: desktop-file-validate $1 (status $status): $out" >&2
  exit 1
fi
echo "desktop entry: clean"
