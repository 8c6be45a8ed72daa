#!/usr/bin/env bash
# The window without a sound card and without the colour emoji font: the game still opens,
# says what it lacks in one line each, draws its tiles with symbols and plays on in
# silence until it is told to close. (No display at all is in cli.sh.)
set -u
bin="$1"
tmp=$(mktemp -d)
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in xvfb-run xdotool; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup-deps installs it)"
done
cleanup() { rm -rf "$tmp"; }
trap cleanup EXIT

cat >"$tmp/run.sh" <<SH
#!/usr/bin/env bash
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=no_such_driver TWOTURN_NO_EMOJI=1 \\
  "$bin" --store "$tmp/s.db" --scene GameScene 2>"$tmp/game.err" &
game=\$!
xdotool search --sync --name TwoTurn >/dev/null
sleep 2
kill -0 "\$game" || exit 3   # it must still be running
kill -TERM "\$game"
wait "\$game"
echo "\$?" >"$tmp/rc"
SH
chmod +x "$tmp/run.sh"
timeout 60 xvfb-run -a -s "-screen 0 1280x800x24" "$tmp/run.sh" ||
  fail "the game did not keep running: $(cat "$tmp/game.err" 2>/dev/null)"
[ "$(cat "$tmp/rc")" = 0 ] || fail "asked to close, the game exits $(cat "$tmp/rc"): $(cat "$tmp/game.err")"
grep -q "^No audio device (.*): playing without sound\.$" "$tmp/game.err" ||
  fail "no line about the missing sound: $(cat "$tmp/game.err")"
grep -q "^twoturn: no colour emoji font (Noto Color Emoji) found; tiles show symbols$" "$tmp/game.err" ||
  fail "no line about the missing emoji font: $(cat "$tmp/game.err")"
[ "$(grep -c . "$tmp/game.err")" -eq 2 ] || fail "more than the two lines: $(cat "$tmp/game.err")"
echo "degrade: ok"
