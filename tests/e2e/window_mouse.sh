#!/usr/bin/env bash
# The real window under a virtual X display: a Classic level played with mouse clicks is
# won, and the win is in the store file.
set -u
bin="$1"
tmp=$(mktemp -d)
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in xvfb-run xdotool; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup-deps installs it)"
done
cleanup() { [ -n "${game:-}" ] && kill "$game" 2>/dev/null; rm -rf "$tmp"; }
trap cleanup EXIT

# The board of level 1 with seed 9, as the scenario runner deals it.
printf 'store-int qz_game_mode 1\nstore-int qz_cl 1\nstart GameScene\nuntil-state PLAYING\ndump game\n' >"$tmp/prep.scn"
tiles=$("$bin" --scenario "$tmp/prep.scn" --store "$tmp/s.db" --seed 9 | grep -o '"tiles":\[[^"]*\]\]')
[ "$tiles" = '"tiles":[[5,3,2],[5,5,1],[7,3,1],[7,5,2]]' ] || fail "unexpected board: $tiles"

cat >"$tmp/play.sh" <<SH
#!/usr/bin/env bash
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$bin" --scene GameScene --store "$tmp/s.db" --seed 9 2>"$tmp/game.err" &
echo \$! >"$tmp/game.pid"
wid=\$(xdotool search --sync --name TwoTurn | head -1)
sleep 2
# Cell (x, y) is at window ((x - 1) * 80 + 200, 650 - (y - 1) * 80) in a 1280 x 720 window.
for p in "520 490" "680 330" "520 330" "680 490"; do
  xdotool mousemove --window "\$wid" \$p click 1
  sleep 0.8
done
for i in \$(seq 50); do
  printf 'dump store\n' >"$tmp/read.scn"
  "$bin" --scenario "$tmp/read.scn" --store "$tmp/s.db" 2>/dev/null | grep -q '"qz_cl":2' && break
  sleep 0.2
done
kill "\$(cat "$tmp/game.pid")"
SH
chmod +x "$tmp/play.sh"
timeout 60 xvfb-run -a -s "-screen 0 1280x800x24" "$tmp/play.sh" || fail "the window run failed: $(cat "$tmp/game.err" 2>/dev/null)"
printf 'dump store\n' >"$tmp/read.scn"
"$bin" --scenario "$tmp/read.scn" --store "$tmp/s.db" | grep -q '"qz_cl":2' || fail "level 1 was not won by the clicks"
echo "window_mouse: ok"
