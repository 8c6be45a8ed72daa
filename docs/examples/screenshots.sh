#!/usr/bin/env bash
# Renders the README's screenshots into docs/screenshots/ with the scenario runner.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
bin="${1:-$root/build/twoturn}"
out="$root/docs/screenshots"
mkdir -p "$out"
board='[[0,0,0,0,0,0,0,0,0],[0,20,13,2,3,2,16,17,0],[0,2,14,18,19,14,3,10,0],[0,5,10,2,3,11,15,18,0],[0,8,16,15,18,4,11,19,0],[0,8,9,6,15,13,17,5,0],[0,1,6,3,12,7,1,18,0],[0,9,17,13,12,1,4,13,0],[0,14,1,10,19,6,7,10,0],[0,9,11,17,2,8,1,20,0],[0,9,4,7,12,19,4,14,0],[0,15,5,20,16,7,2,5,0],[0,7,11,12,6,8,20,16,0],[0,0,0,0,0,0,0,0,0]]'
"$bin" --scenario /dev/stdin <<SCN
# The intro, shortly after start.
start IntroScene
frames 20
screenshot $out/intro.png
# A full Classic board.
store-int qz_game_mode 1
store-int qz_cl 240
seed 11
start GameScene
until-state PLAYING
frames 30
screenshot $out/board.png
# A pair joined around the left edge of the board: the line turns twice.
set-board $board
tap-cell 1 3
tap-cell 1 5
frames 2
screenshot $out/two-turn.png
# A chain of four quick pairs shows the word pop-up.
store-int qz_cl 150
seed 5
start GameScene
until-state PLAYING
autoplay 0.9
frames 6
screenshot $out/combo.png
SCN
echo "screenshots written to $out"
