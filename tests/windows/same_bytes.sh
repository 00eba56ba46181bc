#!/usr/bin/env bash
# pixmond-cli.exe under Wine writes exactly the bytes the Linux pixmond-cli writes, for a table
# of texts, levels, sizes and colours in every format, to a file and to standard output, and
# refuses what the Linux program refuses with the same status and message.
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
same() {  # what, then two files
  compared=$((compared + 1))
  if ! cmp -s "$2" "$3"; then
    failed=$((failed + 1))
    echo "same_bytes: differs: $1 ($(wc -c <"$2") bytes on Linux, $(wc -c <"$3") on Windows)" >&2
  fi
}
win() { "$root/scripts/wine-run" "$build" "$windows" "$@"; }

for t in "${!texts[@]}"; do
  text=${texts[$t]}
  for row in "${rows[@]}"; do
    # shellcheck disable=SC2086
    read -ra options <<<"$row"
    ext=${options[1]}
    lstatus=0 wstatus=0
    "$linux" "$text" "${options[@]}" -o "linux.$ext" 2>linux.err || lstatus=$?
    win "$text" "${options[@]}" -o "windows.$ext" 2>windows.err || wstatus=$?
    [ "$lstatus" = "$wstatus" ] || { failed=$((failed + 1)); echo "same_bytes: status $lstatus on Linux, $wstatus on Windows: text $t, $row" >&2; }
    if [ -f "linux.$ext" ] || [ -f "windows.$ext" ]; then same "file, text $t, $row" "linux.$ext" "windows.$ext"; fi
    same "standard error, text $t, $row" linux.err windows.err
    rm -f "linux.$ext" "windows.$ext"
    # To standard output, with --json after the picture.
    "$linux" "$text" "${options[@]}" -o - --json >linux.out 2>/dev/null || true
    win "$text" "${options[@]}" -o - --json >windows.out 2>/dev/null || true
    same "standard output, text $t, $row" linux.out windows.out
  done
  "$linux" "$text" --json >linux.json || true
  win "$text" --json >windows.json || true
  same "--json, text $t" linux.json windows.json
done

# Standard input, and what both must refuse: a text that is not UTF-8, one too long for any
# symbol, spaces only (the module's report), an unknown option.
refusals=("printf '\\xFF\\xFE'" "printf '%03000d' 7 | tr 0 a" "printf '   '" "printf 'ok'")
for r in "${!refusals[@]}"; do
  extra=()
  [ "$r" = 3 ] && extra=(--no-such-option)
  lstatus=0 wstatus=0
  bash -c "${refusals[$r]}" | "$linux" "${extra[@]}" -t ascii >linux.out 2>linux.err || lstatus=$?
  bash -c "${refusals[$r]}" | win "${extra[@]}" -t ascii >windows.out 2>windows.err || wstatus=$?
  [ "$lstatus" = "$wstatus" ] && [ "$lstatus" != 0 ] ||
    { failed=$((failed + 1)); echo "same_bytes: refusal $r: status $lstatus on Linux, $wstatus on Windows" >&2; }
  same "refusal $r, standard output" linux.out windows.out
  same "refusal $r, standard error" linux.err windows.err
done

expected=$(( ${#texts[@]} * (${#rows[@]} * 3 + 1) + ${#refusals[@]} * 2 ))
echo "same_bytes: $compared comparisons, $failed failed" >&2
[ "$compared" -ge "$expected" ] || { echo "same_bytes: only $compared of $expected comparisons made" >&2; exit 1; }
[ "$failed" = 0 ]
