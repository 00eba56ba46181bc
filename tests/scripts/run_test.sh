#!/usr/bin/env bash
# scripts/run on a configured and built folder: quiet, builds only what pixmond-cli needs,
# configures nothing, hands the program's own exit status back; a build that fails shows the end
# of its log and the log's path, with a status of its own, and runs nothing.
#   run_test.sh BUILD_DIR
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$1
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() {  # expected status, arguments...
  local expected=$1
  shift
  BUILD_DIR=$build "$root/scripts/run" "$@" >"$work/out" 2>"$work/err"
  local status=$?
  [ "$status" -eq "$expected" ] || fail "scripts/run $* exited $status, not $expected: $(cat "$work/err")"
}

# A folder configured and built by another script (the sanitizer builds) has not been through
# scripts/run before: its first run may say what it checks. The second has nothing to do.
run 0 --version
run 0 --version
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ "$(cat "$work/out")" = "pixmond-cli $version" ] || fail "--version printed '$(cat "$work/out")'"
[ ! -s "$work/err" ] || fail "a build with nothing to do printed: $(head -c 500 "$work/err")"
log=$build/run-build.log
grep -q 'Built target pixmond-cli' "$log" || fail "the log does not show pixmond-cli built: $(head -c 500 "$log")"
! grep -E 'Built target (.*test.*|pixmond|pixmond_app|pixmond_logo|pixmond_icon)$' "$log" \
  || fail "built more than the command line needs"
! grep -q 'Configuring' "$log" || fail "configured a folder that was configured already"

# The program's statuses pass through: 1 the module refused, 2 a usage error.
run 1 "   "
run 2 --no-such-option

# A build that fails: a folder with a build system whose cache CMake cannot read.
bad=$work/bad-build
mkdir -p "$bad"
echo 'not a cache' >"$bad/CMakeCache.txt"
printf 'all:\n\tfalse\n' >"$bad/Makefile"
touch "$bad/.setup-packages-checked-cli"
BUILD_DIR=$bad "$root/scripts/run" --version >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 125 ] || fail "a failed build exited $status, not 125"
[ ! -s "$work/out" ] || fail "the program ran after a failed build: $(cat "$work/out")"
grep -q 'CMakeCache.txt' "$work/err" || fail "the end of the log is not shown: $(cat "$work/err")"
grep -qF "the build step failed; the whole log is $bad/run-build.log" "$work/err" || fail "the log's path is not shown: $(cat "$work/err")"
tail -n 1 "$work/err" | grep -qF "rm -rf $bad" || fail "how to start clean is not shown: $(cat "$work/err")"

((failures == 0)) || exit 1
echo "scripts/run: all checks passed"
