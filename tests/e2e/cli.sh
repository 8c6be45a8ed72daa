#!/usr/bin/env bash
# The command line: help, version, and clear errors with exit status 2.
set -u
bin="$1"
fail() { echo "FAIL: $*" >&2; exit 1; }

out=$("$bin" --help) || fail "--help exits non-zero"
grep -q -- "--scenario FILE" <<<"$out" || fail "--help does not list --scenario"
# Every option on exactly one line of its own; no option's text runs onto a second line.
for opt in --scenario --store --seed --scene --fullscreen --report --seeds --levels --out --jobs --think \
  --help --version; do
  [ "$(grep -cE -- "^  (-h, )?$opt( |$)" <<<"$out")" -eq 1 ] || fail "--help does not list $opt on one line"
done
extra=$(sed -n '/^Options:/,$p' <<<"$out" | tail -n +2 | grep -vE '^  -' || true)
[ -z "$extra" ] || fail "--help has lines that are not an option: $extra"
out=$("$bin" --version) || fail "--version exits non-zero"
grep -Eq '^twoturn [0-9]+\.[0-9]+\.[0-9]+$' <<<"$out" || fail "--version prints '$out'"

# Anything the program does not take: exit status 2 and one line saying what, before any work.
for args in "--bogus" "-x" "--seed" "--seed abc" "--scenario" "--scene Nowhere" "extra" \
  "--report" "--report bogus" "--seeds 3" "--levels 1-2" "--report levels --seeds 0" \
  "--report levels --seeds x" "--report levels --levels 5-3" "--report levels --levels 0-2" \
  "--report levels --levels 1-241" "--report levels --levels 2-" "--report levels --jobs 0" \
  "--report levels --think -1" "--report levels --seed 3" "--report levels --scenario x.scn"; do
  # shellcheck disable=SC2086
  err=$("$bin" $args 2>&1 >/dev/null); rc=$?
  [ "$rc" -eq 2 ] || fail "'$args' exits $rc, not 2"
  [ "$(grep -c . <<<"$err")" -eq 1 ] || fail "'$args' gives more than one line: $err"
  grep -q "^twoturn: " <<<"$err" || fail "'$args' gives no clear message: $err"
done
# Every number on the command line is read by one strict rule: decimal digits (with one point
# in a --think), no sign, space, exponent or hexadecimal.
for value in "0x10" " 5" "5 " "+5" "1e1" ".5" "1." "-0" ""; do
  for opt in --think --seeds --jobs; do
    err=$("$bin" --report levels "$opt" "$value" 2>&1 >/dev/null); rc=$?
    [ "$rc" -eq 2 ] || fail "'$opt $value' exits $rc, not 2"
    grep -q "^twoturn: $opt needs" <<<"$err" || fail "'$opt $value': $err"
  done
  err=$("$bin" --seed "$value" --help 2>&1 >/dev/null); rc=$?
  [ "$rc" -eq 2 ] || fail "'--seed $value' exits $rc, not 2"
done
"$bin" --seed 18446744073709551615 --help >/dev/null || fail "the largest seed is refused"
tmp=$(mktemp -d)
"$bin" --report levels --levels 1 --seeds 1 --think 1.5 --out "$tmp" 2>/dev/null || fail "--think 1.5 is refused"
rm -rf "$tmp"
err=$("$bin" --scenario /nonexistent/file.scn 2>&1); rc=$?
[ "$rc" -eq 2 ] || fail "a missing scenario file exits $rc"
grep -q "cannot read scenario file" <<<"$err" || fail "missing file message: $err"
# No display: one clear line and exit status 2, never a crash or an invisible window.
err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 "$bin" --store "$(mktemp -u)" 2>&1); rc=$?
[ "$rc" -eq 2 ] || fail "without a display the game exits $rc, not 2"
[ "$(grep -c . <<<"$err")" -eq 1 ] || fail "without a display more than one line: $err"
grep -q "no display found" <<<"$err" || fail "no-display message: $err"
echo "cli: ok"
