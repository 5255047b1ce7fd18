#!/usr/bin/python3
"""Writes every generated picture, sound and animation file of the game.

    python3 tools/gen_assets/gen_assets.py [--out assets] [--only pictures|sounds|animations|layouts]
                                           [--sheet /tmp/sheet.png] [--check assets]
                                           [--web-icons app/web/icons]

The output is byte-for-byte reproducible: seeds are fixed and no file carries a
timestamp or other metadata, so the committed files can be checked by regenerating.
"""
import argparse
import filecmp
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import anims  # noqa: E402
import layouts  # noqa: E402
import layouts_dialogs  # noqa: E402
import layouts_front  # noqa: E402
import layouts_reward  # noqa: E402
import pics_bubbles  # noqa: E402
import pics_dialogs  # noqa: E402
import pics_fx  # noqa: E402
import pics_party  # noqa: E402
import pics_ui  # noqa: E402
import sounds  # noqa: E402
import web_icons  # noqa: E402

JPEG_QUALITY = 85


def save_picture(img, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if path.endswith(".jpg"):
        img.convert("RGB").save(path, "JPEG", quality=JPEG_QUALITY, optimize=True)
    else:
        img.save(path, "PNG", optimize=True)


def pictures():
    yield from pics_bubbles.build()
    yield from pics_ui.build()
    yield from pics_fx.build()
    yield from pics_dialogs.build()
    yield from pics_party.build()


def contact_sheet(items, path):
    from PIL import Image, ImageDraw
    cell = 200
    cols = 8
    rows = (len(items) + cols - 1) // cols
    sheet = Image.new("RGB", (cols * cell, rows * (cell + 16)), (120, 130, 150))
    d = ImageDraw.Draw(sheet)
    for i, (name, img) in enumerate(items):
        x, y = (i % cols) * cell, (i // cols) * (cell + 16)
        for k in range(0, cell, 20):  # checker shows transparency
            for j in range(0, cell, 20):
                if (k + j) // 20 % 2:
                    d.rectangle((x + k, y + j, x + k + 19, y + j + 19), fill=(140, 150, 170))
        im = img.copy()
        im.thumbnail((cell - 8, cell - 8))
        layer = Image.new("RGBA", sheet.size, (0, 0, 0, 0))
        layer.paste(im.convert("RGBA"), (x + (cell - im.width) // 2, y + (cell - im.height) // 2))
        sheet.paste(layer, (0, 0), layer)
        d.text((x + 2, y + cell + 2), name[-32:], fill=(255, 255, 255))
    sheet.save(path)


def generate(out, only=None, sheet=None):
    written = []
    if only in (None, "pictures"):
        items = []
        for rel, img in pictures():
            save_picture(img, os.path.join(out, rel))
            written.append(rel)
            items.append((rel, img))
        if sheet:
            contact_sheet(items, sheet)
    if only in (None, "sounds"):
        written.extend(sounds.build(out))
    if only in (None, "animations"):
        written.extend(anims.build(out))
        written.extend(layouts_reward.build(out))
        written.extend(layouts_front.build(out))
    if only in (None, "layouts"):
        written.extend(layouts.build(out))
        written.extend(layouts_dialogs.build(out))
        written.extend(__import__("layouts_end").build(out))
    return written


def check(committed):
    """Regenerate into a temporary folder and compare byte for byte with committed."""
    with tempfile.TemporaryDirectory() as tmp:
        written = generate(tmp)
        bad = [rel for rel in written
               if not os.path.isfile(os.path.join(committed, rel))
               or not filecmp.cmp(os.path.join(tmp, rel), os.path.join(committed, rel),
                                  shallow=False)]
    for rel in bad:
        print(f"gen_assets: {rel} differs from the generator's output")
    print(f"gen_assets: checked {len(written)} files, {len(bad)} differ")
    return 1 if bad else 0


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default="assets")
    ap.add_argument("--only", choices=("pictures", "sounds", "animations", "layouts"))
    ap.add_argument("--sheet", help="also write a contact sheet of the pictures here")
    ap.add_argument("--check", metavar="DIR",
                    help="regenerate into a temporary folder and compare with DIR")
    ap.add_argument("--web-icons", metavar="DIR", help="write only the browser page's app icons into DIR")
    args = ap.parse_args()
    if args.web_icons:
        os.makedirs(args.web_icons, exist_ok=True)
        for name, img in web_icons.build():
            save_picture(img, os.path.join(args.web_icons, name))
        print(f"gen_assets: wrote the web icons to {args.web_icons}")
        return 0
    if args.check:
        return check(args.check)
    written = generate(args.out, args.only, args.sheet)
    print(f"gen_assets: wrote {len(written)} files to {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
