#!/usr/bin/env bash
# Installing into a fresh prefix puts every file a desktop needs where it looks: the
# program, its desktop entry, the icon in every size and the licence.
set -u
bin="$1"
src="$2"
build="$(dirname "$bin")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
prefix="$tmp/prefix"

cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1 || fail "cmake --install fails: $(cat "$tmp/install.log")"

sizes="16 32 48 64 128 256"
[ -x "$prefix/bin/twoturn" ] || fail "bin/twoturn is missing or not executable"
"$prefix/bin/twoturn" --version | grep -q '^twoturn ' || fail "the installed program does not run"
desktop="$prefix/share/applications/twoturn.desktop"
[ -f "$desktop" ] || fail "share/applications/twoturn.desktop is missing"
licence="$prefix/share/doc/twoturn/LICENSE"
cmp -s "$licence" "$src/LICENSE" || fail "share/doc/twoturn/LICENSE is missing or not the source's"
grep -q "^MIT License" "$licence" || fail "the licence is not MIT"
grep -q "Copyright (c) 2026 The TwoTurn developers" "$licence" || fail "the licence lacks the copyright line"
installed=$(cd "$prefix/share/icons/hicolor" && ls -d -- */ | tr -d / | sort | tr '\n' ' ')
expected=$(for s in $sizes; do echo "${s}x${s}"; done | sort | tr '\n' ' ')
[ "$installed" = "$expected" ] || fail "icon sizes installed: '$installed', wanted '$expected'"

python3 - "$prefix" $sizes <<'PY' || fail "an icon is not a real picture of its size"
import struct, sys, zlib
prefix, sizes = sys.argv[1], [int(s) for s in sys.argv[2:]]

def rgba_rows(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", f"{path}: not a PNG"
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            w, h, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert (depth, ctype, interlace) == (8, 6, 0), f"{path}: not 8-bit RGBA"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, stride, rows, prev = zlib.decompress(idat), w * 4, [], bytearray(w * 4)
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b, c = prev[i], prev[i - 4] if i >= 4 else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return w, h, rows

for size in sizes:
    path = f"{prefix}/share/icons/hicolor/{size}x{size}/apps/twoturn.png"
    w, h, rows = rgba_rows(path)
    assert (w, h) == (size, size), f"{path}: {w}x{h}"
    alpha = lambda x, y: rows[y][x * 4 + 3]
    assert alpha(0, 0) < 40 and alpha(size - 1, size - 1) < 40, f"{path}: the corners are not see-through"
    assert alpha(size // 2, size // 2) > 240, f"{path}: the middle is not drawn"
print("icons:", ", ".join(f"{s}x{s}" for s in sizes))
PY

python3 - "$desktop" <<'PY' || fail "the desktop entry lacks what a launcher needs"
import sys
entry = {}
for line in open(sys.argv[1]).read().splitlines()[1:]:
    if line and not line.startswith("#"):
        key, value = line.split("=", 1)
        entry[key] = value
assert open(sys.argv[1]).readline().strip() == "[Desktop Entry]"
assert entry["Type"] == "Application" and entry["Name"] == "TwoTurn", entry
assert entry["Exec"].split()[0] == "twoturn", "Exec must start the installed program"
assert entry["Icon"] == "twoturn", "Icon must name the installed icon"
assert {"Game", "LogicGame"} <= set(filter(None, entry["Categories"].split(";"))), entry["Categories"]
PY
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"
fi
echo "install: ok"
