#!/usr/bin/env python3
"""Designs the 100 levels of Bubble Jars.

Writes assets/Level/Level_<n>.json, assets/config_CSV/Point.csv, "levelCount" of
assets/UI/ui_cfg.json and the level table of docs/levels.md. Every level has its own seed, so a run always gives the same files;
edit a level's entry in LEVELS (shape, colours, specials, slack) and run again.

    python3 tools/levels/make_levels.py            # write everything
    python3 tools/levels/make_levels.py --print 12 # show one field as text
    python3 tools/levels/make_levels.py --bot-report report.json
                                    # take the star thresholds from the built-in player's
                                    # scores (levelcheck --play --json), then write everything
    python3 tools/levels/make_levels.py --bot-report report.json --levels 61-100
                                    # take only those levels' scores; the rest stay as saved
    python3 tools/levels/make_levels.py --bot-report s1-20.json s21-40.json --casual-report c1-20.json
                                    # thresholds from forty skilled seeds, guarded by the
                                    # casual player's tuning seeds
    python3 tools/levels/make_levels.py --tune-shots skilled.json --casual-report casual.json
                                    # tune the shots to the difficulty curve from both
                                    # players' play on seeds 1-20 (kept in tuned_shots.json)

The built-in player's scores are kept in tools/levels/bot_scores.json, so a plain run gives
the same thresholds until the levels are played again; the tuned shots likewise.
"""

import argparse
import json
import math
import os
import random
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from grid import around, gx, hexdist, mirror, ncols  # noqa: E402
import shapes as S  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
LEVEL_COUNT = 100
# The length of the first campaign: levels up to it keep the odds they were designed with.
FIRST_CAMPAIGN = 60
BOT_SCORES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "bot_scores.json")
# Shots set from the built-in player's play (--tune-shots), by level; others keep the estimate.
TUNED_SHOTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "tuned_shots.json")
# Levels up to this one teach: they keep their design shots.
TEACHING_LEVELS = 10
MIN_TUNED_SHOTS = 10

# Colour numbers of the plain kinds (config_CSV/Papaw.csv).
COLOUR_NUMBER = {"red": 1, "orange": 2, "yellow": 3, "green": 4, "sky": 5, "blue": 6, "purple": 7}
# Palette order: the first colours are the easiest to tell apart.
PALETTE = ["red", "yellow", "blue", "green", "purple", "orange", "sky"]
SPECIAL_KEYS = {"air", "lightning", "rock", "blackhole", "gem"}
GOAL_KEY = {"tile": "star", "cat": "cat", "gem": "gem"}
GOAL_TYPE = {"tile": 0, "cat": 1, "gem": 2}

# Bubbles a fair player clears per shot, falls included, by number of colours.
CLEAR_RATE = {3: 5.0, 4: 4.2, 5: 3.6, 6: 3.1}


class Field:
    """One level under construction: bubble records by cell, tiles, and the palette."""

    def __init__(self, n, rng, colours, cat_level):
        self.n = n
        self.rng = rng
        pool = [c for c in PALETTE if not (cat_level and c == "sky")]
        first = pool[:colours]
        rng.shuffle(first)
        self.palette = first
        self.cells = {}      # (row, col) -> {"key", "I", "C", "F"}
        self.tiles = set()
        self.parts = []      # (first row, last row) of each designed part
        self.gems = []

    # -- building
    def add_part(self, cells, scheme):
        cells = set(cells) - set(self.cells)
        if not cells:
            return
        for p, i in S.colour(cells, len(self.palette), self.rng, scheme).items():
            self.cells[p] = {"key": self.palette[i], "I": 0, "C": 0, "F": "N"}
        rows = [r for r, _ in cells]
        self.parts.append((min(rows), max(rows)))

    def hang(self):
        before = set(self.cells)
        for p in S.hang(before) - before:
            self.cells[p] = {"key": self.nearest_colour(p), "I": 0, "C": 0, "F": "N"}

    def nearest_colour(self, p):
        for q in around(*p):
            if q in self.cells and self.cells[q]["key"] in COLOUR_NUMBER:
                return self.cells[q]["key"]
        return self.rng.choice(self.palette)

    # -- queries
    def plain(self, p):
        b = self.cells.get(p)
        return b is not None and b["key"] in COLOUR_NUMBER and b["F"] == "N" and p not in self.tiles

    def rows(self):
        return max(r for r, _ in self.cells) + 1

    def real_cells(self):
        return [p for p, b in self.cells.items() if b["I"] == 0]

    def count(self, key):
        return sum(1 for b in self.cells.values() if b["key"] == key and b["I"] == 0)

    def in_part(self, part, lower=0.0):
        r0, r1 = part
        cut = r0 + int((r1 - r0) * lower)
        return sorted(p for p in self.cells if cut <= p[0] <= r1)

    # -- placing specials, symmetric where the field allows
    def pick_symmetric(self, candidates, count, ok=None):
        ok = ok or self.plain
        cand = [p for p in candidates if ok(p)]
        self.rng.shuffle(cand)
        chosen = []
        for p in cand:
            if len(chosen) >= count:
                break
            m = mirror(*p)
            if p in chosen or not ok(p):
                continue
            if m == p:
                chosen.append(p)
            elif ok(m) and m not in chosen and len(chosen) + 2 <= count + 1:
                chosen += [p, m]
        return chosen

    def set_key(self, cells, key):
        for p in cells:
            self.cells[p].update(key=key, I=0, C=0)

    def place_gems(self, part, count):
        def fits(p):
            ring = around(*p)
            if p[0] < 1 or len(ring) < 6:
                return False
            if any(hexdist(p, g) < 4 for g in self.gems):
                return False
            return all(self.plain(q) for q in [p] + ring)
        chosen = []
        cand = [p for p in self.in_part(part, 0.2) if abs(gx(*p) - 5.0) < 4.0]
        self.rng.shuffle(cand)
        for p in cand:
            if len(chosen) >= count:
                break
            if fits(p):
                colour = COLOUR_NUMBER[self.rng.choice(self.palette)]
                self.cells[p].update(key="gem", I=0, C=colour)
                for q in around(*p):
                    self.cells[q].update(key="gem", I=1, C=colour)
                self.gems.append(p)
                chosen.append(p)
        return chosen

    def place_blackholes(self, part, count):
        def inner(p):
            return self.plain(p) and sum(1 for q in around(*p) if self.plain(q)) >= 4
        cand = [p for p in self.in_part(part, 0.4) if abs(gx(*p) - 5.0) >= 1.5 or count % 2]
        chosen = self.pick_symmetric(cand, count, inner)
        self.set_key(chosen, "blackhole")
        return chosen

    def place_rocks(self, part, count):
        def breakable(p):
            return self.plain(p) and sum(1 for q in around(*p) if self.plain(q)) >= 3
        chosen = self.pick_symmetric(self.in_part(part, 0.25), count, breakable)
        self.set_key(chosen, "rock")
        return chosen

    def place_lightning(self, part, count):
        rows = sorted({r for r, _ in self.in_part(part, 0.2)})
        self.rng.shuffle(rows)
        chosen = []
        for i, r in enumerate(rows):
            if len(chosen) >= count:
                break
            row = sorted(c for (rr, c) in self.cells if rr == r and self.plain((rr, c)))
            if len(row) < 3:
                continue
            p = (r, row[0] if i % 2 == 0 else row[-1])
            chosen.append(p)
        self.set_key(chosen, "lightning")
        return chosen

    def place_air(self, part, count):
        """Short visors of air, three cells wide, centred or in mirrored pairs."""
        chosen = []
        rows = sorted({r for r, _ in self.in_part(part, 0.3)})
        self.rng.shuffle(rows)
        for r in rows:
            if len(chosen) >= count:
                break
            cols = [c for c in range(ncols(r)) if self.plain((r, c))]
            if len(cols) < 5:
                continue
            mid = cols[len(cols) // 2]
            run = [(r, c) for c in (mid - 1, mid, mid + 1) if self.plain((r, c))]
            chosen += run
        self.set_key(chosen[:max(count, 1)], "air")
        return chosen

    def pick_pairs(self, candidates, count, ok):
        """Pairs of touching cells, each mirrored across the board when the field allows."""
        chosen = []
        cand = list(candidates)
        self.rng.shuffle(cand)
        free = lambda q: ok(q) and q not in chosen
        for p in cand:
            if len(chosen) >= count or not free(p):
                continue
            mates = [q for q in around(*p) if free(q) and q != mirror(*p)]
            if not mates:
                continue
            group = [p, self.rng.choice(mates)]
            twin = [mirror(*q) for q in group]
            if len(chosen) + 4 <= count + 1 and all(free(q) for q in twin) and not set(twin) & set(group):
                group += twin
            chosen += group
        return chosen

    def place_cats(self, part, count):
        chosen = self.pick_pairs(self.in_part(part, 0.35), count, self.plain)
        self.set_key(chosen, "cat")
        return chosen

    def place_clouds(self, part, count):
        chosen = []
        cand = self.in_part(part, 0.2)
        self.rng.shuffle(cand)
        ok = lambda q: self.cells.get(q, {}).get("key") in COLOUR_NUMBER and self.cells[q]["F"] == "N"
        for p in cand:
            if len(chosen) >= count:
                break
            if not ok(p):
                continue
            group = [p] + [q for q in around(*p) if ok(q)][:2]
            for q in group:
                self.cells[q]["F"] = "cloud"
            chosen += group
        return chosen

    def place_tiles(self, part, count, shape="cluster"):
        def ok(q):
            b = self.cells.get(q)
            return b is not None and b["I"] == 0 and (b["key"] in COLOUR_NUMBER or b["key"] == "cat") \
                and q not in self.tiles
        cand = self.in_part(part, 0.0)
        chosen = []
        if shape == "row":
            rows = sorted({r for r, _ in cand}, key=lambda r: abs(r - (part[0] + part[1]) / 2))
            for r in rows:
                line = [p for p in cand if p[0] == r and ok(p)]
                line = [p for p in line if p[1] % 2 == 1] or line
                if len(line) >= min(count, 3):
                    chosen = line[:count]
                    break
        elif shape == "core":
            mid = (part[0] + part[1]) / 2
            centre = min((p for p in cand if ok(p)), key=lambda p: (abs(p[0] - mid) + abs(gx(*p) - 5.0), p))
            chosen = sorted((p for p in cand if ok(p)), key=lambda p: (hexdist(p, centre), p))[:count]
        else:
            chosen = self.pick_pairs(cand, count, ok)
        self.tiles |= set(chosen)
        return chosen


# ---- the designs

def short(shape, scheme, **kw):
    return dict(kind="short", shape=shape, scheme=scheme, **kw)


def long_(parts, **kw):
    return dict(kind="long", parts=parts, **kw)


# Each entry: goal, colours, new element (introduced alone on that level), specials
# with counts per part, goal items per part, slack (shots margin), a short note.
LEVELS = {
    1: short(lambda: S.block(0, 5), ("patches", {"size": 6, "mirrored": True}),
             goal="tile", colours=3, items=5, tile_shape="row", slack=1.7, note="first steps: a plain wall"),
    2: short(lambda: S.taper(0, 6, 5.5, 2.0), ("bands", {"height": 2}),
             goal="cat", colours=3, items=6, slack=1.6, note="a funnel with cats inside"),
    3: short(lambda: S.block(0, 1) | S.diamond(5, 3, 4.6), ("rings", {"centre": (5, 5)}),
             goal="tile", colours=3, items=7, tile_shape="core", slack=1.5, note="a diamond hung from a bar"),
    4: short(lambda: S.block(0, 1) | S.strands(2, 8, [1.0, 5.0, 9.0], 0.6), ("stripes", {"width": 3.4}),
             goal="cat", colours=3, items=6, slack=1.5, note="three hanging columns"),
    5: short(lambda: S.block(0, 8), ("patches", {"size": 5, "mirrored": True}),
             goal="tile", colours=3, items=6, new="air", specials={"air": 9}, slack=1.35, note="air visors"),
    6: short(lambda: S.block(0, 1) | S.zigzag(2, 9, 2.5, 6, 2.6), ("diagonal", {"width": 2.5}),
             goal="cat", colours=3, items=8, slack=1.4, note="a zig-zag ribbon"),
    7: short(lambda: S.block(0, 9), ("bands", {"height": 2}),
             goal="tile", colours=3, items=6, new="lightning", specials={"lightning": 4}, slack=1.4,
             note="stripes with lightning at the ends"),
    8: short(lambda: S.block(0, 1) | S.taper(2, 11, 1.6, 5.5), ("patches", {"size": 4, "mirrored": True}),
             goal="cat", colours=4, items=8, spare=4, specials={"air": 6, "lightning": 2}, slack=1.6,
             note="a pyramid; air and lightning together"),
    9: short(lambda: S.block(0, 10), ("patches", {"size": 5}),
             goal="tile", colours=3, items=7, new="rock", specials={"rock": 8}, slack=1.35, note="rocks in pairs"),
    10: short(lambda: S.block(0, 1) | S.ring(6, 5.0, 5, 5.3, 1.6) | S.diamond(6, 2, 2.0),
              ("rings", {"centre": (6, 5)}), goal="cat", colours=4, items=9, spare=4,
              specials={"air": 3, "lightning": 2, "rock": 4}, slack=1.5, note="a ring around a core"),
    11: short(lambda: S.block(0, 1) | S.diamond(6, 5, 5.4), ("patches", {"size": 4, "mirrored": True}),
              goal="tile", colours=3, items=7, new="cloud", specials={"cloud": 12}, tile_shape="core", slack=1.4,
              note="a clouded diamond"),
    12: short(lambda: S.block(0, 1) | S.strands(2, 12, [1.0, 5.0, 9.0], 0.6) | S.block(13, 14),
              ("stripes", {"width": 3.4}), goal="cat", colours=4, items=10,
              specials={"cloud": 6, "rock": 4, "lightning": 2}, slack=1.5, note="a chandelier: columns and a bar"),
    13: short(lambda: S.lattice(0, 11), ("patches", {"size": 5, "mirrored": True}),
              goal="tile", colours=3, items=8, new="blackhole", specials={"blackhole": 2}, slack=1.4,
              note="a lattice with two black holes"),
    14: short(lambda: S.block(0, 1) | S.zigzag(2, 17, 2.6, 8, 1.1) | S.zigzag(2, 17, 2.6, 8, 1.1, phase=0.5),
              ("patches", {"size": 4}), goal="cat", colours=4, items=10,
              specials={"blackhole": 2, "air": 4, "cloud": 4}, slack=1.5, note="two plaited zig-zags"),
    15: short(lambda: S.block(0, 11), ("patches", {"size": 5, "mirrored": True}),
              goal="gem", colours=3, items=3, new="gem", slack=1.4, note="first gems in a wall"),
    16: long_([("funnel", 10), ("strands", 10)], goal="gem", colours=4, items=2,
              specials={"rock": 3}, slack=1.5, note="a funnel over columns"),
    17: long_([("lattice", 9), ("diamond", 9)], goal="tile", colours=4, items=5,
              specials={"cloud": 5, "lightning": 1}, slack=1.45, note="lattice and diamond, clouded"),
    18: long_([("twins", 11), ("twins", 11)], goal="cat", colours=4, items=6,
              specials={"air": 3, "blackhole": 1}, slack=1.45, note="twin diamonds, stacked"),
    19: long_([("hourglass", 16)], goal="gem", colours=3, items=4, slack=1.6, note="breather: an hourglass"),
    20: long_([("diamond", 10), ("strands", 10), ("funnel", 10)], goal="tile", colours=4, items=5,
              specials={"rock": 2, "cloud": 4, "lightning": 1, "air": 3}, slack=1.35, note="milestone: three rooms"),
}

# From level 21 on the parts come from a seeded choice; each entry: rows, colours, slack.
AUTO = {
    21: (24, 4, 1.4, "cat"), 22: (26, 4, 1.35, "gem"), 23: (22, 4, 1.55, "tile"), 24: (32, 4, 1.35, "cat"),
    25: (28, 4, 1.4, "gem"), 26: (36, 5, 1.3, "tile"), 27: (24, 4, 1.55, "cat"), 28: (40, 5, 1.3, "gem"),
    29: (34, 5, 1.35, "tile"), 30: (50, 5, 1.25, "cat"), 31: (30, 4, 1.5, "gem"), 32: (44, 5, 1.3, "tile"),
    33: (38, 4, 1.3, "cat"), 34: (56, 5, 1.25, "gem"), 35: (40, 4, 1.45, "tile"), 36: (60, 5, 1.25, "cat"),
    37: (48, 5, 1.3, "gem"), 38: (64, 5, 1.25, "tile"), 39: (44, 5, 1.4, "cat"), 40: (80, 5, 1.2, "gem"),
    41: (50, 4, 1.35, "tile"), 42: (70, 5, 1.25, "cat"), 43: (56, 5, 1.3, "gem"), 44: (84, 6, 1.2, "tile"),
    45: (60, 4, 1.4, "cat"), 46: (90, 6, 1.2, "gem"), 47: (64, 5, 1.3, "tile"), 48: (100, 5, 1.2, "cat"),
    49: (70, 6, 1.25, "gem"), 50: (120, 6, 1.15, "tile"), 51: (80, 4, 1.35, "cat"), 52: (110, 6, 1.2, "gem"),
    53: (90, 5, 1.2, "tile"), 54: (130, 5, 1.15, "cat"), 55: (100, 5, 1.3, "gem"), 56: (140, 6, 1.15, "tile"),
    57: (110, 4, 1.3, "cat"), 58: (160, 6, 1.15, "gem"), 59: (120, 5, 1.2, "tile"), 60: (200, 5, 1.1, "cat"),
    # after each milestone a shorter breather, then longer and tighter fields up to the next
    61: (70, 4, 1.4, "gem"), 62: (90, 5, 1.35, "tile"), 63: (100, 5, 1.3, "cat"), 64: (110, 6, 1.25, "gem"),
    65: (80, 4, 1.4, "tile"), 66: (120, 5, 1.25, "cat"), 67: (130, 6, 1.2, "gem"), 68: (100, 5, 1.3, "tile"),
    69: (140, 5, 1.2, "cat"), 70: (180, 6, 1.15, "gem"),
    71: (80, 4, 1.4, "tile"), 72: (100, 5, 1.3, "tile"), 73: (110, 6, 1.25, "gem"), 74: (120, 5, 1.25, "tile"),
    75: (90, 4, 1.55, "cat"), 76: (130, 6, 1.2, "gem"), 77: (140, 5, 1.2, "tile"), 78: (110, 5, 1.3, "cat"),
    79: (150, 6, 1.2, "gem"), 80: (190, 6, 1.15, "tile"),
    81: (90, 4, 1.35, "tile"), 82: (110, 6, 1.3, "gem"), 83: (120, 5, 1.25, "cat"), 84: (130, 5, 1.2, "cat"),
    85: (100, 5, 1.35, "gem"), 86: (140, 6, 1.2, "tile"), 87: (150, 5, 1.15, "cat"), 88: (120, 6, 1.25, "gem"),
    89: (160, 5, 1.15, "tile"), 90: (200, 5, 1.1, "cat"),
    91: (100, 4, 1.35, "gem"), 92: (120, 6, 1.25, "tile"), 93: (130, 5, 1.2, "cat"), 94: (140, 6, 1.2, "gem"),
    95: (110, 4, 1.3, "tile"), 96: (150, 5, 1.15, "cat"), 97: (160, 6, 1.15, "gem"), 98: (130, 5, 1.2, "tile"),
    99: (170, 5, 1.1, "cat"), 100: (200, 6, 1.1, "gem"),
}
# Each band of ten from level 21 is built around a motif of the existing elements: its first
# level (the breather after a milestone) shows it alone, without other specials; levels 4, 7
# and the milestone of the band combine it with the rest, and levels 3, 6 and 9 bring back
# an earlier band's motif that suits their goal. The checker finds each on the board
# (tools/levelcheck/Motifs.h); the table of docs/levels.md says what each asks.
MOTIFS = {3: "caged cats", 4: "gem wall", 5: "lightning ladder", 6: "black-hole gate", 7: "cloud field",
          8: "air shaft", 9: "narrow tower", 10: "twin columns"}
# Rows of a motif's part, and the goal it needs (None: any).
MOTIF_ROWS = {"caged cats": 8, "gem wall": 6, "lightning ladder": 12, "black-hole gate": 11, "cloud field": 6,
              "air shaft": 8, "narrow tower": 20, "twin columns": 14}
MOTIF_GOAL = {"caged cats": "cat", "gem wall": "gem"}


def motifs_for(n, goal):
    """The motifs of level n: its band's own on the band's first, fourth and seventh level and
    its milestone, and an earlier band's on the third, sixth and ninth."""
    band, place = (n - 1) // 10 + 1, (n - 1) % 10
    if band not in MOTIFS:
        return []
    own = MOTIFS[band]
    if place in (0, 3, 6, 9):
        # the gate at the bottom of the 200-row milestone held the skilled player there
        # until its shots ran out on more than half the seeds
        if place == 9 and own == "black-hole gate":
            return []
        return [own] if MOTIF_GOAL.get(own, goal) == goal else []
    if place in (2, 5, 8) and band > 3:
        earlier = [MOTIFS[b] for b in range(3, band) if MOTIF_GOAL.get(MOTIFS[b], goal) == goal]
        if earlier:
            return [earlier[(n // 3) % len(earlier)]]
    return []


# Per-level overrides of the AUTO levels (e.g. "spare" cats, goal "items" per part), set
# from the players' play.
AUTO_EXTRA = {75: {"shapes": ["lattice", "funnel", "lattice", "funnel", "lattice", "funnel", "lattice", "funnel"]}}
PART_SHAPES = ["funnel", "pyramid", "hourglass", "diamond", "twins", "strands", "zigzag",
               "plait", "ring", "ladder", "lattice"]
INTRODUCED_AT = {"air": 5, "lightning": 7, "rock": 9, "cloud": 11, "blackhole": 13, "gem": 15}


def part_shape(name, r0, h, rng):
    r1 = r0 + h - 1
    mid = r0 + h // 2
    if name == "block":
        return S.block(r0, r1)
    if name == "funnel":
        return S.taper(r0, r1, 5.5, 1.6)
    if name == "pyramid":
        return S.taper(r0, r1, 1.6, 5.5)
    if name == "hourglass":
        return S.taper(r0, mid, 5.5, 1.1) | S.taper(mid + 1, r1, 1.1, 5.5)
    if name == "diamond":
        return S.diamond(r0 + (h - 1) / 2, (h - 1) / 2, 5.4) | S.strands(r0, mid, [5.0], 1.0)
    if name == "twins":
        half = (h - 1) / 2
        return (S.diamond(r0 + half, half, 2.7, 2.5) | S.diamond(r0 + half, half, 2.7, 7.5)
                | S.strands(r0, mid, [2.5, 7.5], 0.6))
    if name == "strands":
        return S.strands(r0, r1, rng.choice([[1.0, 5.0, 9.0], [2.0, 8.0]]), 0.6)
    if name == "zigzag":
        return S.zigzag(r0, r1, 3.0, max(4, h / 1.5), 1.6, phase=rng.random())
    if name == "plait":
        period = max(6, h / 1.2)
        return S.zigzag(r0, r1, 2.8, period, 1.0) | S.zigzag(r0, r1, 2.8, period, 1.0, phase=0.5)
    if name == "ring":
        half = (h - 1) / 2
        return S.ring(r0 + half, 5.0, half, 5.4, 1.6) | S.strands(r0, r0 + 1, [5.0], 2.0)
    if name == "ladder":
        return S.ladder(r0, r1, rung=4)
    if name == "lattice":
        return S.lattice(r0, r1)
    raise ValueError(name)


def scheme_for(rng, cells):
    choice = rng.choice(["patches", "patches", "mirror", "bands", "stripes", "diagonal", "rings"])
    if choice == "patches":
        return ("patches", {"size": rng.choice([3, 4, 5])})
    if choice == "mirror":
        return ("patches", {"size": rng.choice([3, 4, 5]), "mirrored": True})
    if choice == "bands":
        return ("bands", {"height": rng.choice([1, 2, 3]), "offset": rng.randrange(6)})
    if choice == "stripes":
        return ("stripes", {"width": rng.choice([1.5, 2.0, 3.4]), "offset": rng.randrange(6)})
    if choice == "diagonal":
        return ("diagonal", {"width": 2.0, "slope": rng.choice([0.5, -0.5]), "offset": rng.randrange(6)})
    return ("rings", {"centre": S.round_centre(cells)})


# Row 199, the grid's last, holds no bubble: a shot that reaches it has no row to stick to.
MAX_ROWS = 199


def auto_spec(n):
    rows, colours, slack, goal = AUTO[n]
    rows = min(rows, MAX_ROWS)
    rng = random.Random(7000 + n)
    motifs = motifs_for(n, goal)
    extra = dict(AUTO_EXTRA.get(n, {}))
    # an entry's "shapes" replace the drawn part shapes in turn (the draws still happen, so the
    # heights and the specials stay as they were)
    shapes = list(extra.pop("shapes", []))
    parts, used, left = [], 3, rows - 3 - sum(MOTIF_ROWS[m] for m in motifs)
    while left > 0:
        h = min(left, rng.choice([8, 10, 12, 14]))
        if left - h < 6:
            h = left
        # long two-strand parts would read as the last band's twin columns
        name = rng.choice([s for s in PART_SHAPES if (not parts or s != parts[-1][0])
                           and not (s == "strands" and h >= 12)])
        if shapes:
            name = shapes.pop(0)
        parts.append((name, h))
        used += h
        left -= h
    level = min(1.0, n / FIRST_CAMPAIGN)
    specials = {"rock": rng.choice([0, 2, 3]), "cloud": rng.choice([0, 3, 6]),
                "lightning": rng.choice([0, 1, 1, 2]), "air": rng.choice([0, 3, 3])}
    if rng.random() < 0.3 + 0.4 * level:
        specials["blackhole"] = 1
    note = "+".join(p for p, _ in parts)
    if n > FIRST_CAMPAIGN and n % 10 == 0:
        # a milestone asks for every special the player has met, together
        specials = {"rock": 3, "cloud": 6, "lightning": 2, "air": 3, "blackhole": 1}
        note = "milestone: " + note
    if motifs and (n - 1) % 10 == 0:
        # the breather shows its motif alone
        specials = {}
        note = "breather: " + note
    if motifs:
        note = motifs[0] + ", then " + note
    items = extra.pop("items", {"tile": 5, "cat": 8, "gem": 2}[goal])
    return long_(parts, goal=goal, colours=colours, items=items, specials=specials, slack=slack,
                 note=note, motifs=motifs, **extra)


def spec_for(n):
    return LEVELS[n] if n in LEVELS else auto_spec(n)


PLACE_ORDER = ["gem", "blackhole", "rock", "lightning", "air", "cat", "cloud"]


def motif_cells(name, r0, h):
    """The cells of a motif's part, rows r0 to r0 + h - 1."""
    r1 = r0 + h - 1
    if name == "black-hole gate":
        # a channel up the middle from the part's third row; its mouth is the last row
        return {p for p in S.block(r0, r1) if p[0] < r0 + 2 or abs(gx(*p) - 5.0) >= 0.6}
    if name == "narrow tower":
        # one or two cells wide for fourteen rows, a chandelier of six rows under it
        return S.strands(r0, r0 + 13, [5.0], 0.6) | S.block(r0 + 14, r1)
    if name == "twin columns":
        return S.strands(r0, r1, [2.0, 8.0], 0.6)
    return S.block(r0, r1)


def motif_scheme(name):
    if name in ("twin columns", "narrow tower"):
        return ("patches", {"size": 3, "mirrored": True})
    return ("patches", {"size": 4, "mirrored": True})


def apply_motif(field, name, part, goal, items):
    """Places what makes the motif in its part, once the part's cells stand."""
    r0, r1 = part
    if name == "caged cats":
        cats = field.place_cats(part, max(4, items))
        for p in cats:
            # rocks on three sides, the open side away from the other cats
            ring = sorted((q for q in around(*p) if field.plain(q)), key=lambda q: (-q[0], q))
            field.set_key(ring[:3], "rock")
    elif name == "gem wall":
        r = r0 + 2 if (r0 + 2) % 2 == 0 else r0 + 3
        for c in (2, 5, 8):
            p = (r, c)
            if all(field.plain(q) for q in [p] + around(*p)):
                colour = COLOUR_NUMBER[field.rng.choice(field.palette)]
                field.cells[p].update(key="gem", I=0, C=colour)
                for q in around(*p):
                    field.cells[q].update(key="gem", I=1, C=colour)
                field.gems.append(p)
    elif name == "lightning ladder":
        for i, r in enumerate(range(r0 + 1, r0 + 11, 2)):
            row = sorted(c for (rr, c) in field.cells if rr == r and field.plain((rr, c)))
            if row:
                field.set_key([(r, row[0] if i % 2 == 0 else row[-1])], "lightning")
    elif name == "black-hole gate":
        mouth = r1 if r1 % 2 == 0 else r1 - 1
        field.set_key([(mouth, 4), (mouth, 6)], "blackhole")
    elif name == "cloud field":
        for p in field.cells:
            if r0 + 1 <= p[0] <= r0 + 4 and field.plain(p):
                field.cells[p]["F"] = "cloud"
    elif name == "air shaft":
        field.set_key([(r, 5 if r % 2 == 0 else 4) for r in range(r0, r1 + 1) if field.plain((r, 5 if r % 2 == 0 else 4))],
                      "air")
    elif name == "twin columns":
        # each row the mirror of itself, colours included
        for p in sorted(field.cells):
            if r0 <= p[0] <= r1 and gx(*p) < 5.0 and mirror(*p) in field.cells:
                field.cells[mirror(*p)].update(field.cells[p])


def build(n):
    spec = spec_for(n)
    rng = random.Random(1000 + n)
    field = Field(n, rng, spec["colours"], spec["goal"] == "cat")
    motif_parts = []
    if spec["kind"] == "short":
        field.add_part(spec["shape"](), spec["scheme"])
    else:
        canopy = S.block(0, 2)
        field.add_part(canopy, ("patches", {"size": 4, "mirrored": True}))
        r0 = 3
        for name, h in spec["parts"]:
            cells = part_shape(name, r0, h, rng)
            field.add_part(cells, scheme_for(rng, cells))
            r0 += h
        # the motifs come last: the deepest rows are the first the player meets
        for name in spec.get("motifs", []):
            h = MOTIF_ROWS[name]
            field.add_part(motif_cells(name, r0, h), motif_scheme(name))
            motif_parts.append((name, field.parts[-1]))
            r0 += h
    field.hang()
    parts = field.parts if spec["kind"] == "long" else [(0, field.rows() - 1)]
    if spec["kind"] == "long":
        parts = parts[1:]  # the canopy stays plain
    goal, items = spec["goal"], spec["items"]
    for name, part in motif_parts:
        apply_motif(field, name, part, goal, items)
    # a motif's part holds the motif and, where it has room, the goal; nothing else
    plain_parts = [p for p in parts if p not in [mp for _, mp in motif_parts]]
    open_motifs = [mp for name, mp in motif_parts if name not in ("caged cats", "twin columns", "gem wall")]
    # no cats by a gate that eats shots or under a tower whose fall would take them
    cat_motifs = [mp for name, mp in motif_parts if name not in ("caged cats", "twin columns", "gem wall",
                                                                  "black-hole gate", "narrow tower")]
    specials = dict(spec.get("specials", {}))
    for kind in PLACE_ORDER:
        for part in plain_parts + (open_motifs if kind == "gem" else cat_motifs if kind == "cat" else []):
            if kind == "gem" and goal == "gem":
                field.place_gems(part, items)
            elif kind == "cat" and goal == "cat":
                field.place_cats(part, items)
            elif kind in specials and kind not in ("gem", "cat"):
                getattr(field, "place_" + {"blackhole": "blackholes", "rock": "rocks", "air": "air",
                                           "lightning": "lightning", "cloud": "clouds"}[kind])(part, specials[kind])
    if goal == "tile":
        for part in plain_parts + open_motifs:
            field.place_tiles(part, items, spec.get("tile_shape", "cluster"))
    return spec, field


def goal_items(field, goal):
    if goal == "tile":
        return sorted(field.tiles)
    key = GOAL_KEY[goal]
    return sorted(p for p, b in field.cells.items() if b["key"] == key and b["I"] == 0)


def shots_for(spec, field, items, need):
    """Shots for clearing up to the highest goal item that must be reached."""
    rows = field.rows()
    deepest_first = sorted(items, key=lambda p: -p[0])
    top_needed = deepest_first[need - 1][0]
    real = field.real_cells()
    work = sum(1 for p in real if p[0] >= top_needed)
    area = sum(ncols(r) for r in range(rows))
    rate = CLEAR_RATE[spec["colours"]] * (1.25 if len(real) / area < 0.6 else 1.0)
    holes = sum(1 for p in real if p[0] >= top_needed and field.cells[p]["key"] == "blackhole")
    used = work / rate
    shots = used * spec["slack"] + 4 + 2 * holes
    if spec["goal"] == "cat":
        # cats pop only under cat shots, which the launcher offers as one kind among the rest
        kinds = spec["colours"] + 1
        shots = max(shots, math.ceil(need / 2) * kinds / 1.6 * spec["slack"] + 4)
    if spec["goal"] == "gem":
        shots += 2 * need
    return work, used, max(18, math.ceil(shots))


def shot_cap(n):
    return int(40 + 1.2 * n)


def plan_numbers(spec, field, n):
    """Goal count, shots and star thresholds: a first estimate, to be tuned from play.
    Long fields ask for as many goal items as fit the level's shot budget (at least 30 %),
    so the deepest part of a marathon field is a bonus, not a must."""
    items = goal_items(field, spec["goal"])
    # Spare goal items may be lost without losing the level: a cat that falls is gone, so a
    # cat level asks for three quarters of its cats unless its entry says otherwise.
    # The shots are still those for every item: the spares are margin, not a discount.
    spare = spec.get("spare", len(items) // 4 if spec["goal"] == "cat" else 0)
    need = len(items)
    work, used, shots = shots_for(spec, field, items, need)
    need = max(1, need - spare)
    if field.rows() > 30:
        floor = max(1, math.ceil(0.3 * len(items)))
        while need > floor and shots > shot_cap(n):
            need -= 1
            work, used, shots = shots_for(spec, field, items, need)
    real = field.real_cells()
    holes = field.count("blackhole")
    left = max(0.0, shots - used)
    visible_rest = min(len(real) - work, 110)
    weak_win = work * 0.6 * 5 * 1.6 + work * 0.4 * 380 + visible_rest * 0.6 * 380 + 300 * min(holes, 4)
    stars = [weak_win * 0.55, weak_win * 0.9 + left * 420 * 0.3, weak_win * 1.15 + left * 420 * 0.7]
    step = 500 if stars[2] > 30000 else 100
    stars = [max(step, int(round(s / step)) * step) for s in stars]
    for i in (1, 2):
        stars[i] = max(stars[i], stars[i - 1] + step)
    return need, shots, stars


def percentile(values, p):
    """Linear interpolation between the closest ranks (numpy's default)."""
    v = sorted(values)
    at = (len(v) - 1) * p
    low = math.floor(at)
    high = min(low + 1, len(v) - 1)
    return v[low] + (v[high] - v[low]) * (at - low)


# How far star 3 stays above the casual player's best winning score on the tuning seeds.
CASUAL_STAR3_MARGIN = 1.03
# The chance of a casual win on another seed reaching star 3 that the thresholds aim for:
# well under the 5 % the stars rule allows, since twenty seeds of one level show little.
CASUAL_STAR3_CHANCE = 0.02


def stars_from_two_players(wins, casual, estimate):
    """Star thresholds from the skilled player's winning scores (40 seeds) and the casual
    player's (its tuning seeds): star 1 at 60 % of the skilled 10th percentile; star 2 at
    the skilled median, raised to the casual 60th percentile so that most casual wins earn
    one star; star 3 at the skilled 85th percentile (3 stars on about one skilled win in
    seven), raised to the casual 97th percentile and CASUAL_STAR3_MARGIN above the best
    casual win. Above its best of n wins the casual player's next win lands with a chance of
    1/(n + 1), about 6 % for the 15 or so wins of the tuning seeds, and where it lands
    there the skilled wins show: they reach where the casual player does when it plays
    well. So star 3 also goes as high among the skilled wins above the best casual one as
    keeps the chance of a casual win past it at CASUAL_STAR3_CHANCE (above all but a third
    of them for 15 casual wins). On a level where the casual player scores as high as the
    skilled one the third star is then out of reach of nearly every skilled win too.
    Rounded down to 100 (500 from 30,000) and strictly rising. Without a skilled win the
    design estimate stays."""
    if not wins:
        return estimate
    raw = [0.6 * percentile(wins, 0.1), percentile(wins, 0.5), percentile(wins, 0.85)]
    if casual:
        raw[1] = max(raw[1], percentile(casual, 0.6))
        raw[2] = max(raw[2], percentile(casual, 0.97), CASUAL_STAR3_MARGIN * max(casual))
        beyond = [w for w in wins if w > max(casual)]
        share = CASUAL_STAR3_CHANCE * (len(casual) + 1)
        if beyond and share < 1:
            raw[2] = max(raw[2], percentile(beyond, 1 - share))
    raw[2] = max(raw[2], 1.05 * raw[1])
    step = 500 if raw[2] > 30000 else 100
    stars = [max(step, int(x // step) * step) for x in raw]
    for i in (1, 2):
        stars[i] = max(stars[i], stars[i - 1] + step)
    return stars


def stars_from_play(wins, estimate):
    """Star thresholds from the built-in player's winning scores, when it won at all:
    star 1 at 60 % of their 10th percentile (any fair win earns it), star 2 at their median,
    star 3 at their 90th percentile (the player's own best play) but at least 10 % above
    star 2, since a few seeds can lie close together. Rounded down to 100 (500 from 30,000),
    and strictly rising. Without a win the design estimate stays."""
    if not wins:
        return estimate
    median = percentile(wins, 0.5)
    raw = [0.6 * percentile(wins, 0.1), median, max(percentile(wins, 0.9), 1.1 * median)]
    step = 500 if raw[2] > 30000 else 100
    stars = [max(step, int(s // step) * step) for s in raw]
    for i in (1, 2):
        stars[i] = max(stars[i], stars[i - 1] + step)
    return stars


def load_bot_play():
    """{level: saved play} from tools/levels/bot_scores.json; empty when absent."""
    if not os.path.exists(BOT_SCORES):
        return {}
    with open(BOT_SCORES) as f:
        data = json.load(f)
    return {int(k): v for k, v in data["levels"].items()}


def load_bot_scores():
    """{level: [winning scores]} from tools/levels/bot_scores.json; empty when absent."""
    return {n: v["wins"] for n, v in load_bot_play().items()}


def load_casual_wins():
    """{level: [the casual player's winning scores]}, for the levels that have them."""
    return {n: v["casualWins"] for n, v in load_bot_play().items() if "casualWins" in v}


def measured(n, data):
    """Win rate, mean shots left on a win and difficulty of the saved play, as the store would
    judge it (the goal met at or above the first star); None when the level was not played."""
    play = BOT_PLAY.get(n)
    if not play or "winShots" not in play:
        return None
    seeds = len(play["wins"]) + len(play["losses"])
    star1, shots = data["Star"]["star1"], data["BallNumber"]
    left = [shots - u for score, u in zip(play["wins"], play["winShots"]) if score >= star1]
    mean_left = sum(left) / len(left) if left else 0.0
    return len(left), seeds, mean_left, difficulty(len(left), seeds, mean_left / shots)


def merged_report(paths):
    """Several levelcheck --play --json reports of one player (other seeds) as one: each
    level's runs put together."""
    merged = None
    for path in paths:
        with open(path) as f:
            report = json.load(f)
        if merged is None:
            merged = report
            continue
        by_level = {l["level"]: l for l in report["levels"]}
        for level in merged["levels"]:
            other = by_level.get(level["level"], {}).get("play")
            if "play" in level and other:
                level["play"]["runs"] += other["runs"]
    return merged


def save_bot_scores(report_paths, only=None, casual_path=None):
    """Keeps every run's score of levelcheck --play --json reports of the skilled player
    (several seed ranges are put together), won or lost, and the casual player's winning
    scores of `casual_path`; with `only` (first, last) just those levels' scores are
    replaced, the rest stay as saved."""
    report = merged_report(report_paths)
    casual = {}
    if casual_path:
        with open(casual_path) as f:
            for level in json.load(f)["levels"]:
                runs = level.get("play", {}).get("runs", [])
                casual[str(level["level"])] = [r["score"] for r in runs if r["won"]]
    levels = {}
    source = None
    if only and os.path.exists(BOT_SCORES):
        with open(BOT_SCORES) as f:
            saved = json.load(f)
        levels = saved["levels"]
        source = saved.get("source")
    seeds = 0
    for level in report["levels"]:
        runs = level.get("play", {}).get("runs", [])
        if not runs or (only and not only[0] <= level["level"] <= only[1]):
            continue
        seeds = max(seeds, len(runs))
        # a run that met the goal is a win the thresholds are set for, even if the thresholds
        # it was played under were above its score
        met = [r["goal"] >= level["goal"]["target"] and not r["capped"] for r in runs]
        levels[str(level["level"])] = {
            "wins": [r["score"] for r, m in zip(runs, met) if m],
            "losses": [r["score"] for r, m in zip(runs, met) if not m],
            "winShots": [r["shots"] for r, m in zip(runs, met) if m],
            "shots": [r["shots"] for r in runs],
        }
        if str(level["level"]) in casual:
            levels[str(level["level"])]["casualWins"] = casual[str(level["level"])]
    with open(BOT_SCORES, "w") as f:
        made = "levelcheck --play --seeds %d --json" % seeds + (" with the casual player's wins" if casual else "")
        if only:
            base = source.split("; others: ")[-1] if source else None
            made = "levels %d-%d: %s" % (only[0], only[1], made) + ("; others: " + base if base else "")
        levels = dict(sorted(levels.items(), key=lambda kv: int(kv[0])))
        json.dump({"source": made, "levels": levels}, f, indent=1)
        f.write("\n")


BOT_WINS = {}
CASUAL_WINS = {}
BOT_PLAY = {}
SHOTS = {}


def target_difficulty(n):
    """The curve the shots are tuned to: each band of ten opens with a breather after its
    milestone and climbs to the next; the bands rise by 1.5 points each."""
    band, place = (n - 1) // 10, (n - 1) % 10
    return 34.0 + 1.5 * (band - 1) - 5.0 + 13.0 * place / 9.0


def difficulty(wins, seeds, left_fraction):
    """As levelcheck reports it: half from the seeds lost, half from the shots a win uses."""
    used = 1.0 - left_fraction if wins else 1.0
    return 50.0 * (1.0 - wins / seeds) + 50.0 * used


def goal_met_shots(level):
    """Shots each seed needed to meet the goal; None for a seed that never met it."""
    target = level["goal"]["target"]
    return [r["shots"] if r["goal"] >= target and not r["capped"] else None for r in level["play"]["runs"]]


def tune_shots(level, rules_broken):
    """Shots for a level from one play report: as close to the curve's difficulty as the rules
    allow (won on at least 8 of 10 seeds, never won on all with over 47 % of its shots left);
    a seed counts as won when it met the goal with a shot to spare. Levels of the first
    campaign lose shots only when they break a rule, so a level a player has won stays as it
    was unless it must change; one won on fewer than 8 seeds gets more. None keeps the
    level's shots."""
    n, measured = level["level"], level["shots"]
    needed = goal_met_shots(level)
    seeds = len(needed)
    if seeds == 0:
        return None
    met = sorted(x for x in needed if x is not None)
    if "win-rate" in (rules_broken or []) or (n > TEACHING_LEVELS and len(met) * 10 < seeds * 8):
        # too many seeds fell short: more shots, if shots were what it lacked
        return measured + max(4, math.ceil(0.15 * measured))
    if n <= TEACHING_LEVELS or (n <= FIRST_CAMPAIGN and not rules_broken):
        return None
    best = None
    # seeds that never met the goal count as lost at any number of shots
    for shots in range(max(MIN_TUNED_SHOTS, met[0] + 1), math.ceil(1.25 * measured) + 1):
        won = [x for x in met if x + 1 <= shots]
        if len(won) * 10 < seeds * 8:
            continue
        left = sum(shots - x for x in won) / len(won) / shots
        if len(won) == seeds and left > 0.47:
            continue
        gap = abs(difficulty(len(won), seeds, left) - target_difficulty(n))
        if best is None or gap < best[0] - 1e-9:
            best = (gap, shots)
    return best[1] if best else None


# What the tuning seeds must show, so that seeds never tuned on still keep the rules: the
# judged floors are 6 of 10 skilled wins and 3 of 10 casual ones (6 on levels 1-10); the
# margin above them is about two standard deviations of a ten-seed win count. The casual
# share sits near one half, where twenty seeds are noisiest: the share on twenty other seeds
# differs from the tuned one by 16 points (one standard deviation of the difference of two
# twenty-seed shares), so the casual margin is two of those above the 30 % floor.
TUNE_SKILLED_WINS = 0.8
TUNE_CASUAL_WINS = 0.65
TUNE_CASUAL_TEACHING_WINS = 0.8
# levelcheck calls a level after the tutorial levels too easy when the skilled player wins
# every seed with over half its shots left. A level won on all but one or two of twenty
# tuning seeds is won on all of twenty other seeds often enough (about one time in three at
# 19 of 20, one in eight at 18) that the tuner holds it to the same check, with its shots
# left kept under TOO_EASY_LEFT.
TUTORIAL_LEVELS = 15
TOO_EASY_WINS = 0.9
TOO_EASY_LEFT = 0.47


def tune_two_players(skilled, casual, casual_cap=None, floor=None, skilled_cap=None):
    """Shots for a level from both players' play on the tuning seeds: the number nearest the
    curve's target difficulty (for the skilled player) at which the skilled player meets the
    goal with a shot to spare on TUNE_SKILLED_WINS of the seeds and the casual one on
    TUNE_CASUAL_WINS (TUNE_CASUAL_TEACHING_WINS on levels 1-10), the skilled player does
    not win TOO_EASY_WINS of the seeds with over TOO_EASY_LEFT of its shots left (after the
    tutorial levels), and (on the level after a
    milestone) the casual and skilled difficulties stay under `casual_cap` and
    `skilled_cap`. Levels 1-20 keep their shots
    unless they break one of these; then they move as little as the rules allow, and when
    no number keeps them they get just enough for every seed that met the goal. On the
    level after a milestone where only the caps cannot be kept, the number nearest them that
    keeps the rest is taken. A later level that no number within reach keeps gets 15 % more
    shots, at least 4 (30 % when under
    half the wins it needs): the seeds that fell short may meet the goal with them. None
    keeps the level's shots."""
    n, present = skilled["level"], skilled["shots"]
    sk, ca = goal_met_shots(skilled), goal_met_shots(casual)
    if not sk or not ca:
        return None
    casual_need = TUNE_CASUAL_TEACHING_WINS if n <= TEACHING_LEVELS else TUNE_CASUAL_WINS

    def dip_short(shots):
        """How far the difficulties at `shots` miss the caps, the worse of the two players
        (0 when both are under them or there are none)."""
        short = 0.0
        for needs, cap in ((sk, skilled_cap), (ca, casual_cap)):
            won = [x for x in needs if x is not None and x + 1 <= shots]
            if cap is not None and won:
                left = sum(shots - x for x in won) / len(won) / shots
                short = max(short, difficulty(len(won), len(needs), left) - cap)
        return short

    def keeps(shots, capped=True):
        won = [x for x in sk if x is not None and x + 1 <= shots]
        casual_won = [x for x in ca if x is not None and x + 1 <= shots]
        if len(won) < TUNE_SKILLED_WINS * len(sk) or len(casual_won) < casual_need * len(ca):
            return None
        left = sum(shots - x for x in won) / len(won) / shots
        if len(won) >= TOO_EASY_WINS * len(sk) and left > TOO_EASY_LEFT and n > TUTORIAL_LEVELS:
            return None
        if capped and dip_short(shots) > 0:
            return None
        return difficulty(len(won), len(sk), left)

    fixed = n <= 20
    if fixed and keeps(present) is not None:
        return None
    candidates = range(MIN_TUNED_SHOTS, math.ceil(1.6 * present) + 1)
    best = None
    for shots in candidates:
        d = keeps(shots)
        if d is None:
            continue
        # a fixed level moves as little as it can; the others go to the curve
        gap = abs(shots - present) if fixed else abs(d - target_difficulty(n))
        if best is None or gap < best[0] - 1e-9:
            best = (gap, shots)
    if best is None and not fixed and (casual_cap is not None or skilled_cap is not None):
        # the breather cannot be both far enough under its milestone and not too easy: it
        # gets the number that comes nearest the caps and keeps the rest (more shots would
        # only make it too easy)
        near = [(dip_short(shots), shots) for shots in candidates if keeps(shots, capped=False) is not None]
        if near:
            best = (0.0, min(near)[1])
    if best is None:
        met = [x for x in sk + ca if x is not None]
        if fixed:
            # what the seeds that met the goal needed, never under the level's own design
            # (`floor`); more would not win the others
            enough = max(max(met) + 1 if met else present, floor or present)
            return enough if enough != present else None
        far = (sum(1 for x in sk if x is not None) < TUNE_SKILLED_WINS / 2 * len(sk)
               or sum(1 for x in ca if x is not None) < casual_need / 2 * len(ca))
        return present + max(4, math.ceil((0.3 if far else 0.15) * present))
    return best[1] if best[1] != present else None


# The level after a milestone keeps its casual difficulty this far under the milestone's on
# the tuning seeds. The gap between two levels over twenty casual seeds has a standard
# deviation of 6.6 points, and the gap the tuning seeds show is itself such an estimate, so
# the gap on other seeds differs from it by about 6.6 x sqrt(2) = 9.3: one standard deviation
# of that (a gap of one level difference, 6, left several breathers above their milestones
# on other seeds).
CASUAL_DIP = 9.0
# The same for the skilled player, whose gap between two levels spreads by 5.2 points.
SKILLED_DIP = 7.0


# Levels whose shots are set by hand and that the tuner leaves as they are. On the cat
# milestone 10 the casual player wins more seeds than the skilled one, and its difficulty
# there swings most from seed to seed; so the breather 11 is held about two standard
# deviations (10 to 14 points) under it for both players on the tuning seeds, not the one
# (CASUAL_DIP) the tuner keeps after later milestones, which left 11 above 10 on other
# seeds: 10 gets 14 shots (the casual player still wins 18 of the 20 tuning seeds, the
# skilled one 15) and 11 gets 25. 11 is a tutorial level, so the too-easy check does not
# hold it.
HAND_SHOTS = {10: 14, 11: 25}


def save_tuned_two_players(skilled_path, casual_path):
    """Tunes every played level's shots from a skilled and a casual levelcheck --play --json
    report over the same (tuning) seeds."""
    with open(skilled_path) as f:
        skilled = json.load(f)
    by_level = {l["level"]: l for l in skilled["levels"] if "play" in l}
    with open(casual_path) as f:
        casual = {l["level"]: l for l in json.load(f)["levels"] if "play" in l}
    tuned = load_tuned_shots()
    for level in skilled["levels"]:
        n = level["level"]
        if n in HAND_SHOTS:
            tuned[n] = HAND_SHOTS[n]
            continue
        if "play" not in level or n not in casual:
            continue
        cap = skilled_cap = None
        if n % 10 == 1 and n - 1 in casual:
            cap = casual[n - 1]["play"]["difficulty"] - CASUAL_DIP
            skilled_cap = by_level[n - 1]["play"]["difficulty"] - SKILLED_DIP if n - 1 in by_level else None
        # a teaching level never goes under the shots it was designed with
        floor = plan_numbers(*build(n), n)[1] if n <= TEACHING_LEVELS else None
        shots = tune_two_players(level, casual[n], cap, floor, skilled_cap)
        if shots is not None:
            tuned[level["level"]] = shots
    with open(TUNED_SHOTS, "w") as f:
        json.dump({"source": "make_levels.py --tune-shots from levelcheck --play --seeds 1-20 --json, both players",
                   "shots": {str(k): v for k, v in sorted(tuned.items())}}, f, indent=1)
        f.write("\n")


def load_tuned_shots():
    if not os.path.exists(TUNED_SHOTS):
        return {}
    with open(TUNED_SHOTS) as f:
        return {int(k): v for k, v in json.load(f)["shots"].items()}


def save_tuned_shots(report_path):
    """Tunes the shots of every played level from a levelcheck --play --json report, keeping
    the earlier tuning of levels the report leaves as they are."""
    with open(report_path) as f:
        report = json.load(f)
    broken = {}
    for fault in report.get("curve", []):
        broken.setdefault(fault["level"], []).append(fault["rule"])
        if fault["rule"] == "milestone-dip":
            # the milestone before the breather may be the one to change
            broken.setdefault(fault["level"] - 1, []).append(fault["rule"])
    tuned = load_tuned_shots()
    for level in report["levels"]:
        if "play" not in level:
            continue
        shots = tune_shots(level, broken.get(level["level"]))
        if shots is not None and shots != level["shots"]:
            tuned[level["level"]] = shots
    with open(TUNED_SHOTS, "w") as f:
        json.dump({"source": "make_levels.py --tune-shots from levelcheck --play --json",
                   "shots": {str(k): v for k, v in sorted(tuned.items())}}, f, indent=1)
        f.write("\n")


def level_json(n, spec, field):
    need, shots, stars = plan_numbers(spec, field, n)
    shots = SHOTS.get(n, shots)
    if n in CASUAL_WINS:
        stars = stars_from_two_players(BOT_WINS.get(n, []), CASUAL_WINS[n], stars)
    else:
        stars = stars_from_play(BOT_WINS.get(n, []), stars)
    bubbles = [dict(key=b["key"], x=r, y=c, T=0, I=b["I"], C=b["C"], F=b["F"])
               for (r, c), b in sorted(field.cells.items())]
    kinds = [k for k in PALETTE if field.count(k)] + (["cat"] if field.count("cat") else [])
    share = 100 // len(kinds)
    return {
        "ObjChance": [{"Key": k, "P": share} for k in kinds],
        "bubble": bubbles,
        "sub": [],
        "tile": [dict(key="star", x=r, y=c, T=0) for r, c in sorted(field.tiles)],
        "Star": {"star1": stars[0], "star2": stars[1], "star3": stars[2]},
        "LevelType": {"Type": GOAL_TYPE[spec["goal"]], "Number": need, "Key": GOAL_KEY[spec["goal"]]},
        "BallNumber": shots,
    }


def dump_level(data):
    """One bubble per line keeps the files readable and their diffs small."""
    def line(obj):
        return json.dumps(obj, separators=(", ", ": "))
    out = ["{"]
    out.append('  "ObjChance": [' + ", ".join(line(o) for o in data["ObjChance"]) + "],")
    for name in ("bubble", "sub", "tile"):
        items = data[name]
        if items:
            out.append('  "%s": [\n    ' % name + ",\n    ".join(line(o) for o in items) + "\n  ],")
        else:
            out.append('  "%s": [],' % name)
    out.append('  "Star": ' + line(data["Star"]) + ",")
    out.append('  "LevelType": ' + line(data["LevelType"]) + ",")
    out.append('  "BallNumber": %d' % data["BallNumber"])
    out.append("}")
    return "\n".join(out) + "\n"


def new_element(n):
    for k, lv in INTRODUCED_AT.items():
        if lv == n:
            return k
    return ""


def picture(field):
    glyph = {"air": "o", "lightning": "z", "rock": "#", "blackhole": "@", "gem": "G", "cat": "c"}
    lines = []
    for r in range(field.rows()):
        row = []
        for c in range(ncols(r)):
            b = field.cells.get((r, c))
            if b is None:
                ch = "."
            elif b["key"] == "gem" and b["I"]:
                ch = "g"
            elif b["key"] in glyph:
                ch = glyph[b["key"]]
            else:
                ch = b["key"][0].upper() if b["F"] == "N" else b["key"][0]
            if (r, c) in field.tiles:
                ch = "*"
            row.append(ch)
        lines.append((" " if r % 2 else "") + " ".join(row))
    return "\n".join("%3d %s" % (i, l) for i, l in enumerate(lines))


def table_rows(results):
    head = ["| level | goal | new element | rows | colours | shots | stars (1/2/3) | won | shots left | difficulty "
            "| design |",
            "|---|---|---|---|---|---|---|---|---|---|---|"]
    body = []
    for n, spec, field, data in results:
        lt = data["LevelType"]
        goal = "%s %d %s" % ({0: "uncover", 1: "free", 2: "break"}[lt["Type"]], lt["Number"],
                              {"star": "stars", "cat": "cats", "gem": "gems"}[lt["Key"]])
        extra = sorted(k for k in ("air", "lightning", "rock", "blackhole") if field.count(k))
        if any(b["F"] == "cloud" for b in field.cells.values()):
            extra.append("cloud")
        s = data["Star"]
        m = measured(n, data)
        play = ("%d/%d | %.1f | %.0f" % m) if m else "— | — | —"
        body.append("| %d | %s | %s | %d | %d | %d | %d / %d / %d | %s | %s%s |" % (
            n, goal, new_element(n) or "—", field.rows(), sum(1 for k in PALETTE if field.count(k)), data["BallNumber"],
            s["star1"], s["star2"], s["star3"], play, spec.get("note", ""),
            ("; " + ", ".join(extra)) if extra else ""))
    return "\n".join(head + body)


def point_rows():
    xs = [180, 300, 420, 540, 420, 300]
    out = ["levelId,posX,posY,col3,pageNum"]
    for n in range(1, LEVEL_COUNT + 1):
        i = (n - 1) % 20
        out.append("%d,%d,%d,0,%d" % (n, xs[i % len(xs)], 1180 - 54 * i, (n - 1) // 20 + 1))
    return "\n".join(out) + "\n"


def write_level_count():
    """Sets "levelCount" of the UI configuration, leaving the rest of the file as it is."""
    path = os.path.join(ROOT, "assets", "UI", "ui_cfg.json")
    text = open(path, encoding="utf-8").read()
    fixed = re.sub(r'("levelCount":\s*)\d+', lambda m: m.group(1) + str(LEVEL_COUNT), text, count=1)
    if fixed != text:
        open(path, "w", encoding="utf-8").write(fixed)


def write_doc_table(table):
    path = os.path.join(ROOT, "docs", "levels.md")
    if not os.path.exists(path):
        return
    text = open(path, encoding="utf-8").read()
    start, end = "<!-- level-table:start -->", "<!-- level-table:end -->"
    if start in text and end in text:
        a = text.index(start) + len(start)
        b = text.index(end)
        text = text[:a] + "\n" + table + "\n" + text[b:]
        open(path, "w", encoding="utf-8").write(text)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--print", type=int, dest="show", help="print one level's field and stop")
    ap.add_argument("--bot-report", nargs="+",
                    help="levelcheck --play --json reports of the skilled player (other seeds each) to take the "
                         "star thresholds from")
    ap.add_argument("--casual-report", help="with --bot-report: the casual player's report on the tuning seeds; "
                                            "with --tune-shots: the casual player's report on the same seeds")
    ap.add_argument("--levels", help="with --bot-report: take only levels FIRST-LAST from the report")
    ap.add_argument("--tune-shots", help="a levelcheck --play --json report to tune the shots from")
    args = ap.parse_args()
    only = None
    if args.levels:
        first, _, last = args.levels.partition("-")
        only = (int(first), int(last or first))
    if args.bot_report:
        save_bot_scores(args.bot_report, only, args.casual_report)
    if args.tune_shots:
        if args.casual_report:
            save_tuned_two_players(args.tune_shots, args.casual_report)
        else:
            save_tuned_shots(args.tune_shots)
    BOT_WINS.update(load_bot_scores())
    CASUAL_WINS.update(load_casual_wins())
    BOT_PLAY.update(load_bot_play())
    SHOTS.update(load_tuned_shots())
    if args.show:
        spec, field = build(args.show)
        data = level_json(args.show, spec, field)
        print(picture(field))
        print(json.dumps({k: data[k] for k in ("ObjChance", "Star", "LevelType", "BallNumber")}))
        return
    results = []
    for n in range(1, LEVEL_COUNT + 1):
        spec, field = build(n)
        data = level_json(n, spec, field)
        with open(os.path.join(ROOT, "assets", "Level", "Level_%d.json" % n), "w") as f:
            f.write(dump_level(data))
        results.append((n, spec, field, data))
    with open(os.path.join(ROOT, "assets", "config_CSV", "Point.csv"), "w") as f:
        f.write(point_rows())
    write_level_count()
    table = table_rows(results)
    write_doc_table(table)
    print(table)


if __name__ == "__main__":
    main()
