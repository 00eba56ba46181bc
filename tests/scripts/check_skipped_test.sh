#!/usr/bin/env bash
# scripts/check-skipped on small ctest JUnit reports and READMEs: a skip passes only when the
# README names the test with a reason, a report in which nothing ran fails, and so does a report
# in which a group that must run has no test that ran.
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
expect() {  # status, description, then check-skipped's arguments
  local want=$1 what=$2
  shift 2
  "$root/scripts/check-skipped" "$@" 2>"$work/err"
  local status=$?
  [ "$status" -eq "$want" ] || { echo "FAIL: $what: status $status, not $want: $(cat "$work/err")" >&2; failures=$((failures + 1)); }
}

report "$work/skip.xml" a.runs run b.fails fail a.skips notrun
report "$work/clean.xml" a.runs run b.fails fail
report "$work/nothing.xml" a.skips notrun
readme "$work/none.md" "None."
readme "$work/named.md" '- `a.skips`: needs a second screen'
readme "$work/bare.md" '- `a.skips`:'
readme "$work/other.md" '- `a.skip`: a similar name is not the name'

# The skip rules, on reports that hold no group.
for args in "0|nothing skipped|clean.xml none.md" \
  "1|a skip the README does not name|skip.xml none.md" \
  "0|a skip the README names with a reason|skip.xml named.md" \
  "1|a skip named without a reason|skip.xml bare.md" \
  "1|a skip named only in another section, or by a similar name|skip.xml other.md" \
  "1|a report in which nothing ran|nothing.xml named.md"; do
  IFS='|' read -r status what files <<<"$args"
  read -r junit md <<<"$files"
  expect "$status" "$what" --groups none "$work/$junit" "$work/$md"
done
printf '# P\n\n## Testing\n\nNo list.\n' >"$work/nolist.md"
expect 1 "a README without the list" --groups none "$work/clean.xml" "$work/nolist.md"

# The groups: one test of each in the full report; each report below lacks one group, or has
# it only as a test that did not run.
full=(app.main_window_test run web.batch_page run install.consumer run reading.ReadCodes.Order run
  fuzz.replay.fuzz_text run threads.churn.1 run module.Other run)
report "$work/full.xml" "${full[@]}"
expect 0 "every group present, none named" "$work/full.xml" "$work/none.md"
expect 0 "every group present, all named" --groups window,page,install,reader,fuzz-replay,threads "$work/full.xml" "$work/none.md"
for group in "window app.main_window_test" "page web.batch_page" "install install.consumer" \
  "reader reading.ReadCodes.Order" "fuzz-replay fuzz.replay.fuzz_text" "threads threads.churn.1"; do
  read -r name test <<<"$group"
  without=()
  for ((i = 0; i < ${#full[@]}; i += 2)); do
    [ "${full[i]}" = "$test" ] || without+=("${full[i]}" "${full[i + 1]}")
  done
  report "$work/no-$name.xml" "${without[@]}"
  expect 1 "the group $name missing" "$work/no-$name.xml" "$work/none.md"
  expect 1 "the group $name asked for and missing" --groups "$name" "$work/no-$name.xml" "$work/none.md"
  expect 0 "the group $name missing when only the others are asked for" --groups none "$work/no-$name.xml" "$work/none.md"
  # Present only as a test that did not run, even one the README allows to skip.
  report "$work/notrun-$name.xml" "${without[@]}" "$test" notrun
  readme "$work/allows-$name.md" "- \`$test\`: allowed here"
  expect 1 "the group $name present only as a skipped test" "$work/notrun-$name.xml" "$work/allows-$name.md"
done
# A name that only resembles a group's does not count for it.
report "$work/lookalike.xml" myapp.x run web run install.consumer_old run reading run fuzz.replay run threads run
expect 1 "names that only resemble the groups'" "$work/lookalike.xml" "$work/none.md"
# A run made of two ctest calls: the groups may come from either report.
report "$work/first.xml" app.main_window_test run web.batch_page run install.consumer run
report "$work/second.xml" reading.ReadCodes.Order run fuzz.replay.fuzz_text run threads.churn.1 run
expect 0 "the groups spread over two reports" "$work/first.xml" "$work/second.xml" "$work/none.md"
expect 1 "one of the two reports alone" "$work/first.xml" "$work/none.md"
expect 1 "an unknown group asked for" --groups window,bogus "$work/full.xml" "$work/none.md"
expect 1 "an empty list of groups" --groups= "$work/full.xml" "$work/none.md"

((failures == 0)) || exit 1
echo "check-skipped: all cases passed"
