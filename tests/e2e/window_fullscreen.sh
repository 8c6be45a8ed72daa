#!/usr/bin/env bash
# F11 in a real window on a virtual X display with no window manager, where full screen is
# refused: the window stays 1280 x 720, and the game must stay laid out for that window
# (the same picture before and after, taps landing on what is drawn), after the first F11
# and after the second.
set -u
bin="$1"
tmp=$(mktemp -d)
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in xvfb-run xdotool xwd xwininfo python3; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup-deps installs it)"
done
cleanup() { rm -rf "$tmp"; }
trap cleanup EXIT

# The fraction of pixels that differ between two window dumps (xwd, 24 or 32 bits a pixel)
# of the same size.
cat >"$tmp/compare.py" <<'PY'
import struct, sys
def load(path):
    d = open(path, "rb").read()
    f = struct.unpack(">25I", d[:100])
    size, w, h, order, bpp, stride, ncolours = f[0], f[4], f[5], f[7], f[11], f[12], f[19]
    assert bpp in (24, 32), f"{bpp} bits a pixel"
    start = size + 12 * ncolours
    step = bpp // 8
    rows = [d[start + y * stride:start + y * stride + w * step] for y in range(h)]
    return w, h, step, rows
wa, ha, sa, a = load(sys.argv[1])
wb, hb, sb, b = load(sys.argv[2])
assert (wa, ha) == (wb, hb), f"sizes {wa}x{ha} and {wb}x{hb}"
differ = 0
for ra, rb in zip(a, b):
    for x in range(0, wa * sa, sa):
        if any(abs(ra[x + k] - rb[x + k]) > 24 for k in range(3)):
            differ += 1
print(f"{differ / (wa * ha):.4f}")
PY

cat >"$tmp/play.sh" <<SH
#!/usr/bin/env bash
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$bin" --store "$tmp/s.db" --seed 3 --ads never 2>"$tmp/game.err" &
game=\$!
wid=\$(xdotool search --sync --name TwoTurn | head -1)
stored() { printf 'dump store\n' >"$tmp/read.scn"; "$bin" --scenario "$tmp/read.scn" --store "$tmp/s.db" 2>/dev/null | grep -Eq "\$1"; }
size() { xwininfo -id "\$wid" | awk '/Width:/ { w = \$2 } /Height:/ { h = \$2 } END { print w "x" h }'; }
# Dumps the window into \$1 once two dumps half a second apart agree (a slow machine may
# still be fading in).
still() {
  for i in \$(seq 20); do
    xwd -silent -id "\$wid" >"\$1"
    sleep 0.5
    xwd -silent -id "\$wid" >"$tmp/again.xwd"
    python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) < 0.01 else 1)" \
      "\$(python3 "$tmp/compare.py" "\$1" "$tmp/again.xwd")" && return
  done
}
sleep 4.5                       # the intro, the fade, the menu's first second
size >"$tmp/size-start.txt"
still "$tmp/menu-before.xwd"
xdotool key --window "\$wid" F11
sleep 1.5
size >"$tmp/size-f11.txt"
xwd -silent -id "\$wid" >"$tmp/menu-after.xwd"
# CLASSIC where a 1280 x 720 window shows it, until the menu has taken it.
for i in \$(seq 10); do
  xdotool mousemove --window "\$wid" 310 378 click 1
  sleep 0.5
  stored '"qz_game_mode":1' && break
done
sleep 3                         # the fade and the deal
still "$tmp/game-before.xwd"
xdotool key --window "\$wid" F11
sleep 1.5
size >"$tmp/size-f11-again.txt"
xwd -silent -id "\$wid" >"$tmp/game-after.xwd"
# The hint button, where a 1280 x 720 window shows it: one hint spent.
for i in \$(seq 10); do
  xdotool mousemove --window "\$wid" 1210 250 click 1
  sleep 0.5
  stored '"qz_hint":[0-9],' && break
done
kill "\$game"
wait "\$game" 2>/dev/null
exit 0
SH
chmod +x "$tmp/play.sh"
timeout 120 xvfb-run -a -s "-screen 0 1920x1080x24" "$tmp/play.sh" ||
  fail "the window run failed: $(cat "$tmp/game.err" 2>/dev/null)"
read_store() { printf 'dump store\n' >"$tmp/read.scn"; "$bin" --scenario "$tmp/read.scn" --store "$tmp/s.db" 2>/dev/null; }

for f in size-start size-f11 size-f11-again; do
  [ "$(cat "$tmp/$f.txt")" = 1280x720 ] || fail "$f: the window is $(cat "$tmp/$f.txt"), not 1280x720"
done
for screen in menu game; do
  # The clock, the hint glow and the like move a little in the game between the dumps.
  share=$(python3 "$tmp/compare.py" "$tmp/$screen-before.xwd" "$tmp/$screen-after.xwd") ||
    fail "the $screen dumps do not compare"
  python3 -c "import sys; sys.exit(0 if float('$share') < 0.03 else 1)" ||
    fail "the $screen looks different after F11: $share of the window changed"
done
read_store | grep -q '"qz_game_mode":1' || fail "after F11 the Classic button did not take the click: $(read_store)"
read_store | grep -Eq '"qz_hint":[0-9],' || fail "after the second F11 the hint button did not take the click: $(read_store)"
echo "window_fullscreen: ok"
