"""Jars, launcher, ceiling, backgrounds, panels, buttons, icons and digit atlases."""
import math
import random

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

import pics_bubbles as pb
from canvas import (FONT_BOLD, SS, Canvas, darker, hex_rgb, horizontal, intersect, lighter,
                    mix, ramp, star_points, subtract, union)

INK = (43, 33, 64)  # the dark outline of all white lettering
GREEN = hex_rgb("#4CC764")
GREY = hex_rgb("#A9A9B8")
# Dialog buttons are coloured by role: go on (green), buy (orange), watch a video (blue), close (red).
ROLES = [("green", GREEN), ("orange", hex_rgb("#FF9F1C")), ("blue", hex_rgb("#3A86FF"))]
CLOSE = hex_rgb("#EF476F")
JARS = [("gold", 180, "#F5B700", 1000), ("purple", 150, "#9B5DE5", 500),
        ("green", 120, "#3CB371", 200)]


def outlined_text(c, text, cx, cy, size, fill=(255, 255, 255), stroke=None, shadow=True):
    stroke = stroke if stroke is not None else max(2.0, size * 0.09)
    outline = c.text_mask(text, cx, cy, size, stroke=stroke)
    if shadow:
        c.shadow(outline, 0, size * 0.05, size * 0.04, 0.35)
    c.paint(outline, INK)
    c.paint(c.text_mask(text, cx, cy, size), fill)


# -- jars

def jar_inside(w, color):
    c = Canvas(w, 150)
    body = c.rrect_mask(5, 12, w - 5, 147, 26)
    grad = c.vertical(12, 147)
    c.paint(body, ramp(grad, [(0, darker(color, 0.55)), (1, darker(color, 0.25))]))
    c.paint(intersect(c.ellipse_mask(5, 6, w - 5, 40), body), darker(color, 0.7), 0.6)
    gloss = intersect(c.rrect_mask(w * 0.62, 30, w * 0.74, 130, 6, blur=3), body)
    c.paint(gloss, lighter(color, 0.4), 0.25)
    return c.result()


def jar_rim(w, color, points):
    c = Canvas(w, 150)
    glass = c.rrect_mask(5, 12, w - 5, 147, 26)
    c.paint(glass, (255, 255, 255), 0.10)
    c.paint(intersect(c.rrect_mask(14, 34, 24, 128, 5, blur=2), glass), (255, 255, 255), 0.45)
    walls = subtract(glass, c.rrect_mask(15, 12, w - 15, 137, 18))
    grad = horizontal(c, 0, w)
    side = ramp(grad, [(0, lighter(color, 0.35)), (0.5, color), (1, darker(color, 0.3))])
    c.paint(walls, side)
    lip = c.rrect_mask(0, 4, w, 28, 12)
    c.shadow(lip, 0, 3, 2.5, 0.35)
    c.paint(lip, ramp(c.vertical(4, 28), [(0, lighter(color, 0.5)), (0.5, color),
                                          (1, darker(color, 0.25))]))
    c.paint(c.rrect_mask(8, 7, w - 8, 13, 3, blur=0.8), (255, 255, 255), 0.55)
    plate = c.rrect_mask(w / 2 - 46, 100, w / 2 + 46, 136, 14)
    c.shadow(plate, 0, 2, 2, 0.3)
    c.paint(plate, darker(color, 0.35), 0.92)
    size = 26 if points >= 1000 else 28
    outlined_text(c, str(points), w / 2, 118, size, shadow=False)
    return c.result()


# -- launcher and ceiling

def launcher():
    c = Canvas(160, 200)
    teal = hex_rgb("#2A9D8F")
    gold = hex_rgb("#F4B942")
    barrel = c.rrect_mask(54, 6, 106, 140, 20)
    c.shadow(barrel, 0, 3, 3, 0.3)
    cyl = ramp(horizontal(c, 54, 106), [(0, darker(teal, 0.2)), (0.3, lighter(teal, 0.45)),
                                        (0.6, teal), (1, darker(teal, 0.4))])
    c.paint(barrel, cyl)
    band = ramp(horizontal(c, 50, 110), [(0, darker(gold, 0.15)), (0.3, lighter(gold, 0.5)),
                                         (1, darker(gold, 0.35))])
    for y0, y1 in ((8, 26), (74, 84)):
        c.paint(c.rrect_mask(50, y0, 110, y1, 7), band)
    base = union(c.ellipse_mask(10, 128, 150, 198), c.circle_mask(80, 142, 44))
    c.shadow(base, 0, 2, 3, 0.3)
    c.paint(base, ramp(c.radial(62, 118, 90), [(0, lighter(teal, 0.5)), (0.6, teal),
                                               (1, darker(teal, 0.45))]))
    c.paint(c.ring_mask(80, 142, 30, 5), gold)
    c.paint(c.circle_mask(80, 142, 27), ramp(c.radial(72, 132, 40), [(0, lighter(teal, 0.3)),
                                                                     (1, darker(teal, 0.5))]))
    c.paint(c.ellipse_mask(40, 134, 70, 148, blur=3), (255, 255, 255), 0.35)
    return c.result()


def launcher_aim():
    """The launcher's sight: a gold arc with a point over the loaded bubble, a faint collar round it.

    It turns about its middle (the loaded bubble's centre) toward the aim."""
    c = Canvas(130, 130)
    gold = hex_rgb("#F4B942")
    ink = (43, 33, 64)
    c.paint(c.ring_mask(65, 65, 40, 2.4, blur=0.6), gold, 0.45)
    wedge = c.poly_mask([(65, 65), (65 - 80 * math.sin(math.radians(34)), 65 - 80 * math.cos(math.radians(34))),
                         (65, -20), (65 + 80 * math.sin(math.radians(34)), 65 - 80 * math.cos(math.radians(34)))])
    arc = intersect(c.ring_mask(65, 65, 44, 7), wedge)
    sight = union(arc, c.poly_mask([(65, 2), (74, 17), (56, 17)]))
    c.shadow(sight, 0, 1.5, 1.5, 0.5, ink)
    c.paint(sight.filter(ImageFilter.MaxFilter(5)), ink, 0.9)
    c.paint(sight, ramp(c.vertical(2, 40), [(0, lighter(gold, 0.55)), (1, darker(gold, 0.1))]))
    return c.result()


def ceiling():
    c = Canvas(720, 60)
    color = hex_rgb("#6E56CF")
    bar = c.rrect_mask(-20, -30, 740, 50, 18)
    c.shadow(bar, 0, 4, 3, 0.35)
    c.paint(bar, ramp(c.vertical(0, 50), [(0, lighter(color, 0.25)), (0.7, color),
                                          (1, darker(color, 0.3))]))
    c.paint(c.rrect_mask(0, 6, 720, 12, 3, blur=1), (255, 255, 255), 0.3)
    for i in range(12):
        x = 30 + i * 60
        dot = c.circle_mask(x, 28, 8)
        c.paint(dot, darker(color, 0.3))
        c.paint(c.circle_mask(x - 1, 27, 6), lighter(color, 0.5))
        c.paint(c.circle_mask(x - 3, 25, 2), (255, 255, 255), 0.8)
    return c.result()


# -- backgrounds (drawn at their final size: they are soft anyway)

def background(stops, seed, shapes, calm=False):
    w, h = 720, 1280
    grad = Image.linear_gradient("L").resize((w, h), Image.BILINEAR)
    img = ramp(grad, stops).convert("RGBA")
    rnd = random.Random(seed)
    layer = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    for _ in range(shapes):
        x = rnd.uniform(-60, w + 60)
        if calm:  # keep the play column quiet: shapes only along the sides
            x = rnd.choice((rnd.uniform(-80, 110), rnd.uniform(610, 800)))
        y = rnd.uniform(0, h)
        r = rnd.uniform(60, 170)
        alpha = int(rnd.uniform(25, 55) * (0.6 if calm else 1))
        d.ellipse((x - r, y - r, x + r, y + r), fill=(255, 255, 255, alpha))
    layer = layer.filter(ImageFilter.GaussianBlur(36))
    img.alpha_composite(layer)
    if calm:  # a few soft clouds near the bottom edge
        clouds = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        d = ImageDraw.Draw(clouds)
        for i in range(9):
            x = i * 90 + rnd.uniform(-20, 20)
            r = rnd.uniform(60, 100)
            d.ellipse((x - r, h - 90 - r * 0.6, x + r, h - 90 + r * 1.4), fill=(255, 255, 255, 70))
        img.alpha_composite(clouds.filter(ImageFilter.GaussianBlur(18)))
    return img.convert("RGB")


def ground():
    """The cloud floor the jars stand on: a bank of soft puffs, lilac under a light rim,
    720 x 190 points, drawn from the bottom of the screen up to just above the jars' feet.
    It is stretched across a wider frame, so its puffs vary slowly along the width."""
    c = Canvas(720, 190)
    rnd = random.Random(31)
    shape = c.mask()
    d = ImageDraw.Draw(shape)
    d.rectangle((0, c.s(70), c.W, c.H), fill=255)
    x = -40.0
    while x < c.w + 60:
        r = rnd.uniform(46, 74)
        top = rnd.uniform(22, 44)
        d.ellipse((c.s(x - r), c.s(top), c.s(x + r), c.s(top + 2 * r)), fill=255)
        x += r * rnd.uniform(1.0, 1.4)
    shape = c.blurred(shape, 1.2)
    grad = Image.linear_gradient("L").resize((c.W, c.H), Image.BILINEAR)
    c.paint(shape, ramp(grad, [(0, hex_rgb("#F7E3F1")), (0.35, hex_rgb("#E5C3E4")), (1, hex_rgb("#B894CF"))]))
    # A light rim along the top of each puff.
    rim = ImageChops.subtract(shape, ImageChops.offset(shape, 0, c.s(7)))
    c.paint(c.blurred(rim, 2), (255, 255, 255), 0.8)
    c.clip(shape)
    return c.result()


def map_scenery():
    """Small pictures for the level map's margins beside the rows: a flower, a leafy sprig,
    a twinkle and the dots of the path between rows (88 px drawn at 44 points)."""
    flower = Canvas(88, 88)
    flower.shadow(flower.circle_mask(44, 46, 30), 0, 2, 3, 0.25, (90, 40, 80))
    for k in range(5):
        a = math.radians(-90 + 72 * k)
        flower.paint(flower.circle_mask(44 + 17 * math.cos(a), 44 + 17 * math.sin(a), 15), hex_rgb("#FF8FB8"))
        flower.paint(flower.circle_mask(44 + 14 * math.cos(a) - 3, 44 + 14 * math.sin(a) - 3, 6, blur=2),
                     (255, 255, 255), 0.45)
    flower.paint(flower.circle_mask(44, 44, 11), hex_rgb("#FFD54A"))
    flower.paint(flower.circle_mask(41, 41, 4, blur=1.5), (255, 255, 255), 0.7)
    yield "other/map_flower.png", flower.result()

    sprig = Canvas(88, 88)
    sprig.paint(sprig.line_mask([(30, 78), (44, 50), (58, 16)], 5), hex_rgb("#3E9E5A"))
    for (x, y, side) in ((38, 62, -1), (48, 40, 1), (52, 26, -1), (40, 50, 1)):
        leaf = sprig.ellipse_mask(x + side * 10 - 11, y - 7, x + side * 10 + 11, y + 7)
        sprig.paint(leaf, hex_rgb("#6CCB78"))
    yield "other/map_sprig.png", sprig.result()

    twinkle = Canvas(88, 88)
    glow = twinkle.circle_mask(44, 44, 26, blur=10)
    twinkle.paint(glow, (255, 240, 190), 0.55)
    twinkle.paint(twinkle.poly_mask(star_points(44, 44, 30, 9, n=4, rot=-90)), (255, 255, 255))
    twinkle.paint(twinkle.circle_mask(44, 44, 6), hex_rgb("#FFE27A"))
    yield "other/map_twinkle.png", twinkle.result()

    dots = Canvas(88, 88)
    for (x, y, r) in ((24, 70, 7), (44, 44, 8), (64, 18, 7)):
        dots.shadow(dots.circle_mask(x, y, r), 0, 1.5, 2, 0.3, (120, 60, 60))
        dots.paint(dots.circle_mask(x, y, r), (255, 250, 240))
    yield "other/map_path.png", dots.result()


def backgrounds():
    hx = hex_rgb
    yield "other/bg_game.jpg", background(
        [(0, hx("#63B8EC")), (0.55, hx("#A9C3F0")), (0.85, hx("#DDB4D6")), (1, hx("#F3C2A6"))],
        11, 8, calm=True)
    yield "other/bg_main.jpg", background(
        [(0, hx("#FFB37B")), (0.5, hx("#FF8FA3")), (1, hx("#B77BD6"))], 12, 8)
    yield "other/bg_level.jpg", background(
        [(0, hx("#FFD08A")), (0.6, hx("#FFA98F")), (1, hx("#E58FB8"))], 13, 7)
    # Map pages share their top and bottom colour so that they join in any order.
    edge = hx("#FFD9A8")
    for n, mid in ((1, "#A8E6A1"), (2, "#FFB0C8"), (3, "#C7B3F2")):
        yield f"other/map_bg_{n}.jpg", background(
            [(0, edge), (0.5, hx(mid)), (1, edge)], 20 + n, 8)


# -- panels, buttons, boxes, bars

def panel(w, h):
    c = Canvas(w, h)
    body = c.rrect_mask(4, 2, w - 4, h - 8, 24)
    c.shadow(body, 0, 4, 3, 0.3)
    edge = hex_rgb("#F2A65A")
    c.paint(body, ramp(c.vertical(2, h - 8), [(0, lighter(edge, 0.3)), (1, darker(edge, 0.12))]))
    inner = c.rrect_mask(12, 10, w - 12, h - 16, 18)
    c.paint(inner, ramp(c.vertical(10, h - 16), [(0, hex_rgb("#FFFBF2")), (1, hex_rgb("#FFEBD1"))]))
    hl = subtract(inner, c.rrect_mask(12, 14, w - 12, h - 16, 18))
    c.paint(hl, (255, 255, 255), 0.9)
    return c.result()


TOP_H, TOP_SHADOW = 150, 30  # the game's top panel and the shadow it casts on the field
TOP_COLOR = hex_rgb("#3A2D6E")


def top_panel():
    """Opaque top panel of the game screen; its last rows are a soft shadow below it."""
    w, h = 720, TOP_H + TOP_SHADOW
    c = Canvas(w, h)
    body = c.rrect_mask(-40, -40, w + 40, TOP_H, 1)
    c.shadow(body, 0, 8, 9, 0.55, (20, 10, 40))
    c.paint(body, ramp(c.vertical(0, TOP_H), [(0, lighter(TOP_COLOR, 0.12)), (0.6, TOP_COLOR),
                                              (1, darker(TOP_COLOR, 0.2))]))
    c.paint(c.rrect_mask(0, 0, w, 3, 1), (255, 255, 255), 0.18)
    rim = c.rrect_mask(-10, TOP_H - 5, w + 10, TOP_H + 1, 1)
    c.paint(rim, ramp(c.vertical(TOP_H - 5, TOP_H + 1), [(0, hex_rgb("#FFE08A")),
                                                         (1, hex_rgb("#E0A040"))]))
    return c.result()


def button(w, h, color, pressed=False, round_=False):
    c = Canvas(w, h)
    r = h / 2 - 2 if round_ else 28
    face_top = 4 if pressed else 2
    face_bottom = h - (6 if pressed else 8)
    lip = c.rrect_mask(2, 6, w - 2, h - 2, r)
    c.shadow(lip, 0, 1.5, 1.5, 0.3)
    c.paint(lip, darker(color, 0.35))
    face = c.rrect_mask(2, face_top, w - 2, face_bottom, r)
    c.paint(face, ramp(c.vertical(face_top, face_bottom),
                       [(0, lighter(color, 0.35)), (0.5, color), (1, darker(color, 0.12))]))
    shine = c.rrect_mask(14, face_top + 5, w - 14, face_top + (face_bottom - face_top) * 0.42,
                         r * 0.7, blur=1)
    c.paint(shine, (255, 255, 255), 0.3)
    return c.result()


def disabled_plus():
    """The coins "+" while there is nothing to add: a grey round button with a faded plus."""
    c = Canvas(90, 90)
    c.img.alpha_composite(button(90, 90, GREY, round_=True).resize((c.W, c.H), Image.LANCZOS))
    plus = union(c.line_mask([(45, 27), (45, 59)], 10), c.line_mask([(29, 43), (61, 43)], 10))
    c.paint(plus, (236, 236, 244), 0.85)
    return c.result()


def checkbox(on):
    c = Canvas(80, 80)
    box = c.rrect_mask(6, 6, 74, 74, 18)
    c.shadow(box, 0, 2, 2, 0.3)
    edge = darker(GREEN, 0.3) if on else hex_rgb("#9C92B8")
    c.paint(box, edge)
    inner = c.rrect_mask(11, 11, 69, 69, 14)
    if on:
        c.paint(inner, ramp(c.vertical(11, 69), [(0, lighter(GREEN, 0.3)), (1, GREEN)]))
        tick = c.line_mask([(24, 41), (35, 53), (57, 27)], 9)
        c.shadow(tick, 0, 1.5, 1, 0.35)
        c.paint(tick, (255, 255, 255))
    else:
        c.paint(inner, ramp(c.vertical(11, 69), [(0, hex_rgb("#ECE8F4")), (1, (255, 255, 255))]))
    return c.result()


def bar(fill):
    c = Canvas(400, 30)
    m = c.rrect_mask(1, 1, 399, 29, 14)
    if fill:
        c.paint(m, ramp(c.vertical(1, 29), [(0, hex_rgb("#B7F56A")), (0.5, hex_rgb("#6CCB3A")),
                                            (1, hex_rgb("#3E9A2A"))]))
        c.paint(c.rrect_mask(10, 4, 390, 10, 3, blur=0.8), (255, 255, 255), 0.5)
    else:
        c.paint(m, (58, 46, 90), 0.7)
        c.paint(subtract(m, c.rrect_mask(1, 4, 399, 29, 14)), (20, 10, 40), 0.5)
    return c.result()


def star_picture(size, on):
    c = Canvas(size, size)
    r = size * 0.47
    if on:
        pb.star_shape(c, size / 2, size * 0.53, r, pb.GOLD_TOP, pb.GOLD_BOTTOM, pb.GOLD_EDGE)
    else:
        pb.star_shape(c, size / 2, size * 0.53, r, (214, 212, 226), (160, 158, 180),
                      (118, 114, 140))
    return c.result()


def coin_into(c, cx, cy, r):
    gold = hex_rgb("#F7B500")
    m = c.circle_mask(cx, cy, r)
    c.shadow(m, 0, r * 0.06, r * 0.06, 0.3)
    c.paint(m, darker(gold, 0.25))
    c.paint(c.circle_mask(cx, cy, r * 0.9), ramp(c.radial(cx - r * 0.4, cy - r * 0.4, r * 1.7),
                                                 [(0, (255, 240, 160)), (1, gold)]))
    c.paint(c.ring_mask(cx, cy, r * 0.72, r * 0.08), darker(gold, 0.2), 0.7)
    c.paint(c.poly_mask(star_points(cx, cy + r * 0.03, r * 0.48, r * 0.2)), darker(gold, 0.18))
    c.paint(c.poly_mask(star_points(cx - r * 0.03, cy, r * 0.44, r * 0.18)), (255, 232, 130))


def coin():
    c = Canvas(60, 60)
    coin_into(c, 30, 29, 27)
    return c.result()


def coin_pile():
    c = Canvas(160, 120)
    for cx, cy in ((50, 82), (110, 82), (80, 86), (65, 55), (98, 58), (82, 32)):
        coin_into(c, cx, cy, 28)
    return c.result()


# -- icons: white shapes with a soft shadow, to sit on buttons

def icon(kind):
    c = Canvas(64, 64)
    m = c.mask()
    if kind == "pause":
        m = union(c.rrect_mask(17, 14, 28, 50, 4), c.rrect_mask(36, 14, 47, 50, 4))
    elif kind == "play":
        pts = [(22, 14), (50, 32), (22, 50)]
        m = union(c.poly_mask(pts), c.line_mask(pts + pts[:1], 6))
    elif kind == "close":
        m = union(c.line_mask([(18, 18), (46, 46)], 9), c.line_mask([(46, 18), (18, 46)], 9))
    elif kind == "menu":
        for y in (18, 32, 46):
            m = union(m, c.line_mask([(16, y), (48, y)], 8))
    elif kind == "restart":
        d = ImageDraw.Draw(m)
        d.arc(c.box(14, 14, 50, 50), 300, 220, fill=255, width=8 * SS)
        m = union(m, c.poly_mask([(14, 8), (30, 20), (12, 28)]))
    elif kind == "music":
        m = union(c.ellipse_mask(12, 40, 28, 52), c.ellipse_mask(36, 36, 52, 48))
        m = union(m, c.line_mask([(25, 46), (25, 16)], 5, round_caps=False))
        m = union(m, c.line_mask([(49, 42), (49, 12)], 5, round_caps=False))
        m = union(m, c.poly_mask([(22.5, 14), (51.5, 8), (51.5, 18), (22.5, 24)]))
    elif kind == "sound":
        m = c.poly_mask([(10, 25), (20, 25), (32, 14), (32, 50), (20, 39), (10, 39)])
        d = ImageDraw.Draw(m)
        d.arc(c.box(22, 20, 46, 44), -50, 50, fill=255, width=5 * SS)
        d.arc(c.box(18, 10, 58, 54), -50, 50, fill=255, width=5 * SS)
    c.shadow(m, 0, 2, 1.5, 0.4, INK)
    c.paint(m, (255, 255, 255))
    return c.result()


# -- digit atlases

def digit_atlas(chars, cw, ch, extra="/"):
    """One row of equal cells, white glyphs with a dark outline that fill their cells.

    The cell after '9' (':' in the atlas's order) holds `extra`: a slash, so that the
    goal counter's "3:7" reads "3/7", or a plus for the coins popup's ":50".
    """
    stroke = max(1.6, ch / 17)
    sw = max(1, round(stroke * SS))
    digits = [g for g in chars if g.isdigit()]
    probe = ImageFont.truetype(FONT_BOLD, 100 * SS)
    boxes = [probe.getbbox(g) for g in digits]
    ink_w = max(b[2] - b[0] for b in boxes) / (100 * SS)
    ink_h = (max(b[3] for b in boxes) - min(b[1] for b in boxes)) / (100 * SS)
    # Digits as tall as the cell allows; where they would be wider than the cell they are
    # narrowed (down to 80 %) rather than shrunk, so that they read large and close together.
    size = ((ch - 1) * SS - 2 * sw) / ink_h
    squeeze = min(1.0, max(0.8, (cw * SS - 2 * sw) / (ink_w * size)))
    size = min(size, (cw * SS - 2 * sw) / (ink_w * squeeze))
    font = ImageFont.truetype(FONT_BOLD, int(size))
    top = min(font.getbbox(x, stroke_width=sw)[1] for x in digits)
    bottom = max(font.getbbox(x, stroke_width=sw)[3] for x in digits)
    img = Image.new("RGBA", (cw * len(chars) * SS, ch * SS), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    y = (ch * SS - (bottom - top)) / 2 - top
    white, ink = (255, 255, 255, 255), INK + (255,)
    for i, g in enumerate(chars):
        x0 = i * cw * SS
        if g.isdigit():
            b = font.getbbox(g, stroke_width=sw)
            glyph = Image.new("RGBA", (b[2] - b[0], ch * SS), (0, 0, 0, 0))
            ImageDraw.Draw(glyph).text((-b[0], y), g, font=font, fill=white, stroke_width=sw,
                                       stroke_fill=ink)
            glyph = glyph.resize((max(1, round(glyph.width * squeeze)), glyph.height), Image.LANCZOS)
            img.alpha_composite(glyph, (round(x0 + (cw * SS - glyph.width) / 2), 0))
            continue
        # A drawn sign, as tall as the digits and as bold as their strokes.
        stem = size * 0.15
        y0, y1 = (ch * SS - (bottom - top)) / 2 + sw + stem / 2, (ch * SS + (bottom - top)) / 2 - sw - stem / 2
        cx = x0 + cw * SS / 2
        if extra == "/":
            half = (y1 - y0) * 0.24
            segs = [((cx - half, y1), (cx + half, y0))]
        else:
            arm = min(cw * SS / 2 - sw - stem / 2, (y1 - y0) * 0.36)
            cy = (y0 + y1) / 2
            segs = [((cx - arm, cy), (cx + arm, cy)), ((cx, cy - arm), (cx, cy + arm))]
        for width, colour in ((stem + 2 * sw, ink), (stem, white)):
            for a, b in segs:
                d.line((a, b), fill=colour, width=int(width))
                for px, py in (a, b):
                    r = width / 2
                    d.ellipse((px - r, py - r, px + r, py + r), fill=colour)
    return img.resize((cw * len(chars), ch), Image.LANCZOS)


def atlases():
    digits = "0123456789"
    yield "UI/UI/font/font_shots.png", digit_atlas(digits, 30, 40)
    yield "UI/UI/font/font_score.png", digit_atlas(digits, 28, 36)
    yield "UI/UI/font/font_bigscore.png", digit_atlas(digits, 40, 52)
    yield "UI/UI/font/font_combo.png", digit_atlas(digits, 48, 60)
    yield "UI/UI/font/font_ui.png", digit_atlas(digits + ":", 26, 34)
    yield "UI/UI/font/font_level.png", digit_atlas(digits, 35, 45)
    yield "other/coins_reward/coins_font.png", digit_atlas(digits + ":", 34, 38, extra="+")


# -- level map, loading, rewards

def badge(c, cx, cy, r, color):
    m = c.circle_mask(cx, cy, r)
    c.shadow(m, 0, 3, 2.5, 0.35)
    c.paint(m, darker(color, 0.3))
    c.paint(c.circle_mask(cx, cy, r - 4), ramp(c.radial(cx - r * 0.4, cy - r * 0.45, r * 1.7),
                                               [(0, lighter(color, 0.55)), (0.6, color),
                                                (1, darker(color, 0.15))]))
    pb.specular(c, cx, cy, r - 4, 0.7)


def level_row(stars):
    c = Canvas(120, 120)
    badge(c, 60, 50, 42, hex_rgb("#FF7BA9"))
    for i, (x, y) in enumerate(((28, 96), (60, 103), (92, 96))):
        on = i < stars
        pb.star_shape(c, x, y, 15, pb.GOLD_TOP if on else (214, 212, 226),
                      pb.GOLD_BOTTOM if on else (160, 158, 180),
                      pb.GOLD_EDGE if on else (118, 114, 140))
    return c.result()


# A level button on the map is a wide row: the number sits at 14 % of its width, the best
# score at 42 %, and the game puts three stars from 70 % on, 75 points apart; 660 wide leaves
# the third star clear of the row's round end.
ROW_W, ROW_H = 660, 120


def level_button(color, locked):
    c = Canvas(ROW_W, ROW_H)
    pill = c.rrect_mask(6, 8, ROW_W - 6, ROW_H - 10, 50)
    c.shadow(pill, 0, 4, 3, 0.3)
    c.paint(pill, darker(color, 0.28))
    face = c.rrect_mask(11, 12, ROW_W - 11, ROW_H - 15, 46)
    c.paint(face, ramp(c.vertical(12, ROW_H - 15), [(0, lighter(color, 0.45)), (1, darker(color, 0.05))]))
    c.paint(subtract(face, c.rrect_mask(11, 18, ROW_W - 11, ROW_H - 15, 46)), (255, 255, 255), 0.7)
    # The score well and the three star slots.
    c.paint(c.rrect_mask(0.42 * ROW_W - 80, 52, 0.42 * ROW_W + 80, 92, 20), darker(color, 0.22), 0.55)
    for j in range(3):
        c.paint(c.circle_mask(0.7 * ROW_W + 75 * j, ROW_H * 0.5, 27), darker(color, 0.22), 0.45)
    badge(c, 0.14 * ROW_W, ROW_H * 0.5, 46, darker(color, 0.18) if not locked else color)
    if locked:
        lock_icon(c, 0.14 * ROW_W, ROW_H * 0.5)
    return c.result()


def lock_icon(c, cx, cy):
    shackle = c.mask()
    ImageDraw.Draw(shackle).arc(c.box(cx - 14, cy - 26, cx + 14, cy + 6), 180, 360, fill=255, width=7 * SS)
    shackle = union(shackle, c.line_mask([(cx - 10.5, cy - 10), (cx - 10.5, cy - 2)], 7, round_caps=False))
    shackle = union(shackle, c.line_mask([(cx + 10.5, cy - 10), (cx + 10.5, cy - 2)], 7, round_caps=False))
    lock = union(shackle, c.rrect_mask(cx - 20, cy - 6, cx + 20, cy + 26, 7))
    c.shadow(lock, 0, 2, 1.5, 0.35, INK)
    c.paint(lock, (255, 255, 255))
    c.paint(union(c.circle_mask(cx, cy + 7, 4.5), c.rrect_mask(cx - 2, cy + 8, cx + 2, cy + 18, 2)), (120, 116, 140))


def level_unlock():
    return level_button(hex_rgb("#FF7BA9"), locked=False)


def level_lock():
    return level_button(hex_rgb("#A7A3BC"), locked=True)


def spinner():
    c = Canvas(100, 100)
    for i in range(12):
        a = math.radians(i * 30 - 90)
        r = 4 + 5 * i / 11
        c.paint(c.circle_mask(50 + 36 * math.cos(a), 50 + 36 * math.sin(a), r),
                (255, 255, 255), 0.2 + 0.8 * i / 11)
    return c.result()


def title_picture():
    c = Canvas(600, 360)
    rnd = random.Random(5)
    for i in range(9):
        key, _, hexc, symbol = pb.PLAIN[i % 7]
        size = rnd.uniform(50, 90)
        x = 40 + i * 65 + rnd.uniform(-10, 10)
        y = rnd.choice((rnd.uniform(30, 70), rnd.uniform(290, 330)))
        c.paste_picture(pb.plain_bubble(hex_rgb(hexc), symbol), x, y, size)
    outlined_text(c, "Bubble", 300, 130, 110, fill=(255, 226, 92), stroke=10)
    outlined_text(c, "Jars", 300, 240, 110, fill=(120, 224, 255), stroke=10)
    return c.result()


def loading_picture():
    """The title for the loading screen, below the spinner's place (centred 70 points up)."""
    c = Canvas(600, 360)
    rnd = random.Random(6)
    spots = [(70, 60), (150, 40), (450, 40), (530, 60), (40, 170), (560, 170)]
    for i, (x, y) in enumerate(spots):
        key, _, hexc, symbol = pb.PLAIN[i % 7]
        c.paste_picture(pb.plain_bubble(hex_rgb(hexc), symbol), x, y, rnd.uniform(48, 70))
    # A soft well where the spinner turns, so that its white dots read on the warm backdrop.
    c.paint(c.circle_mask(300, 110, 60, blur=8), INK, 0.22)
    outlined_text(c, "Bubble", 300, 222, 92, fill=(255, 226, 92), stroke=9)
    outlined_text(c, "Jars", 300, 310, 84, fill=(120, 224, 255), stroke=9)
    return c.result()


def role_marker():
    c = Canvas(90, 110)
    color = hex_rgb("#56B4E9")
    pin = union(c.circle_mask(45, 42, 38), c.poly_mask([(20, 66), (70, 66), (45, 106)]))
    c.shadow(pin, 0, 2, 2.5, 0.35)
    c.paint(pin, (255, 255, 255))
    pb.shaded_ball(c, 45, 42, 32, color)
    for ex in (-11, 11):
        c.paint(c.ellipse_mask(45 + ex - 4.5, 32, 45 + ex + 4.5, 45), INK)
        c.paint(c.circle_mask(45 + ex - 1.5, 35, 1.8), (255, 255, 255))
    smile = c.mask()
    ImageDraw.Draw(smile).arc(c.box(33, 36, 57, 58), 20, 160, fill=255, width=3 * SS)
    c.paint(smile, INK)
    c.paint(union(c.circle_mask(28, 50, 5, blur=1.5), c.circle_mask(62, 50, 5, blur=1.5)),
            (255, 150, 170), 0.7)
    return c.result()


def reward_bottom():
    """The free-coins plate: a title on top and a lit well where the game puts the coin pile
    (80 points left of the centre) and the amount (25 points right of it)."""
    c = Canvas(560, 320)
    body = c.rrect_mask(4, 4, 556, 310, 24)
    c.shadow(body, 0, 4, 3, 0.3)
    color = hex_rgb("#8B5CF6")
    c.paint(body, ramp(c.vertical(4, 310), [(0, lighter(color, 0.25)), (1, darker(color, 0.2))]))
    c.paint(subtract(c.rrect_mask(14, 14, 546, 300, 18), c.rrect_mask(14, 18, 546, 300, 18)),
            (255, 255, 255), 0.5)
    well = c.rrect_mask(70, 92, 490, 236, 40)
    c.paint(well, darker(color, 0.4), 0.55)
    c.paint(intersect(c.ellipse_mask(110, 80, 450, 250, blur=22), well), (255, 220, 120), 0.35)
    c.paint(subtract(well, c.rrect_mask(70, 96, 490, 236, 40)), (20, 10, 40), 0.35)
    outlined_text(c, "Free coins!", 280, 52, 42, fill=(255, 226, 92), stroke=5)
    for x, y, r in ((46, 120, 9), (514, 110, 11), (40, 250, 7), (520, 262, 8), (280, 276, 8)):
        c.paint(c.poly_mask(star_points(x, y, r, r * 0.3, 4, 0)), (255, 240, 170), 0.9)
    return c.result()


def extra_shots(n):
    c = Canvas(120, 120)
    c.paste_picture(pb.plain_bubble(pb.COLOUR_BY_NUMBER[5], "drop"), 54, 54, 100)
    outlined_text(c, f"+{n}", 82, 88, 44, fill=(255, 226, 92), stroke=5)
    return c.result()


def small_picture(pic, size, inner):
    c = Canvas(size, size)
    c.paste_picture(pic, size / 2, size / 2, inner)
    return c.result()


def build():
    for key, width, hexc, points in JARS:
        color = hex_rgb(hexc)
        yield f"cylinder/jar_{key}.png", jar_inside(width, color)
        yield f"cylinder/jar_{key}_collide.png", jar_rim(width, color, points)
    yield "other/transmit1.png", launcher()
    yield "other/transmit_aim.png", launcher_aim()
    yield "other/heand.png", ceiling()
    yield from backgrounds()
    yield "other/ground.png", ground()
    yield "UI/UI/common/top_panel.png", top_panel()
    yield "UI/UI/common/panel.png", panel(600, 700)
    yield "UI/UI/common/panel_small.png", panel(600, 400)
    for role, color in ROLES:
        yield f"UI/UI/common/button_{role}.png", button(240, 90, color)
        yield f"UI/UI/common/button_{role}_pressed.png", button(240, 90, darker(color, 0.15), True)
    yield "UI/UI/common/button_disabled.png", button(240, 90, GREY)
    yield "UI/UI/common/button_round.png", button(90, 90, GREEN, round_=True)
    yield "UI/UI/common/button_round_pressed.png", button(90, 90, darker(GREEN, 0.15), True, True)
    yield "UI/UI/common/button_close.png", button(90, 90, CLOSE, round_=True)
    yield "UI/UI/common/button_close_pressed.png", button(90, 90, darker(CLOSE, 0.15), True, True)
    yield "UI/UI/common/button_plus_disabled.png", disabled_plus()
    yield "UI/UI/common/checkbox_on.png", checkbox(True)
    yield "UI/UI/common/checkbox_off.png", checkbox(False)
    yield "UI/UI/common/bar_bg.png", bar(False)
    yield "UI/UI/common/bar_fill.png", bar(True)
    yield "UI/UI/common/star_on.png", star_picture(80, True)
    yield "UI/UI/common/star_off.png", star_picture(80, False)
    yield "UI/UI/common/coin.png", coin()
    for kind in ("pause", "music", "sound", "menu", "restart", "play", "close"):
        yield f"UI/UI/common/icon_{kind}.png", icon(kind)
    yield from atlases()
    yield "UI/UI/goal/goal_star.png", small_picture(pb.star_tile(rim=False), 80, 76)
    yield "UI/UI/goal/goal_cat.png", small_picture(pb.cat_bubble(), 80, 76)
    yield "UI/UI/goal/goal_gem.png", small_picture(pb.gem(6), 80, 78)
    yield "UI/UI/skill/skill_zhadan.png", small_picture(pb.bomb(), 100, 98)
    yield "UI/UI/skill/skill_fireball.png", small_picture(pb.fireball(), 100, 98)
    yield "UI/UI/skill/skill_caiqiu.png", small_picture(pb.rainbow_bubble(), 100, 98)
    for n in range(4):
        yield f"other/level_row_{n}.png", level_row(n)
    yield "other/level_lock.png", level_lock()
    yield "other/level_unlock.png", level_unlock()
    yield "other/level_star1.png", star_picture(40, True)
    yield "other/level_star2.png", star_picture(40, False)
    # The loading screen shows "other/loading.png" still and turns "other/load_imge.png".
    yield "other/loading.png", loading_picture()
    yield "other/load_imge.png", spinner()
    yield "UI/UI/common/title.png", title_picture()
    yield "other/level_role.png", role_marker()
    yield from map_scenery()
    yield "other/coins_reward/coins_reward_bottom.png", reward_bottom()
    yield "other/coins_reward/coins.png", coin_pile()
    for name, n in (("one", 1), ("three", 3), ("five", 5)):
        yield f"other/add_{name}.png", extra_shots(n)
