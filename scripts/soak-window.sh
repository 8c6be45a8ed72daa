#!/usr/bin/env bash
# The window soak: random play in the real window on a virtual display (Xvfb) for a while,
# its memory written down every 10 s, to see whether a long session grows.
#   scripts/soak-window.sh [MINUTES] [CSV]
# Defaults: 20 minutes, the figures to soak-window.csv in the current folder. A click every
# 0.3 s at a random spot of the window (RANDOM=18: the same spots in every run) and now and
# then a key (arrows, space, Escape, H, S, P) walk through the menu, its panels and games of every
# mode. Each line of the CSV: seconds since start, resident MB (VmRSS), of that heap and
# stacks (RssAnon), largest so far (VmHWM). At the end it prints the first, lowest, highest
# and last figures. It runs build/twoturn (built first) or TWOTURN_BIN; arguments after the
# CSV go to the game. Needs Xvfb and xdotool.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
minutes="${1:-20}"
csv="${2:-soak-window.csv}"
shift $(($# < 2 ? $# : 2))
if [ -z "${TWOTURN_BIN:-}" ]; then
  "$root/scripts/build" --target twoturn >/dev/null
fi
bin="${TWOTURN_BIN:-${TWOTURN_BUILD_DIR:-$root/build}/twoturn}"
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "soak-window: $tool is not installed" >&2; exit 2; }
done

work="$(mktemp -d)"
xvfb_pid=""
game_pid=""
input_pid=""
cleanup() {
  [ -n "$input_pid" ] && kill "$input_pid" 2>/dev/null || true
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The X server picks a free display number itself and says which (two soaks at once each
# get their own).
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do
  [ -s "$work/display" ] && break
  sleep 0.05
done
[ -s "$work/display" ] || { echo "soak-window: the virtual display did not start" >&2; exit 2; }
export DISPLAY=":$(head -1 "$work/display")"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export XDG_DATA_HOME="$work/data"

"$bin" --store "$work/soak.db" --seed 18 "$@" 2>"$work/game.log" &
game_pid=$!
win=""
for _ in $(seq 1 100); do
  # Not found yet is an answer too: the loop asks again.
  win="$(xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null | head -1)" || win=""
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || { echo "soak-window: the game opened no window; it said:" >&2; cat "$work/game.log" >&2; exit 1; }

# The input: batches of 100 clicks (30 s each), a key after every tenth click.
play() {
  local keys=(Right Down space Left Up space Escape h s p) i args
  RANDOM=18
  while kill -0 "$game_pid" 2>/dev/null; do
    args=()
    for i in $(seq 1 100); do
      args+=(mousemove --window "$win" $((RANDOM % 1280)) $((RANDOM % 720)) click 1 sleep 0.3)
      if [ $((i % 10)) -eq 0 ]; then args+=(key --window "$win" "${keys[$((RANDOM % ${#keys[@]}))]}"); fi
    done
    xdotool "${args[@]}" >/dev/null 2>&1 || true
  done
}
play &
input_pid=$!

mb() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
echo "seconds,rss_mb,anon_mb,peak_mb" >"$csv"
end=$(($(date +%s) + minutes * 60))
start=$(date +%s)
while [ "$(date +%s)" -lt "$end" ]; do
  kill -0 "$game_pid" 2>/dev/null || { echo "soak-window: the game ended early; it said:" >&2; tail -20 "$work/game.log" >&2; exit 1; }
  read -r rss anon hwm < <(awk '/^VmRSS:/ {r=$2} /^RssAnon:/ {a=$2} /^VmHWM:/ {h=$2} END {print r, a, h}' "/proc/$game_pid/status")
  echo "$(($(date +%s) - start)),$(mb "$rss"),$(mb "$anon"),$(mb "$hwm")" >>"$csv"
  sleep 10
done
awk -F, 'NR == 2 { first = $2 } NR > 1 { if (min == "" || $2 < min) min = $2; if ($2 > max) max = $2; last = $2; peak = $4 }
  END { printf "window soak, %d samples: resident MB first %s, lowest %s, highest %s, last %s; VmHWM %s\n", NR - 1, first, min, max, last, peak }' "$csv"
