#!/usr/bin/env bash
# Installs the development files of a build into a temporary prefix, moves the prefix elsewhere,
# then builds consumer/main.cpp against it twice, through find_package(pixmond 2) and through
# pkg-config with the compiler alone, and runs both: the symbol's version must be the one the
# standard's capacities give, and zbar must read the text back from the picture. A program that
# asks for version 1.0 must be refused, since 2.0 removed headers 1.0's programs include.
#   consumer_test.sh BUILD_DIR CMAKE CXX "CXXFLAGS" "LDFLAGS"
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$1 cmake=$2 cxx=$3 cxxflags=$4 ldflags=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

"$cmake" --install "$build" --prefix "$work/first" --component development >"$work/install.log" \
  || fail "cmake --install failed: $(cat "$work/install.log")"
[ ! -e "$work/first/bin" ] || fail "the development component installs programs: $(ls "$work/first/bin")"
# The module's public headers and nothing else of it: its stages stay inside.
for header in $(cd "$work/first/include" && find pixmond -maxdepth 1 -name '*.h' | sort); do
  case $header in
    pixmond/qr.h | pixmond/failure.h | pixmond/colour.h | pixmond/picture.h | pixmond/list_encoding.h | pixmond/workspace.h | pixmond/text.h | \
      pixmond/gb18030.h) ;;
    *) fail "an internal header is installed: $header" ;;
  esac
done
[ -s "$work/first/include/pixmond/gb18030.h" ] || fail "the GB18030 record API's header is not installed"
# Every path the installed files hold must follow the prefix when it moves.
mv "$work/first" "$work/prefix"
prefix=$work/prefix
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || fail "the build's CMakeCache.txt names no project version"

# Level H holds 9 data code words at version 1, 16 at 2 and 26 at 3 (ISO/IEC 18004, Table 7),
# and the version is the first with 3 code words to spare beyond the text's bytes. UTF-8 bytes:
# 4 × 3 + 1 = 13 fits version 2 exactly; one byte more needs version 3.
texts=("你好世界A" "你好世界AB")
expected=("version 2 size 25" "version 3 size 29")

check_consumer() {  # how, program
  local how=$1 program=$2 i
  for i in "${!texts[@]}"; do
    local picture=$work/$how-$i.png
    local printed
    printed=$("$program" "${texts[$i]}" "$picture") || fail "$how: the consumer failed on '${texts[$i]}'"
    [ "$printed" = "${expected[$i]}" ] || fail "$how: '${texts[$i]}' gave '$printed', not '${expected[$i]}'"
    local read
    read=$(zbarimg --quiet --raw "$picture" 2>"$work/zbar.log") || fail "$how: zbar found no code: $(cat "$work/zbar.log")"
    [ "$read" = "${texts[$i]}" ] || fail "$how: zbar read '$read', not '${texts[$i]}'"
  done
  echo "$how: ${#texts[@]} texts encoded, versions as expected, read back by zbar"
}

# Through CMake, finding nothing but the moved prefix.
"$cmake" -S "$here/consumer" -B "$work/cmake-build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS="$cxxflags" \
  -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >"$work/configure.log" 2>&1 \
  || fail "configuring the consumer failed: $(cat "$work/configure.log")"
found=$(sed -n 's/^pixmond_DIR:PATH=//p' "$work/cmake-build/CMakeCache.txt")
[ "$found" -ef "$(dirname "$(find "$prefix" -name pixmondConfig.cmake)")" ] \
  || fail "find_package found pixmond in '$found', not in $prefix"
"$cmake" --build "$work/cmake-build" >"$work/build.log" 2>&1 || fail "building the consumer failed: $(cat "$work/build.log")"
! grep -rqF "$root/" --include=flags.make "$work/cmake-build" \
  || fail "the consumer compiles with the source tree's paths: $(grep -rhF "$root/" --include=flags.make "$work/cmake-build")"
check_consumer find_package "$work/cmake-build/consumer"

# A 1.0 program's request: the package must refuse it, saying which version it holds, and only
# it (the same project asking for version 2 configures).
request_project() {  # folder, requested version
  mkdir -p "$1"
  printf '%s\n' 'cmake_minimum_required(VERSION 3.25)' 'project(Request LANGUAGES CXX)' \
    "find_package(pixmond $2 CONFIG REQUIRED)" >"$1/CMakeLists.txt"
  "$cmake" -S "$1" -B "$1/build" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF \
    -DCMAKE_CXX_COMPILER="$cxx" >"$1/configure.log" 2>&1
}
request_project "$work/request-2" 2 || fail "find_package(pixmond 2) failed: $(cat "$work/request-2/configure.log")"
if request_project "$work/request-1.0" 1.0; then
  fail "find_package(pixmond 1.0) accepted version $version"
fi
tr -s ' \n' ' ' <"$work/request-1.0/configure.log" >"$work/request-1.0/said"
grep -qF 'compatible with requested version "1.0"' "$work/request-1.0/said" \
  && grep -qF "version: $version" "$work/request-1.0/said" \
  || fail "find_package(pixmond 1.0) failed without saying why: $(cat "$work/request-1.0/configure.log")"
echo "find_package: version 2 found, 1.0 refused (the package holds $version)"

# Through pkg-config and the compiler alone.
pc=$(find "$prefix" -path '*/pkgconfig/pixmond.pc')
[ -n "$pc" ] || fail "no pixmond.pc under the prefix"
PKG_CONFIG_PATH=$(dirname "$pc")
export PKG_CONFIG_PATH
[ "$(pkg-config --variable=includedir pixmond)" -ef "$prefix/include" ] \
  || fail "pixmond.pc names the include folder $(pkg-config --variable=includedir pixmond)"
for module in pixmond pixmond-render; do
  [ "$(pkg-config --modversion "$module")" = "$version" ] \
    || fail "pkg-config gives $module version '$(pkg-config --modversion "$module")', not $version"
done
flags=$(pkg-config --cflags --libs pixmond pixmond-render) || fail "pkg-config does not know pixmond and pixmond-render"
[[ "$flags" != *"$root/"* ]] || fail "pkg-config gives the source tree's paths: $flags"
# shellcheck disable=SC2086
"$cxx" -std=c++20 $cxxflags "$here/consumer/main.cpp" -o "$work/pc-consumer" $ldflags $flags 2>"$work/pc.log" \
  || fail "compiling with '$flags' failed: $(cat "$work/pc.log")"
check_consumer pkg-config "$work/pc-consumer"
