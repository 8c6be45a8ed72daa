#!/usr/bin/python3
"""Makes the fonts of the web page: DejaVu Sans and DejaVu Sans Bold as they are, and the
colour emoji font cut down to the pictures the game draws with it (the tile pictures and
any emoji in the game's own texts). The whole emoji font is about 11 MB; the cut keeps its
colour bitmaps for those characters only.

Usage: web_fonts.py SOURCE_DIR OUT_DIR
Fails when a font is missing or when the tile table cannot be read.
"""
import os
import re
import shutil
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

FONT_DIRS = ["/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype/noto"]
TEXT_FONTS = ["DejaVuSans.ttf", "DejaVuSans-Bold.ttf"]
EMOJI_FONT = "NotoColorEmoji.ttf"


def find_font(name):
    for folder in FONT_DIRS:
        path = os.path.join(folder, name)
        if os.path.isfile(path):
            return path
    sys.exit("web_fonts: %s not found in %s (apt-get install fonts-dejavu-core fonts-noto-color-emoji)"
             % (name, ", ".join(FONT_DIRS)))


def tile_characters(source_dir):
    """The code points of the tile pictures: the EMOJI table of the picture book."""
    path = os.path.join(source_dir, "src", "platform", "sdl", "Pictures.cpp")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    table = re.search(r"EMOJI\s*=\s*\{([^}]*)\}", text)
    if table is None:
        sys.exit("web_fonts: no EMOJI table in %s" % path)
    code = re.sub(r"//[^\n]*", "", table.group(1))
    points = [int(v, 16) for v in re.findall(r"0x([0-9A-Fa-f]+)", code)]
    if not points:
        sys.exit("web_fonts: the EMOJI table in %s is empty" % path)
    return set(points)


def text_characters(source_dir):
    """Every character beyond ASCII in the game's sources (texts, names, symbols)."""
    found = set()
    for root, _, files in os.walk(os.path.join(source_dir, "src")):
        for name in files:
            if name.endswith((".cpp", ".h")):
                with open(os.path.join(root, name), encoding="utf-8") as f:
                    found.update(ord(c) for c in f.read() if ord(c) > 0x7F)
    return found


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    source_dir, out_dir = sys.argv[1], sys.argv[2]
    os.makedirs(out_dir, exist_ok=True)
    for name in TEXT_FONTS:
        shutil.copyfile(find_font(name), os.path.join(out_dir, name))

    emoji_path = find_font(EMOJI_FONT)
    tiles = tile_characters(source_dir)
    font = TTFont(emoji_path)
    provided = set(font.getBestCmap())
    missing = sorted(tiles - provided)
    if missing:
        sys.exit("web_fonts: the emoji font lacks tile pictures %s" % ", ".join("U+%X" % c for c in missing))
    wanted = sorted((tiles | text_characters(source_dir)) & provided)
    options = subset.Options()
    options.layout_features = ["*"]  # keep the font's own substitutions for what it keeps
    options.name_IDs = ["*"]
    options.notdef_outline = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=wanted)
    subsetter.subset(font)
    out = os.path.join(out_dir, EMOJI_FONT)
    font.save(out + ".part")
    os.replace(out + ".part", out)
    print("web_fonts: %s keeps %d characters, %d bytes" % (EMOJI_FONT, len(wanted), os.path.getsize(out)))


if __name__ == "__main__":
    main()
