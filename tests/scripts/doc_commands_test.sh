#!/usr/bin/env bash
# Runs the commands a reader would paste from the docs: every fenced sh block that calls
# scripts/run or pixmond-cli, line by line and in order, in one empty folder, where scripts/run
# and pixmond-cli are the program of this build (scripts.run tests scripts/run itself). Each
# command must exit 0. A command whose first word is not one of KNOWN fails too, so that a new
# kind of example is looked at rather than passed over; scripts/test (the README's second
# command, which is the test run itself) is left out.
#   doc_commands_test.sh BUILD_DIR MARKDOWN...   (a folder stands for the .md files in it)
set -uo pipefail
build=$(cd "$1" && pwd)
shift
program=$build/cli/pixmond-cli
[ -x "$program" ] || { echo "FAIL: $program is not built" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/run/scripts" "$work/run/build/cli" "$work/bin"
printf '#!/bin/sh\nexec "%s" "$@"\n' "$program" >"$work/run/scripts/run"
chmod +x "$work/run/scripts/run"
ln -s "$program" "$work/run/build/cli/pixmond-cli"
ln -s "$program" "$work/bin/pixmond-cli"

KNOWN='^(scripts/run|pixmond-cli|build/cli/pixmond-cli|printf|sort|echo|cat)$'
calls='(^|[|;&(]|&&|\|\|)[[:space:]]*(scripts/run|(build/cli/)?pixmond-cli)([[:space:]]|$)'

docs=()
for path in "$@"; do
  if [ -d "$path" ]; then docs+=("$path"/*.md); else docs+=("$path"); fi
done
failures=0 ran=0
for doc in "${docs[@]}"; do
  # The blocks' commands as "line number<TAB>command" (continued lines joined), one block after
  # another, each block's commands only when one of them calls the program.
  commands=$(awk -v calls="$calls" '
    /^```sh[[:space:]]*$/ { inside = 1; n = 0; any = 0; next }
    inside && /^```/ { inside = 0; if (any) for (i = 1; i <= n; i++) print lines[i]; next }
    inside {
      if (joined != "") { joined = joined " " $0 } else { joined = $0; start = NR }
      if (joined ~ /\\$/) { sub(/\\$/, "", joined); next }
      if (joined !~ /^[[:space:]]*(#|$)/) { lines[++n] = start "\t" joined; if (joined ~ calls) any = 1 }
      joined = ""
    }' "$doc")
  while IFS=$'\t' read -r number command; do
    [ -n "$command" ] || continue
    first=${command%%[[:space:]]*}
    [ "$first" = scripts/test ] && continue
    if ! [[ $first =~ $KNOWN ]]; then
      echo "FAIL: $doc:$number: '$first' is not a command this test runs: $command" >&2
      failures=$((failures + 1))
      continue
    fi
    ran=$((ran + 1))
    (cd "$work/run" && PATH=$work/bin:$PATH bash -o pipefail -c "$command" </dev/null >"$work/out" 2>"$work/err")
    status=$?
    if [ "$status" -ne 0 ]; then
      echo "FAIL: $doc:$number: exited $status: $command" >&2
      head -c 600 "$work/err" >&2
      failures=$((failures + 1))
    fi
  done <<<"$commands"
done
((ran > 0)) || { echo "FAIL: no command found in ${docs[*]}: nothing was checked" >&2; exit 1; }
((failures == 0)) || exit 1
echo "doc commands: $ran commands ran, each exited 0"
