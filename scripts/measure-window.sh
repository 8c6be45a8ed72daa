#!/usr/bin/env bash
# Measures the game window on a virtual display (Xvfb) against the floor program
# (bench/floor_window.cpp: the same window and renderer, cleared and presented once, linked
# with every library the game links), each goal as a figure and, where it has one, as a
# ratio to the floor:
#   - time from process start to the first frame shown (the median of 9 starts of each,
#     TWOTURN_STARTS=N for another count; the game's and the floor's starts take turns,
#     each going first every other time, after one start of each that is not counted, so
#     both run from a warm disk cache and meet the same moments of a busy machine),
#   - CPU of the game and the X server together while a still screen sits for 10 s: the
#     menu after the intro has faded, with the music playing and with the music switched
#     off; a paused game (paused the way a player leaving the window pauses it: the window
#     loses the focus);
#   - CPU during play (a Classic board): with only the clock moving, with a click every
#     0.5 s, and with a key every 0.5 s,
#   - peak memory (VmHWM of each process: its largest resident size, shared libraries
#     included) of the window runs and of a scripted session (intro, menu, every panel, a
#     full level 18 board, the pause cover, the shop and an advert card, Endless with its
#     medals; headless, every stage drawn at 1280 x 720), then full screen at 1920 x 1080,
#   - where the frame time of the play runs goes (stepping the engine, walking the scene
#     into draw commands, comparing them with the frame on screen, drawing, presenting).
# CPU is read per thread (main loop, audio) from the kernel's run-time counters, in percent
# of one core. Other builds on the machine make CPU figures noisy: compare runs made at
# the same time, and take several.
# It runs the binary that scripts/play starts (build/twoturn, or $TWOTURN_BUILD_DIR), after
# building it; TWOTURN_BIN=path measures another binary (and TWOTURN_FLOOR another floor).
# Arguments are passed on to every run of the game. TWOTURN_RENDERER=accelerated measures
# the OpenGL renderer instead of SDL's software one. Clicks and keys need xdotool.
# TWOTURN_BEFORE=path starts another binary of the game (the one before a change) in the
# same turns as the game and the floor, and prints its time to the first frame too: starts
# measured in separate runs differ by several milliseconds with the machine's load.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TWOTURN_BUILD_DIR:-$root/build}"
if [ -z "${TWOTURN_BIN:-}" ] || [ -z "${TWOTURN_FLOOR:-}" ]; then
  "$root/scripts/build" --target twoturn --target floor_window >/dev/null
fi
bin="${TWOTURN_BIN:-$build/twoturn}"
floor="${TWOTURN_FLOOR:-$build/floor_window}"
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

# Large enough for the full-screen runs; the 1280 x 720 window fits in it. The X server
# picks a free display number itself and says which, so two runs at once never share one.
# It does not reset when its last client leaves (as a desktop's server, which always has
# its window manager, never does): a reset takes some 20-30 ms, and a program started
# meanwhile waits for it, so whichever started right after the other had ended was slower.
Xvfb -displayfd 3 -noreset -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do
  [ -s "$work/display" ] && break
  sleep 0.05
done
[ -s "$work/display" ] || { echo "measure-window: the virtual display did not start" >&2; exit 2; }
display=":$(head -1 "$work/display")"
export DISPLAY="$display"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export XDG_DATA_HOME="$work/data"

# Sets start_ms to the milliseconds since 1970, from the shell itself: no process is started
# to read the clock, so the start is taken right before the program's own.
take_start_ms() { local t="${EPOCHREALTIME/[.,]/}"; start_ms="${t:0:${#t}-3}"; }
peak_kb() { awk '/^VmHWM:/ {print $2}' "/proc/$1/status"; }
# "thread-id thread-name nanoseconds-on-cpu" for every thread of the process.
thread_ns() {
  local t
  for t in /proc/"$1"/task/*; do
    [ -r "$t/schedstat" ] || continue
    printf '%s %s %s\n' "$(basename "$t")" "$(tr ' ' '_' <"$t/comm")" "$(awk '{print $1}' "$t/schedstat")"
  done | sort
}
# The X server's threads, named "X:..." so they read apart from the game's.
x_ns() { thread_ns "$xvfb_pid" | awk '{ $2 = "X:" $2; print }'; }

# Starts a program (the rest of the arguments) in the background with timing lines on,
# its stderr to the log; sets game_pid and start_ms.
start_program() {
  local log="$1"; shift
  take_start_ms
  TWOTURN_TIMING=1 "$@" 2>"$log" &
  game_pid=$!
}
# The game, and the floor program.
start_game() {
  local log="$1"; shift
  start_program "$log" "$bin" "$@"
}
start_floor() {
  local log="$1"; shift
  start_program "$log" "$floor" "$@"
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
# CPU used by the game and the X server over the next N seconds, in percent of one core:
# the total, then each thread ("total 0.31% (twoturn 0.09%, SDLAudioP2 0.12%, X:Xvfb 0.10%)").
# Threads that ended meanwhile are left out. With a command after the seconds, that
# command runs (in the background) while the CPU is counted: the input of the measurement.
cpu_percent() {
  local seconds="$1"; shift
  { thread_ns "$game_pid"; x_ns; } | sort >"$work/cpu0"
  local input_pid=""
  if [ "$#" -gt 0 ]; then "$@" & input_pid=$!; fi
  sleep "$seconds"
  { thread_ns "$game_pid"; x_ns; } | sort >"$work/cpu1"
  if [ -n "$input_pid" ]; then wait "$input_pid" || true; fi
  join -a2 "$work/cpu0" "$work/cpu1" | awk -v s="$seconds" '
    { d = (NF == 5) ? $5 - $3 : $3; tot += d; part = part sprintf("%s%s %.2f%%", n++ ? ", " : "", $2, d / 1e7 / s) }
    END { printf "%.2f%% (%s)", tot / 1e7 / s, part }'
}
# The game's window, for xdotool.
game_window() { xdotool search --sync --onlyvisible --pid "$game_pid" 2>/dev/null | head -1; }
# A click every 0.5 s for N seconds, at random spots of the board (the middle of the window).
clicks() {
  local win="$1" seconds="$2" i args=()
  RANDOM=18  # the same spots in every run
  for i in $(seq 1 $((seconds * 2))); do
    args+=(mousemove --window "$win" $((330 + RANDOM % 620)) $((170 + RANDOM % 380)) click 1 sleep 0.5)
  done
  xdotool "${args[@]}" >/dev/null 2>&1
}
# A key every 0.5 s for N seconds: the cursor walks the board and taps now and then.
keys() {
  local win="$1" seconds="$2" i names=(Right Right Down space Left Down space Up) args=()
  for i in $(seq 1 $((seconds * 2))); do
    args+=(key --window "$win" "${names[$((i % ${#names[@]}))]}" sleep 0.5)
  done
  xdotool "${args[@]}" >/dev/null 2>&1
}
# "X.XX" as a ratio of two numbers.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0) ? a / b : 0 }'; }
# The middle one of a list of numbers (of an even count, the lower of the middle two).
median() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }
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

echo "measuring $bin against $floor on Xvfb $display (renderer: ${TWOTURN_RENDERER:-software}, audio: $SDL_AUDIODRIVER)"

# 1. Start-up: the game and the floor (and the binary before, if given) started in turn,
#    the median time to the first frame of each. Every start of the game opens a store a
#    returning player has (made before), so none of them is the first start that makes the
#    file.
starts="${TWOTURN_STARTS:-9}"
[[ "$starts" =~ ^[1-9][0-9]*$ ]] || { echo "measure-window: TWOTURN_STARTS must be a whole number above 0" >&2; exit 2; }
before="${TWOTURN_BEFORE:-}"
: >"$work/none.scn"
"$bin" --scenario "$work/none.scn" --store "$work/start.db" >/dev/null
programs=(floor game)
if [ -n "$before" ]; then
  "$before" --scenario "$work/none.scn" --store "$work/before.db" >/dev/null
  programs+=(before)
fi
times=()
floor_times=()
before_times=()
floor_peak=0
load_before="$(cut -d' ' -f1 /proc/loadavg)"
# One start of the floor, the game or the binary before; the first of each (round 0) warms
# the disk cache and is not counted.
start_one() {
  local who="$1" round="$2" ms
  case "$who" in
    floor) start_floor "$work/floor$round.log" ;;
    game) start_game "$work/start$round.log" --store "$work/start.db" "${extra_args[@]}" ;;
    before) start_program "$work/before$round.log" "$before" --store "$work/before.db" "${extra_args[@]}" ;;
  esac
  local log="$work/start$round.log"
  [ "$who" = game ] || log="$work/$who$round.log"
  ms="$(first_frame_ms "$log")"
  sleep 0.3
  if [ "$who" = floor ]; then
    kb="$(peak_kb "$game_pid")"
    [ "$kb" -gt "$floor_peak" ] && floor_peak="$kb"
  elif [ "$who" = game ]; then
    note_peak "start"
  fi
  stop_game
  if [ "$round" -gt 0 ]; then
    case "$who" in
      floor) floor_times+=("$ms") ;;
      game) times+=("$ms") ;;
      before) before_times+=("$ms") ;;
    esac
  fi
}
extra_args=("$@")
# Each round starts them in turn, each round one later in the list than the round before.
for i in $(seq 0 "$starts"); do
  for k in $(seq 0 $((${#programs[@]} - 1))); do
    start_one "${programs[$(((i + k) % ${#programs[@]}))]}" "$i"
  done
done
median="$(median "${times[@]}")"
floor_median="$(median "${floor_times[@]}")"
echo "first frame shown: ${median} ms after start, $(ratio "$median" "$floor_median") x the floor's ${floor_median} ms (runs: ${times[*]}; floor: ${floor_times[*]})"
# The steps of the start whose time was the median.
for i in $(seq 1 "$starts"); do [ "${times[$((i - 1))]}" = "$median" ] && break; done
echo "  where the first one went: $(sed -n 's/.*timing steps //p' "$work/start$i.log") (ms since load)"
echo "  machine while starting: load average $load_before before, $(cut -d' ' -f1 /proc/loadavg) after; $(nproc) cores"
if [ -n "$before" ]; then
  before_median="$(median "${before_times[@]}")"
  echo "first frame shown by $before: ${before_median} ms after start, $(ratio "$before_median" "$floor_median") x the floor's ${floor_median} ms (runs: ${before_times[*]})"
  for i in $(seq 1 "$starts"); do [ "${before_times[$((i - 1))]}" = "$before_median" ] && break; done
  echo "  where its first one went: $(sed -n 's/.*timing steps //p' "$work/before$i.log") (ms since load)"
fi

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
have_xdotool=""
command -v xdotool >/dev/null && have_xdotool=1
if [ -n "$have_xdotool" ]; then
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

# 4. Play: a Classic board of level 17 whose clock runs; nothing else, then a click every
#    0.5 s, then a key every 0.5 s (each a game of its own).
cat >"$work/level17.scn" <<'SCN'
store-int qz_game_mode 1
store-int qz_cl 17
SCN
for input in none clicks keys; do
  if [ "$input" != none ] && [ -z "$have_xdotool" ]; then
    echo "play with $input: skipped (xdotool is not installed)"
    continue
  fi
  rm -f "$work/play17.db"
  "$bin" --scenario "$work/level17.scn" --store "$work/play17.db" >/dev/null
  start_game "$work/play-$input.log" --store "$work/play17.db" --scene GameScene "$@"
  first_frame_ms "$work/play-$input.log" >/dev/null
  sleep 2
  case "$input" in
    none) play="$(cpu_percent 10)" ;;
    *) play="$(cpu_percent 10 "$input" "$(game_window)" 10)" ;;
  esac
  note_peak "play, $input"
  stop_game
  what="only the clock moving"
  [ "$input" = clicks ] && what="a click every 0.5 s"
  [ "$input" = keys ] && what="a key every 0.5 s"
  echo "play (level 17, $what), 10 s: $play of a core; $(grep -o 'frames=.*' "$work/play-$input.log" || true)"
  echo "  frame time: $(sed -n 's/.*timing frame_ms //p' "$work/play-$input.log") (ms in all)"
done
window_peak="$peak_max"

# 5. A whole session, scripted: every stage drawn at 1280 x 720 as the window draws it.
shot="$work/session.png"
cat >"$work/session.scn" <<SCN
store-int qz_co_la 6
store-text qz_nn Tiler7
start
wait 3
screenshot $shot
tap-ui 4/4
wait 0.5
screenshot $shot
press ButtonCloseDailyMission
wait 0.5
press Hint
wait 0.5
screenshot $shot
press ButtonCloseShop
wait 0.5
press HelpButton
wait 0.5
screenshot $shot
press ButtonCloseHelp
wait 0.5
press ButtonSetting
wait 0.5
screenshot $shot
press ButtonCloseSetting
tap-ui 3/0/1
wait 0.3
screenshot $shot
tap-ui 3/0/4
wait 0.3
screenshot $shot
store-int qz_game_mode 1
store-int qz_cl 18
store-int qz_hint 0
start GameScene
until-state PLAYING
wait 2
screenshot $shot
press ButtonPause
wait 0.5
screenshot $shot
press ButtonResume
wait 0.5
press ButtonHint
wait 0.5
screenshot $shot
press ButtonWatch
wait 1.2
screenshot $shot
wait 5
store-int qz_game_mode 3
start GameScene
until-state PLAYING
SCN
for i in $(seq 1 12); do printf 'autoplay 10 0.3\nscreenshot %s\n' "$shot" >>"$work/session.scn"; done
SDL_VIDEODRIVER=dummy "$bin" --scenario "$work/session.scn" --store "$work/session.db" --ads always >/dev/null 2>"$work/session.log" &
game_pid=$!
session_peak=0
while kill -0 "$game_pid" 2>/dev/null; do
  kb="$(peak_kb "$game_pid" 2>/dev/null || echo 0)"
  [ "${kb:-0}" -gt "$session_peak" ] && session_peak="$kb"
  sleep 0.1
done
wait "$game_pid" || { echo "measure-window: the scripted session failed:" >&2; cat "$work/session.log" >&2; exit 1; }
game_pid=""
echo "peak memory, 1280 x 720: window $((window_peak / 1024)) MB, $(ratio "$window_peak" "$floor_peak") x the floor's $((floor_peak / 1024)) MB (largest VmHWM, in $peak_what); scripted session $((session_peak / 1024)) MB"

# 6. Full screen (1920 x 1080): the floor, then the menu and a board of the game.
start_floor "$work/floor-full.log" --fullscreen
first_frame_ms "$work/floor-full.log" >/dev/null
sleep 1
floor_full="$(peak_kb "$game_pid")"
stop_game
peak_max=0
start_game "$work/full-menu.log" --store "$work/idle-on.db" --fullscreen "$@"
first_frame_ms "$work/full-menu.log" >/dev/null
sleep 5
note_peak "full-screen menu"
stop_game
start_game "$work/full-play.log" --store "$work/play17.db" --scene GameScene --fullscreen "$@"
first_frame_ms "$work/full-play.log" >/dev/null
sleep 4
note_peak "full-screen play"
stop_game
echo "peak memory, full screen 1920 x 1080: $((peak_max / 1024)) MB, $(ratio "$peak_max" "$floor_full") x the floor's $((floor_full / 1024)) MB (in $peak_what)"
