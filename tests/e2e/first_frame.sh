#!/usr/bin/env bash
# The first frame comes before the sound device is opened and before the window's icon is
# painted: without a sound card, the window's timing line for its first frame is written
# before the line about the missing sound, and the game plays on silently; the icon is set
# later than the first frame was shown, by the same clock.
set -u
bin="$1"
tmp=$(mktemp -d)
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v xvfb-run >/dev/null || fail "xvfb-run is missing (scripts/setup-deps installs it)"
cleanup() { rm -rf "$tmp"; }
trap cleanup EXIT

cat >"$tmp/run.sh" <<SH
#!/usr/bin/env bash
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=no_such_driver TWOTURN_TIMING=1 \\
  "$bin" --store "$tmp/s.db" 2>"$tmp/game.err" &
game=\$!
for _ in \$(seq 1 100); do
  grep -q "^No audio device" "$tmp/game.err" 2>/dev/null && break
  sleep 0.1
done
kill -0 "\$game" || exit 3
kill -TERM "\$game"
wait "\$game"
SH
chmod +x "$tmp/run.sh"
timeout 60 xvfb-run -a -s "-screen 0 1280x800x24" "$tmp/run.sh" ||
  fail "the game did not keep running: $(cat "$tmp/game.err" 2>/dev/null)"
frame=$(grep -n "^twoturn: timing first_frame_ms=" "$tmp/game.err" | cut -d: -f1 | head -1)
sound=$(grep -n "^No audio device (.*): playing without sound\.$" "$tmp/game.err" | cut -d: -f1 | head -1)
[ -n "$frame" ] || fail "no timing line for the first frame: $(cat "$tmp/game.err")"
[ -n "$sound" ] || fail "no line about the missing sound: $(cat "$tmp/game.err")"
[ "$frame" -lt "$sound" ] || fail "the sound device was opened before the first frame: $(cat "$tmp/game.err")"
shown_ms=$(sed -n 's/^twoturn: timing first_frame_ms=\([0-9.]*\) .*/\1/p' "$tmp/game.err" | head -1)
icon_ms=$(sed -n 's/^twoturn: timing after_first_frame icon=\([0-9.]*\) .*/\1/p' "$tmp/game.err" | head -1)
[ -n "$icon_ms" ] || fail "no timing line for the icon: $(cat "$tmp/game.err")"
awk -v a="$shown_ms" -v b="$icon_ms" 'BEGIN { exit !(b >= a) }' ||
  fail "the icon ($icon_ms ms) was painted before the first frame was shown ($shown_ms ms)"
echo "first_frame: ok"
