#!/usr/bin/env bash
# pixmond.exe where no window can be made: Wine with no display and no null display driver, in a
# fresh prefix of its own (the tests' prefix has the null driver). The program must say why and
# end with status 1; no exception may leave it ("terminate called ...", status 3).
#   no_display.sh WINDOWS_BUILD PIXMOND.EXE
set -euo pipefail
build=$(realpath -m "$1") program=$(realpath -m "$2")
root=$(cd "$(dirname "$0")/../.." && pwd)
[ -f "$program" ] || { echo "no_display: no program at $program" >&2; exit 1; }
work=$(mktemp -d)
trap 'WINEPREFIX=$work/wine-prefix wineserver -k >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
ln -s "$build/third-party" "$work/third-party"
status=0
timeout 120 "$root/scripts/wine-run" "$work" "$program" >"$work/out" 2>"$work/err" || status=$?
said=$(cat "$work/err")
echo "no_display: status $status, said: $said"
[ "$status" = 1 ] || { echo "no_display: FAILED: status $status, not 1" >&2; exit 1; }
grep -qF "pixmond: 程序运行出错：无法创建窗口" "$work/err" || { echo "no_display: FAILED: no reason given" >&2; exit 1; }
! grep -q "terminate called" "$work/err" || { echo "no_display: FAILED: an exception left the program" >&2; exit 1; }
