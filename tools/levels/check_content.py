#!/usr/bin/env python3
"""Checks the game's content files: element tables, UI configuration, sound table, map
points and every level. Prints one line per fault and exits non-zero when there is any.

    python3 tools/levels/check_content.py [assets-folder]
"""

import csv
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from grid import anchored, around, valid  # noqa: E402

SOUND_NAMES = ["btn", "buy", "target", "selectprop", "shoot", "switch", "eliminate", "noeliminate", "wallhit",
               "canhit", "b_drop_green", "b_drop_purple", "b_drop_yellow", "b_hit_maoqiu1", "bomb", "fire",
               "fire_end", "lightning", "blackhole", "rock", "gembreak", "item_color", "catsave", "collect",
               "bonus", "5combo", "starbegin", "star_lighten", "star1", "star2", "star3", "complete", "win",
               "lose", "ui_open_chest", "bgm"] + ["eliminate_%d" % k for k in range(2, 9)]  # a group's rising pops
UI_MEMBERS = ["debug", "initgold", "levelCount", "initskill", "guid_param", "shop", "skillitems", "mainskill",
              "goalmaps", "mainadd5", "scrollviewbg", "scrollmenupic", "scoreparam", "bigscoreparam",
              "encourage", "lavebubbleparam", "lavebubblecolor", "buy_notice", "mainlvparam", "ComboFont",
              "ComboFontParam", "ComboArm", "ComboArmParam"]
SPECIAL_CATEGORY = {1: "air", 2: "lightning", 3: "rock", 4: "blackhole", 6: "gem"}

faults = []


def fault(where, text):
    faults.append("%s: %s" % (where, text))


def read_table(assets, name, width):
    path = os.path.join(assets, "config_CSV", name)
    raw = open(path, "rb").read()
    if b"\r" in raw:
        fault(name, "carriage returns would end up in the last column")
    rows = list(csv.reader(raw.decode("utf-8").splitlines()))
    for i, row in enumerate(rows):
        if len(row) != width:
            fault(name, "row %d has %d columns, want %d" % (i, len(row), width))
    keys = [r[0] for r in rows[1:]]
    if len(set(keys)) != len(keys):
        fault(name, "duplicate keys")
    return {r[0]: r for r in rows[1:]}


def check_tables(assets):
    kinds = read_table(assets, "Papaw.csv", 14)
    ups = read_table(assets, "PapawUp.csv", 9)
    downs = read_table(assets, "PapawDown.csv", 9)
    for key, row in kinds.items():
        if row[8] not in ("0", "1"):
            fault("Papaw.csv", "%s: body kind %r" % (key, row[8]))
        if row[8] == "1" and row[2].count("%d") != 1:
            fault("Papaw.csv", "%s: a gem-shaped kind needs one %%d in its armature" % key)
        if not row[9].endswith(".ExportJson"):
            fault("Papaw.csv", "%s: animation file %r" % (key, row[9]))
    return kinds, ups, downs


def load_json(path):
    try:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
    except (OSError, ValueError) as e:
        fault(path, "unreadable: %s" % e)
        return None
    if not isinstance(data, dict):
        fault(path, "root is not an object")
        return None
    return data


def ascending(where, items, field):
    values = [i[field] for i in items]
    if values != sorted(values) or len(set(values)) != len(values):
        fault(where, "%s is not strictly ascending: %s" % (field, values))


def check_ui(assets, kinds, level_count):
    cfg = load_json(os.path.join(assets, "UI", "ui_cfg.json"))
    if cfg is None:
        return {}
    for m in UI_MEMBERS:
        if m not in cfg:
            fault("ui_cfg.json", "member %s missing" % m)
    if cfg.get("levelCount") != level_count:
        fault("ui_cfg.json", "levelCount %s, %d level files" % (cfg.get("levelCount"), level_count))
    if cfg.get("debug") is not False:
        fault("ui_cfg.json", "debug must be false in a release")
    if len(cfg.get("shop", [])) != 5:
        fault("ui_cfg.json", "five coin packs expected")
    items = cfg.get("skillitems", [])
    for i, item in enumerate(items):
        if item.get("skillth") != i:
            fault("ui_cfg.json", "skillitems[%d] must be booster %d (the dialog picks by position)" % (i, i))
        if len(item.get("param", [])) != 3:
            fault("ui_cfg.json", "skillitems[%d] needs three bundles" % i)
    ids = {cfg.get("mainskill", {}).get(k) for k in ("first", "second", "three")}
    if ids != set(range(len(items))):
        fault("ui_cfg.json", "mainskill ids %s do not match skillitems" % ids)
    for name in ("scoreparam", "bigscoreparam"):
        ascending("ui_cfg.json " + name, cfg.get(name, []), "socre")
    ascending("ui_cfg.json lavebubblecolor", cfg.get("lavebubblecolor", []), "num")
    ascending("ui_cfg.json ComboFontParam", cfg.get("ComboFontParam", []), "num")
    fonts = {f["th"] for f in cfg.get("ComboFont", [])}
    for p in cfg.get("ComboFontParam", []):
        if p["th"] not in fonts:
            fault("ui_cfg.json", "ComboFontParam %s names no ComboFont" % p["armname"])
    if not cfg.get("scrollviewbg") or not cfg.get("scrollmenupic"):
        fault("ui_cfg.json", "map backgrounds and level pictures need at least one entry")
    if sorted(p["starnumber"] for p in cfg.get("scrollmenupic", [])) != [0, 1, 2, 3]:
        fault("ui_cfg.json", "scrollmenupic needs star counts 0 to 3")
    guided = [g["level"] for g in cfg.get("guid_param", [])]
    if len(set(guided)) != len(guided) or any(not 1 <= g <= level_count for g in guided):
        fault("ui_cfg.json", "guid_param levels %s" % guided)
    pages = [p["picname"] for g in cfg.get("guid_param", []) for p in g["picarray"]]
    if "guid_finger" not in pages:
        fault("ui_cfg.json", "no guid_finger page")
    return {g["key"]: g for g in cfg.get("goalmaps", [])}


def check_voice(assets):
    data = load_json(os.path.join(assets, "voice", "voice.json"))
    if data is None:
        return
    entries = {e["name"]: e for e in data.get("soundUrl", []) if e.get("open") is True}
    for n in SOUND_NAMES:
        if n not in entries:
            fault("voice.json", "no open entry for %s" % n)
            continue
        want = "voice/bubblebomb.mp3" if n == "bomb" else "voice/%s.mp3" % n
        if entries[n]["path"] != want:
            fault("voice.json", "%s plays %s, want %s" % (n, entries[n]["path"], want))


def check_points(assets, level_count):
    path = os.path.join(assets, "config_CSV", "Point.csv")
    rows = list(csv.reader(open(path, encoding="utf-8").read().splitlines()))[1:]
    if [int(r[0]) for r in rows] != list(range(1, level_count + 1)):
        fault("Point.csv", "one row per level, in order, expected")
    for r in rows:
        if len(r) != 5 or not 1 <= int(r[4]) <= 10:
            fault("Point.csv", "row %s" % r)


def check_level(n, data, kinds, ups, downs, goalmaps, seen_specials):
    where = "Level_%d" % n
    for m in ("ObjChance", "bubble", "sub", "tile", "Star", "LevelType", "BallNumber"):
        if m not in data:
            fault(where, "member %s missing" % m)
            return
    cells = {}
    for b in data["bubble"]:
        p = (b["x"], b["y"])
        if not all(isinstance(b[k], int) for k in ("x", "y", "T", "I", "C")):
            fault(where, "non-integer number in %s" % b)
        if not valid(*p):
            fault(where, "cell %s outside the grid" % (p,))
        if p in cells:
            fault(where, "cell %s named twice" % (p,))
        if b["key"] not in kinds:
            fault(where, "unknown kind %s" % b["key"])
        if b["F"] != "N" and b["F"] not in ups:
            fault(where, "unknown overlay %s" % b["F"])
        cells[p] = b
    loose = set(cells) - anchored(set(cells))
    if loose:
        fault(where, "%d bubbles do not hang from row 0, e.g. %s" % (len(loose), min(loose)))
    category = {p: int(kinds[b["key"]][11]) for p, b in cells.items() if b["key"] in kinds}
    for p, b in cells.items():
        if category.get(p) != 6:
            continue
        if b["I"] == 0:
            ring = around(*p)
            if len(ring) != 6:
                fault(where, "gem %s lacks room for its six covered cells" % (p,))
            for q in ring:
                c = cells.get(q)
                if not c or category.get(q) != 6 or c["I"] == 0 or c["C"] != b["C"]:
                    fault(where, "gem %s: cell %s is not one of its covered cells" % (p, q))
            if not 1 <= b["C"] <= 7:
                fault(where, "gem %s has colour %d" % (p, b["C"]))
        else:
            owners = [q for q in around(*p) if category.get(q) == 6 and cells[q]["I"] == 0]
            if len(owners) != 1:
                fault(where, "covered cell %s belongs to %d gems" % (p, len(owners)))
    tiles = set()
    for t in data["tile"]:
        p = (t["x"], t["y"])
        if t["key"] not in downs:
            fault(where, "unknown tile %s" % t["key"])
        if not valid(*p) or p in tiles:
            fault(where, "tile cell %s invalid or twice" % (p,))
        if p not in cells or cells[p]["I"] != 0:
            fault(where, "tile %s is not under a bubble, so it counts at once" % (p,))
        tiles.add(p)
    on_board = {b["key"] for b in cells.values() if b["I"] == 0}
    chance = [c["Key"] for c in data["ObjChance"]]
    if not chance or len(set(chance)) != len(chance):
        fault(where, "chance list %s" % chance)
    for k in chance:
        if k not in kinds or int(kinds[k][11]) != 0:
            fault(where, "chance kind %s is not a plain kind" % k)
        if k not in on_board:
            fault(where, "chance kind %s is not on the board" % k)
    plain_colours = {k for k in on_board if k in kinds and int(kinds[k][11]) == 0 and k != "cat"}
    if not 3 <= len(plain_colours) <= 6:
        fault(where, "%d colours" % len(plain_colours))
    goal = data["LevelType"]
    key, number = goal["Key"], goal["Number"]
    if key not in goalmaps:
        fault(where, "goal %s has no goalmaps record" % key)
    if goal["Type"] == 0:
        have = len(tiles) if key in downs else 0
    elif goal["Type"] == 1:
        arm = kinds[key][2] if key in kinds else None
        have = sum(1 for p, b in cells.items() if b["I"] == 0 and kinds[b["key"]][2] == arm)
        if key not in chance:
            fault(where, "the launcher never offers %s, so they cannot be matched" % key)
    elif goal["Type"] == 2:
        have = sum(1 for p, b in cells.items() if category.get(p) == 6 and b["I"] == 0)
    else:
        have = 0
        fault(where, "goal type %s" % goal["Type"])
    if not 1 <= number <= have:
        fault(where, "goal asks for %d, the board has %d" % (number, have))
    stars = data["Star"]
    if not 0 < stars["star1"] < stars["star2"] < stars["star3"]:
        fault(where, "star thresholds %s" % stars)
    if not isinstance(data["BallNumber"], int) or data["BallNumber"] <= 0:
        fault(where, "shots %s" % data["BallNumber"])
    specials = {SPECIAL_CATEGORY[c] for c in category.values() if c in SPECIAL_CATEGORY}
    if any(b["F"] == "cloud" for b in cells.values()):
        specials.add("cloud")
    new = specials - seen_specials
    if len(new) > 1:
        fault(where, "introduces %s at once" % sorted(new))
    if new and specials != new:
        fault(where, "introduces %s beside %s" % (sorted(new), sorted(specials - new)))
    seen_specials |= specials
    return new


# Tutorial pages that explain an element or a goal type, and what they explain.
TUTORIAL_ELEMENT = {"guid_pic_air": "air", "guid_pic_lightning": "lightning", "guid_pic_rock": "rock",
                    "guid_pic_cloud": "cloud", "guid_pic_blackhole": "blackhole", "guid_pic_gem": "gem"}
TUTORIAL_GOAL = {"guid_pic_goal_star": 0, "guid_pic_goal_cat": 1, "guid_pic_goal_gem": 2}
# The band motifs' cards, in the order the bands bring them from level 21 (levelcheck finds
# the motif itself on the band's first level).
MOTIF_CARDS = ["guid_pic_caged_cats", "guid_pic_gem_wall", "guid_pic_lightning_ladder", "guid_pic_blackhole_gate",
               "guid_pic_cloud_field", "guid_pic_air_shaft", "guid_pic_narrow_tower", "guid_pic_twin_columns"]
MOTIF_BANDS_FROM = 21


def check_tutorials(assets, intro, first_goal, level_count):
    """A tutorial page about an element or a goal plays on the level that introduces it, and
    each band's motif card on the band's first level."""
    cfg = load_json(os.path.join(assets, "UI", "ui_cfg.json")) or {}
    card_at = {}
    for guide in cfg.get("guid_param", []):
        level = guide.get("level")
        for page in guide.get("picarray", []):
            name = page.get("picname")
            if name in MOTIF_CARDS:
                card_at.setdefault(name, []).append(level)
            if name in TUTORIAL_ELEMENT and intro.get(TUTORIAL_ELEMENT[name]) != level:
                fault("ui_cfg.json", "%s plays on level %s, but %s first appears on level %s" % (
                    name, level, TUTORIAL_ELEMENT[name], intro.get(TUTORIAL_ELEMENT[name])))
            if name in TUTORIAL_GOAL and first_goal.get(TUTORIAL_GOAL[name]) != level:
                fault("ui_cfg.json", "%s plays on level %s, but goal type %d first appears on level %s" % (
                    name, level, TUTORIAL_GOAL[name], first_goal.get(TUTORIAL_GOAL[name])))
    for i, card in enumerate(MOTIF_CARDS):
        opening = MOTIF_BANDS_FROM + 10 * i
        if opening <= level_count and card_at.get(card) != [opening]:
            fault("ui_cfg.json", "%s plays on levels %s, but its band opens on level %d" % (
                card, card_at.get(card, []), opening))


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
    kinds, ups, downs = check_tables(assets)
    n = 0
    while os.path.exists(os.path.join(assets, "Level", "Level_%d.json" % (n + 1))):
        n += 1
    goalmaps = check_ui(assets, kinds, n)
    check_voice(assets)
    check_points(assets, n)
    seen = set()
    intro = {}
    first_goal = {}
    for i in range(1, n + 1):
        data = load_json(os.path.join(assets, "Level", "Level_%d.json" % i))
        if data is not None:
            for k in check_level(i, data, kinds, ups, downs, goalmaps, seen) or ():
                intro[k] = i
            first_goal.setdefault(data.get("LevelType", {}).get("Type"), i)
    check_tutorials(assets, intro, first_goal, n)
    for f in faults:
        print(f)
    print("%d levels checked, introductions %s, %d faults" % (n, intro, len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
