#!/usr/bin/env bash
# scripts/run on a fresh clone asks for what the command line needs and nothing more: only the
# packages above "[tests]", no npm (the npm registry may be unreachable), and a build folder
# configured without the window, the batch page and the tests; scripts/setup for everything
# still asks for all of them. The scripts run from a copy of their own folder, so the clone has
# no node_modules, and with stand-ins for the system's tools on PATH that record their
# arguments: nothing is installed or built.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

clone=$work/clone
mkdir -p "$clone/scripts" "$work/bin"
cp "$root/scripts/run" "$root/scripts/setup" "$root/scripts/packages.txt" "$clone/scripts/"
cp "$root/package-lock.json" "$clone/"
calls=$work/calls
# Every package is missing; apt-get, npm (which makes node_modules) and cmake only write down
# how they were called.
# cmake --build leaves a stand-in program where pixmond-cli would be.
for tool in apt-get npm; do
  printf '#!/bin/sh\necho "%s $*" >>"%s"\n' "$tool" "$calls" >"$work/bin/$tool"
done
echo 'mkdir -p node_modules' >>"$work/bin/npm"
printf '#!/bin/sh\nexit 1\n' >"$work/bin/dpkg-query"
printf '#!/bin/sh\n"$@"\n' >"$work/bin/sudo"
cat >"$work/bin/cmake" <<EOS
#!/bin/sh
echo "cmake \$*" >>"$calls"
if [ "\$1" = --build ]; then
  mkdir -p "\$2/cli"
  printf '#!/bin/sh\necho ran "\$@"\n' >"\$2/cli/pixmond-cli"
  chmod +x "\$2/cli/pixmond-cli"
else
  mkdir -p "$work/build" && touch "$work/build/CMakeCache.txt"
fi
EOS
chmod +x "$work/bin/"*

run_with_stand_ins() {
  : >"$calls"
  env PATH="$work/bin:$PATH" BUILD_DIR="$work/build" npm_config_registry=http://127.0.0.1:9/ "$@" \
    >"$work/out" 2>"$work/err"
}

run_with_stand_ins "$clone/scripts/run" --version
status=$?
[ "$status" -eq 0 ] || fail "scripts/run exited $status: $(cat "$work/err")"
[ "$(cat "$work/out")" = "ran --version" ] || fail "the program did not run: $(cat "$work/out")"
! grep -q '^npm' "$calls" || fail "scripts/run ran npm: $(grep '^npm' "$calls")"
installed=$(grep '^apt-get .*install' "$calls")
for p in build-essential cmake libzbar-dev libpng-dev libjpeg-dev libgif-dev libwebp-dev help2man; do
  grep -qw -- "$p" <<<"$installed" || fail "scripts/run did not install $p: $installed"
done
for p in emscripten chromium nodejs qt6-base-dev libgtest-dev clang-14; do
  ! grep -qw -- "$p" <<<"$installed" || fail "scripts/run installed $p, which the command line does not need"
done
configure=$(grep '^cmake -S' "$calls")
for setting in -DPIXMOND_BUILD_WEB=OFF -DPIXMOND_BUILD_APP=OFF -DPIXMOND_BUILD_TESTS=OFF; do
  grep -q -- "$setting" <<<"$configure" || fail "the first configure lacks $setting: $configure"
done
grep -q -- '--target pixmond-cli' "$calls" || fail "built more than pixmond-cli: $(grep -- '--build' "$calls")"

# The whole setup, as scripts/test runs it, still installs everything and runs npm.
rm -rf "$work/build"
run_with_stand_ins "$clone/scripts/setup"
status=$?
[ "$status" -eq 0 ] || fail "scripts/setup exited $status: $(cat "$work/err")"
grep -q '^npm ci' "$calls" || fail "scripts/setup did not run npm ci"
installed=$(grep '^apt-get .*install' "$calls")
for p in emscripten chromium nodejs libgtest-dev cmake; do
  grep -qw -- "$p" <<<"$installed" || fail "scripts/setup did not install $p"
done
grep -q -- '-DPIXMOND_BUILD_WEB=ON' "$calls" || fail "scripts/setup did not configure the batch page"

((failures == 0)) || exit 1
echo "scripts/run on a fresh clone: all checks passed"
