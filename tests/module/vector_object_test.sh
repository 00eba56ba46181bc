#!/usr/bin/env bash
# The vector mask search's object is compiled for AVX2 and the bit count (module/CMakeLists.txt)
# and must not define what another object could take in place of its own portable copy: no weak
# or unique symbol (the copies of inline functions and templates it used), and nothing global
# but its entry point. It must also hold the 256-bit code it is built for.
#   vector_object_test.sh NM OBJDUMP OBJECT...   (the symbol layer's objects; the vector one is
#                                                picked by its name)
set -euo pipefail
nm=$1 objdump=$2
shift 2
# CMake hands the objects over as one list separated by semicolons.
object=""
for list in "$@"; do
  IFS=';' read -ra candidates <<<"$list"
  for candidate in "${candidates[@]}"; do
    case $candidate in */mask_pair_avx2.cpp.o) object=$candidate ;; esac
  done
done
[ -n "$object" ] || { echo "FAIL: no mask_pair_avx2.cpp.o among the objects: $*" >&2; exit 1; }

# DW.ref.__gxx_personality_v0 is data, the same pointer in every object that unwinds: left out.
symbols=$("$nm" --defined-only -C "$object" | awk '$3 != "DW.ref.__gxx_personality_v0"')
shared=$(awk '$2 ~ /^[WwVvu]$/' <<<"$symbols")
[ -z "$shared" ] || { echo "FAIL: $object defines weak or unique symbols:" >&2; echo "$shared" >&2; exit 1; }
globals=$(awk '$2 ~ /^[A-Z]$/' <<<"$symbols")
entry='pixmond::MaskPairPenaltiesAvx2('
grep -qF "$entry" <<<"$globals" || { echo "FAIL: $object does not define $entry...)" >&2; exit 1; }
others=$(grep -vF "$entry" <<<"$globals" || true)
[ -z "$others" ] || { echo "FAIL: $object defines other global symbols:" >&2; echo "$others" >&2; exit 1; }
code=$("$objdump" -d "$object")
grep -qE 'vpshufb[[:space:]]+%ymm' <<<"$code" \
  || { echo "FAIL: $object has no 256-bit byte shuffle: not built for AVX2?" >&2; exit 1; }
echo "$(basename "$object"): AVX2 code, one global symbol ($entry...)), no weak or unique symbols"
