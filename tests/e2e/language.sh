#!/usr/bin/env bash
# The scenario runner's "language N" and "dump language": the stored language, the texts
# on screen written again at once, a number with no language refused.
set -u
bin="$1"
tmp=$(mktemp -d)
fail() { echo "FAIL: $*" >&2; exit 1; }
trap 'rm -rf "$tmp"' EXIT

printf 'store-int qz_game_mode 2\nstart GameScene\nframes 5\ndump language\ndump node QuestLabel\nlanguage 1\ndump language\ndump node QuestLabel\ndump node TotalCaption\nlanguage 0\ndump node QuestLabel\n' \
  >"$tmp/switch.scn"
"$bin" --scenario "$tmp/switch.scn" >"$tmp/switch.json" || fail "the run failed"
sed -n 1p "$tmp/switch.json" | grep -qxF '{"language":0,"code":"EN"}' || fail "first: $(sed -n 1p "$tmp/switch.json")"
sed -n 2p "$tmp/switch.json" | grep -qF '"text":"QUEST 1/8"' || fail "English quest: $(sed -n 2p "$tmp/switch.json")"
sed -n 3p "$tmp/switch.json" | grep -qxF '{"language":1,"code":"VI"}' || fail "switched: $(sed -n 3p "$tmp/switch.json")"
sed -n 4p "$tmp/switch.json" | grep -qF '"text":"ẢI 1/8"' || fail "Vietnamese quest: $(sed -n 4p "$tmp/switch.json")"
sed -n 5p "$tmp/switch.json" | grep -qF '"text":"TỔNG THỜI GIAN"' || fail "caption: $(sed -n 5p "$tmp/switch.json")"
sed -n 6p "$tmp/switch.json" | grep -qF '"text":"QUEST 1/8"' || fail "back: $(sed -n 6p "$tmp/switch.json")"

# Before a start it is only stored; a stored value with no language reads as English.
printf 'language 1\ndump store\nstore-int LANGUAGE 9\ndump language\n' >"$tmp/stored.scn"
"$bin" --scenario "$tmp/stored.scn" >"$tmp/stored.json" || fail "the stored run failed"
grep -qF '"LANGUAGE":1' "$tmp/stored.json" || fail "not stored: $(cat "$tmp/stored.json")"
sed -n 2p "$tmp/stored.json" | grep -qxF '{"language":0,"code":"EN"}' || fail "unknown: $(sed -n 2p "$tmp/stored.json")"

# The switch is reached from the keyboard as music and sound are: Tab walks to it, Enter
# presses it.
{
  printf 'start MenuScene\nwait 1.2\npress ButtonSetting\nwait 0.3\n'
  for _ in $(seq 1 30); do printf 'key tab\ndump focus\n'; done
} >"$tmp/keys.scn"
"$bin" --scenario "$tmp/keys.scn" >"$tmp/keys.json" || fail "the keys run failed"
grep -qxF '{"focus":"ButtonLanguage"}' "$tmp/keys.json" || fail "Tab never reaches the language switch"
n=$(grep -nxF '{"focus":"ButtonLanguage"}' "$tmp/keys.json" | head -1 | cut -d: -f1)
{
  printf 'start MenuScene\nwait 1.2\npress ButtonSetting\nwait 0.3\n'
  for _ in $(seq 1 "$n"); do printf 'key tab\n'; done
  printf 'dump focus\nkey confirm\ndump language\ndump node Tagline\n'
} >"$tmp/press.scn"
"$bin" --scenario "$tmp/press.scn" >"$tmp/press.json" || fail "the key press run failed"
sed -n 1p "$tmp/press.json" | grep -qxF '{"focus":"ButtonLanguage"}' || fail "focus: $(sed -n 1p "$tmp/press.json")"
sed -n 2p "$tmp/press.json" | grep -qxF '{"language":1,"code":"VI"}' || fail "Enter: $(sed -n 2p "$tmp/press.json")"
grep -qF '"text":"Nối từng cặp - gấp khúc tối đa hai lần!"' "$tmp/press.json" || fail "the menu did not change: $(sed -n 3p "$tmp/press.json" | head -c 300)"

for bad in 2 -1 x ""; do
  printf 'language %s\n' "$bad" >"$tmp/bad.scn"
  status=0
  "$bin" --scenario "$tmp/bad.scn" >/dev/null 2>"$tmp/bad.err" || status=$?
  [ "$status" -eq 2 ] || fail "language '$bad': status $status, not 2"
  grep -q "line 1" "$tmp/bad.err" || fail "language '$bad': no line error: $(cat "$tmp/bad.err")"
done
echo "language: ok"
