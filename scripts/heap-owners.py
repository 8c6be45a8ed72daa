#!/usr/bin/env python3
"""Where a heaptrack profile's peak goes, by owner.

Reads the peak consumers that `heaptrack_print --print-peaks` lists (every backtrace
unmerged) and adds each one's memory at the peak to the first owner its backtrace names,
innermost frame first, by function or by source file (the sound makers' helpers): the
game's pictures, texts, fonts, music and sounds, copies of cut pictures, SDL's scratch
surfaces, the window, screenshots; the rest is "other".
Usage: scripts/heap-owners.py PROFILE.zst [more profiles ...]
"""
import re
import subprocess
import sys

# (owner, pattern of a frame), looked up innermost frame first; the first match owns it.
OWNERS = [
    ("copies of cut pictures", r"Renderer::Stretched"),
    ("screenshots", r"RenderToPng|WritePng|Screenshot"),
    ("pictures", r"Renderer::Picture\b|PictureBook|Canvas::|Renderer::WarmUp"),
    ("text", r"Renderer::Text\b|Renderer::LayOut|TTF_Render"),
    ("fonts", r"FontBook|TTF_OpenFont|FT_"),
    ("music and sounds", r"Audio|Music|Sound|Synth|Mixer|/shell/Sounds|/platform/audio/"),
    ("SDL scratch surfaces", r"Renderer::ExecuteOne|Renderer::DrawPart|SDL_RenderCopy"),
    ("window", r"NativeWindow|Loop::Start|Loop::Open|SDL_CreateWindow|SDL_CreateRenderer|MeasureWindow"),
]
SIZE = re.compile(r"^([0-9.]+)([KMG]?)B? peak memory consumed over")
UNIT = {"": 1, "K": 1e3, "M": 1e6, "G": 1e9}


def owners(path):
    text = subprocess.run(
        ["heaptrack_print", "-f", path, "--print-peaks", "1", "--peak-limit", "100000",
         "--print-allocators", "0", "--print-leaks", "0", "--print-temporary", "0",
         "--merge-backtraces", "0"],
        check=True, capture_output=True, text=True).stdout
    text = text.split("PEAK MEMORY CONSUMERS", 1)[-1]
    totals = {}
    size, frames = None, []

    def flush():
        if size is None:
            return
        owner = "other"
        for frame in frames:
            found = next((o for o, p in OWNERS if re.search(p, frame)), None)
            if found:
                owner = found
                break
        totals[owner] = totals.get(owner, 0.0) + size

    for line in text.splitlines():
        m = SIZE.match(line)
        if m:
            flush()
            size, frames = float(m.group(1)) * UNIT[m.group(2)], []
        elif line.startswith("  ") and line.strip().startswith("at ") and frames:
            frames[-1] += " " + line.strip()  # the source file tells the owner of a helper
        elif line.startswith("  ") and not line.strip().startswith("in "):
            frames.append(line.strip())
    flush()
    return totals


for path in sys.argv[1:]:
    totals = owners(path)
    print(f"{path}: {sum(totals.values()) / 1e6:.1f} MB at the heap's peak")
    for owner, size in sorted(totals.items(), key=lambda kv: -kv[1]):
        print(f"  {owner:24s} {size / 1e6:6.2f} MB")
