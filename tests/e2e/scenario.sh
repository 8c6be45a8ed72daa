#!/usr/bin/env bash
# The scenario runner: same seed same board, line errors (2), failed waits (1), the store
# file surviving between runs, set-board refusals.
set -u
bin="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
board() { grep -o '"map":\[\[[^"]*\]\]' "$1"; }

cat >"$tmp/board.scn" <<'SCN'
store-int qz_game_mode 1   # Classic
store-int qz_cl 77
start GameScene
until-state PLAYING
dump game
SCN
"$bin" --scenario "$tmp/board.scn" --seed 5 >"$tmp/a.json" || fail "board scenario"
"$bin" --scenario "$tmp/board.scn" --seed 5 >"$tmp/b.json" || fail "board scenario again"
"$bin" --scenario "$tmp/board.scn" --seed 6 >"$tmp/c.json" || fail "board scenario, other seed"
[ "$(board "$tmp/a.json")" = "$(board "$tmp/b.json")" ] || fail "the same seed gave different boards"
[ "$(board "$tmp/a.json")" != "$(board "$tmp/c.json")" ] || fail "another seed gave the same board"
grep -q '"state":"PLAYING","mode":1,"level":77' "$tmp/a.json" || fail "dump game fields: $(head -c 200 "$tmp/a.json")"

# Malformed lines: exit 2 with the line number.
while IFS='|' read -r script expect; do
  printf '%b' "$script" >"$tmp/bad.scn"
  err=$("$bin" --scenario "$tmp/bad.scn" 2>&1 >/dev/null); rc=$?
  [ "$rc" -eq 2 ] || fail "'$script' exits $rc, not 2"
  grep -q "$expect" <<<"$err" || fail "'$script' says '$err', expected '$expect'"
done <<'CASES'
# a comment\n\nfrobnicate|line 3: unknown command 'frobnicate'
frames 1|line 1: no application is running
start Nowhere|line 1: unknown scene 'Nowhere'
store-int qz_cl many|line 1: the value must be an integer
date 2026-02-30|line 1: not a date
start GameScene\nset-board [[0]]|line 2: set-board: the grid must have 14 columns
start GameScene\nset-board [[1,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0]]|line 2: set-board: the border cell (0, 0) must be 0
start GameScene\nset-board [[0,0,0,0,0,0,0,0,0],[0,33,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0]]|line 2: set-board: value 33
start GameScene\nmove-type 7|line 2: the move type must be 1 to 6
CASES

# A wait that is not met: exit 1.
printf 'store-int qz_game_mode 1\nstart GameScene\nuntil-state END_GAME 2\n' >"$tmp/wait.scn"
err=$("$bin" --scenario "$tmp/wait.scn" 2>&1 >/dev/null); rc=$?
[ "$rc" -eq 1 ] || fail "an unmet until-state exits $rc, not 1"
grep -q "state END_GAME not reached within 2 s" <<<"$err" || fail "until-state message: $err"

# Progress survives between runs in a store file; a tap on nothing only warns.
cat >"$tmp/win.scn" <<'SCN'
store-int qz_game_mode 1
start GameScene
until-state PLAYING
tap-cell 13 8
autoplay 90
dump store
SCN
"$bin" --scenario "$tmp/win.scn" --store "$tmp/settings.db" >"$tmp/win.json" 2>"$tmp/win.err" || fail "win scenario"
grep -q "warning: no tile at (13, 8)" "$tmp/win.err" || fail "no warning for a tap on nothing"
grep -q '"qz_cl":2' "$tmp/win.json" || fail "level 1 not won: $(cat "$tmp/win.json")"
printf 'dump store\n' >"$tmp/read.scn"
"$bin" --scenario "$tmp/read.scn" --store "$tmp/settings.db" >"$tmp/read.json" || fail "read scenario"
grep -q '"qz_cl":2' "$tmp/read.json" || fail "the store file lost the level: $(cat "$tmp/read.json")"

# A set board plays by its own rules: the pair joins around the left border.
cat >"$tmp/line.scn" <<'SCN'
store-int qz_game_mode 1
start GameScene
until-state PLAYING
set-board [[0,0,0,0,0,0,0,0,0],[0,0,0,2,3,2,0,0,0],[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,3,0,0],[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0]]
tap-cell 1 3
tap-cell 1 5
dump game
SCN
"$bin" --scenario "$tmp/line.scn" >"$tmp/line.json" || fail "line scenario"
grep -q '"state":"SHOW_CONNECT"' "$tmp/line.json" || fail "the pair did not join"
grep -q '"line":\[{"position":\[0,160\],"size":\[55,8\],"rotation":180},{"position":\[-50,160\],"size":\[165,8\],"rotation":90},{"position":\[-50,320\],"size":\[50,8\],"rotation":0}\]' "$tmp/line.json" \
  || fail "line geometry: $(grep -o '"line":[^]]*]' "$tmp/line.json")"
# A whole Timer run by autoplay clears the eight quests and ends the game.
printf 'store-int qz_game_mode 2\nstart GameScene\nuntil-state PLAYING\nautoplay 600\ndump game\n' >"$tmp/timer.scn"
"$bin" --scenario "$tmp/timer.scn" --seed 3 | grep -q '"state":"END_GAME","mode":2,"level":1,"quest":9' \
  || fail "the Timer run did not end after quest 8"

# Autoplay thinks before each pair: clocks and the combo window run, and a stored best
# time is replaced only by a better one (never by a run of no time).
printf 'store-int qz_game_mode 2\nstore-int qz_tbt 1\nstart GameScene\nuntil-state PLAYING\nautoplay 900 0.4\ndump game\ndump store\n' >"$tmp/think.scn"
"$bin" --scenario "$tmp/think.scn" --seed 3 >"$tmp/think.json" || fail "the thinking Timer run"
grep -q '"state":"END_GAME","mode":2' "$tmp/think.json" || fail "the thinking Timer run did not end"
clock=$(grep -o '"timerClock":[0-9.]*' "$tmp/think.json" | cut -d: -f2)
awk -v c="$clock" 'BEGIN { exit !(c > 30) }' || fail "the Timer clock hardly ran under autoplay: $clock s"
combo=$(grep -o '"maxCombo":[0-9]*' "$tmp/think.json" | cut -d: -f2)
[ "$combo" -lt 40 ] || fail "the combo chain never broke: $combo"
grep -q '"qz_tbt":1[,}]' "$tmp/think.json" || fail "a worse run replaced the stored best: $(grep -o '"qz_tbt":[0-9]*' "$tmp/think.json")"
printf 'start GameScene\nautoplay 10 -1\n' >"$tmp/think-bad.scn"
"$bin" --scenario "$tmp/think-bad.scn" 2>/dev/null; [ $? -eq 2 ] || fail "a negative thinking time is accepted"

# The scene flow: the intro hands over to the menu behind the fade, the menu's button opens
# the game (the menu takes taps one second after it starts); dump scene follows it.
printf 'start\nframes 2\ndump scene\nframes 120\ndump scene\nwait 1\npress ButtonPlayClassic\nframes 10\ndump scene\nframes 50\ndump scene\n' >"$tmp/flow.scn"
"$bin" --scenario "$tmp/flow.scn" >"$tmp/flow.json" || fail "flow scenario"
sed -n 1p "$tmp/flow.json" | grep -q '^{"scene":"IntroScene","fadeAlpha":0,"frame":2,"music":{"clip":"","volume":1,"muted":false}}$' \
  || fail "intro dump: $(sed -n 1p "$tmp/flow.json")"
sed -n 2p "$tmp/flow.json" | grep -q '"scene":"MenuScene","fadeAlpha":0,.*"clip":"music_menu"' || fail "menu dump: $(sed -n 2p "$tmp/flow.json")"
sed -n 3p "$tmp/flow.json" | grep -Eq '"scene":"MenuScene","fadeAlpha":0\.(4|39+),.*"volume":0\.6' || fail "fading dump: $(sed -n 3p "$tmp/flow.json")"
sed -n 4p "$tmp/flow.json" | grep -q '"scene":"GameScene","fadeAlpha":0,.*"clip":"music_game"' || fail "game dump: $(sed -n 4p "$tmp/flow.json")"
# A run started straight in the menu or the game has working scene buttons.
printf 'start MenuScene\nframes 65\npress ButtonPlayTimer\nframes 90\ndump scene\n' >"$tmp/direct.scn"
"$bin" --scenario "$tmp/direct.scn" 2>"$tmp/direct.err" | grep -q '"scene":"GameScene"' \
  || fail "the menu's play button opens nothing when started directly: $(cat "$tmp/direct.err")"

# The menu by child positions under its root panel: the hint shop button opens the shop,
# dump ui prints a node as dump node does; a path that does not exist is a line error.
cat >"$tmp/ui.scn" <<'SCN'
store-int qz_cl 5
start
wait 3
dump ui 1/1
dump ui 4/5/1
tap-ui 4/5/1
frames 1
dump ui 9/1/2
dump node OfferLabel
SCN
"$bin" --scenario "$tmp/ui.scn" >"$tmp/ui.json" || fail "ui scenario"
sed -n 1p "$tmp/ui.json" | grep -q '^{"name":"LevelLabel","active":true,"activeSelf":true,.*"text":"Lv. 5 / 240"' \
  || fail "dump ui 1/1: $(sed -n 1p "$tmp/ui.json")"
sed -n 2p "$tmp/ui.json" | grep -q '"name":"Hint",' || fail "dump ui 4/5/1: $(sed -n 2p "$tmp/ui.json")"
sed -n 3p "$tmp/ui.json" | grep -qF '"text":"Get extra [c][ffcc00][b]+4[/b][-][/c]  hint!"' \
  || fail "the hint shop did not open: $(sed -n 3p "$tmp/ui.json")"
[ "$(sed -n 3p "$tmp/ui.json")" = "$(sed -n 4p "$tmp/ui.json")" ] || fail "dump ui and dump node differ"
while IFS='|' read -r script expect; do
  printf '%b' "$script" >"$tmp/bad.scn"
  err=$("$bin" --scenario "$tmp/bad.scn" 2>&1 >/dev/null); rc=$?
  [ "$rc" -eq 2 ] || fail "'$script' exits $rc, not 2"
  grep -q "$expect" <<<"$err" || fail "'$script' says '$err', expected '$expect'"
done <<'CASES'
start\nframes 2\ntap-ui 0|line 3: the running scene (IntroScene) has no root panel
start MenuScene\ntap-ui 4/9|line 2: no ui node 4/9: 4 (Header) has 8 children
start MenuScene\ndump ui 14|line 2: no ui node 14: the root panel (UIRootPanel) has 14 children
start MenuScene\ntap-ui 4//1|line 2: not a ui path
start MenuScene\ndump ui 4/x|line 2: not a ui path
start MenuScene\ntype Tiler7|line 2: no text field is being typed into
start MenuScene\nkey home|line 2: unknown key 'home'
CASES

# A nickname typed at the fourth start: kept exactly as typed (spaces, brackets and a
# " #" that is not a comment), shown literally in the bold greeting.
cat >"$tmp/name.scn" <<'SCN'
store-int qz_co_la 3
start MenuScene
frames 2
type  Zoë [b]#1 
key backspace
type 1 
wait 1
tap-ui 6/1/1
frames 1
dump store
dump ui 4/2
SCN
"$bin" --scenario "$tmp/name.scn" >"$tmp/name.json" || fail "name scenario"
grep -qF '"qz_nn":" Zoë [b]#11 "' "$tmp/name.json" || fail "the typed name: $(grep -o '"qz_nn":"[^"]*"' "$tmp/name.json")"
grep -qF '"text":"Welcome, [b] Zoë [[b]#11 [/b]"' "$tmp/name.json" || fail "the greeting: $(tail -1 "$tmp/name.json")"
# The keyboard focus: tab shows it on Classic, the arrows and backtab move it, confirm
# presses it; pageup/pagedown turn the leaderboard; quit ends the run at its line.
cat >"$tmp/focus.scn" <<'SCN'
start MenuScene
wait 1.1
dump focus
key tab
dump focus
key down
key down
key backtab
dump focus
key pagedown
dump ui 3/3
key pageup
confirm
wait 2
dump scene
key quit
dump scene
SCN
"$bin" --scenario "$tmp/focus.scn" >"$tmp/focus.json" 2>"$tmp/focus.err" || fail "focus scenario: $(cat "$tmp/focus.err")"
[ "$(sed -n 1p "$tmp/focus.json")" = '{"focus":null}' ] || fail "focus before any key: $(sed -n 1p "$tmp/focus.json")"
[ "$(sed -n 2p "$tmp/focus.json")" = '{"focus":"ButtonPlayClassic"}' ] || fail "focus after tab: $(sed -n 2p "$tmp/focus.json")"
[ "$(sed -n 3p "$tmp/focus.json")" = '{"focus":"ButtonPlayTimer"}' ] || fail "focus after down, down, backtab: $(sed -n 3p "$tmp/focus.json")"
sed -n 4p "$tmp/focus.json" | grep -qF '"text":"8 – 14  of  50"' || fail "pagedown: $(sed -n 4p "$tmp/focus.json")"
sed -n 5p "$tmp/focus.json" | grep -qF '"scene":"GameScene"' || fail "confirm did not start Timer: $(sed -n 5p "$tmp/focus.json")"
[ "$(wc -l <"$tmp/focus.json")" -eq 5 ] || fail "lines ran after quit: $(cat "$tmp/focus.json")"
grep -q "line 16: the game quit" "$tmp/focus.err" || fail "quit note: $(cat "$tmp/focus.err")"
echo "scenario: ok"
