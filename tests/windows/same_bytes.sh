#!/usr/bin/env bash
# pixmond-cli.exe under Wine writes exactly the bytes the Linux pixmond-cli writes, for a table
# of texts, levels, sizes and colours in every format, to a file and to standard output, and
# refuses what the Linux program refuses with the same status and message. Every run must end
# with the status expected of it, and a picture made must not be empty.
#   same_bytes.sh LINUX_PROGRAM WINDOWS_PROGRAM WINDOWS_BUILD_FOLDER
# Either program missing is a failure: the comparison never passes having compared nothing.
set -euo pipefail
linux=$(realpath -m "$1") windows=$(realpath -m "$2") build=$(realpath -m "$3")
root=$(cd "$(dirname "$0")/../.." && pwd)
[ -x "$linux" ] || { echo "same_bytes: the Linux program $linux is missing (build it first: scripts/setup)" >&2; exit 1; }
[ -f "$windows" ] || { echo "same_bytes: the Windows program $windows is missing (scripts/windows)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

long=$(printf '二维码生成器%.0s' {1..70})  # 420 characters, 1,260 bytes: version 40 at H
texts=("你好，Pixmond" "😀🎉 emoji" "混合 mixed 123 ABC \$%*+-./:" "https://example.com/路径?q=1&r=二" "0123456789012345" "$long")
# Each row: the options after the text. Every format, every level, sizes and colours.
rows=(
  "-t bmp -l H" "-t png -l M -s 333" "-t svg -l Q -s 300x200" "-t ascii -l L" "-t utf8 -l H"
  "-t bmp -l L -s 150x420 --fg 1E3A8A --bg FFF8E7" "-t png --fg 8B0000 --bg FFFFFF -s 513"
  "-t svg -l L --fg 00AA55"
)

compared=0 failed=0
fail() { failed=$((failed + 1)); echo "same_bytes: $*" >&2; }
same() {  # what, then two files
  compared=$((compared + 1))
  if ! cmp -s "$2" "$3"; then
    fail "differs: $1 ($(wc -c <"$2") bytes on Linux, $(wc -c <"$3") on Windows)"
  fi
}
win() { "$root/scripts/wine-run" "$build" "$windows" "$@"; }
# Both programs with the same arguments and standard input (the file "input"): each must end
# with the expected status; then standard output and standard error must be the same, and a
# picture written (status 0) must not be empty, so that two empty outputs never pass.
#   both WHAT STATUS ARGUMENTS...
both() {
  local what=$1 want=$2 lstatus=0 wstatus=0
  shift 2
  "$linux" "$@" <input >linux.out 2>linux.err || lstatus=$?
  win "$@" <input >windows.out 2>windows.err || wstatus=$?
  [ "$lstatus" = "$want" ] || fail "$what: status $lstatus on Linux, expected $want"
  [ "$wstatus" = "$want" ] || fail "$what: status $wstatus on Windows, expected $want"
  if [ "$want" = 0 ]; then
    [ -s linux.out ] || fail "$what: nothing on standard output on Linux"
    [ -s windows.out ] || fail "$what: nothing on standard output on Windows"
  else
    [ -s linux.err ] || fail "$what: no message on Linux"
  fi
  same "$what, standard output" linux.out windows.out
  same "$what, standard error" linux.err windows.err
}
: >input

for t in "${!texts[@]}"; do
  text=${texts[$t]}
  for row in "${rows[@]}"; do
    # shellcheck disable=SC2086
    read -ra options <<<"$row"
    ext=${options[1]}
    lstatus=0 wstatus=0
    "$linux" "$text" "${options[@]}" -o "linux.$ext" 2>linux.err || lstatus=$?
    win "$text" "${options[@]}" -o "windows.$ext" 2>windows.err || wstatus=$?
    [ "$lstatus" = 0 ] && [ "$wstatus" = 0 ] || fail "status $lstatus on Linux, $wstatus on Windows, expected 0: text $t, $row"
    [ -s "linux.$ext" ] && [ -s "windows.$ext" ] || fail "a file is missing or empty: text $t, $row"
    same "file, text $t, $row" "linux.$ext" "windows.$ext"
    same "standard error, text $t, $row" linux.err windows.err
    rm -f "linux.$ext" "windows.$ext"
    # Every format to standard output.
    both "standard output, text $t, $row" 0 "$text" "${options[@]}" -o -
  done
  both "--json, text $t" 0 "$text" --json
done

# Standard input, and what both must refuse with the same status and message: a text that is
# not UTF-8 (2), one too long for any symbol (1), spaces only (the module's report, 1), an
# unknown option (2), a picture and --json both on standard output (2), an unknown level (2).
refusals=("printf '\\xFF\\xFE'" "printf '%03000d' 7 | tr 0 a" "printf '   '" "printf 'ok'" "printf 'ok'" "printf 'ok'")
statuses=(2 1 1 2 2 2)
extras=("" "" "" "--no-such-option" "-o - --json" "-l X")
for r in "${!refusals[@]}"; do
  bash -c "${refusals[$r]}" >input
  # shellcheck disable=SC2086
  both "refusal $r" "${statuses[$r]}" ${extras[$r]} -t ascii
done
# A text from standard input that both make.
printf '标准输入 stdin' >input
both "standard input" 0 -t utf8

# A logo in the middle, read back before it is written, in each picture format; and refused at
# level L. The logo is a picture of the reader's seeds: a grey ramp.
cp "$root/fuzz/corpus/fuzz_reading/ramp.png" logo.png
: >input
logos=("-t png" "-t bmp -s 400" "-t svg -l Q" "-t png -l L")
logo_statuses=(0 0 0 2)
for r in "${!logos[@]}"; do
  # shellcheck disable=SC2086
  both "logo ${logos[$r]}" "${logo_statuses[$r]}" "https://example.com/二维码" --logo logo.png ${logos[$r]} -o -
done

expected=$(( ${#texts[@]} * (${#rows[@]} * 4 + 2) + (${#refusals[@]} + 1 + ${#logos[@]}) * 2 ))
echo "same_bytes: $compared comparisons, $failed failed" >&2
[ "$compared" -ge "$expected" ] || { echo "same_bytes: only $compared of $expected comparisons made" >&2; exit 1; }
[ "$failed" = 0 ]
