#!/usr/bin/env bash
# Runs the commands the docs show: every fenced sh block of the Markdown files given, in order,
# in one scratch folder, which is HOME as well, and checks each command's exit status: 0, or the
# one its comment names ("# status 141"). A block is run in one shell, line by line (continued
# lines joined), so that `export` and `cd` hold for the lines after them.
#   - A block marked as an illustration (```sh illustration) is shown, not run: it needs a display,
#     Windows, root's power over the machine (apt install), or it is one of the long builds and
#     measurements that the scripts' own tests and CI run (scripts/setup, scripts/windows, the
#     benchmarks). Such a block still has to hold commands, and one of each kind is counted.
#   - A block naming a file (```cpp hello.cpp) is written into the folder for the commands after it.
#   - In the folder, scripts/run is this build's pixmond-cli (scripts.run tests scripts/run itself)
#     and build/ is this build folder.
#   - The folder holds logo.png, a small picture (a red disc on transparency), for the commands
#     that put the user's own logo in a code.
#   - scripts/test, the test run itself, is left out, and the docs show their ctest lines as
#     illustrations: run from inside a test run they would run its tests a second time, a
#     sanitizer build's among them.
#   - A command whose first word is not one of KNOWN fails, so that a new kind of command is
#     looked at (run, or marked as an illustration) rather than run blindly.
#   - g++ gets the flags in PIXMOND_DOC_CXXFLAGS first: the build's own, so that a sanitizer
#     build's libraries link.
#   doc_commands_test.sh BUILD_DIR MARKDOWN...   (a folder stands for the .md files in it)
set -uo pipefail
build=$(cd "$1" && pwd)
shift
program=$build/cli/pixmond-cli
[ -x "$program" ] || { echo "FAIL: $program is not built" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
folder=$work/home
mkdir -p "$folder/scripts" "$work/bin"
printf '#!/bin/sh\nexec "%s" "$@"\n' "$program" >"$folder/scripts/run"
chmod +x "$folder/scripts/run"
ln -s "$build" "$folder/build"
ln -s "$program" "$work/bin/pixmond-cli"
python3 - "$folder/logo.png" <<'PYTHON'
import struct, sys, zlib
side = 48
rows = b"".join(
    b"\0" + b"".join(
        b"\xc0\x20\x20\xff" if (x - 23.5) ** 2 + (y - 23.5) ** 2 < 22 ** 2 else b"\0\0\0\0"
        for x in range(side))
    for y in range(side))
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
with open(sys.argv[1], "wb") as out:
    out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 6, 0, 0, 0))
              + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
PYTHON
# PIXMOND_DOC_CXXFLAGS: flags g++ adds, those the build was made with (a sanitizer build's).
flags=${PIXMOND_DOC_CXXFLAGS:-}
if [ -n "${flags// /}" ]; then
  printf '#!/bin/sh\nexec "%s" %s "$@"\n' "$(command -v g++)" "$flags" >"$work/bin/g++"
  chmod +x "$work/bin/g++"
fi

KNOWN='^(scripts/run|pixmond-cli|build/cli/pixmond-cli|printf|sort|echo|cat|head|export|cmake|ctest|g\+\+|pkg-config)$'

docs=()
for path in "$@"; do
  if [ -d "$path" ]; then docs+=("$path"/*.md); else docs+=("$path"); fi
done
failures=0 ran=0 shown=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
for doc in "${docs[@]}"; do
  # Each block as records: "B<TAB>line<TAB>kind<TAB>file" at its start, then "C<TAB>line<TAB>command"
  # for its commands, or "F<TAB>line<TAB>text" for the lines of a block naming a file.
  records=$(awk '
    !inside && /^```/ {
      info = substr($0, 4); n = split(info, word, /[[:space:]]+/)
      inside = 1; joined = ""
      if (word[1] == "sh") { kind = (word[2] == "illustration") ? "illustration" : "run" }
      else if (n >= 2 && word[2] != "") { kind = "file" }
      else { kind = "other" }
      if (kind != "other") print "B\t" NR "\t" kind "\t" word[2]
      next
    }
    inside && /^```[[:space:]]*$/ { inside = 0; next }
    inside && kind == "file" { print "F\t" NR "\t" $0; next }
    inside && (kind == "run" || kind == "illustration") {
      if (joined != "") { joined = joined " " $0 } else { joined = $0; start = NR }
      if (joined ~ /\\$/) { sub(/\\$/, "", joined); next }
      if (joined !~ /^[[:space:]]*(#|$)/) print "C\t" start "\t" joined
      joined = ""
    }' "$doc")
  kind="" block_start=0 commands=() numbers=() file=""
  run_block() {
    case $kind in
      file) return ;;
      illustration)
        ((${#commands[@]})) || fail "$doc:$block_start: an illustration without a command"
        shown=$((shown + 1))
        return ;;
      run) ;;
      *) return ;;
    esac
    ((${#commands[@]})) || { fail "$doc:$block_start: an sh block without a command"; return; }
    local script=$work/block.sh i command first expected
    : >"$work/statuses"
    {
      echo "cd \"$folder\""
      for i in "${!commands[@]}"; do
        command=${commands[$i]}
        first=${command%%[[:space:]]*}
        [ "$first" = scripts/test ] && continue
        if ! [[ $first =~ $KNOWN ]]; then
          fail "$doc:${numbers[$i]}: '$first' is not a command this test runs (mark the block as an illustration?): $command"
          continue
        fi
        printf '{ %s\n} </dev/null >"%s/out.%s" 2>"%s/err.%s"; echo "%s $?" >>"%s/statuses"\n' \
          "$command" "$work" "$i" "$work" "$i" "$i" "$work"
      done
    } >"$script"
    (export HOME=$folder PATH=$work/bin:$PATH; bash -o pipefail "$script")
    for i in "${!commands[@]}"; do
      command=${commands[$i]}
      [ "${command%%[[:space:]]*}" = scripts/test ] && continue
      status=$(sed -n "s/^$i //p" "$work/statuses")
      [ -n "$status" ] || continue  # not run: failed above
      ran=$((ran + 1))
      expected=0
      [[ $command =~ \#[[:space:]]*status[[:space:]]+([0-9]+) ]] && expected=${BASH_REMATCH[1]}
      if [ "$status" -ne "$expected" ]; then
        fail "$doc:${numbers[$i]}: exited $status, not $expected: $command"
        head -c 600 "$work/err.$i" >&2
      fi
    done
  }
  while IFS=$'\t' read -r type number rest; do
    case $type in
      B)
        run_block
        kind=${rest%%$'\t'*} file=${rest#*$'\t'} block_start=$number commands=() numbers=()
        [ "$kind" != file ] || : >"$folder/$file"
        ;;
      C) commands+=("$rest") numbers+=("$number") ;;
      F) printf '%s\n' "$rest" >>"$folder/$file" ;;
    esac
  done <<<"$records"
  run_block
  kind=""
done
((ran > 0)) || { echo "FAIL: no command ran from ${docs[*]}: nothing was checked" >&2; exit 1; }
((failures == 0)) || exit 1
echo "doc commands: $ran commands ran, each with its status; $shown illustrations shown, not run"
