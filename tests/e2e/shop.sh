#!/usr/bin/env bash
# The game's reward shop end to end: scripted adverts for every kind of ending, the house
# adverts with --ads never and always, and the same in the real window under Xvfb.
set -u
bin="$1"
tmp=$(mktemp -d)
fail() { echo "FAIL: $*" >&2; exit 1; }
cleanup() { [ -n "${game:-}" ] && kill "$game" 2>/dev/null; rm -rf "$tmp"; }
trap cleanup EXIT
field() { grep -o "\"$1\":[^,}]*" | head -1 | cut -d: -f2-; }

# No hints: the hint button opens the shop; a watched video grants 4 hints and 1 shuffle,
# and one of the hints is spent at once on the pair it lights.
cat >"$tmp/reward.scn" <<'SCN'
store-int qz_game_mode 1
store-int qz_cl 30
store-int qz_hint 0
start GameScene
until-state PLAYING
ads reward loaded
press ButtonHint
dump game
ads random 0
press ButtonWatch
dump ads
ads finish rewarded
frames 1
dump game
dump ads
dump store
SCN
"$bin" --scenario "$tmp/reward.scn" >"$tmp/reward.json" 2>"$tmp/reward.err" || fail "reward scenario: $(cat "$tmp/reward.err")"
sed -n 1p "$tmp/reward.json" | grep -q '"state":"PAUSE".*"overlays":\["ShopPanel"\]' || fail "the shop did not open: $(sed -n 1p "$tmp/reward.json" | tail -c 300)"
sed -n 2p "$tmp/reward.json" | grep -q '"showing":{"service":"primary","what":"reward"}' || fail "no video showing: $(sed -n 2p "$tmp/reward.json")"
sed -n 3p "$tmp/reward.json" | grep -q '"state":"PLAYING".*"hints":3,"shuffles":6' || fail "the reward was not granted: $(sed -n 3p "$tmp/reward.json" | head -c 300)"
sed -n 4p "$tmp/reward.json" | grep -q '"delivered":\["PRIMARY_REWARD_VIDEO"\],"wait":9.98' || fail "dump ads after: $(sed -n 4p "$tmp/reward.json")"
sed -n 5p "$tmp/reward.json" | grep -q '"qz_hint":3,.*"qz_shuffle":6' || fail "the stock was not stored: $(sed -n 5p "$tmp/reward.json")"

# --ads never: every request ends in ERROR and the shop says so.
cat >"$tmp/never.scn" <<'SCN'
store-int qz_game_mode 1
store-int qz_cl 30
store-int qz_hint 0
start GameScene
until-state PLAYING
wait 2
press ButtonHint
press ButtonWatch
frames 2
dump node Toast
dump ads
dump store
SCN
"$bin" --scenario "$tmp/never.scn" --ads never >"$tmp/never.json" 2>"$tmp/never.err" || fail "never scenario: $(cat "$tmp/never.err")"
sed -n 1p "$tmp/never.json" | grep -q '"active":true' || fail "no toast: $(sed -n 1p "$tmp/never.json")"
sed -n 2p "$tmp/never.json" | grep -q '"delivered":\["ERROR"\]' || fail "dump ads with --ads never: $(sed -n 2p "$tmp/never.json")"
sed -n 3p "$tmp/never.json" | grep -Eq '"qz_hint":0[,}]' || fail "a failed advert granted something: $(sed -n 3p "$tmp/never.json")"

# --ads always: the house card plays for about 5 s, then the reward arrives.
cat >"$tmp/always.scn" <<'SCN'
store-int qz_game_mode 1
store-int qz_cl 30
store-int qz_hint 0
start GameScene
until-state PLAYING
wait 2
press ButtonHint
press ButtonWatch
frames 2
dump node HouseAdCard
wait 5.5
dump store
SCN
"$bin" --scenario "$tmp/always.scn" --ads always >"$tmp/always.json" 2>"$tmp/always.err" || fail "always scenario: $(cat "$tmp/always.err")"
sed -n 1p "$tmp/always.json" | grep -q '"active":true' || fail "no card: $(sed -n 1p "$tmp/always.json")"
sed -n 2p "$tmp/always.json" | grep -q '"qz_hint":3,.*"qz_shuffle":6' || fail "the house video granted nothing: $(sed -n 2p "$tmp/always.json")"

# The real window: a player with no hints presses the hint button, then the watch button,
# watches the card to its end and has 4 hints (one spent at once) and 1 more shuffle.
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null || fail "xvfb-run and xdotool are needed"
window_run() {  # window_run ADS STORE
  cat >"$tmp/play.sh" <<SH
#!/usr/bin/env bash
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$bin" --scene GameScene --store "$2" --seed 9 --ads $1 2>"$tmp/game.err" &
pid=\$!
wid=\$(xdotool search --sync --name TwoTurn | head -1)
sleep 3
xdotool mousemove --window "\$wid" 1210 250 click 1   # the hint button
sleep 1
xdotool mousemove --window "\$wid" 640 420 click 1    # Watch a video
sleep 8
kill \$pid
# The game lets go of its store as it ends: the next run must not find it still held.
wait \$pid || true
SH
  chmod +x "$tmp/play.sh"
  timeout 60 xvfb-run -a -s "-screen 0 1280x800x24" "$tmp/play.sh" || fail "the window run failed: $(cat "$tmp/game.err" 2>/dev/null)"
}
printf 'store-int qz_game_mode 1\nstore-int qz_cl 30\nstore-int qz_hint 0\n' >"$tmp/prep.scn"
"$bin" --scenario "$tmp/prep.scn" --store "$tmp/always.db" || fail "prepare the store"
window_run always "$tmp/always.db"
printf 'dump store\n' >"$tmp/read.scn"
"$bin" --scenario "$tmp/read.scn" --store "$tmp/always.db" >"$tmp/read.json" || fail "read the store"
grep -q '"qz_hint":3,.*"qz_shuffle":6' "$tmp/read.json" || fail "the window's video granted nothing: $(cat "$tmp/read.json")"
"$bin" --scenario "$tmp/prep.scn" --store "$tmp/never.db" || fail "prepare the store"
window_run never "$tmp/never.db"
"$bin" --scenario "$tmp/read.scn" --store "$tmp/never.db" >"$tmp/read.json" || fail "read the store"
grep -q '"qz_hint":0' "$tmp/read.json" || fail "--ads never granted something: $(cat "$tmp/read.json")"
echo "shop: ok"
