#!/usr/bin/env bash
# A batch whose disk fills partway, by the Windows program under Wine and by the Linux program:
# a 24 KiB file system (tmpfs, so root is needed) that holds the first few pictures. Both must
# write the same whole pictures, name the same lines not written with the same reason, leave no
# temporary file and end with status 1. Status 77 (a skip) where no file system can be mounted.
#   disk_full.sh LINUX_PROGRAM WINDOWS_PROGRAM WINDOWS_BUILD_FOLDER
set -euo pipefail
linux=$(realpath -m "$1") windows=$(realpath -m "$2") build=$(realpath -m "$3")
root=$(cd "$(dirname "$0")/../.." && pwd)
[ -x "$linux" ] || { echo "disk_full: the Linux program $linux is missing (scripts/setup)" >&2; exit 1; }
[ -f "$windows" ] || { echo "disk_full: the Windows program $windows is missing (scripts/windows)" >&2; exit 1; }
work=$(mktemp -d)
mkdir "$work/small"
trap 'umount "$work/small" 2>/dev/null || true; rm -rf "$work"' EXIT
if [ "$(id -u)" != 0 ] || ! mount -t tmpfs -o size=24k tmpfs "$work/small" 2>/dev/null; then
  echo "disk_full: cannot mount a small file system here (it needs root)" >&2
  exit 77
fi
cd "$work"
long=$(printf '长文本%.0s' $(seq 1 100))
for i in 1 2 3 4 5 6 7 8; do echo "$long$i"; done >list.txt
failed=0
fail() { failed=$((failed + 1)); echo "disk_full: FAILED: $*" >&2; }
for who in linux windows; do
  rm -rf small/out
  status=0
  if [ $who = linux ]; then
    "$linux" --batch list.txt -d small/out -s 600 -j 1 2>"$who.err" || status=$?
  else
    "$root/scripts/wine-run" "$build" "$windows" --batch list.txt -d small/out -s 600 -j 1 2>"$who.err" || status=$?
  fi
  [ "$status" = 1 ] || fail "$who: status $status, not 1: $(cat "$who.err")"
  (cd small/out && ls -A) >"$who.files"
  mkdir -p "$who" && cp small/out/* "$who/" 2>/dev/null || true
  # The summary's time differs from run to run; Windows joins a folder and a name with '\'.
  sed -E 's/, [0-9.]+ s,/, T s,/; s#small/out\\#small/out/#' "$who.err" >"$who.said"
done
written=$(wc -l <linux.files)
[ "$written" -ge 1 ] && [ "$written" -le 6 ] || fail "the Linux program wrote $written pictures, not some of 8"
grep -q "cannot write 'small/out/0008.png': No space left on device" linux.said || fail "no disk-full reason on Linux: $(cat linux.said)"
cmp -s linux.files windows.files || fail "other files: $(tr '\n' ' ' <windows.files) on Windows, $(tr '\n' ' ' <linux.files) on Linux"
for f in $(cat linux.files); do cmp -s "linux/$f" "windows/$f" || fail "$f differs from the Linux program's"; done
cmp -s linux.said windows.said || fail "other reports: $(cat windows.said) on Windows, $(cat linux.said) on Linux"
echo "disk_full: $written of 8 pictures written by both, the rest named with the same reason; $failed failures"
[ "$failed" = 0 ]
