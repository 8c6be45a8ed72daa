#!/usr/bin/env bash
# The player's own records end to end: a won level enters them and `dump records` prints
# them in their documented form; the store file keeps them for the next run, whose menu
# shows them in the "My best" panel.
set -u
bin="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cat >"$tmp/win.scn" <<'SCN'
date 2026-12-25
dump records
store-int qz_game_mode 1
store-int qz_cl 1
start GameScene
until-state PLAYING
autoplay 90 0.2
dump records
SCN
"$bin" --scenario "$tmp/win.scn" --store "$tmp/settings.db" --seed 3 >"$tmp/win.json" || fail "win scenario"
[ "$(head -n 1 "$tmp/win.json")" = '{"records":{"classic":[],"timer":[],"endless":[],"relaxed":[]}}' ] ||
  fail "empty records: $(head -n 1 "$tmp/win.json")"
tail -n 1 "$tmp/win.json" |
  grep -Eq '^\{"records":\{"classic":\[\{"score":[1-9][0-9]*,"timeMs":[0-9]+,"level":1,"helps":0,"date":"2026-12-25"\}\],"timer":\[\],"endless":\[\],"relaxed":\[\]\}\}$' ||
  fail "the won level's record: $(tail -n 1 "$tmp/win.json")"

cat >"$tmp/menu.scn" <<'SCN'
start MenuScene
wait 1.5
press ButtonMyBest
frames 2
dump node MyBestRow1
dump node MyBestRow2
dump node MyBestEmpty
press MyBestTimer
frames 1
dump node MyBestEmpty
SCN
"$bin" --scenario "$tmp/menu.scn" --store "$tmp/settings.db" >"$tmp/menu.json" || fail "menu scenario"
sed -n 1p "$tmp/menu.json" | grep -q '"name":"MyBestRow1","active":true' || fail "row 1: $(sed -n 1p "$tmp/menu.json")"
sed -n 2p "$tmp/menu.json" | grep -q '"name":"MyBestRow2","active":false' || fail "row 2: $(sed -n 2p "$tmp/menu.json")"
sed -n 3p "$tmp/menu.json" | grep -q '"active":false' || fail "the empty note over a record"
sed -n 4p "$tmp/menu.json" | grep -q '"active":true' || fail "no empty note on the Timer tab"
echo "records: ok"
