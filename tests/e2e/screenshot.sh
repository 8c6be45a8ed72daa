#!/usr/bin/env bash
# A board rendered headless by the binary (offscreen video driver) is a real picture:
# the right size and far from blank, at the default size and at the window sizes given.
set -u
bin="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
cat >"$tmp/shot.scn" <<SCN
store-int qz_game_mode 1
store-int qz_cl 240
start GameScene
until-state PLAYING
frames 10
screenshot $tmp/board.png
screenshot $tmp/board-1920x1080.png 1920 1080
screenshot $tmp/board-800x760.png 800 760
SCN
SDL_VIDEODRIVER=offscreen "$bin" --scenario "$tmp/shot.scn" || fail "the scenario failed"
check() {  # FILE WIDTH HEIGHT
  [ -s "$1" ] || fail "no picture written: $1"
  python3 - "$@" <<'PY' || fail "the picture $1 is blank or broken"
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
pos, idat, width, height, ctype = 8, b"", 0, 0, 0
while pos < len(data):
    length, kind = struct.unpack(">I4s", data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    if kind == b"IHDR":
        width, height, depth, ctype = struct.unpack(">IIBB", body[:10])
        assert depth == 8, "unexpected bit depth"
    elif kind == b"IDAT":
        idat += body
    pos += 12 + length
assert (width, height) == (int(sys.argv[2]), int(sys.argv[3])), f"size {width}x{height}"
channels = {2: 3, 6: 4}[ctype]
raw = zlib.decompress(idat)
stride = width * channels + 1
colours = set()
for y in range(0, height, 8):            # sample rows (PNG filters make raw bytes fuzzy,
    row = raw[y * stride + 1:(y + 1) * stride]   # but a blank frame has almost none)
    for x in range(0, width * channels, channels * 8):
        colours.add(row[x:x + 3])
print(f"{len(colours)} sampled byte patterns")
assert len(colours) > 200, "too few distinct values: the frame looks blank"
PY
}
check "$tmp/board.png" 1280 720
check "$tmp/board-1920x1080.png" 1920 1080
check "$tmp/board-800x760.png" 800 760

# A size that is not two whole numbers from 1 to 8192 is a line error (status 2), before
# any file is written.
for size in "1920" "0 720" "1280 -1" "8193 720" "1280 9000" "12.5 720" "1280 720 1"; do
  printf 'start\nscreenshot %s %s\n' "$tmp/bad.png" "$size" >"$tmp/bad.scn"
  status=0
  SDL_VIDEODRIVER=offscreen "$bin" --scenario "$tmp/bad.scn" 2>"$tmp/bad.err" || status=$?
  [ "$status" -eq 2 ] || fail "screenshot with size '$size': status $status, not 2"
  grep -q "line 2" "$tmp/bad.err" || fail "screenshot with size '$size': no line error: $(cat "$tmp/bad.err")"
  [ ! -e "$tmp/bad.png" ] || fail "screenshot with size '$size' wrote a file"
done
echo "screenshot: ok"
