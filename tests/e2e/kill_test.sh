#!/usr/bin/env bash
# A short run of the kill test (scripts/kill-test): ten sessions of play against a store
# file, each killed with SIGKILL at a random moment; after each the store opens without a
# warning, its texts parse and nothing shown as written went back.
set -u
bin="$1"
root="$2"
out=$(python3 "$root/scripts/kill-test" --kills 10 --bin "$bin" 2>&1); rc=$?
[ "$rc" -eq 0 ] || { echo "FAIL: $out" >&2; exit 1; }
grep -q "kill-test: 10 of 10 kills passed" <<<"$out" || { echo "FAIL: $out" >&2; exit 1; }
echo "kill_test: ok"
