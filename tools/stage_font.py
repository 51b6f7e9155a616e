#!/usr/bin/env python3
"""Cuts a font down to the code points the launcher asks it for (staging step).

    stage_font.py SOURCE[#INDEX] RANGES OUTPUT

SOURCE is a font file from a Debian font package; #INDEX picks a face of a
collection (.ttc). RANGES holds one inclusive range a line, "XXXX-YYYY" in
hexadecimal ("XXXX" alone for one code point; blank lines and lines starting
with '#' are skipped). OUTPUT is written whole or not at all. The outlines
stay as the source has them (TrueType or CFF; Dear ImGui's rasteriser reads
both); hinting and layout features go, every name record (copyright, licence)
stays.
"""
import os
import sys


def read_ranges(path):
    codes = []
    with open(path, encoding="ascii") as f:
        for n, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            first, _, last = line.partition("-")
            try:
                lo = int(first, 16)
                hi = int(last, 16) if last else lo
            except ValueError:
                raise SystemExit(f"[stage_font] {path}:{n}: not a range: {line!r}")
            if lo > hi or hi > 0x10FFFF:
                raise SystemExit(f"[stage_font] {path}:{n}: bad range: {line!r}")
            codes.extend(range(lo, hi + 1))
    if not codes:
        raise SystemExit(f"[stage_font] {path}: no code points")
    return codes


def main(argv):
    if len(argv) != 4:
        raise SystemExit(__doc__)
    source, ranges_path, output = argv[1:]
    index = 0
    if "#" in source:
        source, _, number = source.rpartition("#")
        index = int(number)
    try:
        from fontTools import subset
        from fontTools.ttLib import TTFont
    except ImportError:
        raise SystemExit("[stage_font] fontTools is missing: install python3-fonttools (tools/setup.sh)")

    codes = read_ranges(ranges_path)
    try:
        font = TTFont(source, fontNumber=index)
    except Exception as e:  # the font library raises many kinds
        raise SystemExit(f"[stage_font] cannot read {source}: {e}")
    options = subset.Options()
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.name_legacy = True
    options.layout_features = []
    options.hinting = False
    options.notdef_outline = True
    options.recalc_bounds = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=codes)
    subsetter.subset(font)
    kept = len(set(font.getBestCmap()) & set(codes))
    if kept == 0:
        raise SystemExit(f"[stage_font] {source} has none of the code points in {ranges_path}")

    tmp = f"{output}.tmp{os.getpid()}"
    try:
        font.save(tmp)
        os.replace(tmp, output)
    except OSError as e:
        if os.path.exists(tmp):
            os.remove(tmp)
        raise SystemExit(f"[stage_font] cannot write {output}: {e}")
    print(f"[stage_font] {os.path.basename(output)}: {kept} characters from {os.path.basename(source)}")


if __name__ == "__main__":
    main(sys.argv)
