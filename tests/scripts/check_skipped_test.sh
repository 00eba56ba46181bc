#!/usr/bin/env bash
# scripts/check-skipped on small ctest JUnit reports and allow-lists: a skip passes only when the
# allow-list names the test with a reason, a report in which nothing ran fails, and so does a report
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
allow() {  # file, the allow-list's lines (after a comment that names a test as an example)
  local file=$1
  shift
  printf '# e.g. a.skips: not an entry, a comment\n\n%s\n' "$@" >"$file"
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
allow "$work/none.txt" ""
allow "$work/named.txt" 'b.other: another test' 'a.skips: needs a second screen'
allow "$work/bare.txt" 'a.skips:'
allow "$work/other.txt" 'a.skip: a similar name is not the name'
allow "$work/loose.txt" '- `a.skips`: the README'"'"'s old form is no entry'

# The skip rules, on reports that hold no group.
for args in "0|nothing skipped|clean.xml none.txt" \
  "1|a skip the allow-list does not name|skip.xml none.txt" \
  "0|a skip the allow-list names with a reason|skip.xml named.txt" \
  "1|a skip named without a reason|skip.xml bare.txt" \
  "1|a skip named only in a comment, or by a similar name|skip.xml other.txt" \
  "1|a line that is no entry|clean.xml loose.txt" \
  "1|a report in which nothing ran|nothing.xml named.txt"; do
  IFS='|' read -r status what files <<<"$args"
  read -r junit md <<<"$files"
  expect "$status" "$what" --groups none "$work/$junit" "$work/$md"
done
expect 1 "an allow-list that is missing" --groups none "$work/clean.xml" "$work/missing.txt"

# The groups: one test of each in the full report; each report below lacks one group, or has
# it only as a test that did not run.
full=(app.main_window_test run app.keyboard_test_x11 run app.accessibility_tree run web.batch_page run
  install.consumer run reading.ReadCodes.Order run fuzz.replay.fuzz_text run threads.churn.1 run module.Other run)
report "$work/full.xml" "${full[@]}"
expect 0 "every group present, none named" "$work/full.xml" "$work/none.txt"
expect 0 "every group present, all named" --groups window,keyboard,accessibility,page,install,reader,fuzz-replay,threads "$work/full.xml" "$work/none.txt"
# Each group: its name, the tests of the full report it has (a pattern), and the one to report
# as not run.
for group in "window ^app\. app.main_window_test" "keyboard ^app\.keyboard app.keyboard_test_x11" \
  "accessibility ^app\.accessibility app.accessibility_tree" "page ^web\. web.batch_page" \
  "install ^install\. install.consumer" "reader ^reading\. reading.ReadCodes.Order" \
  "fuzz-replay ^fuzz\. fuzz.replay.fuzz_text" "threads ^threads\. threads.churn.1"; do
  read -r name pattern test <<<"$group"
  without=()
  for ((i = 0; i < ${#full[@]}; i += 2)); do
    [[ "${full[i]}" =~ $pattern ]] || without+=("${full[i]}" "${full[i + 1]}")
  done
  report "$work/no-$name.xml" "${without[@]}"
  expect 1 "the group $name missing" "$work/no-$name.xml" "$work/none.txt"
  expect 1 "the group $name asked for and missing" --groups "$name" "$work/no-$name.xml" "$work/none.txt"
  expect 0 "the group $name missing when only the others are asked for" --groups none "$work/no-$name.xml" "$work/none.txt"
  # Present only as a test that did not run, even one the allow-list allows to skip.
  report "$work/notrun-$name.xml" "${without[@]}" "$test" notrun
  allow "$work/allows-$name.txt" "- \`$test\`: allowed here"
  expect 1 "the group $name present only as a skipped test" "$work/notrun-$name.xml" "$work/allows-$name.txt"
done
# A name that only resembles a group's does not count for it.
report "$work/lookalike.xml" myapp.x run web run install.consumer_old run reading run fuzz.replay run threads run
expect 1 "names that only resemble the groups'" "$work/lookalike.xml" "$work/none.txt"
# A run made of two ctest calls: the groups may come from either report.
report "$work/first.xml" app.main_window_test run app.keyboard_test_x11 run app.accessibility_tree run web.batch_page run \
  install.consumer run
report "$work/second.xml" reading.ReadCodes.Order run fuzz.replay.fuzz_text run threads.churn.1 run
expect 0 "the groups spread over two reports" "$work/first.xml" "$work/second.xml" "$work/none.txt"
expect 1 "one of the two reports alone" "$work/first.xml" "$work/none.txt"
expect 1 "an unknown group asked for" --groups window,bogus "$work/full.xml" "$work/none.txt"
expect 1 "an empty list of groups" --groups= "$work/full.xml" "$work/none.txt"

((failures == 0)) || exit 1
echo "check-skipped: all cases passed"
