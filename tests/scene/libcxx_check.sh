#!/usr/bin/env bash
# Builds tests/scene/libcxx/LibcxxEngineCheck.cpp with clang and libc++ (the web build's standard
# library) and runs it. Exits 77 (skipped) where clang or libc++ is missing. The program has
# its own main, so it lives in a folder of its own: every .cpp directly in tests/scene is
# part of test_scene, whose main is GoogleTest's.
#   libcxx_check.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src="$1"
out="$2/libcxx_engine_check"
cxx="$(command -v clang++ || command -v clang++-14 || true)"
if [ -z "$cxx" ] || ! echo '#include <functional>' | "$cxx" -std=c++20 -stdlib=libc++ -x c++ -fsyntax-only - 2>/dev/null; then
  echo "libcxx_check: clang++ with libc++ is not installed (scripts/setup-deps installs it)" >&2
  exit 77
fi
"$cxx" -std=c++20 -stdlib=libc++ -O1 -I"$src/src" \
  "$src/tests/scene/libcxx/LibcxxEngineCheck.cpp" "$src/src/platform/scene/Engine.cpp" "$src/src/platform/scene/Node.cpp" \
  -o "$out"
"$out"
