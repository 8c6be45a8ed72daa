#!/usr/bin/env bash
# What the scenario runner prints and writes can be trusted: every dump is one valid JSON
# line whatever bytes a stored text holds, a screenshot that cannot be written whole is a
# failed screenshot, and the hint field is null once a tile of its pair is gone.
set -u
bin="$1"
tmp=$(mktemp -d)
fail() { echo "FAIL: $*" >&2; exit 1; }
trap 'rm -rf "$tmp"' EXIT
json_lines() { python3 -c 'import json, sys
for n, line in enumerate(sys.stdin.buffer.read().split(b"\n")[:-1], 1):
    json.loads(line.decode("utf-8"))'; }

# Texts that are not UTF-8 (a stray byte, a cut sequence, a surrogate) in the store and on a label.
printf 'store-text qz_nn a\xffb\xc3 c\xed\xa0\x80d\nstore-text qz_x \xfe\nstart MenuScene\nwait 1\ndump store\ndump ui 4/2\n' \
  >"$tmp/bytes.scn"
"$bin" --scenario "$tmp/bytes.scn" >"$tmp/bytes.json" || fail "the run with odd bytes failed"
json_lines <"$tmp/bytes.json" || fail "a dump is not JSON: $(cat -v "$tmp/bytes.json" | head -c 300)"
grep -qF '"qz_nn":"a\ufffdb\ufffd c\ufffd\ufffd\ufffdd"' "$tmp/bytes.json" ||
  fail "the bytes are not replaced one by one: $(grep -o '"qz_nn":"[^"]*"' "$tmp/bytes.json")"

# A screenshot that cannot be written whole: a failed line, exit status 1, no cut picture left.
printf 'start MenuScene\nframes 10\nscreenshot %s\n' "$tmp/shot.png" >"$tmp/shot.scn"
status=0
err=$( (trap '' XFSZ; ulimit -f 16; "$bin" --scenario "$tmp/shot.scn") 2>&1 >/dev/null) || status=$?
[ "$status" -eq 1 ] || fail "a screenshot cut short exits $status, not 1: $err"
grep -q "screenshot failed: cannot write" <<<"$err" || fail "not said: $err"
[ ! -e "$tmp/shot.png" ] || fail "a cut picture was left"
"$bin" --scenario "$tmp/shot.scn" || fail "a screenshot with room to write failed"
[ -s "$tmp/shot.png" ] || fail "no picture"

# The last pair matched by its hint: while its tiles shrink away the hint is null.
empty='[0,0,0,0,0,0,0,0,0]'
board="[$empty,[0,1,0,0,0,0,0,0,0],[0,1,0,0,0,0,0,0,0]$(printf ",$empty%.0s" $(seq 11))]"
{
  printf 'store-int qz_game_mode 1\nstore-int qz_cl 1\nstart GameScene\nuntil-state PLAYING 20\n'
  printf 'set-board %s\nplay-hint\n' "$board"
  for _ in $(seq 30); do printf 'frames 1\ndump game\n'; done
} >"$tmp/hint.scn"
"$bin" --scenario "$tmp/hint.scn" >"$tmp/hint.json" || fail "the hint run failed"
python3 - "$tmp/hint.json" <<'PY' || fail "the hint outlives its pair"
import json, sys
frames = [json.loads(line) for line in open(sys.argv[1])]
gone = [g for g in frames if not g["tiles"]]
assert gone, "the pair was never removed"
assert all(g["hint"] is None for g in gone), [g["hint"] for g in gone]
PY
echo "scenario_output: ok"
