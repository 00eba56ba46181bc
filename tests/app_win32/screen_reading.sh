#!/usr/bin/env bash
# The Win32 window's screen capture on a real screen: the test program (screen_test.cpp) under
# Wine's X11 display on Xvfb, 1280 by 1024, in a prefix of its own (the window tests' prefix
# names Wine's null display, which has no screen to capture).
#   screen_reading.sh BUILD PROGRAM
set -euo pipefail
build=$1 program=$2
export WINEPREFIX="$build/wine-screen-prefix" WINEDEBUG=-all LC_ALL=C.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
export WINEPATH="$build/third-party/prefix/bin"
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
on_screen() { xvfb-run -a -s "-screen 0 1280x1024x24" setarch "$(uname -m)" -R wine "$@"; }
[[ -f "$WINEPREFIX/.pixmond-ready" ]] || { on_screen wineboot -i </dev/null >/dev/null 2>&1; wineserver -w; touch "$WINEPREFIX/.pixmond-ready"; }
on_screen "$program" </dev/null
