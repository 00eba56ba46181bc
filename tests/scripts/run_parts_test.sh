#!/usr/bin/env bash
# scripts/run on a fresh clone asks for what the command line needs and nothing more: only the
# packages above "[tests]", no npm (the npm registry may be unreachable), and a build folder
# configured without the window, the batch page and the tests; scripts/setup for everything
# still asks for all of them. A first build that was interrupted or failed is taken up again by
# the next run, which says what it does; a failure says where the log is and how to start clean.
# The scripts run from a copy of their own folder, so the clone has no node_modules, and with
# stand-ins for the system's tools on PATH that record their arguments: nothing is installed or
# built. The stand-in for cmake does what matters here as CMake does: a configure writes the
# cache first and the Makefile last, and a build in a folder without a Makefile fails as make
# does there.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

clone=$work/clone
mkdir -p "$clone/scripts" "$work/bin"
cp "$root/scripts/run" "$root/scripts/setup" "$root/scripts/install-packages" "$root/scripts/packages.txt" "$clone/scripts/"
cp "$root/package-lock.json" "$root/CMakePresets.json" "$clone/"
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
# A configure fails when the file configure-fails exists in the work folder, a build when
# build-fails does.
cat >"$work/bin/cmake" <<EOS
#!/bin/sh
echo "cmake \$*" >>"$calls"
if [ "\$1" = --build ]; then
  if [ ! -f "\$2/Makefile" ]; then
    echo "make: *** No rule to make target 'Makefile'.  Stop." >&2
    exit 2
  fi
  [ ! -f "$work/build-fails" ] || { echo "error: the stand-in was told to fail" >&2; exit 2; }
  mkdir -p "\$2/cli"
  printf '#!/bin/sh\necho ran "\$@"\n' >"\$2/cli/pixmond-cli"
  chmod +x "\$2/cli/pixmond-cli"
else
  mkdir -p "$work/build" && touch "$work/build/CMakeCache.txt"
  if [ -f "$work/configure-fails" ]; then
    echo "CMake Error: the stand-in was told to fail" >&2
    exit 1
  fi
  touch "$work/build/Makefile"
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
grep -q -- '--preset cli ' <<<"$configure" || fail "the first configure is not the preset cli: $configure"
grep -q -- "-B $work/build" <<<"$configure" || fail "the first configure is not in BUILD_DIR: $configure"
# What the preset sets, read from the clone's CMakePresets.json, inherited settings included.
preset_settings=$(python3 - "$clone/CMakePresets.json" <<'EOP'
import json, sys
presets = {p["name"]: p for p in json.load(open(sys.argv[1]))["configurePresets"]}
def settings(name):
    preset = presets[name]
    merged = {}
    parents = preset.get("inherits", [])
    for parent in [parents] if isinstance(parents, str) else parents:
        merged.update(settings(parent))
    merged.update(preset.get("cacheVariables", {}))
    return merged
for key, value in sorted(settings("cli").items()):
    print(f"{key}={value}")
EOP
)
for setting in PIXMOND_BUILD_WEB=OFF PIXMOND_BUILD_APP=OFF PIXMOND_BUILD_TESTS=OFF PIXMOND_BUILD_CLI=ON; do
  grep -qx -- "$setting" <<<"$preset_settings" || fail "the preset cli lacks $setting: $preset_settings"
done
grep -q -- '--target pixmond-cli' "$calls" || fail "built more than pixmond-cli: $(grep -- '--build' "$calls")"
for stage in "checking the Debian packages" "configuring $work/build" "building pixmond-cli"; do
  grep -qF "setup: $stage" "$work/err" || fail "the first build did not say '$stage': $(cat "$work/err")"
done
grep -qF "(log: $work/build/run-build.log)" "$work/err" || fail "the first build did not name its log: $(cat "$work/err")"

# A second run has nothing to set up, and says nothing.
run_with_stand_ins "$clone/scripts/run" --version
[ ! -s "$work/err" ] || fail "a run with nothing to do printed: $(cat "$work/err")"
! grep -q '^cmake -S' "$calls" || fail "a run with a build system configured again: $(cat "$calls")"

# A first build whose configure or build step failed (or was interrupted): a failed configure
# leaves a cache and no Makefile. The run says where the log is and how to start clean; the
# next one takes the first build up again, says so, and runs the program.
for step in configure build; do
  rm -rf "$work/build"
  touch "$work/$step-fails"
  run_with_stand_ins "$clone/scripts/run" --version
  status=$?
  [ "$status" -eq 125 ] || fail "a failed first $step: scripts/run exited $status, not 125"
  grep -qF "the $step step failed; the whole log is $work/build/run-build.log" "$work/err" ||
    fail "a failed $step did not name its log: $(cat "$work/err")"
  grep -qF "rm -rf $work/build" "$work/err" || fail "a failed $step did not say how to start clean: $(cat "$work/err")"
  rm "$work/$step-fails"
  if [ "$step" = configure ]; then
    [ -f "$work/build/CMakeCache.txt" ] && [ ! -f "$work/build/Makefile" ] || fail "the stand-in left no half-configured folder"
  fi
  run_with_stand_ins "$clone/scripts/run" --version
  status=$?
  [ "$status" -eq 0 ] || fail "the run after a failed first $step exited $status: $(cat "$work/err")"
  [ "$(cat "$work/out")" = "ran --version" ] || fail "after a failed $step, the program did not run: $(cat "$work/out")"
  grep -qF "setup: building pixmond-cli" "$work/err" || fail "the build after a failed $step was silent: $(cat "$work/err")"
  if [ "$step" = configure ]; then
    grep -q -- '--preset cli ' "$calls" || fail "the run after a failed first configure did not configure: $(cat "$calls")"
  fi
done

# A first build that failed (or was interrupted) after the configure: the next run builds again
# and still says so, with the log's path.
rm -rf "$work/build"
touch "$work/build-fails"
run_with_stand_ins "$clone/scripts/run" --version
status=$?
[ "$status" -eq 125 ] || fail "a failed first build: scripts/run exited $status, not 125"
grep -qF "the build step failed; the whole log is $work/build/run-build.log" "$work/err" ||
  fail "a failed build did not name its log: $(cat "$work/err")"
rm "$work/build-fails"
run_with_stand_ins "$clone/scripts/run" --version
status=$?
[ "$status" -eq 0 ] || fail "the run after a failed first build exited $status: $(cat "$work/err")"
grep -qF "setup: building pixmond-cli" "$work/err" || fail "the build after a failed one was silent: $(cat "$work/err")"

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
grep -q -- '--preset release ' "$calls" || fail "scripts/setup did not configure with the preset release: $(cat "$calls")"

((failures == 0)) || exit 1
echo "scripts/run on a fresh clone: all checks passed"
