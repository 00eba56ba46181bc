#!/usr/bin/env bash
# What is Windows' own in pixmond-cli.exe, under Wine, against the Linux program: Chinese file and
# folder names for -o, --batch, -d and --decode; -o - through a pipe, and a reader that closes it
# early; a batch with a refused line, from a file and from a pipe; --decode of the Linux
# program's pictures and of a photo-like one; a write that fails leaving nothing behind.
#   program_paths.sh LINUX_PROGRAM WINDOWS_PROGRAM WINDOWS_BUILD_FOLDER
set -euo pipefail
linux=$(realpath -m "$1") windows=$(realpath -m "$2") build=$(realpath -m "$3")
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
[ -x "$linux" ] || { echo "program_paths: the Linux program $linux is missing (build it first: scripts/setup)" >&2; exit 1; }
[ -f "$windows" ] || { echo "program_paths: the Windows program $windows is missing (scripts/windows)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
win() { "$root/scripts/wine-run" "$build" "$windows" "$@"; }
failed=0 checks=0
check() {  # what, then a command that must succeed
  local what=$1
  shift
  checks=$((checks + 1))
  if ! "$@"; then
    failed=$((failed + 1))
    echo "program_paths: FAILED: $what" >&2
  fi
}
status_of() { local s=0; "$@" || s=$?; echo "$s"; }

# A Chinese file in a Chinese folder, the same bytes as Linux's.
mkdir 文件夹
"$linux" "你好，世界" -o linux.png
check "-o into a Chinese folder and file" test "$(status_of win "你好，世界" -o 文件夹/二维码.png)" = 0
check "the Chinese file has Linux's bytes" cmp -s linux.png 文件夹/二维码.png
check "no temporary file left beside it" test "$(ls -A 文件夹)" = 二维码.png

# -o - through a pipe, and standard input from a pipe.
win "你好，世界" -o - -t png | cat >piped.png
check "-o - through a pipe has Linux's bytes" cmp -s linux.png piped.png
printf '你好，世界' | win -o - -t png | cat >stdin.png
check "the text from a pipe" cmp -s linux.png stdin.png

# A reader that closes the pipe early (head -c 2 of a picture far larger than a pipe holds):
# both programs end quietly with status 141.
closed_pipe() {  # a name for the files, then the program and its arguments
  local name=$1
  shift
  { local s=0; "$@" -s 3000 -t bmp -o - 2>"$name.err" || s=$?; echo "$s" >"$name.status"; } | head -c 2 >"$name.head"
}
closed_pipe linux-pipe "$linux" "你好，世界"
closed_pipe windows-pipe win "你好，世界"
check "a closed pipe: status 141 on Linux" test "$(cat linux-pipe.status)" = 141
check "a closed pipe: status 141 on Windows" test "$(cat windows-pipe.status)" = 141
check "a closed pipe: nothing said on Linux" test ! -s linux-pipe.err
check "a closed pipe: nothing said on Windows" test ! -s windows-pipe.err
check "a closed pipe: the reader got the picture's start" test "$(cat windows-pipe.head)" = BM

# A batch from a Chinese list into a Chinese folder, one line refused (spaces only), from the
# file and from a pipe: Linux's files, status and reports.
printf '第一行\r\n\n   \n😀 第四行\nhttps://example.com/五\n' >名单.txt
lstatus=$(status_of "$linux" --batch 名单.txt -d linux-out -j 2 2>linux.err)
wstatus=$(status_of win --batch 名单.txt -d 输出 -j 2 2>windows.err)
check "a batch with a refused line ends with status 1 on both" test "$lstatus/$wstatus" = 1/1
check "the batch's files are Linux's" diff -r linux-out 输出
check "the batch wrote the four good lines" test "$(ls 输出 | tr '\n' ' ')" = "0001.png 0004.png 0005.png "
check "the refused line is reported with its number" grep -q "^pixmond-cli: line 3: " windows.err
check "the reports are Linux's" diff <(grep -v written linux.err) <(grep -v written windows.err)
check "the summary counts" grep -q "^pixmond-cli: 3 written, 1 skipped (empty), 1 failed" windows.err
wstatus=$(status_of sh -c "cat 名单.txt | \"$root/scripts/wine-run\" \"$build\" \"$windows\" --batch - -d 管道 -t svg 2>/dev/null")
"$linux" --batch 名单.txt -d linux-svg -t svg 2>/dev/null || true
check "a batch from a pipe: status 1" test "$wstatus" = 1
check "a batch from a pipe: Linux's files" diff -r linux-svg 管道

# --decode: the Linux program's pictures, by Chinese names, and a photo-like picture.
"$linux" "扫一扫：照片里的二维码" -s 240 -o code.bmp
cp code.bmp 图片.bmp
"$linux" "扫一扫：照片里的二维码" -l M -o 图片.png
python3 "$here/photo_like.py" code.bmp 照片.png
for picture in 图片.bmp 图片.png 照片.png; do
  check "the Linux program reads $picture (the fixture is sound)" test "$("$linux" --decode "$picture")" = "扫一扫：照片里的二维码"
  check "--decode $picture" test "$(win --decode "$picture")" = "扫一扫：照片里的二维码"
  check "--decode --json $picture as on Linux" diff <("$linux" --decode --json "$picture") <(win --decode --json "$picture")
done
check "--decode of a missing picture: status 2" test "$(status_of win --decode 没有.png 2>/dev/null)" = 2

# A write that fails leaves nothing: a folder in the file's place, a folder that is not there,
# and a file that is replaced whole.
mkdir 已有 fails
check "-o naming a folder: status 2" test "$(status_of win 你好 -o 已有 2>/dev/null)" = 2
check "-o into a missing folder: status 2" test "$(status_of win 你好 -o 不存在/x.png 2>/dev/null)" = 2
printf 'old' >fails/旧.png
(cd fails && win 你好 -o 旧.png)
check "a file written over is replaced whole" cmp -s <("$linux" 你好 -o - -t png) fails/旧.png
check "nothing else is left" test "$(ls -A fails)" = 旧.png
check "the folder named is left alone" test -z "$(ls -A 已有)"

echo "program_paths: $checks checks, $failed failed" >&2
[ "$checks" = 33 ] || { echo "program_paths: $checks checks ran, not 33" >&2; exit 1; }
[ "$failed" = 0 ]
