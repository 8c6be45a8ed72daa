#!/usr/bin/env bash
# Scripts that are not what they should be: odd white space, a byte-order mark, time limits
# and frame times out of range, lines and files too long, and paths that are no script
# file. Each is a clear line and exit status 2 (never a crash, a hang or the window).
set -u
bin="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# SCRIPT (printf %b) | EXIT STATUS | TEXT ON STDERR (grep; empty: nothing on stderr) | TEXT ON STDOUT
while IFS='|' read -r script want_rc want_err want_out; do
  printf '%b' "$script" >"$tmp/case.scn"
  timeout 120 "$bin" --scenario "$tmp/case.scn" >"$tmp/out" 2>"$tmp/err" </dev/null; rc=$?
  [ "$rc" -eq "$want_rc" ] || fail "'$script' exits $rc, not $want_rc: $(head -c 300 "$tmp/err")"
  if [ -z "$want_err" ]; then
    [ ! -s "$tmp/err" ] || fail "'$script' says: $(head -c 300 "$tmp/err")"
  else
    grep -q -- "$want_err" "$tmp/err" || fail "'$script' says '$(head -c 300 "$tmp/err")', expected '$want_err'"
  fi
  [ -z "$want_out" ] || grep -q -- "$want_out" "$tmp/out" || fail "'$script' printed '$(head -c 300 "$tmp/out")', expected '$want_out'"
done <<'CASES'
start\n\f\nframes 1\ndump scene|0||"frame":1,
start\n\v\n \t\f\v\r\nframes 2\ndump scene|0||"frame":2,
\fstart\vIntroScene\f\nframes\v3\ndump\fscene|0||"frame":3,
\xef\xbb\xbfstart\nframes 1\ndump scene|0||"scene":"IntroScene"
\xef\xbb\xbf# a comment first\r\nstart\r\ndump scene\r\n|0||"frame":0,
start\n\xef\xbb\xbfframes 1|2|line 2: unknown command|
start\nuntil-state PLAYING 1e9|2|line 2: the time limit must be between 0 and 86400 seconds|
start\nuntil-state PLAYING -1|2|line 2: the time limit must be between 0 and 86400 seconds|
dt 1e-7|2|line 1: the frame time must be 0 or between 0.0001 and 60 seconds|
dt 1e-30|2|line 1: the frame time must be 0 or between 0.0001 and 60 seconds|
dt -0.5|2|line 1: the frame time must be 0 or between 0.0001 and 60 seconds|
dt 61|2|line 1: the frame time must be 0 or between 0.0001 and 60 seconds|
dt 1e400|2|line 1: the frame time must be a number|
dt inf|2|line 1: the frame time must be a number|
dt 0x10|2|line 1: the frame time must be a number|
start\ndt 0.0001\nwait 36000|2|line 3: the time of 36000 s takes 360000010 frames of 0.0001 s; one command runs at most 10000000 frames|
start\nwait 86401|2|line 2: the time must be between 0 and 86400 seconds|
start\nwait -1|2|line 2: the time must be between 0 and 86400 seconds|
start GameScene\nautoplay 1e308|2|line 2: the time limit must be between 0 and 86400 seconds|
start GameScene\nautoplay -5|2|line 2: the time limit must be between 0 and 86400 seconds|
start GameScene\ndt 0.0001\nautoplay 2000|2|line 3: the time limit of 2000 s takes|
start\nframes 10000001|2|line 2: the frame count must be between 0 and 10000000|
start\nframes 99999999999999999999|2|line 2: the frame count must be an integer|
seed 18446744073709551616|2|line 1: the seed must be an integer|
dt 0\nstart\nwait 86400\ndump scene|0||"frame":1000,
dt 60\nstart\nwait 86400\ndump scene|0||"frame":1440,
dt +0.5\nstart\nwait 1\ndump scene|0||"frame":2,
CASES

# Lines: up to 64 KiB is a line, one byte more is a line error.
python3 - "$tmp" <<'PY'
import sys
tmp = sys.argv[1]
def text(total):  # a store-text line of exactly `total` bytes
    head = "store-text qz_nn "
    return head + "a" * (total - len(head))
open(f"{tmp}/fits.scn", "w").write(text(65536) + "\r\ndump store\n")
open(f"{tmp}/long.scn", "w").write("dump store\n" + text(65537) + "\n")
with open(f"{tmp}/one-line.scn", "w") as f:   # a whole script's worth in one line
    f.write("store-text qz_nn ")
    f.write("x" * (16 * 1024 * 1024 - 100))
PY
"$bin" --scenario "$tmp/fits.scn" >"$tmp/out" 2>"$tmp/err" || fail "a line of 64 KiB is refused: $(cat "$tmp/err")"
[ "$(grep -o '"qz_nn":"a*"' "$tmp/out" | wc -c)" -eq $((65536 - 17 + 11)) ] || fail "the 64 KiB text was not stored whole"
err=$("$bin" --scenario "$tmp/long.scn" 2>&1 >/dev/null); rc=$?
[ "$rc" -eq 2 ] && grep -q "^line 2: the line is longer than 65536 bytes$" <<<"$err" || fail "a line over 64 KiB: $rc $err"
err=$("$bin" --scenario "$tmp/one-line.scn" 2>&1 >/dev/null); rc=$?
[ "$rc" -eq 2 ] && grep -q "^line 1: the line is longer than 65536 bytes$" <<<"$err" || fail "a 16 MiB line: $rc $err"

# Paths that are no script file: one line, exit 2, at once.
mkdir "$tmp/folder"
mkfifo "$tmp/fifo"
truncate -s 17M "$tmp/huge.scn"
truncate -s 200M "$tmp/huger.scn"
ln -s "$tmp/nowhere" "$tmp/dangling.scn"
while IFS='|' read -r path want; do
  err=$(timeout 20 "$bin" --scenario "$path" 2>&1 >/dev/null </dev/null); rc=$?
  [ "$rc" -eq 2 ] || fail "--scenario '$path' exits $rc, not 2: $err"
  # One line (an option's error adds the pointer to --help).
  [ "$(grep -vc "^Try 'twoturn --help'" <<<"$err")" -eq 1 ] || fail "--scenario '$path' says more than a line: $err"
  grep -q -- "$want" <<<"$err" || fail "--scenario '$path' says '$err', expected '$want'"
done <<CASES
$tmp/folder|^twoturn: cannot read scenario file '$tmp/folder': it is a folder, not a script file$
|^twoturn: --scenario needs a file$
/dev/zero|^twoturn: cannot read scenario file '/dev/zero': it is not a regular file (a device, a pipe or a socket)$
$tmp/fifo|^twoturn: cannot read scenario file '$tmp/fifo': it is not a regular file (a device, a pipe or a socket)$
$tmp/huge.scn|^twoturn: cannot read scenario file '$tmp/huge.scn': it is larger than 16 MiB, too large for a script$
$tmp/huger.scn|it is larger than 16 MiB
$tmp/dangling.scn|^twoturn: cannot read scenario file '$tmp/dangling.scn': there is no such file$
CASES
# The other options that name a file refuse an empty name too.
err=$("$bin" --store '' --scenario "$tmp/fits.scn" 2>&1 >/dev/null); rc=$?
[ "$rc" -eq 2 ] && grep -q "^twoturn: --store needs a file$" <<<"$err" || fail "--store '': $rc $err"
for seed in -1 +1 " 1" 1.0 18446744073709551616; do
  err=$("$bin" --seed "$seed" --scenario "$tmp/fits.scn" 2>&1 >/dev/null); rc=$?
  [ "$rc" -eq 2 ] && grep -q "^twoturn: --seed needs a whole number$" <<<"$err" || fail "--seed '$seed': $rc $err"
done
"$bin" --seed 18446744073709551615 --scenario "$tmp/fits.scn" >/dev/null || fail "the largest seed is refused"
echo "scenario_input: ok"
