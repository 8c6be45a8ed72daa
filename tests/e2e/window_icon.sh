#!/usr/bin/env bash
# The real window under a virtual X display carries the game's icon (64 x 64), for the
# task bar and the window switcher. Skipped (status 77) without xprop (x11-utils).
set -u
bin="$1"
tmp=$(mktemp -d)
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in xvfb-run xdotool; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup-deps installs it)"
done
command -v xprop >/dev/null || { echo "window_icon: skipped: xprop (x11-utils) is not installed"; exit 77; }
cleanup() { rm -rf "$tmp"; }
trap cleanup EXIT

cat >"$tmp/look.sh" <<SH
#!/usr/bin/env bash
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$bin" --store "$tmp/s.db" 2>"$tmp/game.err" &
game=\$!
wid=\$(xdotool search --sync --name TwoTurn | head -1)
xprop -id "\$wid" _NET_WM_ICON >"$tmp/icon.txt" 2>&1
kill "\$game"
wait "\$game" 2>/dev/null
exit 0
SH
chmod +x "$tmp/look.sh"
timeout 60 xvfb-run -a -s "-screen 0 1280x800x24" "$tmp/look.sh" || fail "the window run failed: $(cat "$tmp/game.err" 2>/dev/null)"
grep -q "Icon (64 x 64)" "$tmp/icon.txt" || fail "the window has no 64 x 64 icon: $(head -3 "$tmp/icon.txt")"
echo "window_icon: ok"
