#!/usr/bin/env bash
# scripts/check-skipped on small ctest JUnit reports and READMEs: a skip passes only when the
# README names the test with a reason, and a report in which nothing ran fails.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

report() {  # file, then "name status" pairs
  local file=$1
  shift
  {
    echo '<?xml version="1.0" encoding="UTF-8"?><testsuite name="x" tests="0">'
    while (($#)); do
      if [ "$2" = notrun ]; then
        echo "<testcase name=\"$1\" classname=\"$1\" status=\"notrun\"><skipped message=\"SKIP_REGULAR_EXPRESSION_MATCHED\"/></testcase>"
      else
        echo "<testcase name=\"$1\" classname=\"$1\" status=\"$2\"/>"
      fi
      shift 2
    done
    echo '</testsuite>'
  } >"$file"
}
readme() {  # file, allowed-skip lines
  local file=$1
  shift
  printf '# P\n\n## Testing\n\nText.\n\n### Tests that may skip\n\n%s\n\n## Performance\n\n- `a.skips`: not here\n' "$*" >"$file"
}
expect() {  # status, description, junit, readme
  "$root/scripts/check-skipped" "$3" "$4" 2>"$work/err"
  local status=$?
  [ "$status" -eq "$1" ] || { echo "FAIL: $2: status $status, not $1: $(cat "$work/err")" >&2; failures=$((failures + 1)); }
}

report "$work/skip.xml" a.runs run b.fails fail a.skips notrun
report "$work/clean.xml" a.runs run b.fails fail
report "$work/nothing.xml" a.skips notrun
readme "$work/none.md" "None."
readme "$work/named.md" '- `a.skips`: needs a second screen'
readme "$work/bare.md" '- `a.skips`:'
readme "$work/other.md" '- `a.skip`: a similar name is not the name'

expect 0 "nothing skipped" "$work/clean.xml" "$work/none.md"
expect 1 "a skip the README does not name" "$work/skip.xml" "$work/none.md"
expect 0 "a skip the README names with a reason" "$work/skip.xml" "$work/named.md"
expect 1 "a skip named without a reason" "$work/skip.xml" "$work/bare.md"
expect 1 "a skip named only in another section, or by a similar name" "$work/skip.xml" "$work/other.md"
expect 1 "a report in which nothing ran" "$work/nothing.xml" "$work/named.md"
printf '# P\n\n## Testing\n\nNo list.\n' >"$work/nolist.md"
expect 1 "a README without the list" "$work/clean.xml" "$work/nolist.md"

((failures == 0)) || exit 1
echo "check-skipped: all cases passed"
