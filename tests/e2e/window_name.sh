#!/usr/bin/env bash
# The real window under a virtual X display, with the keyboard: at the fourth start the
# menu asks for a nickname; what is typed (letters beyond ASCII included) goes into the
# field, Backspace takes the last character back, Enter confirms, and the name is stored
# exactly as typed.
set -u
bin="$1"
tmp=$(mktemp -d)
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in xvfb-run xdotool xmodmap; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup-deps installs it)"
done
trap 'rm -rf "$tmp"' EXIT

# Three starts so far and no nickname: the next start asks for one.
printf 'store-int qz_co_la 3\n' >"$tmp/prep.scn"
"$bin" --scenario "$tmp/prep.scn" --store "$tmp/s.db" || fail "the store could not be prepared"

cat >"$tmp/type.sh" <<SH
#!/usr/bin/env bash
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$bin" --store "$tmp/s.db" --ads never 2>"$tmp/game.err" &
game=\$!
wid=\$(xdotool search --sync --name TwoTurn | head -1)
# Letters outside the keymap get spare keycodes of their own for the whole run: left to
# itself, xdotool remaps a spare key for each such letter and restores it at once, and a
# slow game (under the sanitizers, on a busy machine) reads the key after the restore and
# loses the letter. This runs once the game holds its connection: with no client left, the
# virtual display resets its keymap.
spare=(\$(xmodmap -pke | awk 'NF == 3 { print \$2 }'))
n=0
for sym in ocircumflex Dstroke U1EA1 udiaeresis ntilde; do
  xmodmap -e "keycode \${spare[\$n]} = \$sym \$sym"
  n=\$((n + 1))
done
sleep 6                                    # the intro, then the menu with its editor open
xdotool type --window "\$wid" --delay 60 'Tiler77'
xdotool key --window "\$wid" BackSpace
for ch in ' ' N g ô ' ' Đ ạ t ' ' M ü ñ; do
  xdotool type --window "\$wid" "\$ch"
  sleep 0.2
done
sleep 0.3
xdotool key --window "\$wid" Return
for i in \$(seq 25); do
  printf 'dump store\n' >"$tmp/read.scn"
  "$bin" --scenario "$tmp/read.scn" --store "$tmp/s.db" 2>/dev/null | grep -q '"qz_nn"' && break
  sleep 0.2
done
kill "\$game"
SH
chmod +x "$tmp/type.sh"
timeout 60 xvfb-run -a -s "-screen 0 1280x800x24" "$tmp/type.sh" || fail "the window run failed: $(cat "$tmp/game.err" 2>/dev/null)"
printf 'dump store\n' >"$tmp/read.scn"
store=$("$bin" --scenario "$tmp/read.scn" --store "$tmp/s.db")
grep -qF '"qz_nn":"Tiler7 Ngô Đạt Müñ"' <<<"$store" || fail "the typed name: $(grep -o '"qz_nn":"[^"]*"' <<<"$store")"
# The next start greets the player by it and asks no more.
printf 'start\nwait 3\ndump ui 4/2\ndump ui 6\n' >"$tmp/next.scn"
"$bin" --scenario "$tmp/next.scn" --store "$tmp/s.db" >"$tmp/next.json" || fail "the next start"
sed -n 1p "$tmp/next.json" | grep -qF '"text":"Welcome, [b]Tiler7 Ngô Đạt Müñ[/b]"' || fail "greeting: $(sed -n 1p "$tmp/next.json")"
sed -n 2p "$tmp/next.json" | grep -q '"active":false' || fail "the editor opened again"
echo "window_name: ok"
