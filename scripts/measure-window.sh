#!/usr/bin/env bash
# Measures the game window on a virtual display (Xvfb):
#   - time from process start to the first frame shown (median of 5 starts),
#   - peak memory (VmHWM of the process),
#   - CPU while a still screen sits for 10 s (the menu, after the intro has faded),
#   - CPU during play at 60 frames a second (a Classic board with its clock running, which
#     redraws every frame).
# It runs the binary that scripts/play starts (build/twoturn, or $TWOTURN_BUILD_DIR), after
# building it; TWOTURN_BIN=path measures another binary. Arguments are passed on to every
# run (for example --fullscreen). TWOTURN_RENDERER=software measures SDL's software
# renderer instead of the accelerated one.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ -z "${TWOTURN_BIN:-}" ]; then
  "$root/scripts/build" >/dev/null
  TWOTURN_BIN="${TWOTURN_BUILD_DIR:-$root/build}/twoturn"
fi
bin="$TWOTURN_BIN"
command -v Xvfb >/dev/null || { echo "measure-window: Xvfb is not installed (apt-get install xvfb)" >&2; exit 2; }

work="$(mktemp -d)"
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A display number nobody uses.
display=""
for n in $(seq 90 140); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "measure-window: no free display number" >&2; exit 2; }
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do
  [ -e "/tmp/.X11-unix/X${display#:}" ] && break
  sleep 0.05
done
export DISPLAY="$display"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export XDG_DATA_HOME="$work/data"
ticks="$(getconf CLK_TCK)"

now_ms() { date +%s%3N; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
peak_kb() { awk '/^VmHWM:/ {print $2}' "/proc/$1/status"; }

# Starts the game in the background with timing lines on; sets game_pid and start_ms.
start_game() {
  local log="$1"; shift
  start_ms="$(now_ms)"
  TWOTURN_TIMING=1 "$bin" "$@" 2>"$log" &
  game_pid=$!
}
# Waits (at most 10 s) for the first frame; prints the milliseconds since start_ms.
first_frame_ms() {
  local log="$1"
  for _ in $(seq 1 200); do
    if grep -q 'first_frame_ms' "$log" 2>/dev/null; then
      local shown
      shown="$(sed -n 's/.*unix_ms=\([0-9]*\).*/\1/p' "$log" | head -1)"
      echo $((shown - start_ms))
      return 0
    fi
    sleep 0.05
  done
  echo "measure-window: no frame shown; the game said:" >&2
  cat "$log" >&2
  return 1
}
stop_game() {
  kill -TERM "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
}
# CPU percent of one core used by the game over the next N seconds.
cpu_percent() {
  local seconds="$1" t0 t1
  t0="$(cpu_ticks "$game_pid")"
  sleep "$seconds"
  t1="$(cpu_ticks "$game_pid")"
  awk -v d="$((t1 - t0))" -v hz="$ticks" -v s="$seconds" 'BEGIN { printf "%.1f", 100.0 * d / hz / s }'
}

echo "measuring $bin on Xvfb $display (renderer: ${TWOTURN_RENDERER:-software})"

# 1. Start-up: five starts, the median time to the first frame.
times=()
for i in 1 2 3 4 5; do
  start_game "$work/start$i.log" --store "$work/start.db" "$@"
  times+=("$(first_frame_ms "$work/start$i.log")")
  sleep 0.3
  stop_game
done
median="$(printf '%s\n' "${times[@]}" | sort -n | sed -n 3p)"
echo "first frame shown: ${median} ms after start (runs: ${times[*]})"

# 2. A still screen: the intro fades into the menu; then 10 s of nothing moving.
start_game "$work/idle.log" --store "$work/idle.db" "$@"
first_frame_ms "$work/idle.log" >/dev/null
sleep 4
idle="$(cpu_percent 10)"
idle_peak="$(peak_kb "$game_pid")"
stop_game
echo "still screen (menu), 10 s: ${idle}% of a core; $(grep -o 'frames=.*' "$work/idle.log" || true)"

# 3. Play: a Classic board whose clock runs and redraws every frame.
cat >"$work/mode.scn" <<'EOF'
store-int qz_game_mode 1
store-int qz_cl 5
EOF
"$bin" --scenario "$work/mode.scn" --store "$work/play.db" >/dev/null
start_game "$work/play.log" --store "$work/play.db" --scene GameScene "$@"
first_frame_ms "$work/play.log" >/dev/null
sleep 2
play="$(cpu_percent 10)"
play_peak="$(peak_kb "$game_pid")"
stop_game
echo "play (board with running clock), 10 s: ${play}% of a core; $(grep -o 'frames=.*' "$work/play.log" || true)"

peak="$idle_peak"
[ "${play_peak:-0}" -gt "${peak:-0}" ] && peak="$play_peak"
echo "peak memory: $((peak / 1024)) MB (VmHWM; still screen $((idle_peak / 1024)) MB, play $((play_peak / 1024)) MB)"
