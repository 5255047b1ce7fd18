#!/usr/bin/env python3
"""Writes the eight body-shape files under assets/cylinder/.

The outlines follow the jar pictures of the art generator: every jar picture is 150 points
tall, its rim walls stand 5 to 15 points in from the picture's sides, the lip caps the top
20 points and the bottom plate is 10 points thick. Coordinates are points relative to the
picture centre (the anchor point {0.5,0.5}), y up; the file's ptm_ratio turns them into
metres. Run from anywhere: python3 tools/shapes/make_shapes.py
"""
import math
import os
from xml.sax.saxutils import escape

PTM_RATIO = 32
HEIGHT = 150
JAR_WIDTHS = {"jar_green": 120, "jar_purple": 150, "jar_gold": 180}

# Jars and their rims stop only falling bubbles and thrown-out bubbles (category 4, mask
# without the hanging-bubble bit 2), like the hairballs; hanging and shot bubbles use bit 2.
OBSTACLE_FILTER = (0x0004, 0xFFFD, 0)
BUBBLE_FILTER = (0x0002, 0xFFFF, 0)

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "cylinder")


def fixture(kind, filt, friction, density, restitution, sensor, polygons=None, circle=None):
    return {"kind": kind, "filter": filt, "friction": friction, "density": density,
            "restitution": restitution, "sensor": sensor, "polygons": polygons, "circle": circle}


def gather_body(width):
    # The inside between the walls, from just above the bottom plate to below the lip: a
    # bubble touches it only once it is in the jar.
    half = width / 2 - 17
    box = [(-half, -58), (half, -58), (half, 40), (-half, 40)]
    return [fixture("POLYGON", OBSTACLE_FILTER, 0.0, 0.0, 0.0, True, polygons=[box])]


def rim_body(width):
    w = width / 2
    # The lip slopes steeply into the jar from a ridge on the wall's outer edge, so nothing
    # can come to rest on it: against a side wall, or between two jars, a bubble slides in.
    left = [(-w + 5, -62), (-w + 15, -62), (-w + 19, 50), (-w + 1, 71), (-w + 1, 50)]
    right = [(-x, y) for (x, y) in reversed(left)]
    bottom = [(-w + 22, -71), (w - 22, -71), (w - 5, -56), (-w + 5, -56)]
    return [fixture("POLYGON", OBSTACLE_FILTER, 0.3, 0.0, 0.4, False, polygons=[left, right, bottom])]


def gem_body():
    # Faceted, about as wide as the 90-point gem picture.
    radius = 44
    octagon = [(round(radius * math.cos(math.pi / 8 + i * math.pi / 4), 3),
                round(radius * math.sin(math.pi / 8 + i * math.pi / 4), 3)) for i in range(8)]
    return [fixture("POLYGON", BUBBLE_FILTER, 0.0, 1.2, 0.0, False, polygons=[octagon])]


def bubble_body():
    return [fixture("CIRCLE", BUBBLE_FILTER, 0.0, 1.2, 0.0, False, circle=(32, (0, 0)))]


def point(p):
    return "{%g,%g}" % p


def render(bodies):
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
           '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
           '<plist version="1.0">', "<dict>", "    <key>bodies</key>", "    <dict>"]
    for name, fixtures in bodies.items():
        out += ["        <key>%s</key>" % escape(name), "        <dict>",
                "            <key>anchorpoint</key>", "            <string>{0.5,0.5}</string>",
                "            <key>fixtures</key>", "            <array>"]
        for f in fixtures:
            cat, mask, group = f["filter"]
            out += ["                <dict>"]
            for key, value in (("filter_categoryBits", cat), ("filter_groupIndex", group),
                               ("filter_maskBits", mask), ("friction", f["friction"]),
                               ("density", f["density"]), ("restitution", f["restitution"]),
                               ("isSensor", 1 if f["sensor"] else 0), ("userdataCbValue", 0),
                               ("fixture_type", f["kind"])):
                out += ["                    <key>%s</key>" % key,
                        "                    <string>%s</string>" % value]
            if f["kind"] == "POLYGON":
                out += ["                    <key>polygons</key>", "                    <array>"]
                for polygon in f["polygons"]:
                    assert 3 <= len(polygon) <= 8
                    out += ["                        <array>"]
                    out += ["                            <string>%s</string>" % point(p) for p in polygon]
                    out += ["                        </array>"]
                out += ["                    </array>"]
            else:
                radius, centre = f["circle"]
                out += ["                    <key>circle</key>", "                    <dict>",
                        "                        <key>radius</key>",
                        "                        <string>%g</string>" % radius,
                        "                        <key>position</key>",
                        "                        <string>%s</string>" % point(centre),
                        "                    </dict>"]
            out += ["                </dict>"]
        out += ["            </array>", "        </dict>"]
    out += ["    </dict>", "    <key>metadata</key>", "    <dict>",
            "        <key>format</key>", "        <string>1</string>",
            "        <key>ptm_ratio</key>", "        <string>%d</string>" % PTM_RATIO,
            "    </dict>", "</dict>", "</plist>", ""]
    return "\n".join(out)


def main():
    files = {"bubble": {"bubble": bubble_body()}, "gem": {"gem": gem_body()}}
    for name, width in JAR_WIDTHS.items():
        files[name] = {name: gather_body(width)}
        files[name + "_collide"] = {name + "_collide": rim_body(width)}
    os.makedirs(OUT, exist_ok=True)
    for file_name, bodies in files.items():
        with open(os.path.join(OUT, file_name + ".plist"), "w", encoding="utf-8") as out:
            out.write(render(bodies))


if __name__ == "__main__":
    main()
