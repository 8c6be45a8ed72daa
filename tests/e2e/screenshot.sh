#!/usr/bin/env bash
# A board rendered headless by the binary (offscreen video driver) is a real picture:
# the right size and far from blank.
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
SCN
SDL_VIDEODRIVER=offscreen "$bin" --scenario "$tmp/shot.scn" || fail "the scenario failed"
[ -s "$tmp/board.png" ] || fail "no picture written"
python3 - "$tmp/board.png" <<'PY' || fail "the picture is blank or broken"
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
assert (width, height) == (1280, 720), f"size {width}x{height}"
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
echo "screenshot: ok"
