#!/usr/bin/env bash
# The real window under a virtual X display, by keys only: the intro hands over to the
# menu, Enter starts Classic, the board cursor clears level 1 pair by pair, Escape on
# the end of the game presses MENU, in the menu Tab, Down and Enter start Timer, and Ctrl+Q
# quits.
set -u
bin="$1"
tmp=$(mktemp -d)
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in xvfb-run xdotool python3; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup-deps installs it)"
done
trap 'rm -rf "$tmp"' EXIT

# The board the same start deals with seed 9 (the menu and the intro draw no random
# numbers), as the keys that clear it: Enter first shows the cursor on the first tile,
# then for each tile the arrows to its cell and Enter.
printf 'start\nwait 3\nkey tab\nkey confirm\nuntil-state PLAYING\ndump game\n' >"$tmp/prep.scn"
"$bin" --scenario "$tmp/prep.scn" --seed 9 >"$tmp/board.json" || fail "the board scenario failed"
keys=$(python3 - "$tmp/board.json" <<'PY'
import json, sys
game = json.loads(open(sys.argv[1]).read().splitlines()[-1])
assert game["level"] == 1 and game["mode"] == 1, game
tiles = game["tiles"]
by_kind = {}
for x, y, kind in tiles:
    by_kind.setdefault(kind, []).append((x, y))
x, y = tiles[0][0], tiles[0][1]  # where the cursor shows first
print("Return")
# Level 1 has two tiles of each kind, and each pair joins in any order of play.
for kind, cells in sorted(by_kind.items()):
    assert len(cells) == 2, (kind, cells)
    moves = []
    for tx, ty in cells:
        moves += ["Right"] * max(0, tx - x) + ["Left"] * max(0, x - tx)
        moves += ["Up"] * max(0, ty - y) + ["Down"] * max(0, y - ty)
        moves.append("Return")
        x, y = tx, ty
    print(" ".join(moves))
PY
) || fail "unexpected board: $(cat "$tmp/board.json")"

cat >"$tmp/play.sh" <<SH
#!/usr/bin/env bash
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$bin" --store "$tmp/s.db" --seed 9 --ads never 2>"$tmp/game.err" &
game=\$!
wid=\$(xdotool search --sync --name TwoTurn | head -1)
stored() { printf 'dump store\n' >"$tmp/read.scn"; "$bin" --scenario "$tmp/read.scn" --store "$tmp/s.db" 2>/dev/null | grep -q "\$1"; }
wait_for() { for i in \$(seq "\$2"); do stored "\$1" && return 0; sleep 0.25; done; return 1; }
sleep 4.5                       # the intro, the fade, the menu's first second
# The first Enter shows the focus on CLASSIC (or, while the menu takes no press yet, waits
# to), the next presses it; a slow machine may need a few.
for i in \$(seq 10); do
  xdotool key --window "\$wid" Return
  wait_for '"qz_game_mode":1' 4 && break
done
stored '"qz_game_mode":1' || { echo "Classic did not start" >&2; kill "\$game"; exit 1; }
sleep 3.5                       # the fade and the deal
while read -r line; do
  xdotool key --window "\$wid" --delay 40 \$line
  sleep 0.5                     # the pair's line shows for a fifth of a second
done <<'KEYS'
$keys
KEYS
wait_for '"qz_cl":2' 40 || { echo "level 1 was not won by the keys" >&2; kill "\$game"; exit 1; }
sleep 6                         # the end of the game comes up with its MENU button
xdotool key --window "\$wid" Escape
sleep 5                         # the fade, the menu's first second
# Tab shows the focus on CLASSIC (at once, or once the menu takes presses), Down moves it
# to TIMER, Enter presses it.
xdotool key --window "\$wid" Tab
sleep 2
xdotool key --window "\$wid" Down
sleep 0.2
xdotool key --window "\$wid" Return
wait_for '"qz_game_mode":2' 20 || { echo "the menu did not start Timer by keys" >&2; kill "\$game"; exit 1; }
# Ctrl+Q quits from anywhere.
xdotool key --window "\$wid" ctrl+q 2>/dev/null  # the window may be gone before the key is let go
for i in \$(seq 40); do kill -0 "\$game" 2>/dev/null || exit 0; sleep 0.25; done
echo "Ctrl+Q did not quit" >&2
kill "\$game"
exit 1
SH
chmod +x "$tmp/play.sh"
timeout 120 xvfb-run -a -s "-screen 0 1280x800x24" "$tmp/play.sh" || fail "the window run failed: $(cat "$tmp/game.err" 2>/dev/null)"
echo "window_keys: ok"
