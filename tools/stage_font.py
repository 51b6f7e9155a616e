#!/usr/bin/env python3
"""Stages a launcher font from a Debian font package (staging step).

    stage_font.py SOURCE[#INDEX] RANGES OUTPUT
    stage_font.py --fill BASE RANGES OUTPUT FAMILY DONOR[#INDEX]...

The first form cuts SOURCE down to the code points of RANGES. SOURCE is a
font file; #INDEX picks a face of a collection (.ttc). The outlines stay as
the source has them (TrueType or CFF; Dear ImGui's rasteriser reads both);
hinting and layout features go, every name record (copyright, licence)
stays.

The second form gives BASE (TrueType outlines) the code points of RANGES it
lacks, each from the first DONOR that has it, its outline scaled to BASE's
units per em. The font made is named FAMILY inside (a modified font may not
carry a name its licence reserves) and its copyright notice gains the
donors'; BASE is copied unchanged when it lacks nothing a donor has.

RANGES holds one inclusive range a line, "XXXX-YYYY" in hexadecimal ("XXXX"
alone for one code point; blank lines and lines starting with '#' are
skipped). OUTPUT is written whole or not at all.
"""
import os
import sys


def fail(message):
    raise SystemExit(f"[stage_font] {message}")


def read_ranges(path):
    codes = []
    try:
        with open(path, encoding="ascii") as f:
            lines = f.readlines()
    except (OSError, UnicodeDecodeError) as e:
        fail(f"cannot read {path}: {e}")
    for n, line in enumerate(lines, 1):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        first, _, last = line.partition("-")
        try:
            lo = int(first, 16)
            hi = int(last, 16) if last else lo
        except ValueError:
            fail(f"{path}:{n}: not a range: {line!r}")
        if lo > hi or hi > 0x10FFFF:
            fail(f"{path}:{n}: bad range: {line!r}")
        codes.extend(range(lo, hi + 1))
    if not codes:
        fail(f"{path}: no code points")
    return codes


def open_font(spec):
    """The font of SOURCE[#INDEX], with its path."""
    from fontTools.ttLib import TTFont

    path, index = spec, 0
    if "#" in spec:
        path, _, number = spec.rpartition("#")
        try:
            index = int(number)
        except ValueError:
            fail(f"not a face number: {spec!r}")
    try:
        font = TTFont(path, fontNumber=index)
        font.getBestCmap()  # parsed here, so that a damaged file fails here
    except Exception as e:  # the font library raises many kinds
        fail(f"cannot read {path}: {e}")
    return font, path


def write_whole(output, write):
    """Calls write with a file name beside output, then puts that file in
    output's place: output is written whole or not at all."""
    tmp = f"{output}.tmp{os.getpid()}"
    try:
        write(tmp)
        os.replace(tmp, output)
    except Exception as e:  # OSError, or a table the font library cannot write
        if os.path.exists(tmp):
            os.remove(tmp)
        fail(f"cannot write {output}: {e}")


def save(font, output):
    write_whole(output, font.save)


def copy(source, output):
    import shutil

    write_whole(output, lambda tmp: shutil.copyfile(source, tmp))


def spans(codes):
    """Sorted code points as "U+XXXX" and "U+XXXX-U+YYYY" runs."""
    runs = []
    for cp in sorted(codes):
        if runs and runs[-1][1] == cp - 1:
            runs[-1][1] = cp
        else:
            runs.append([cp, cp])
    return ", ".join(f"U+{a:04X}" if a == b else f"U+{a:04X}-U+{b:04X}" for a, b in runs)


def cut(source, ranges_path, output):
    from fontTools import subset

    codes = read_ranges(ranges_path)
    font, path = open_font(source)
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
        fail(f"{path} has none of the code points in {ranges_path}")
    save(font, output)
    print(f"[stage_font] {os.path.basename(output)}: {kept} characters from {os.path.basename(path)}")


# [SECTION] Filling a font's gaps


def copy_glyph(donor, name, scale):
    """The donor's glyph as a simple TrueType glyph scaled by scale, and its
    advance width."""
    from fontTools.pens.recordingPen import DecomposingRecordingPen
    from fontTools.pens.transformPen import TransformPen
    from fontTools.pens.ttGlyphPen import TTGlyphPen

    glyphs = donor.getGlyphSet()
    recording = DecomposingRecordingPen(glyphs)  # components become outlines
    glyphs[name].draw(recording)
    pen = TTGlyphPen(None)
    recording.replay(TransformPen(pen, (scale, 0, 0, scale, 0, 0)))
    return pen.glyph(), round(donor["hmtx"][name][0] * scale)


def free_name(wanted, taken):
    name, n = wanted, 1
    while name in taken:
        name = f"{wanted}.{n}"
        n += 1
    return name


def rename(font, family, donors):
    """Names the font family inside and adds the donors' copyright notices to
    its own."""
    names = font["name"]
    style = names.getDebugName(2) or "Regular"
    postscript = "".join(c for c in family if c.isalnum()) + "-" + "".join(c for c in style if c.isalnum())
    version = (names.getDebugName(5) or "").replace("Version ", "").split(";")[0]
    notices = [n.strip() for n in (d["name"].getDebugName(0) for d in donors) if n]
    for record in names.names:
        if record.nameID == 0 and notices:
            record.string = "; ".join([record.toUnicode().strip()] + notices)
        elif record.nameID in (1, 16):
            record.string = family
        elif record.nameID in (2, 17):
            record.string = style
        elif record.nameID == 3:
            record.string = f"{version};{postscript}"
        elif record.nameID == 4:
            record.string = f"{family} {style}"
        elif record.nameID == 6:
            record.string = postscript


def fill(base_spec, ranges_path, output, family, donor_specs):
    codes = read_ranges(ranges_path)
    base, base_path = open_font(base_spec)
    donors = [open_font(spec) for spec in donor_specs]
    have = base.getBestCmap()
    missing = [cp for cp in dict.fromkeys(codes) if cp not in have]

    # Each missing code point from the first donor that has it.
    taken = {}  # donor index -> code points
    for cp in missing:
        for i, (donor, _) in enumerate(donors):
            if cp in donor.getBestCmap():
                taken.setdefault(i, []).append(cp)
                break
    nowhere = [cp for cp in missing if not any(cp in cps for cps in taken.values())]

    out_name = os.path.basename(output)
    if taken:
        if "glyf" not in base:
            fail(f"{base_path}: not TrueType outlines, so no glyph can be added")
        glyf, hmtx = base["glyf"], base["hmtx"]
        order = list(base.getGlyphOrder())
        added = []  # (code point, glyph name)
        for i, cps in sorted(taken.items()):
            donor, donor_path = donors[i]
            if "glyf" not in donor:
                fail(f"{donor_path}: not TrueType outlines")
            scale = base["head"].unitsPerEm / donor["head"].unitsPerEm
            donor_cmap = donor.getBestCmap()
            for cp in cps:
                glyph, advance = copy_glyph(donor, donor_cmap[cp], scale)
                name = free_name(f"uni{cp:04X}" if cp <= 0xFFFF else f"u{cp:X}", set(order))
                order.append(name)
                glyph.recalcBounds(glyf)
                hmtx.metrics[name] = (advance, glyph.xMin if glyph.numberOfContours else 0)
                glyf.glyphs[name] = glyph
                added.append((cp, name))
        base.setGlyphOrder(order)
        glyf.glyphOrder = order
        for table in base["cmap"].tables:
            if table.isUnicode() and table.format in (4, 12):
                for cp, name in added:
                    if table.format == 12 or cp <= 0xFFFF:
                        table.cmap[cp] = name
        # Per-glyph device tables list the old glyphs only; they are optional.
        for tag in ("hdmx", "LTSH", "VDMX"):
            if tag in base:
                del base[tag]
        rename(base, family, [donors[i][0] for i in taken])
        save(base, output)
    elif "#" in base_spec:
        save(base, output)  # the one face, out of its collection
    else:
        copy(base_path, output)

    for i, cps in sorted(taken.items()):
        print(f"[stage_font] {out_name}: {spans(cps)} from {os.path.basename(donors[i][1])}")
    if not taken:
        print(f"[stage_font] {out_name}: {os.path.basename(base_path)} unchanged, it lacks nothing the other fonts have")
    if nowhere:
        print(f"[stage_font] {out_name}: no font has {spans(nowhere)}")


def main(argv):
    try:
        import fontTools.subset  # noqa: F401
    except ImportError:
        fail("fontTools is missing: install python3-fonttools (tools/setup.sh)")
    if len(argv) >= 7 and argv[1] == "--fill":
        fill(argv[2], argv[3], argv[4], argv[5], argv[6:])
    elif len(argv) == 4 and not argv[1].startswith("-"):
        cut(argv[1], argv[2], argv[3])
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
