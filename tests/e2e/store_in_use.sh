#!/usr/bin/env bash
# Two games on one settings file: while one runs, a second game refuses to start with one line
# (it would write over the first one's progress from its own stale copy), a scenario run may
# look at the file but saves nothing, and once the first game is gone the next one starts.
set -u
bin="$1"
tmp=$(mktemp -d)
fail() { echo "FAIL: $*" >&2; exit 1; }
game=""
cleanup() {
  [ -n "$game" ] && kill -9 "$game" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

printf 'store-int qz_cl 2\n' >"$tmp/prep.scn"
"$bin" --scenario "$tmp/prep.scn" --store "$tmp/s.db" || fail "the store could not be prepared"

"$bin" --store "$tmp/s.db" --ads never 2>"$tmp/first.err" &
game=$!
printf 'dump store\n' >"$tmp/read.scn"
# Until the first game holds the store, nothing else may open it (whoever opens it first holds
# it), so the wait looks at the system's list of locks rather than at the file.
held() { python3 - "$1" <<'PY'
import os, sys
# A lock names its file as MAJOR:MINOR:INODE (the device in hex); an inode number alone can
# be another test's file on another device.
st = os.stat(sys.argv[1])
me = "%02x:%02x:%d" % (os.major(st.st_dev), os.minor(st.st_dev), st.st_ino)
with open("/proc/locks") as locks:
    sys.exit(0 if any(l.split()[1] == "FLOCK" and l.split()[5] == me for l in locks) else 1)
PY
}
started=""
for _ in $(seq 600); do
  if held "$tmp/s.db"; then
    started=1
    break
  fi
  sleep 0.1
done
[ -n "$started" ] || fail "the first game never took the store: $(cat "$tmp/first.err")"
# From now on a look is safe; the game has counted its start once a look shows it.
for _ in $(seq 600); do
  "$bin" --scenario "$tmp/read.scn" --store "$tmp/s.db" 2>/dev/null | grep -q '"qz_co_la":1' && break
  sleep 0.1
done
kill -0 "$game" 2>/dev/null || fail "the first game is not running: $(cat "$tmp/first.err")"

# A second game: one line, exit status 3, and nothing written.
before=$(md5sum <"$tmp/s.db")
status=0
"$bin" --store "$tmp/s.db" --ads never 2>"$tmp/second.err" || status=$?
[ "$status" -eq 3 ] || fail "the second game exits $status, not 3: $(cat "$tmp/second.err")"
[ "$(grep -c . "$tmp/second.err")" -eq 1 ] || fail "not one line: $(cat "$tmp/second.err")"
grep -qF "twoturn: another TwoTurn game is already using the settings file \"$tmp/s.db\"; close that one first" \
  "$tmp/second.err" || fail "the line: $(cat "$tmp/second.err")"

# A scenario run looks at the running game's progress and keeps its own changes to itself.
printf 'store-int qz_cl 1\ndump store\n' >"$tmp/write.scn"
out=$("$bin" --scenario "$tmp/write.scn" --store "$tmp/s.db" 2>"$tmp/look.err") || fail "the scenario run failed"
grep -q '"qz_cl":1' <<<"$out" || fail "the run does not see its own change: $out"
grep -q '"qz_co_la":1' <<<"$out" || fail "the run does not see the running game's progress: $out"
grep -qF "this run plays from a copy of it and saves nothing" "$tmp/look.err" || fail "not said: $(cat "$tmp/look.err")"
[ "$(md5sum <"$tmp/s.db")" = "$before" ] || fail "a refused game or a look changed the file"

# The first game is killed: its lock goes with it, and its progress is all there.
kill -9 "$game"
wait "$game" 2>/dev/null
game=""
out=$("$bin" --scenario "$tmp/write.scn" --store "$tmp/s.db" 2>"$tmp/next.err") || fail "the next run failed"
[ ! -s "$tmp/next.err" ] || fail "the next run says: $(cat "$tmp/next.err")"
out=$("$bin" --scenario "$tmp/read.scn" --store "$tmp/s.db") || fail "reading back"
grep -q '"qz_cl":1,"qz_co_la":1' <<<"$out" || fail "the next run's change or the first game's progress is missing: $out"
echo "store_in_use: ok"
