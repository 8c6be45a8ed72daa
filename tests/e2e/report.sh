#!/usr/bin/env bash
# The level report on a few levels: the three files appear and parse, the numbers agree
# with each other, with how many processes played them and with a scenario replay of the
# same game, and a lost game shows as lost.
set -u
bin="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$bin" --report levels --seeds 1 --levels 1-3 --out "$tmp/two" --jobs 2 2>"$tmp/two.err" ||
  fail "the report exits non-zero: $(cat "$tmp/two.err")"
grep -q "report: 3/3 games" "$tmp/two.err" || fail "no progress on stderr: $(cat "$tmp/two.err")"
"$bin" --report levels --seeds 1 --levels 1-3 --out "$tmp/one" --jobs 1 2>/dev/null || fail "--jobs 1 fails"
for f in report.md report.csv chart.png; do
  [ -s "$tmp/two/$f" ] || fail "$f is missing or empty"
done
# Games are independent of each other and of the process they ran in.
cmp -s "$tmp/one/report.csv" "$tmp/two/report.csv" || fail "one process and two give different tables"

python3 - "$tmp/two" 1 3 <<'PY' || fail "the report files do not parse or do not fit together"
import csv, struct, sys
out, first, last = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
rows = list(csv.DictReader(open(f"{out}/report.csv")))
assert [int(r["level"]) for r in rows] == list(range(first, last + 1)), "one row per level, in order"
for r in rows:
    games, cleared = int(r["games"]), int(r["cleared"])
    assert games == 1 and 0 <= cleared <= games, r
    assert abs(float(r["clear_rate"]) - cleared / games) < 0.01, r
    limit, used = float(r["time_limit_s"]), float(r["time_used_mean_s"])
    assert 0 < used <= limit, r
    assert abs(float(r["time_used_mean_pct"]) - 100 * used / limit) < 0.1, r
    assert int(r["tiles"]) % 2 == 0 and int(r["longest_combo_max"]) <= int(r["tiles"]) // 2, r
    for k in ("reshuffles_max", "hints_needed_max", "kinds"):
        assert int(r[k]) >= 0, r
md = open(f"{out}/report.md").read()
table = md.split("## All levels", 1)[1]
shown = [int(line.split("|")[1]) for line in table.splitlines() if line.startswith("| ") and line[2].isdigit()]
assert shown == list(range(first, last + 1)), f"the Markdown table shows levels {shown}"
assert "(chart.png)" in md, "the Markdown does not show the chart"
png = open(f"{out}/chart.png", "rb").read()
assert png[:8] == b"\x89PNG\r\n\x1a\n", "the chart is not a PNG"
w, h = struct.unpack(">II", png[16:24])
assert (w, h) == (1600, 760), f"chart size {w}x{h}"
PY

# Too slow a player for level 20 (84 tiles in 120 s): the game is lost, and a scenario
# replay of the same seed with the scenario runner's autoplay ends the same way.
"$bin" --report levels --seeds 1 --levels 20 --think 3 --out "$tmp/lost" 2>/dev/null || fail "the lost run fails"
cat >"$tmp/replay.scn" <<'SCN'
store-int qz_game_mode 1
store-int qz_cl 20
start GameScene
autoplay 900 3
dump game
SCN
"$bin" --scenario "$tmp/replay.scn" --seed 1 >"$tmp/replay.json" || fail "the replay scenario fails"
python3 - "$tmp/lost" "$tmp/replay.json" <<'PY' || fail "the report and the replay disagree"
import csv, json, sys
row = next(csv.DictReader(open(f"{sys.argv[1]}/report.csv")))
game = json.load(open(sys.argv[2]))
assert game["state"] == "END_GAME" and game["tiles"], "the replay should end with tiles left"
assert row["cleared"] == "0", f"a lost game shows as cleared: {row}"
used = min(game["timeOfTheGame"] - game["timeLeft"], game["timeOfTheGame"])
assert abs(float(row["time_used_mean_s"]) - used) < 0.01, (row["time_used_mean_s"], used)
assert int(row["longest_combo_max"]) == game["maxCombo"], (row["longest_combo_max"], game["maxCombo"])
md = open(f"{sys.argv[1]}/report.md").read()
assert "- Level 20: seed 1" in md, "the lost game is not listed"
PY

# A folder that cannot be made is a failure, said in one line.
err=$("$bin" --report levels --seeds 1 --levels 1 --out /dev/null/report 2>&1 >/dev/null); rc=$?
[ "$rc" -eq 1 ] || fail "an impossible --out exits $rc, not 1"
grep -q "cannot make the folder" <<<"$err" || fail "impossible --out message: $err"
echo "report: ok"
