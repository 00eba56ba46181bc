#!/usr/bin/env bash
# Remakes docs/windows-main-window.png from a Windows build: the main window after a generation,
# under Wine on a virtual screen, in a Wine prefix of its own with a Chinese font mapped in
# (Wine's own fonts draw Chinese as boxes): WenQuanYi Micro Hei copied into the prefix's Fonts
# folder, standing in for "Microsoft YaHei UI" and linked behind Tahoma (the menu's font), and
# Wine drawing the window's frame itself, as no window manager runs.
#   tests/app_win32/screenshot.sh BUILD_FOLDER OUTPUT.png [--context-menu | --focus | --settings | --grown]
# --context-menu: with the picture's context menu open (docs/windows-context-menu.png).
# --focus: with the focus on the picture, by Shift+Tab (docs/windows-focus-mark.png).
# --settings: the form 生成设置 (docs/windows-settings-form.png); --grown: the window at 900 × 700
# inside (docs/windows-grown-window.png).
set -euo pipefail
# Wine's processes without address randomization, which Debian's Wine (no preloader) needs to
# start every time: see scripts/wine-run. Children keep the setting.
[ -n "${PIXMOND_FIXED_ADDRESSES:-}" ] || PIXMOND_FIXED_ADDRESSES=1 exec setarch "$(uname -m)" -R "$0" "$@"
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
output=$2
mode=${3:-}
export WINEPREFIX="$build/screenshot-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPATH="$build/third-party/prefix/bin"
program=$(find "$build" -name app_win32_screenshot.exe -print -quit)
[ -n "$program" ] || { echo "screenshot.sh: no app_win32_screenshot.exe in $build" >&2; exit 1; }
shot=$(mktemp --suffix=.bmp)
trap 'rm -f "$shot"' EXIT
rm -rf "$WINEPREFIX"
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  set -e
  wine wineboot -i >/dev/null 2>&1
  wineserver -w
  cp /usr/share/fonts/truetype/wqy/wqy-microhei.ttc /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
  nt="HKLM\\Software\\Microsoft\\Windows NT\\CurrentVersion"
  wine reg add "$nt\\FontSubstitutes" /v "Microsoft YaHei UI" /d "WenQuanYi Micro Hei" /f >/dev/null
  wine reg add "$nt\\FontLink\\SystemLink" /v Tahoma /t REG_MULTI_SZ /d "wqy-microhei.ttc,WenQuanYi Micro Hei" /f >/dev/null
  wine reg add "HKCU\\Software\\Wine\\X11 Driver" /v Decorated /d N /f >/dev/null
  wineserver -w
  wine "$0" ${2:+"$2"} "$1"
  wineserver -k || true
' "$program" "$shot" "$mode"
python3 "$here/bmp_to_png.py" "$shot" "$output"
