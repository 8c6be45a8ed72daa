#!/usr/bin/env bash
# The real window under a virtual X display, by mouse clicks only: the intro hands over to
# the menu, the Classic button opens level 1, its board is cleared pair by pair, the
# end-game button returns to the menu, and the menu's Timer button takes a click there.
set -u
bin="$1"
tmp=$(mktemp -d)
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in xvfb-run xdotool python3; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup-deps installs it)"
done
cleanup() { rm -rf "$tmp"; }
trap cleanup EXIT

# The board the same start deals with seed 9 (the menu and the intro draw no random
# numbers, so the headless run and the window deal alike), as pairs of window points:
# cell (x, y) is at ((x - 1) * 80 + 200, 650 - (y - 1) * 80) in a 1280 x 720 window.
printf 'start\nwait 3\ntap-ui 1\nuntil-state PLAYING\ndump game\n' >"$tmp/prep.scn"
"$bin" --scenario "$tmp/prep.scn" --seed 9 >"$tmp/board.json" || fail "the board scenario failed"
clicks=$(python3 - "$tmp/board.json" <<'PY'
import json, sys
game = json.loads(open(sys.argv[1]).read().splitlines()[-1])
assert game["level"] == 1 and game["mode"] == 1, game
by_kind = {}
for x, y, kind in game["tiles"]:
    by_kind.setdefault(kind, []).append((x, y))
# Level 1 has two tiles of each kind, and each pair joins in any order of play.
for kind, cells in sorted(by_kind.items()):
    assert len(cells) == 2, (kind, cells)
    for x, y in cells:
        print((x - 1) * 80 + 200, 650 - (y - 1) * 80)
PY
) || fail "unexpected board: $(cat "$tmp/board.json")"

read_store() { printf 'dump store\n' >"$tmp/read.scn"; "$bin" --scenario "$tmp/read.scn" --store "$tmp/s.db" 2>/dev/null; }

cat >"$tmp/play.sh" <<SH
#!/usr/bin/env bash
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$bin" --store "$tmp/s.db" --seed 9 --ads never 2>"$tmp/game.err" &
game=\$!
wid=\$(xdotool search --sync --name TwoTurn | head -1)
stored() { printf 'dump store\n' >"$tmp/read.scn"; "$bin" --scenario "$tmp/read.scn" --store "$tmp/s.db" 2>/dev/null | grep -q "\$1"; }
sleep 4.5                       # the intro, the fade, the menu's first second
# CLASSIC, until the menu has taken it (a slow machine may still be fading in).
for i in \$(seq 10); do
  xdotool mousemove --window "\$wid" 310 378 click 1
  sleep 0.5
  stored '"qz_game_mode":1' && break
done
sleep 2.5
# The pairs, once more if a click came while the board was still covered.
for pass in 1 2 3; do
  while read -r x y; do
    xdotool mousemove --window "\$wid" "\$x" "\$y" click 1
    sleep 0.8
  done <<'CLICKS'
$clicks
CLICKS
  sleep 0.5
  stored '"qz_cl":2' && break
done
# The end-game panel's MENU button, then the menu's TIMER button; each click does nothing
# until its button is there. MENU is clicked near its right end, where the menu shows
# nothing: a click there after the menu came back must not start another mode.
for i in \$(seq 20); do
  xdotool mousemove --window "\$wid" 580 505 click 1
  sleep 0.5
  xdotool mousemove --window "\$wid" 310 448 click 1
  sleep 0.5
  stored '"qz_game_mode":2' && break
done
kill "\$game"
SH
chmod +x "$tmp/play.sh"
timeout 90 xvfb-run -a -s "-screen 0 1280x800x24" "$tmp/play.sh" || fail "the window run failed: $(cat "$tmp/game.err" 2>/dev/null)"
store=$(read_store)
grep -q '"qz_cl":2' <<<"$store" || fail "level 1 was not won by the clicks: $store"
grep -q '"qz_game_mode":2' <<<"$store" || fail "the menu did not come back after the win (no Timer click): $store"
echo "window_mouse: ok"
