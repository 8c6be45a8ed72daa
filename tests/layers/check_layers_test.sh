#!/usr/bin/env bash
# The include check on small trees: a downward include passes; an upward one, one between
# two libraries of the same height, a folder no library builds and a cycle of libraries
# each fail and name the fault.
set -euo pipefail
check="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A tree of four libraries: low <- mid <- left, right (left and right side by side).
make_tree() {
  rm -rf "$work/src"
  mkdir -p "$work/src/low" "$work/src/mid" "$work/src/left" "$work/src/right"
  printf '#pragma once\n' >"$work/src/low/Low.h"
  printf '#include "low/Low.h"\n' >"$work/src/mid/Mid.h"
  printf '#include <vector>\n#include "mid/Mid.h"\n#include "low/Low.h"\n' >"$work/src/left/Left.cpp"
  printf '#include "mid/Mid.h"\n' >"$work/src/right/Right.cpp"
  printf 'tt_low low\ntt_mid mid tt_low\ntt_left left tt_mid\ntt_right right tt_mid\n' >"$work/layers.txt"
}

failures=0
# expect CASE STATUS TEXT: the check exits STATUS (0 or 1) and, on 1, says TEXT.
expect() {
  local name="$1" want="$2" text="$3" got=0
  "$check" "$work/layers.txt" "$work/src" >"$work/out" 2>&1 || got=$?
  if [ "$got" -ne "$want" ] || ! grep -qF -- "$text" "$work/out"; then
    echo "FAIL $name: exit $got (wanted $want), output:"
    cat "$work/out"
    failures=$((failures + 1))
  fi
}

make_tree
expect "downward includes" 0 "every include runs downward"

make_tree
printf '#include "left/Left.h"\n' >>"$work/src/low/Low.h"
expect "upward include" 1 "low/Low.h:2 includes left/Left.h"

make_tree
printf '  #  include "right/Right.h"  // a comment\n' >>"$work/src/left/Left.cpp"
expect "sideways include" 1 "left/Left.cpp:4 includes right/Right.h"

make_tree
mkdir -p "$work/src/stray"
printf '#pragma once\n' >"$work/src/stray/Stray.h"
expect "folder outside every library" 1 "stray belongs to no library"

make_tree
printf 'tt_low low tt_left\ntt_mid mid tt_low\ntt_left left tt_mid\ntt_right right tt_mid\n' >"$work/layers.txt"
expect "cycle of libraries" 1 "tt_low reaches itself"

[ "$failures" -eq 0 ] || exit 1
echo "check-layers: all cases behave"
