#!/usr/bin/env python3
"""Cuts the game's fonts down to the characters it can draw, for the web page.

The page downloads its fonts before the first frame, and the full DejaVu files are most of
that download. The characters come from what the game shows: every text of the text table
(assets/localization.json, all languages, in both cases, since a text may be shown in
capitals), every non-ASCII character written in the game's sources and data (language
names, symbols drawn by code), and all of printable ASCII (numbers, counters, punctuation,
player-typed names). A new text therefore brings its glyphs with it at the next build.

  subset_fonts.py --root REPO --out DIR FONT.ttf [FONT.ttf ...]

writes DIR/<name of each font> and prints the number of characters and the sizes.
"""
import argparse
import json
import os
import sys

# Beyond the texts: what the game draws from numbers and code.
ALWAYS = "".join(chr(c) for c in range(0x20, 0x7F)) + "\u00a0\u2026\u2013\u2014\u00d7\u2022\u00b7\u2019\u201c\u201d"
SOURCE_SUFFIXES = (".cpp", ".h", ".json")


def texts_of(node):
    if isinstance(node, str):
        yield node
    elif isinstance(node, dict):
        for key, value in node.items():
            yield key
            yield from texts_of(value)
    elif isinstance(node, list):
        for value in node:
            yield from texts_of(value)


def table_characters(path):
    with open(path, encoding="utf-8") as f:
        table = json.load(f)
    chars = set()
    for text in texts_of(table):
        chars.update(text)
        chars.update(text.upper())
        chars.update(text.lower())
    return chars


def source_characters(folders):
    chars = set()
    for folder in folders:
        for base, _, names in os.walk(folder):
            for name in names:
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                with open(os.path.join(base, name), encoding="utf-8", errors="ignore") as f:
                    chars.update(c for c in f.read() if ord(c) > 0x7F)
    return chars


def glyph_set(root):
    chars = set(ALWAYS)
    chars |= table_characters(os.path.join(root, "assets", "localization.json"))
    chars |= source_characters([os.path.join(root, "src"), os.path.join(root, "assets")])
    # Controls and unpaired surrogates name no glyph.
    return sorted(c for c in chars if c.isprintable() or c == "\u00a0")


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--root", required=True, help="the repository (for assets/ and src/)")
    p.add_argument("--out", required=True, help="folder for the cut fonts")
    p.add_argument("fonts", nargs="+")
    a = p.parse_args()
    try:
        from fontTools import subset
    except ImportError:
        sys.exit("subset_fonts.py: fontTools is missing (Debian: apt-get install python3-fonttools)")
    chars = glyph_set(a.root)
    os.makedirs(a.out, exist_ok=True)
    options = subset.Options()
    options.layout_features = ["*"]  # kerning and the marks Vietnamese stacks on its vowels
    options.name_IDs = ["*"]
    options.notdef_outline = True
    # The hints stay: the page then draws its texts exactly as the desktop does.
    for font_path in a.fonts:
        font = subset.load_font(font_path, options)
        subsetter = subset.Subsetter(options)
        subsetter.populate(unicodes=[ord(c) for c in chars])
        had = set(font.getBestCmap())
        subsetter.subset(font)
        # Every character the full font draws and the game may show must still be drawn.
        kept = set(font.getBestCmap())
        lost = [c for c in chars if ord(c) in had and ord(c) not in kept]
        if lost:
            sys.exit("subset_fonts.py: %s lost %s" % (font_path, "".join(lost)))
        lacking = [c for c in chars if ord(c) not in had and not c.isspace()]
        if lacking:
            print("%s has no glyph for %s, on the desktop neither" % (os.path.basename(font_path), "".join(lacking)))
        out = os.path.join(a.out, os.path.basename(font_path))
        subset.save_font(font, out + ".tmp", options)
        os.replace(out + ".tmp", out)
        print("%s: %d characters, %d -> %d bytes" % (os.path.basename(font_path), len(chars),
                                                      os.path.getsize(font_path), os.path.getsize(out)))


if __name__ == "__main__":
    main()
