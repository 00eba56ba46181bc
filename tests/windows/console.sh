#!/usr/bin/env bash
# pixmond-cli.exe in Wine's console window (under Xvfb), which shows escape sequences as text
# whatever mode it is asked for: the half-block code must come without them. Then started with no
# arguments in a console of its own, as a double click starts it: it shows the help and waits
# for a key (still running a second after the help is shown), instead of waiting, blank, for a
# text.
#   console.sh BUILD HARNESS CLI
set -euo pipefail
build=$1 harness=$2 cli=$3
# A prefix of its own: the window tests' prefix names Wine's null display, which has no console
# window.
export WINEPREFIX="$build/wine-console-prefix" WINEDEBUG=-all LC_ALL=C.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
export WINEPATH="$build/third-party/prefix/bin"
work=$(mktemp -d)
trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
run() { xvfb-run -a setarch "$(uname -m)" -R wine "$@" </dev/null >/dev/null 2>&1; }
[[ -f "$WINEPREFIX/.pixmond-ready" ]] || { run wineboot -i; wineserver -w; touch "$WINEPREFIX/.pixmond-ready"; }
failed=0
fail() { echo "console.sh: $1" >&2; failed=1; }

run "$harness" colour "$work/colour.txt" "$cli" || fail "the harness failed ($?)"
# The code's first row: its quiet zone, half blocks only.
grep -q '^█████' "$work/colour.txt" || fail "no half-block code on the console"
if grep -q '\[97;40m\|\[0m' "$work/colour.txt"; then fail "escape sequences shown as text"; fi
[[ $failed == 0 ]] || cat "$work/colour.txt" >&2 || true

run "$harness" alone "$work/alone.txt" "$cli" || fail "the harness failed ($?)"
grep -qx 'waited yes' "$work/alone.txt" || fail "a double-clicked pixmond-cli.exe did not show the help and wait for a key"
grep -qx 'ended by a key yes' "$work/alone.txt" || fail "a key did not close a double-clicked pixmond-cli.exe"
grep -qx 'status 0' "$work/alone.txt" || fail "a double-clicked pixmond-cli.exe did not end with status 0"
grep -q -- '--decode' "$work/alone.txt" || fail "the help is not shown in the console"
grep -q '^Press any key to close this window.' "$work/alone.txt" || fail "no word of the key to press"
[[ $failed == 0 ]] || cat "$work/alone.txt" >&2 || true

exit "$failed"
