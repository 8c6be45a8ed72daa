#!/usr/bin/env bash
# Adverts in scenarios: the scripted services set by 'ads' lines, 'dump ads', wrong 'ads'
# lines (exit 2), and the house adverts of --ads always|never.
set -u
bin="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Scripted: a rewarded video watched to the end, one closed early, the fallback instead of
# a missing primary video, an end-of-game advert with nothing to show.
cat >"$tmp/scripted.scn" <<'SCN'
start
frames 2
dump ads
ads reward loaded
ads random 0
ads request reward
dump ads
ads finish rewarded
dump ads
ads finish rewarded
ads reward unloaded
ads fallback supported
ads placement rewardedVideo ready
ads random 0
ads request reward
dump ads
ads finish skipped
ads placement rewardedVideo unready
ads random 2
ads request ads
dump ads
SCN
"$bin" --scenario "$tmp/scripted.scn" >"$tmp/scripted.json" 2>"$tmp/scripted.err" || fail "scripted scenario: $(cat "$tmp/scripted.err")"
expect() {
  local n="$1" want="$2" got
  got=$(sed -n "${n}p" "$tmp/scripted.json")
  [ "$got" = "$want" ] || fail "dump $n: got $got, expected $want"
}
expect 1 '{"showing":null,"requests":0,"delivered":[],"wait":0}'
expect 2 '{"showing":{"service":"primary","what":"reward"},"requests":1,"delivered":[],"wait":0}'
expect 3 '{"showing":null,"requests":1,"delivered":["PRIMARY_REWARD_VIDEO"],"wait":10}'
expect 4 '{"showing":{"service":"fallback","what":"rewardedVideo"},"requests":2,"delivered":["PRIMARY_REWARD_VIDEO"],"wait":10}'
expect 5 '{"showing":null,"requests":3,"delivered":["PRIMARY_REWARD_VIDEO","WATCH_VIDEO_NOT_COMPLETE","ERROR"],"wait":10}'
grep -q "warning: no advert is showing" "$tmp/scripted.err" || fail "no warning for a second finish"

# Wrong 'ads' lines: exit 2 with the line number.
while IFS='|' read -r script expect; do
  printf '%b' "$script" >"$tmp/bad.scn"
  err=$("$bin" --scenario "$tmp/bad.scn" 2>&1 >/dev/null); rc=$?
  [ "$rc" -eq 2 ] || fail "'$script' exits $rc, not 2"
  grep -q "$expect" <<<"$err" || fail "'$script' says '$err', expected '$expect'"
done <<'CASES'
ads|line 1: usage: ads
ads interstitial maybe|line 1: usage: ads interstitial loaded|unloaded
ads reward|line 1: usage: ads reward loaded|unloaded
ads fallback on|line 1: usage: ads fallback supported|unsupported
ads placement video|line 1: usage: ads placement NAME ready|unready
ads placement video ready now|line 1: usage: ads placement NAME ready|unready
ads random 1|line 1: no application is running
start\nads random 3|line 2: the draw must be 0, 1 or 2
start\nads random one|line 2: the draw must be an integer
ads finish watched|line 1: usage: ads finish
start\nads request video|line 2: usage: ads request ads|reward
ads banner on|line 1: unknown ads setting 'banner'
dump ads now|line 1: usage: dump ads
CASES

# House adverts: with --ads always a rewarded video is a card that counts down and earns
# its reward at the end; with --ads never nothing can be shown.
cat >"$tmp/house.scn" <<'SCN'
start
wait 2
ads random 0
ads request reward
dump node Countdown
wait 2
dump node Countdown
wait 3.2
dump ads
SCN
"$bin" --scenario "$tmp/house.scn" --ads always >"$tmp/house.json" 2>"$tmp/house.err" || fail "house scenario: $(cat "$tmp/house.err")"
sed -n 1p "$tmp/house.json" | grep -q '"text":"Watch to the end for your reward: 5 s"' || fail "countdown: $(sed -n 1p "$tmp/house.json")"
sed -n 2p "$tmp/house.json" | grep -q '"text":"Watch to the end for your reward: 3 s"' || fail "countdown: $(sed -n 2p "$tmp/house.json")"
sed -n 3p "$tmp/house.json" | grep -q '^{"showing":null,"requests":1,"delivered":\["PRIMARY_REWARD_VIDEO"\],"wait":' || fail "house reward: $(sed -n 3p "$tmp/house.json")"
printf 'start\nwait 2\nads request reward\ndump ads\n' >"$tmp/never.scn"
"$bin" --scenario "$tmp/never.scn" --ads never | grep -q '"showing":null,"requests":1,"delivered":\["ERROR"\]' || fail "--ads never still showed an advert"
printf 'start\nads reward loaded\n' >"$tmp/mixed.scn"
err=$("$bin" --scenario "$tmp/mixed.scn" --ads random 2>&1 >/dev/null); rc=$?
[ "$rc" -eq 2 ] && grep -q "line 2: 'ads reward' drives the scripted adverts" <<<"$err" || fail "scripted line with house adverts: $rc $err"

# A bad --ads value: exit 2 with a message.
err=$("$bin" --ads sometimes 2>&1); rc=$?
[ "$rc" -eq 2 ] && grep -q "^twoturn: --ads needs always, never or random$" <<<"$err" || fail "--ads sometimes: $rc $err"
echo "ads: ok"
