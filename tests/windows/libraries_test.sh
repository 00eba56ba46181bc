#!/usr/bin/env bash
# The libraries built for Windows (scripts/windows-libraries), checked from outside:
#   libraries_test.sh WINDOWS_BUILD
# 1. The source list the script makes from an apt configuration of every kind of entry
#    (addresses left out) is the one written here by hand.
# 2. The iconv stand-in zbar is built with gives glibc's results, on Linux.
# 3. A Windows program linking every library (zbar through its DLL), run under Wine, decodes
#    pictures made here and reads QR codes made by qrencode; each result is compared with what is
#    known without the Windows libraries: the pixels the test pictures were written from, the
#    output of the Linux build of the same libjpeg-turbo and libwebp for the lossy pictures, and
#    the bytes put into the codes.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "$1" && pwd)
prefix=$build/third-party/prefix
dir=$build/tests/windows/libraries-check
cc=x86_64-w64-mingw32-gcc-posix
fail() { echo "libraries_test: $*" >&2; exit 1; }
for tool in "$cc" gcc wine python3 qrencode cjpeg djpeg cwebp dwebp; do
  command -v "$tool" >/dev/null || fail "$tool is missing; scripts/packages.txt lists the packages of the Windows build"
done
[[ -f $prefix/bin/libzbar-0.dll ]] || fail "no libraries in $prefix: scripts/windows-libraries builds them"
rm -rf "$dir"
mkdir -p "$dir"

# 1. The source list.
etc=$dir/etc-apt
mkdir -p "$etc/sources.list.d"
printf '%s\n' '# the main archive' 'deb [arch=amd64 signed-by=/k.gpg] ARCHIVE-1 bookworm main' \
  '#deb ARCHIVE-2 bookworm main' >"$etc/sources.list"
printf '%s\n' '  deb ARCHIVE-3 stable main contrib' 'deb-src ARCHIVE-4 stable main' >"$etc/sources.list.d/a.list"
printf '%s\n' 'deb ARCHIVE-5 stable main' >"$etc/sources.list.d/b.list.disabled"
printf '%s\n' '# a comment alone' '' 'Types: deb' 'URIs: ARCHIVE-6' 'Suites: bookworm bookworm-updates' \
  'Components: main' 'Signed-By: /k.gpg' '' '' 'Types: deb deb-src' 'URIs: ARCHIVE-7' 'Suites: x' \
  '' 'Types: udeb' 'URIs: ARCHIVE-8' '' 'Enabled: no' 'Types: deb' 'URIs: ARCHIVE-9' >"$etc/sources.list.d/c.sources"
printf '%s\n' 'Types: udeb' 'URIs: ARCHIVE-10' >"$etc/sources.list.d/d.sources"
"$root/scripts/windows-libraries" --source-list "$etc" "$dir/apt"
diff -u - "$dir/apt/sources.list" <<'END'
deb-src [arch=amd64 signed-by=/k.gpg] ARCHIVE-1 bookworm main
deb-src ARCHIVE-3 stable main contrib
deb-src ARCHIVE-4 stable main
END
diff -u - "$dir/apt/sources.list.d/c.sources" <<'END'
Types: deb-src
URIs: ARCHIVE-6
Suites: bookworm bookworm-updates
Components: main
Signed-By: /k.gpg

Types: deb-src
URIs: ARCHIVE-7
Suites: x

Enabled: no
Types: deb-src
URIs: ARCHIVE-9

END
[[ $(ls "$dir/apt/sources.list.d") == c.sources ]] || fail "the source list has other parts than c.sources"
# A configuration naming no deb archive is refused.
mkdir -p "$dir/etc-empty"
printf '%s\n' '# nothing' >"$dir/etc-empty/sources.list"
if "$root/scripts/windows-libraries" --source-list "$dir/etc-empty" "$dir/apt-empty" 2>"$dir/empty.err"; then
  fail "an apt configuration without a deb archive was accepted"
fi
grep -q 'names no deb archive' "$dir/empty.err" || fail "unexpected message: $(cat "$dir/empty.err")"
echo "source list: as expected"

# 2. The iconv stand-in against glibc's.
own=$root/scripts/windows-third-party
gcc -O2 -Wall -Wextra -Diconv_open=stand_in_iconv_open -Diconv=stand_in_iconv \
  -Diconv_close=stand_in_iconv_close -c "$own/iconv/iconv.c" -o "$dir/stand-in.o"
gcc -O2 -Wall -Wextra "$here/libraries/iconv_check.c" "$dir/stand-in.o" -o "$dir/iconv-check"
"$dir/iconv-check"

# 3. The libraries under Wine.
python3 "$here/libraries/pictures.py" make "$dir"
cjpeg -quality 85 "$dir/photo.ppm" >"$dir/photo.jpg"
djpeg -ppm "$dir/photo.jpg" >"$dir/photo-jpg.ppm"
cwebp -quiet -lossless -exact "$dir/pattern.ppm" -o "$dir/pattern.webp"
cwebp -quiet -q 80 "$dir/photo.ppm" -o "$dir/photo.webp"
dwebp -quiet -ppm "$dir/photo.webp" -o "$dir/photo-webp.ppm"
python3 "$here/libraries/pictures.py" rgb "$dir/photo-jpg.ppm" "$dir/photo-jpg.rgb"
python3 "$here/libraries/pictures.py" rgb "$dir/photo-webp.ppm" "$dir/photo-webp.rgb"
printf '%s' "汉字与二维码 Pixmond 1.0 ✓" >"$dir/text.txt"
qrencode -s 4 -o "$dir/text.png" <"$dir/text.txt"
# Bytes that are no text in any encoding zbar would guess, read back unchanged only in binary mode.
printf 'QR\x80\x81\xfe\xff\xc0\xaf\xed\xa0\x80\x01\x7f' >"$dir/bytes.txt"
qrencode -8 -s 4 -o "$dir/bytes.png" <"$dir/bytes.txt"

# Each step: what the program does, its input, and the file its output must equal.
steps=(
  "decode pattern.png pattern.rgb"
  "decode pattern.gif pattern.rgb"
  "decode pattern.webp pattern.rgb"
  "decode photo.jpg photo-jpg.rgb"
  "decode photo.webp photo-webp.rgb"
  "scan text.png text.txt"
  "scan bytes.png bytes.txt"
)
"$cc" -O2 -Wall -Wextra -I"$prefix/include" "$here/libraries/check.c" -o "$dir/check.exe" -L"$prefix/lib" \
  -lpng16 -lz -ljpeg -lgif -lwebpdemux -lwebpdecoder "$prefix/lib/libzbar.dll.a" -static
arguments=()
for step in "${steps[@]}"; do
  read -r op input expected <<<"$step"
  arguments+=("$op" "$input" "$input.out")
done
# wine-run puts the prefix's bin/ (the zbar DLL) on the program's DLL path.
status=0
(cd "$dir" && "$root/scripts/wine-run" "$build" check.exe "${arguments[@]}") || status=$?
failures=0
for step in "${steps[@]}"; do
  read -r op input expected <<<"$step"
  if [[ -f $dir/$input.out ]] && cmp -s "$dir/$input.out" "$dir/$expected"; then
    echo "  same as $expected: $op $input"
  else
    echo "  DIFFERENT from $expected: $op $input" >&2
    failures=$((failures + 1))
  fi
done
((status == 0 && failures == 0)) || fail "check.exe ended with status $status, $failures results different"
echo "libraries_test: ${#steps[@]} results under Wine as expected"
