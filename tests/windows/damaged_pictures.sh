#!/usr/bin/env bash
# The reading tests' damaged picture files (cut short, or overwritten where the format checks its
# data), written by the Linux build's tests/write_damaged_pictures, read by a Windows program
# under Wine: libpng's and libjpeg's error jumps, giflib's and libwebp's failures, as built for
# Windows.
#   damaged_pictures.sh cli LINUX_BUILD WINDOWS_BUILD PIXMOND-CLI.EXE
#     pixmond-cli.exe --decode of each: the Linux program's status (2) and message
#   damaged_pictures.sh window LINUX_BUILD WINDOWS_BUILD READ_PICTURE_FILES.EXE
#     the window's reader (the same decoders): each file refused in the window's words, naming
#     its format, with the decoder's reason in brackets; the program never crashes
set -euo pipefail
mode=$1 linux_build=$(realpath -m "$2") build=$(realpath -m "$3") program=$(realpath -m "$4")
root=$(cd "$(dirname "$0")/../.." && pwd)
writer=$linux_build/tests/write_damaged_pictures
[ -x "$writer" ] || { echo "damaged_pictures: $writer is missing (build the Linux tests first: scripts/setup)" >&2; exit 1; }
[ -f "$program" ] || { echo "damaged_pictures: the Windows program $program is missing (scripts/windows)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$writer" damaged >list.txt
files=$(wc -l <list.txt)
[ "$files" -ge 30 ] || { echo "damaged_pictures: only $files damaged files were written" >&2; exit 1; }
failed=0 checked=0 refused=0
fail() { failed=$((failed + 1)); echo "damaged_pictures: FAILED: $*" >&2; }

case $mode in
  cli)
    linux=$linux_build/cli/pixmond-cli
    [ -x "$linux" ] || { echo "damaged_pictures: the Linux program $linux is missing" >&2; exit 1; }
    while IFS=$'\t' read -r format name; do
      lstatus=0 wstatus=0
      "$linux" --decode "damaged/$name" >linux.out 2>linux.err || lstatus=$?
      "$root/scripts/wine-run" "$build" "$program" --decode "damaged/$name" >win.out 2>win.err || wstatus=$?
      [ "$lstatus" = 2 ] || fail "$name: the Linux program's status is $lstatus, not 2"
      [ "$wstatus" = "$lstatus" ] || fail "$name: status $wstatus, the Linux program's $lstatus"
      [ ! -s win.out ] || fail "$name: something was read: $(head -c 200 win.out)"
      grep -q "is not a picture pixmond-cli can read: $format: ." win.err || fail "$name: no $format reason: $(cat win.err)"
      cmp -s linux.err win.err || fail "$name: a message other than Linux's: $(cat win.err) / $(cat linux.err)"
      refused=$((refused + 1))
      checked=$((checked + 1))
    done <list.txt
    ;;
  window)
    cut -f2 list.txt | sed 's|^|damaged/|' | xargs "$root/scripts/wine-run" "$build" "$program" >read.crlf ||
      fail "the reader ended with status $?"
    tr -d '\r' <read.crlf >read.txt
    while IFS=$'\t' read -r format name; do
      line=$(grep -F "damaged/$name"$'\t' read.txt || true)
      said=${line#*$'\t'}
      case $said in
        "refused ${format}图片已损坏或不完整（$format: "?*"）。") refused=$((refused + 1)) ;;
        *) fail "$name ($format): not refused as a damaged $format picture: '$said'" ;;
      esac
      checked=$((checked + 1))
    done <list.txt
    ;;
  *) echo "damaged_pictures: the mode is cli or window, not '$mode'" >&2; exit 2 ;;
esac
echo "damaged_pictures: $checked of $files files checked ($mode; $refused refused with a reason), $failed failures"
[ "$failed" = 0 ] && [ "$checked" = "$files" ]
