#!/usr/bin/env bash
# A JPEG of a few hundred bytes whose header claims 30000 x 30000 pixels, read as the window
# reads a picture file, under Wine: refused for its size in under a second, the process's peak
# working set under 100 MB (the program's own count, GetProcessMemoryInfo).
#   huge_picture.sh WINDOWS_BUILD READ_PICTURE_FILES.EXE
set -euo pipefail
build=$(realpath -m "$1") program=$(realpath -m "$2")
root=$(cd "$(dirname "$0")/../.." && pwd)
[ -f "$program" ] || { echo "huge_picture: the Windows program $program is missing (scripts/windows)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$root/tests/reading/bombs.py" "$work" >/dev/null
[ -s "$work/jpeg-30000.jpg" ] || { echo "huge_picture: bombs.py wrote no jpeg-30000.jpg" >&2; exit 1; }
cd "$work"
"$root/scripts/wine-run" "$build" "$program" --measure jpeg-30000.jpg | tr -d '\r' >read.txt
cat read.txt
failed=0
grep -qxF $'jpeg-30000.jpg\trefused 图片为30000 × 30000像素，超过了可识别的上限67108864像素（8192 × 8192）。' read.txt ||
  { echo "huge_picture: FAILED: not refused for its size" >&2; failed=1; }
measured=$(grep $'^measured\t' read.txt || true)
[ -n "$measured" ] || { echo "huge_picture: FAILED: the program measured nothing" >&2; exit 1; }
IFS=$'\t' read -r _ ms peak <<<"$measured"
((ms < 1000)) || { echo "huge_picture: FAILED: $ms ms to refuse it, not under 1000" >&2; failed=1; }
((peak > 0 && peak < 100 * 1024 * 1024)) || { echo "huge_picture: FAILED: a peak working set of $peak bytes" >&2; failed=1; }
echo "huge_picture: refused in $ms ms, peak working set $((peak / 1024)) KiB"
exit "$failed"
