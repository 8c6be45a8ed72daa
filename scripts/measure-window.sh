#!/usr/bin/env bash
# Measures the game window on a virtual display (Xvfb):
#   - time from process start to the first frame shown (median of 5 starts),
#   - CPU while a still screen sits for 10 s: the menu after the intro has faded, with the
#     music playing and with the music switched off; a paused game (paused the way a player
#     leaving the window pauses it: the window loses the focus; needs xdotool),
#   - CPU during play at 60 frames a second (a Classic board with its clock running, which
#     redraws every frame),
#   - peak memory (VmHWM of each process: its largest resident size, shared libraries
#     included), with what the largest one was made of.
# CPU is read per thread (main loop, audio) from the kernel's run-time counters, in percent
# of one core.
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

now_ms() { date +%s%3N; }
peak_kb() { awk '/^VmHWM:/ {print $2}' "/proc/$1/status"; }
# "thread-name nanoseconds-on-cpu" for every thread of the process.
thread_ns() {
  local t
  for t in /proc/"$1"/task/*; do
    [ -r "$t/schedstat" ] || continue
    printf '%s %s %s\n' "$(basename "$t")" "$(tr ' ' '_' <"$t/comm")" "$(awk '{print $1}' "$t/schedstat")"
  done | sort
}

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
# CPU used by the game over the next N seconds, in percent of one core: the total, then
# each thread ("total 0.31% (twoturn 0.09%, SDLAudioP2 0.22%)"). Threads that ended
# meanwhile are left out.
cpu_percent() {
  local seconds="$1"
  thread_ns "$game_pid" >"$work/cpu0"
  sleep "$seconds"
  thread_ns "$game_pid" >"$work/cpu1"
  join -a2 "$work/cpu0" "$work/cpu1" | awk -v s="$seconds" '
    { d = (NF == 5) ? $5 - $3 : $3; tot += d; part = part sprintf("%s%s %.2f%%", n++ ? ", " : "", $2, d / 1e7 / s) }
    END { printf "%.2f%% (%s)", tot / 1e7 / s, part }'
}
# What the resident memory of the game is made of now, in MB.
memory_parts() {
  awk '/^RssAnon:/ {a=$2} /^RssFile:/ {f=$2} /^RssShmem:/ {m=$2}
       END { printf "heap and stacks %.1f, shared libraries and fonts %.1f, window pixels shared with X %.1f", a/1024, f/1024, m/1024 }' \
    "/proc/$game_pid/status"
}
peak_max=0
peak_what=""
note_peak() {
  local kb
  kb="$(peak_kb "$game_pid")"
  if [ "${kb:-0}" -gt "$peak_max" ]; then
    peak_max="$kb"
    peak_what="$1: $(memory_parts)"
  fi
}

echo "measuring $bin on Xvfb $display (renderer: ${TWOTURN_RENDERER:-software}, audio: $SDL_AUDIODRIVER)"

# 1. Start-up: five starts, the median time to the first frame.
times=()
for i in 1 2 3 4 5; do
  start_game "$work/start$i.log" --store "$work/start.db" "$@"
  times+=("$(first_frame_ms "$work/start$i.log")")
  sleep 0.3
  note_peak "start"
  stop_game
done
median="$(printf '%s\n' "${times[@]}" | sort -n | sed -n 3p)"
echo "first frame shown: ${median} ms after start (runs: ${times[*]})"
echo "  where the first one went: $(sed -n 's/.*timing steps //p' "$work/start3.log") (ms since load)"

# 2. A still screen: the intro fades into the menu; then 10 s of nothing moving. Once with
#    the music on, once with it switched off (the store's MUSIC setting, as the switch sets it).
printf 'store-int MUSIC 0\n' >"$work/music-off.scn"
"$bin" --scenario "$work/music-off.scn" --store "$work/idle-off.db" >/dev/null
for music in on off; do
  start_game "$work/idle-$music.log" --store "$work/idle-$music.db" "$@"
  first_frame_ms "$work/idle-$music.log" >/dev/null
  sleep 5
  idle="$(cpu_percent 10)"
  note_peak "still menu, music $music"
  stop_game
  echo "still menu, music $music, 10 s: $idle of a core; $(grep -o 'frames=.*' "$work/idle-$music.log" || true)"
done

# 3. A paused game: a Classic board; after 2 s the window loses the focus (to the root
#    window, as when the player clicks elsewhere), which pauses the game; then 10 s.
cat >"$work/mode.scn" <<'SCN'
store-int qz_game_mode 1
store-int qz_cl 5
SCN
"$bin" --scenario "$work/mode.scn" --store "$work/play.db" >/dev/null
if command -v xdotool >/dev/null; then
  start_game "$work/pause.log" --store "$work/play.db" --scene GameScene "$@"
  first_frame_ms "$work/pause.log" >/dev/null
  sleep 2
  root_window="$(xdotool search --maxdepth 0 --name '' 2>/dev/null | head -1)"
  xdotool windowfocus "$root_window" 2>/dev/null || true
  sleep 2
  paused="$(cpu_percent 10)"
  note_peak "paused game"
  stop_game
  if grep -q 'focus=0' "$work/pause.log"; then
    echo "paused game (window lost the focus), 10 s: $paused of a core; $(grep -o 'frames=.*' "$work/pause.log" || true)"
  else
    echo "paused game: the window never lost the focus (no measurement)"
  fi
else
  echo "paused game: skipped (xdotool is not installed)"
fi

# 4. Play: a Classic board whose clock runs and redraws every frame.
start_game "$work/play.log" --store "$work/play.db" --scene GameScene "$@"
first_frame_ms "$work/play.log" >/dev/null
sleep 2
play="$(cpu_percent 10)"
note_peak "play"
stop_game
echo "play (board with running clock), 10 s: $play of a core; $(grep -o 'frames=.*' "$work/play.log" || true)"

echo "peak memory: $((peak_max / 1024)) MB (largest VmHWM, in $peak_what)"
