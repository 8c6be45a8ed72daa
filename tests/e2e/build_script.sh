#!/usr/bin/env bash
# The build scripts' own rule: a failed configure, compile or link fails the script,
# whatever filter the output goes through; warnings fail when asked to.
set -uo pipefail  # as the build scripts run
root="$2"
fail() { echo "FAIL: $*" >&2; exit 1; }
# shellcheck source=scripts/lib.sh
. "$root/scripts/lib.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

project() {  # project DIR SOURCE-TEXT [CMAKE-TEXT]
  mkdir -p "$1"
  printf '%s\n' "$2" >"$1/main.cpp"
  printf 'cmake_minimum_required(VERSION 3.20)\nproject(t CXX)\n%s\nadd_executable(t main.cpp)\n' "${3:-}" >"$1/CMakeLists.txt"
}

project "$work/good" 'int main() { return 0; }'
(tt_build_tree "$work/good" "$work/good/b" 2>/dev/null) || fail "a good project does not build"

project "$work/compile" 'int main() { return 0 }'
(tt_build_tree "$work/compile" "$work/compile/b" 2>/dev/null) && fail "a syntax error passes the build"
# A tree that built before and then breaks must fail too (no stale binary passes).
project "$work/good" 'int main() { return }'
(tt_build_tree "$work/good" "$work/good/b" 2>/dev/null) && fail "a tree that built before passes after breaking"

project "$work/link" 'int f(); int main() { return f(); }'
(tt_build_tree "$work/link" "$work/link/b" 2>/dev/null) && fail "a link error passes the build"

project "$work/configure" 'int main() { return 0; }' 'message(FATAL_ERROR "no")'
(tt_build_tree "$work/configure" "$work/configure/b" 2>/dev/null) && fail "a configure error passes the build"

project "$work/warn" 'int main() { int unused; return 0; }' 'add_compile_options(-Wall -Werror)'
(tt_build_tree "$work/warn" "$work/warn/b" 2>/dev/null) && fail "a warning under -Werror passes the build"

# Only the targets asked for are built: a broken one beside them does not fail the build.
project "$work/two" 'int main() { return 0; }' 'add_executable(broken broken.cpp)'
printf 'int main() { return }\n' >"$work/two/broken.cpp"
(tt_build_tree --target t "$work/two" "$work/two/b" 2>/dev/null) || fail "building one target builds the broken one too"
[ -x "$work/two/b/t" ] || fail "the target asked for was not built"
(tt_build_tree "$work/two" "$work/two/b" 2>/dev/null) && fail "building everything passes with a broken target"

# Compile jobs: one per core while the memory available holds them, at least one.
while read -r cores kib want; do
  got="$(tt_jobs_for "$cores" "$kib")"
  [ "$got" = "$want" ] || fail "tt_jobs_for $cores cores, $kib KiB: $got jobs, not $want"
done <<'CASES'
15 25165824 15
15 3145728 3
2 16777216 2
2 1572864 1
4 524288 1
1 0 1
CASES
[ "$(TWOTURN_JOBS=5 tt_jobs)" = 5 ] || fail "TWOTURN_JOBS does not set the jobs"
for bad in 0 -1 x 2x 07; do
  (TWOTURN_JOBS="$bad" tt_jobs >/dev/null 2>&1) && fail "TWOTURN_JOBS=$bad is taken"
done
jobs="$(unset TWOTURN_JOBS; tt_jobs)"
[ "$jobs" -ge 1 ] && [ "$jobs" -le "$(nproc)" ] || fail "tt_jobs gives $jobs on $(nproc) cores"

# The play command builds the game alone and starts it: the project's scripts on a
# stand-in project whose other target does not compile.
fake="$work/fake"
mkdir -p "$fake/scripts" "$fake/src"
cp "$root/scripts/play" "$root/scripts/build" "$root/scripts/lib.sh" "$fake/scripts/"
printf '#!/bin/sh\nexit 0\n' >"$fake/scripts/setup-deps"  # the packages are this machine's business
chmod +x "$fake/scripts/setup-deps"
printf '#include <cstdio>\nint main(int, char** v) { std::printf("game started with %%s\\n", v[1]); }\n' \
  >"$fake/src/game.cpp"
printf 'int main() { return }\n' >"$fake/src/test.cpp"
printf 'cmake_minimum_required(VERSION 3.20)\nproject(f CXX)\nadd_executable(twoturn src/game.cpp)\nadd_executable(test_all src/test.cpp)\n' \
  >"$fake/CMakeLists.txt"
unset TWOTURN_BUILD_DIR
out="$(TWOTURN_JOBS=1 "$fake/scripts/play" --hello 2>"$work/play.err")" ||
  fail "scripts/play fails on a broken test target: $(cat "$work/play.err")"
[ "$out" = "game started with --hello" ] || fail "scripts/play did not start the game with its arguments: '$out'"
(TWOTURN_JOBS=1 "$fake/scripts/build" >/dev/null 2>&1) && fail "scripts/build (everything) passes a broken target"

# The project's own option turns warnings into errors.
grep -q 'option(TWOTURN_WERROR' "$root/CMakeLists.txt" || fail "no TWOTURN_WERROR option"
grep -q 'TWOTURN_WERROR=ON' "$root/scripts/test" || fail "the test command does not build with warnings as errors"
echo "build_script: ok"
