#!/usr/bin/env bash
# Not part of the test run (it takes minutes): the threaded batch of the Windows program, run
# over and over under Wine, counting the runs that did not end as they should. A thread that
# frees its memory wrongly when it ends shows as a crash in some of the runs, while the pictures
# are all written.
#   batch_loop.sh WINDOWS_BUILD_FOLDER PIXMOND-CLI.EXE [RUNS]
# Each run is `pixmond-cli.exe --batch list.txt -d out -j 4 -t bmp` on a list of 40 lines; it
# must end with status 0, a summary of 40 written, and 40 pictures. Exit status 0 only when
# every run did.
set -euo pipefail
build=$(realpath -m "$1") program=$(realpath -m "$2") runs=${3:-200}
root=$(cd "$(dirname "$0")/../.." && pwd)
[ -f "$program" ] || { echo "batch_loop: no program at $program" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
for i in $(seq 1 40); do echo "第 $i 行：https://example.com/pixmond/$i"; done >list.txt
bad=0
for run in $(seq 1 "$runs"); do
  rm -rf out
  status=0
  "$root/scripts/wine-run" "$build" "$program" --batch list.txt -d out -j 4 -t bmp >/dev/null 2>err.txt || status=$?
  pictures=$(find out -name '*.bmp' 2>/dev/null | wc -l)
  if [ "$status" != 0 ] || [ "$pictures" != 40 ] || ! grep -q '40 written, 0 skipped (empty), 0 failed' err.txt; then
    bad=$((bad + 1))
    echo "batch_loop: run $run: status $status, $pictures pictures: $(grep -v '^pixmond-cli: 40 written' err.txt | head -n 2 | tr '\n' ' ')" >&2
  fi
done
echo "batch_loop: $runs runs, $bad did not end as they should"
[ "$bad" = 0 ]
