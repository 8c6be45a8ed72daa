#!/usr/bin/env bash
# The window's display connects while the settings store opens, not after it: with the
# store held by another program (an exclusive SQLite lock, so that the game waits its
# second for the lock before it plays from a copy), the display is connected long before
# the store is ready and the window opens, and the game still starts (from a copy of the
# file, with a warning).
set -u
bin="$1"
tmp=$(mktemp -d)
fail() { echo "FAIL: $*" >&2; exit 1; }
holder=""
cleanup() {
  [ -n "$holder" ] && kill "$holder" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
command -v xvfb-run >/dev/null || fail "xvfb-run is missing (scripts/setup-deps installs it)"
command -v python3 >/dev/null || fail "python3 is missing (scripts/setup-deps installs it)"

printf 'store-int qz_cl 7\n' >"$tmp/prep.scn"
SDL_VIDEODRIVER=dummy "$bin" --scenario "$tmp/prep.scn" --store "$tmp/s.db" >/dev/null ||
  fail "the store could not be prepared"

# Another program holds the file until it is told to stop (its stdin, a pipe, closes).
cat >"$tmp/hold.py" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1], isolation_level=None)
db.execute("PRAGMA locking_mode = EXCLUSIVE")
db.execute("BEGIN EXCLUSIVE")
db.execute("INSERT INTO settings VALUES ('held', 1)")
open(sys.argv[2], "w").close()
sys.stdin.read()
db.execute("ROLLBACK")
PY
mkfifo "$tmp/hold"
python3 "$tmp/hold.py" "$tmp/s.db" "$tmp/held" <"$tmp/hold" &
holder=$!
exec 3>"$tmp/hold"
for _ in $(seq 100); do
  [ -e "$tmp/held" ] && break
  sleep 0.1
done
[ -e "$tmp/held" ] || fail "the other program never took the store"

cat >"$tmp/run.sh" <<SH
#!/usr/bin/env bash
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy TWOTURN_TIMING=1 "$bin" --store "$tmp/s.db" --ads never 2>"$tmp/game.err" &
game=\$!
for _ in \$(seq 1 200); do
  grep -q "^twoturn: timing first_frame_ms=" "$tmp/game.err" 2>/dev/null && break
  sleep 0.1
done
kill -0 "\$game" || exit 3
kill -TERM "\$game"
wait "\$game"
SH
chmod +x "$tmp/run.sh"
timeout 60 xvfb-run -a -s "-screen 0 1280x800x24" "$tmp/run.sh" ||
  fail "the game did not keep running: $(cat "$tmp/game.err" 2>/dev/null)"
exec 3>&-
wait "$holder"
holder=""

steps=$(grep "^twoturn: timing steps " "$tmp/game.err" | head -1)
mark() { sed -n "s/.* $1=\\([0-9.]*\\).*/\\1/p" <<<"$steps"; }
video=$(mark video)
window=$(mark window)
if [ -z "$video" ] || [ -z "$window" ]; then fail "no start-up steps: $(cat "$tmp/game.err")"; fi
# The store waited for the lock (a second), so the window could open only then; the display
# had been connected meanwhile.
awk -v w="$window" 'BEGIN { exit !(w >= 900) }' || fail "the store did not wait for the lock: $steps"
awk -v v="$video" -v w="$window" 'BEGIN { exit !(v < w - 500) }' ||
  fail "the display connected only after the store had opened: $steps"
grep -q "twoturn: .*$tmp/s.db" "$tmp/game.err" || fail "no warning about the held store: $(cat "$tmp/game.err")"
echo "display_while_store_opens: ok"
