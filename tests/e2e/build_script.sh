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

# The project's own option turns warnings into errors.
grep -q 'option(TWOTURN_WERROR' "$root/CMakeLists.txt" || fail "no TWOTURN_WERROR option"
grep -q 'TWOTURN_WERROR=ON' "$root/scripts/test" || fail "the test command does not build with warnings as errors"
echo "build_script: ok"
