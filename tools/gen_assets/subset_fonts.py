#!/usr/bin/env python3
"""Cuts the label fonts down to the characters the game can show, for the browser build.

    python3 tools/gen_assets/subset_fonts.py OUT_DIR FONT.ttf...

The characters are printable ASCII and Latin-1 (numbers, scores, names typed or carried by
a level link) and every character of every string the game ships: the string values of the
JSON files under assets/ (ui_cfg.json, level texts, the UI layouts), the CSV tables and the
string literals of the C++ code. Outlines and hinting are kept as they are, so a label
looks the same. Each subset is then checked: every needed character the whole font has must
be in the subset, or the script fails (a text would lose a glyph). A file is rewritten only
when its bytes change, so the packages are made again only then.
"""
import json
import logging
import pathlib
import re
import sys

from fontTools import subset, ttLib

ROOT = pathlib.Path(__file__).resolve().parents[2]
CODE_DIRS = ("Classes", "engine", "app", "tools/bot")
# A C++ string literal; adjacent pieces and escapes need no care: only characters count.
LITERAL = re.compile(r'"(?:[^"\\\n]|\\.)*"')


def json_strings(value, out):
    if isinstance(value, str):
        out.update(value)
    elif isinstance(value, dict):
        for k, v in value.items():
            out.update(k)
            json_strings(v, out)
    elif isinstance(value, list):
        for v in value:
            json_strings(v, out)


def shipped_characters():
    chars = set()
    assets = ROOT / "assets"
    for path in sorted(assets.rglob("*")):
        if path.suffix in (".json", ".ExportJson"):
            json_strings(json.loads(path.read_text("utf-8")), chars)
        elif path.suffix == ".csv":
            chars.update(path.read_text("utf-8"))
    for folder in CODE_DIRS:
        for path in sorted((ROOT / folder).rglob("*")):
            if path.suffix in (".cpp", ".h"):
                for literal in LITERAL.findall(path.read_text("utf-8")):
                    chars.update(literal[1:-1])
    return {c for c in chars if c.isprintable() and c != "\ufeff"}


def wanted_characters():
    chars = {chr(c) for c in range(0x20, 0x7F)} | {chr(c) for c in range(0xA0, 0x100)}
    return chars | shipped_characters()


def cut(font_path, out_path, chars):
    # DejaVu's FontForge timestamp table (FFTM) is dropped, which the subsetter says aloud.
    logging.getLogger("fontTools.subset").setLevel(logging.ERROR)
    options = subset.Options()
    options.notdef_outline = True  # a character the font lacks still shows its box
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    font = subset.load_font(str(font_path), options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in chars])
    subsetter.subset(font)
    tmp = out_path.with_suffix(".tmp")
    subset.save_font(font, str(tmp), options)
    return tmp


def missing_glyphs(font_path, subset_path, chars):
    """The needed characters the whole font draws and the subset does not draw alike (absent,
    or another advance or outline; the subset may rename a glyph)."""
    whole, cut_font = ttLib.TTFont(str(font_path)), ttLib.TTFont(str(subset_path))
    whole_map, cut_map = whole.getBestCmap(), cut_font.getBestCmap()

    def shape(font, name):
        glyph = font["glyf"][name]
        coordinates = glyph.getCoordinates(font["glyf"])[0] if glyph.numberOfContours else []
        return font["hmtx"][name][0], list(coordinates)

    return sorted(c for c in chars if ord(c) in whole_map and (
        ord(c) not in cut_map or shape(whole, whole_map[ord(c)]) != shape(cut_font, cut_map[ord(c)])))


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    out_dir = pathlib.Path(argv[1])
    out_dir.mkdir(parents=True, exist_ok=True)
    chars = wanted_characters()
    failed = False
    for name in argv[2:]:
        font_path = pathlib.Path(name)
        out_path = out_dir / font_path.name
        tmp = cut(font_path, out_path, chars)
        lost = missing_glyphs(font_path, tmp, chars)
        if lost:
            print(f"{font_path.name}: the subset lacks {''.join(lost)!r}", file=sys.stderr)
            tmp.unlink()
            failed = True
            continue
        if out_path.exists() and out_path.read_bytes() == tmp.read_bytes():
            tmp.unlink()
        else:
            tmp.replace(out_path)
        print(f"{font_path.name}: {font_path.stat().st_size} -> {out_path.stat().st_size} bytes, "
              f"{len(chars)} characters")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
