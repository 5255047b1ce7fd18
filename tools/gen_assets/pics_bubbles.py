"""Bubbles, specials, gems, overlays, boosters, hairballs and aim-line dots."""
import math
import random

from PIL import Image, ImageDraw, ImageFilter

from canvas import (Canvas, darker, drop_points, heart_points, hex_rgb, intersect, lighter,
                    mix, ramp, star_points, subtract, union)

# Okabe-Ito colours by colour number, with the symbol each one carries.
PLAIN = [
    ("red", 1, "#D55E00", "heart"),
    ("orange", 2, "#E69F00", "star"),
    ("yellow", 3, "#F0E442", "circle"),
    ("green", 4, "#009E73", "triangle"),
    ("sky", 5, "#56B4E9", "drop"),
    ("blue", 6, "#0072B2", "diamond"),
    ("purple", 7, "#CC79A7", "square"),
]
COLOUR_BY_NUMBER = {n: hex_rgb(h) for _, n, h, _ in PLAIN}
SYMBOL_BY_NUMBER = {n: s for _, n, _, s in PLAIN}

BUBBLE = 130
HAIRBALLS = [("lan", "#2F74D0"), ("huang", "#F2B705"), ("hong", "#E0453A")]


def symbol_mask(c, kind, cx, cy, size):
    if kind == "heart":
        return c.poly_mask(heart_points(cx, cy, size))
    if kind == "star":
        pts = star_points(cx, cy + size * 0.04, size * 0.56, size * 0.25)
        return union(c.poly_mask(pts), c.line_mask(pts + pts[:1], size * 0.07))
    if kind == "circle":
        return c.ring_mask(cx, cy, size * 0.4, size * 0.25)
    if kind == "triangle":
        pts = [(cx, cy - size * 0.42), (cx + size * 0.46, cy + size * 0.36),
               (cx - size * 0.46, cy + size * 0.36)]
        return union(c.poly_mask(pts), c.line_mask(pts + pts[:1], size * 0.14))
    if kind == "drop":
        return c.poly_mask(drop_points(cx, cy + size * 0.02, size))
    if kind == "diamond":
        return c.poly_mask([(cx, cy - size * 0.52), (cx + size * 0.38, cy),
                            (cx, cy + size * 0.52), (cx - size * 0.38, cy)])
    if kind == "square":
        h = size * 0.36
        return c.rrect_mask(cx - h, cy - h, cx + h, cy + h, size * 0.1)
    raise ValueError(kind)


def shade_of(color):
    """The tone a colour darkens towards: plain black dulls yellow to olive, so it goes amber."""
    return (120, 72, 0) if color == hex_rgb("#F0E442") else (0, 0, 0)


def shaded_ball(c, cx, cy, r, color, ring=True, spec=True):
    body = c.circle_mask(cx, cy, r)
    grad = c.radial(cx - 0.38 * r, cy - 0.42 * r, 1.6 * r)
    dark = shade_of(color)
    stops = [(0.0, lighter(color, 0.62)), (0.3, lighter(color, 0.18)), (0.62, color),
             (0.9, mix(color, dark, 0.22)), (1.0, mix(color, dark, 0.3))]
    c.paint(body, ramp(grad, stops))
    # Light bouncing back into the lower right keeps the ball round, not flat.
    bounce = intersect(c.ellipse_mask(cx - 0.1 * r, cy + 0.35 * r, cx + 0.85 * r, cy + 0.9 * r,
                                      blur=r * 0.12), body)
    c.paint(bounce, lighter(color, 0.45), 0.35)
    if ring:
        c.paint(c.ring_mask(cx, cy, r - 1.6, 3.2), mix(color, dark, 0.42), 0.9)
    if spec:
        specular(c, cx, cy, r)
    return body


def specular(c, cx, cy, r, opacity=0.92):
    c.paint(c.ellipse_mask(cx - 0.62 * r, cy - 0.66 * r, cx - 0.12 * r, cy - 0.34 * r,
                           blur=r * 0.04), (255, 255, 255), opacity * 0.75)
    c.paint(c.circle_mask(cx - 0.58 * r, cy - 0.2 * r, 0.08 * r, blur=r * 0.02),
            (255, 255, 255), opacity * 0.8)


def white_mark(c, mask, color, shadow=True):
    if shadow:
        dark = shade_of(color)
        c.shadow(mask, 0, 1.6, 1.6, 0.55, mix(color, dark, 0.55))
        # A soft edge in the bubble's own darker tone keeps white readable on yellow.
        c.paint(c.blurred(mask.filter(ImageFilter.MaxFilter(9)), 0.6), mix(color, dark, 0.4), 0.5)
    c.paint(mask, (255, 255, 255))


def plain_bubble(color, symbol):
    c = Canvas(BUBBLE, BUBBLE)
    r = 62
    shaded_ball(c, 65, 65, r, color)
    white_mark(c, symbol_mask(c, symbol, 65, 67, r * 0.86), color)
    return c.result()


def cat_bubble():
    color = COLOUR_BY_NUMBER[5]
    c = Canvas(BUBBLE, BUBBLE)
    shaded_ball(c, 65, 65, 62, color)
    cx, cy = 65, 71
    head = c.ellipse_mask(cx - 30, cy - 24, cx + 30, cy + 24)
    ears = union(c.poly_mask([(cx - 29, cy - 8), (cx - 25, cy - 38), (cx - 7, cy - 20)]),
                 c.poly_mask([(cx + 29, cy - 8), (cx + 25, cy - 38), (cx + 7, cy - 20)]))
    white_mark(c, union(head, ears), color)
    face = darker(color, 0.55)
    inner = union(c.poly_mask([(cx - 24, cy - 14), (cx - 22, cy - 30), (cx - 12, cy - 20)]),
                  c.poly_mask([(cx + 24, cy - 14), (cx + 22, cy - 30), (cx + 12, cy - 20)]))
    c.paint(inner, (247, 170, 190))
    for ex in (-11, 11):
        c.paint(c.ellipse_mask(cx + ex - 4, cy - 8, cx + ex + 4, cy + 3), face)
        c.paint(c.circle_mask(cx + ex - 1.3, cy - 5, 1.6), (255, 255, 255))
    c.paint(c.poly_mask([(cx - 4, cy + 5), (cx + 4, cy + 5), (cx, cy + 9)]), (232, 120, 140))
    c.paint(c.line_mask([(cx - 7, cy + 12), (cx - 3.5, cy + 14), (cx, cy + 11),
                         (cx + 3.5, cy + 14), (cx + 7, cy + 12)], 2.2), face)
    for side in (-1, 1):
        for dy in (-1, 5):
            c.paint(c.line_mask([(cx + side * 17, cy + 6 + dy * 0.6),
                                 (cx + side * 34, cy + 2 + dy * 1.4)], 2.0), face, 0.7)
    return c.result()


def air_bubble():
    c = Canvas(BUBBLE, BUBBLE)
    cx = cy = 65
    r = 62
    body = c.circle_mask(cx, cy, r)
    grad = c.radial(cx, cy, r)
    tint = ramp(grad, [(0, (220, 244, 255)), (1, (255, 255, 255))])
    alpha = intersect(grad.point(lambda v: int(30 + 120 * (v / 255) ** 3)), body)
    c.paint(alpha, tint)
    c.paint(c.ring_mask(cx, cy, r - 2, 4), (255, 255, 255), 0.85)
    c.paint(c.ring_mask(cx, cy, r - 6, 3, blur=1.5), (200, 235, 255), 0.5)
    # A faint rainbow sheen like a soap bubble.
    sheen = intersect(c.ring_mask(cx, cy, r - 12, 7, blur=3),
                      c.ellipse_mask(cx, cy - 10, cx + r, cy + r))
    c.paint(sheen, (255, 200, 240), 0.35)
    specular(c, cx, cy, r)
    return c.result()


def lightning_bubble():
    c = Canvas(BUBBLE, BUBBLE)
    color = hex_rgb("#5B49B8")
    shaded_ball(c, 65, 65, 62, color)
    bolt = [(74, 14), (38, 70), (61, 70), (50, 117), (93, 55), (69, 55), (86, 14)]
    m = c.poly_mask(bolt)
    c.shadow(m, 0, 2, 3, 0.6, darker(color, 0.6))
    c.paint(c.line_mask(bolt + bolt[:1], 7, blur=3), (255, 240, 140), 0.55)
    grad = c.vertical(14, 117)
    c.paint(m, ramp(grad, [(0, (255, 255, 235)), (1, (255, 214, 60))]))
    return c.result()


def facet_shade(base, angle, light=-135):
    """Brightness of a facet facing 'angle' (degrees) with light from the top left."""
    k = math.cos(math.radians(angle - light))
    return lighter(base, 0.45 * k) if k > 0 else darker(base, -0.35 * k)


def rock_bubble():
    c = Canvas(BUBBLE, BUBBLE)
    rnd = random.Random(31)
    cx = cy = 65
    base = hex_rgb("#8C9198")
    n = 9
    outer, inner = [], []
    for i in range(n):
        a = 2 * math.pi * (i + rnd.uniform(-0.2, 0.2)) / n
        ro = 61 * rnd.uniform(0.9, 1.0)
        outer.append((cx + ro * math.cos(a), cy + ro * math.sin(a)))
        a2 = a + math.pi / n
        ri = 30 * rnd.uniform(0.8, 1.1)
        inner.append((cx - 6 + ri * math.cos(a2), cy - 6 + ri * math.sin(a2)))
    shape = c.poly_mask(outer)
    c.shadow(shape, 0, 2, 2, 0.35)
    for i in range(n):
        o0, o1 = outer[i], outer[(i + 1) % n]
        i0, i1 = inner[(i - 1) % n], inner[i]
        for tri in ((o0, o1, i1), (o0, i1, i0)):
            mx = sum(p[0] for p in tri) / 3 - cx
            my = sum(p[1] for p in tri) / 3 - cy
            ang = math.degrees(math.atan2(my, mx))
            c.paint(c.poly_mask(tri), facet_shade(base, ang))
    c.paint(c.poly_mask(inner), lighter(base, 0.22))
    edges = c.mask()
    d = ImageDraw.Draw(edges)
    for i in range(n):
        d.line(c.pts([outer[i], inner[i]]), fill=255, width=5)
        d.line(c.pts([outer[i], inner[(i - 1) % n]]), fill=255, width=5)
    d.line(c.pts(inner + inner[:1]), fill=255, width=5)
    c.paint(intersect(edges, shape), lighter(base, 0.55), 0.45)
    c.paint(c.line_mask(outer + outer[:1], 3.4), darker(base, 0.45))
    specular(c, 60, 62, 44, 0.45)
    return c.result()


def crack_lines(rnd, cx, cy, r, count):
    lines = []
    for k in range(count):
        a = 2 * math.pi * (k + rnd.uniform(0, 0.6)) / count + 0.4
        pts = []
        rr = r * 0.97
        while rr > r * rnd.uniform(0.25, 0.45):
            jitter = rnd.uniform(-0.35, 0.35)
            pts.append((cx + rr * math.cos(a + jitter * 0.3), cy + rr * math.sin(a + jitter * 0.3)))
            rr -= r * rnd.uniform(0.14, 0.22)
        lines.append(pts)
        if count > 3 and len(pts) > 2:
            bx, by = pts[1]
            b = a + rnd.choice((-0.7, 0.7))
            lines.append([(bx, by), (bx - 14 * math.cos(b), by - 14 * math.sin(b))])
    return lines


def black_hole(stage):
    c = Canvas(BUBBLE, BUBBLE)
    cx = cy = 65
    r = 62
    body = shaded_ball(c, cx, cy, r, hex_rgb("#2B1A52"), spec=False)
    arms = c.mask()
    d = ImageDraw.Draw(arms)
    for k in range(3):
        a0 = k * 2 * math.pi / 3
        pts = []
        for i in range(60):
            t = i / 59
            rr = 10 + 46 * t
            a = a0 + t * 2.6 * math.pi / 2
            pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
        for i in range(len(pts) - 1):
            w = int((2 + 6 * (1 - i / len(pts))) * 4)
            d.line(c.pts(pts[i:i + 2]), fill=255, width=w)
    arms = intersect(c.blurred(arms, 1.8), body)
    c.paint(arms, (186, 120, 255), 0.8)
    c.paint(c.circle_mask(cx, cy, 26, blur=7), (120, 60, 220), 0.7)
    c.paint(c.circle_mask(cx, cy, 15, blur=1.5), (6, 2, 14))
    c.paint(c.ring_mask(cx, cy, 16, 2.5, blur=1), (230, 200, 255), 0.7)
    if stage:
        rnd = random.Random(100 + stage)
        for pts in crack_lines(rnd, cx, cy, r, 2 if stage == 1 else 5):
            m = intersect(c.line_mask(pts, 3.2), body)
            c.shadow(m, 0.8, 1.2, 0.8, 0.8, (0, 0, 0))
            c.paint(m, (236, 226, 255))
    specular(c, cx, cy, r, 0.7)
    return c.result()


def gem(number):
    # Shown at 0.5: 170 points across, filling the ring of empty cells around its own.
    size = 340
    color = COLOUR_BY_NUMBER[number]
    c = Canvas(size, size)
    cx = cy = 170
    ro, rt = 164, 86
    outer = [(cx + ro * math.cos(math.radians(45 * i + 22.5 - 90)),
              cy + ro * math.sin(math.radians(45 * i + 22.5 - 90))) for i in range(8)]
    table = [(cx + rt * math.cos(math.radians(45 * i - 90)),
              cy + rt * math.sin(math.radians(45 * i - 90))) for i in range(8)]
    shape = c.poly_mask(outer)
    c.shadow(shape, 0, 5, 5, 0.35)
    for i in range(8):
        t0, t1 = table[i], table[(i + 1) % 8]
        o_prev, o_i = outer[(i - 1) % 8], outer[i]
        for tri, bias in (((t0, t1, o_i), 0.0), ((o_prev, t0, o_i), 0.12)):
            mx = sum(p[0] for p in tri) / 3 - cx
            my = sum(p[1] for p in tri) / 3 - cy
            shade = facet_shade(color, math.degrees(math.atan2(my, mx)))
            c.paint(c.poly_mask(tri), darker(shade, bias))
    tmask = c.poly_mask(table)
    grad = c.radial(cx - 39, cy - 47, 156)
    c.paint(tmask, ramp(grad, [(0, lighter(color, 0.6)), (1, lighter(color, 0.05))]))
    edges = c.mask()
    d = ImageDraw.Draw(edges)
    for i in range(8):
        d.line(c.pts([table[i], outer[i]]), fill=255, width=11)
        d.line(c.pts([table[i], outer[(i - 1) % 8]]), fill=255, width=11)
    d.line(c.pts(table + table[:1]), fill=255, width=11)
    c.paint(intersect(edges, shape), (255, 255, 255), 0.35)
    c.paint(c.line_mask(outer + outer[:1], 7), darker(color, 0.45))
    white_mark(c, symbol_mask(c, SYMBOL_BY_NUMBER[number], cx, cy + 2, 86), color)
    c.paint(c.poly_mask(star_points(92, 88, 26, 5.5, 4, 0)), (255, 255, 255), 0.95)
    return c.result()


def cloud():
    """A puff that hides the whole bubble under it (65 points), drawn a little larger."""
    c = Canvas(160, 150)
    puffs = [(80, 40, 38), (44, 54, 35), (116, 53, 36), (26, 92, 28), (134, 92, 28),
             (80, 82, 56), (52, 112, 32), (108, 112, 32)]
    m = c.rrect_mask(10, 76, 150, 144, 30)
    for x, y, r in puffs:
        m = union(m, c.circle_mask(x, y, r))
    c.shadow(m, 0, 4, 4, 0.28, (60, 90, 140))
    grad = c.vertical(2, 146)
    c.paint(m, ramp(grad, [(0, (255, 255, 255)), (0.6, (246, 250, 255)), (1, (206, 220, 238))]))
    hi = intersect(union(c.circle_mask(72, 50, 28, blur=4), c.circle_mask(46, 50, 16, blur=3)), m)
    c.paint(hi, (255, 255, 255), 0.8)
    return c.result()


def star_shape(c, cx, cy, r_out, top, bottom, edge, shadow=True):
    pts = star_points(cx, cy, r_out, r_out * 0.48)
    m = union(c.poly_mask(pts), c.line_mask(pts + pts[:1], r_out * 0.16))
    if shadow:
        c.shadow(m, 0, r_out * 0.05, r_out * 0.06, 0.3)
    c.paint(m, edge)
    inner = star_points(cx, cy + r_out * 0.02, r_out * 0.86, r_out * 0.41)
    im = union(c.poly_mask(inner), c.line_mask(inner + inner[:1], r_out * 0.1))
    grad = c.vertical(cy - r_out, cy + r_out * 0.8)
    c.paint(im, ramp(grad, [(0, top), (1, bottom)]))
    hi = star_points(cx - r_out * 0.06, cy - r_out * 0.1, r_out * 0.5, r_out * 0.22)
    c.paint(c.poly_mask(hi, blur=r_out * 0.05), (255, 255, 255), 0.35)
    return m


GOLD_TOP, GOLD_BOTTOM, GOLD_EDGE = (255, 236, 140), (247, 168, 20), (196, 118, 10)


def star_tile(rim=True):
    """The star tile; its gold rim reaches past a bubble that covers the tile."""
    if not rim:
        c = Canvas(90, 90)
        star_shape(c, 45, 48, 42, GOLD_TOP, GOLD_BOTTOM, GOLD_EDGE)
        return c.result()
    c = Canvas(130, 130)
    cx = cy = 65
    # Shown at 0.7: radius 60 is 42 points, clear of a covering bubble's 32.5.
    c.paint(c.ring_mask(cx, cy, 56, 10, blur=4), (255, 214, 90), 0.6)
    c.shadow(c.ring_mask(cx, cy, 55, 5), 0, 1, 1.2, 0.35)
    c.paint(c.ring_mask(cx, cy, 55, 5), ramp(c.vertical(8, 122), [(0, GOLD_TOP), (1, GOLD_BOTTOM)]))
    c.paint(c.ring_mask(cx, cy, 57.5, 1.4), GOLD_EDGE, 0.9)
    c.paint(c.ring_mask(cx, cy, 52.5, 1.4), GOLD_EDGE, 0.9)
    for k in range(8):
        a = math.radians(k * 45 - 90)
        c.paint(c.circle_mask(cx + 55 * math.cos(a), cy + 55 * math.sin(a), 2.2), (255, 250, 220))
    star_shape(c, cx, cy + 3, 42, GOLD_TOP, GOLD_BOTTOM, GOLD_EDGE)
    return c.result()


def bomb():
    c = Canvas(BUBBLE, BUBBLE)
    cx, cy, r = 60, 74, 48
    color = hex_rgb("#34384A")
    ang = math.radians(-52)
    capx, capy = cx + (r + 2) * math.cos(ang), cy + (r + 2) * math.sin(ang)
    c.shadow(c.circle_mask(cx, cy, r), 0, 3, 3, 0.3)
    fuse = [(capx, capy)]
    for i in range(1, 13):
        t = i / 12
        fuse.append((capx + 22 * t + 6 * math.sin(t * 3.2), capy - 26 * t + 5 * math.sin(t * 5)))
    c.paint(c.line_mask(fuse, 5), (150, 110, 70))
    c.paint(c.line_mask(fuse, 2, blur=0.5), (210, 170, 120), 0.8)
    shaded_ball(c, cx, cy, r, color)
    dx, dy = math.cos(ang), math.sin(ang)
    px, py = -dy, dx
    cap = [(capx + px * 12 - dx * 8, capy + py * 12 - dy * 8),
           (capx - px * 12 - dx * 8, capy - py * 12 - dy * 8),
           (capx - px * 11 + dx * 6, capy - py * 11 + dy * 6),
           (capx + px * 11 + dx * 6, capy + py * 11 + dy * 6)]
    cm = c.poly_mask(cap)
    c.paint(cm, (120, 126, 146))
    c.paint(c.line_mask(cap + cap[:1], 2.4), (70, 74, 92))
    ex, ey = fuse[-1]
    c.paint(c.circle_mask(ex, ey, 14, blur=5), (255, 190, 60), 0.8)
    c.paint(c.poly_mask(star_points(ex, ey, 12, 4.5, 6, -90)), (255, 150, 30))
    c.paint(c.poly_mask(star_points(ex, ey, 7, 3, 6, -60)), (255, 250, 200))
    return c.result()


def fireball():
    c = Canvas(BUBBLE, BUBBLE)
    cx, cy, r = 65, 50, 40
    red, orange, yellow = (226, 70, 38), (246, 128, 36), (255, 214, 90)
    tongues = [(44, 70, 58, red), (86, 70, 54, red), (56, 72, 82, red), (75, 72, 74, red),
               (65, 74, 98, red), (52, 70, 60, orange), (78, 70, 56, orange),
               (65, 72, 78, orange), (60, 68, 50, yellow), (71, 68, 44, yellow)]
    for x, y, length, col in tongues:
        pts = [(px, 2 * y - py + length * 0.08) for px, py in drop_points(x, y, length)]
        c.paint(c.poly_mask(pts, blur=1.2), col, 0.95)
    c.paint(c.circle_mask(cx, cy, r + 7, blur=5), (255, 140, 40), 0.7)
    body = c.circle_mask(cx, cy, r)
    grad = c.radial(cx - 8, cy - 10, r * 1.45)
    c.paint(body, ramp(grad, [(0, (255, 250, 215)), (0.35, (255, 214, 90)), (0.7, (255, 136, 30)),
                              (1, (214, 70, 26))]))
    c.paint(c.ring_mask(cx, cy, r - 1.5, 3), (190, 60, 20), 0.8)
    specular(c, cx, cy, r, 0.8)
    return c.result()


def rainbow_bubble():
    c = Canvas(BUBBLE, BUBBLE)
    cx = cy = 65
    r = 62
    body = c.circle_mask(cx, cy, r)
    stripes = Image.new("RGB", (c.W * 2, c.H * 2), (0, 0, 0))
    d = ImageDraw.Draw(stripes)
    band = c.W * 2 // 9
    for i in range(9):
        col = COLOUR_BY_NUMBER[[1, 2, 3, 4, 5, 6, 7, 1, 2][i]]
        d.rectangle((0, i * band, c.W * 2, (i + 1) * band + 2), fill=col)
    stripes = stripes.rotate(-30, resample=Image.BICUBIC)
    stripes = stripes.crop((c.W // 2, c.H // 2, c.W // 2 + c.W, c.H // 2 + c.H))
    c.paint(body, stripes)
    grad = c.radial(cx - 0.38 * r, cy - 0.42 * r, 1.6 * r)
    c.paint(intersect(grad.point(lambda v: int(max(0, 150 - v * 1.4))), body), (255, 255, 255))
    c.paint(intersect(grad.point(lambda v: int(max(0, v - 150) * 1.3)), body), (40, 20, 60))
    c.paint(c.ring_mask(cx, cy, r - 1.6, 3.2), (90, 60, 110), 0.8)
    specular(c, cx, cy, r)
    return c.result()


def hairball(color_hex, seed):
    color = hex_rgb(color_hex)
    c = Canvas(48, 48)
    rnd = random.Random(seed)
    cx = cy = 24
    # The fuzz is drawn at 0.8 of its first size, leaving room for the sticker outline.
    k = 0.8
    hair = Image.new("RGBA", (c.W, c.H), (0, 0, 0, 0))
    d = ImageDraw.Draw(hair)
    for _ in range(340):
        a = rnd.uniform(0, 2 * math.pi)
        r0 = rnd.uniform(6, 14) * k
        r1 = r0 + rnd.uniform(4, 8.5) * k
        bend = rnd.uniform(-0.25, 0.25)
        p0 = (cx + r0 * math.cos(a), cy + r0 * math.sin(a))
        p1 = (cx + r1 * math.cos(a + bend), cy + r1 * math.sin(a + bend))
        light = math.cos(a - math.radians(-135))
        shade = lighter(color, 0.35 * light) if light > 0 else darker(color, -0.3 * light)
        shade = mix(shade, (255, 255, 255), rnd.uniform(0, 0.15))
        d.line(c.pts([p0, p1]), fill=shade + (255,), width=4)
    fuzz = union(c.circle_mask(cx, cy, 15.5 * k), hair.getchannel("A"))
    pin_outline(c, fuzz, color)
    shaded_ball(c, cx, cy, 15.5 * k, color, ring=False, spec=False)
    c.img.alpha_composite(hair)
    for ex in (-4.2, 4.2):
        c.paint(c.circle_mask(cx + ex, cy - 1, 3.2), (255, 255, 255))
        c.paint(c.circle_mask(cx + ex + 0.5, cy - 0.4, 1.8), (30, 24, 40))
        c.paint(c.circle_mask(cx + ex - 0.3, cy - 1.5, 0.6), (255, 255, 255))
    return c.result()


def round_dilate(mask, r):
    """The mask grown by r (supersampled) pixels with round corners: blurred, then cut low."""
    grown = mask.filter(ImageFilter.GaussianBlur(r * 0.5))
    return grown.point(lambda v: 255 if v > 10 else int(v * 25.5))


def pin_outline(c, fuzz, color):
    """A sticker outline for a small pin: a white band 2 points wide (4 px of the 2x
    picture) around a dark edge, over a soft drop shadow, so a blue pin reads on the blue
    sky and any pin reads over a jar or a booster's glow."""
    ss = c.W // 48
    edge = round_dilate(fuzz, 1.5 * ss)
    band = round_dilate(fuzz, 6.0 * ss)
    c.shadow(band, 0, 1.0, 1.4, 0.45, (20, 14, 40))
    c.paint(c.blurred(band, 0.3), (255, 255, 255), 1.0)
    c.paint(c.blurred(edge, 0.3), darker(color, 0.65), 1.0)


def aim_dot(color, booster=False):
    """A bold dot with a white rim and a soft dark halo, so that the line reads on the sky.

    Boosters get a white dot with a gold rim (the same dot for every booster)."""
    c = Canvas(24, 24)
    c.shadow(c.circle_mask(12, 12, 10.5), 0, 0.6, 1.2, 0.45, (30, 20, 60))
    rim = (255, 200, 60) if booster else (255, 255, 255)
    c.paint(c.circle_mask(12, 12, 10.5), rim)
    core = (250, 250, 255) if booster else color
    shaded_ball(c, 12, 12, 8.2, core, ring=False, spec=False)
    c.paint(c.circle_mask(9.6, 9.2, 2.4, blur=0.3), (255, 255, 255), 0.85)
    return c.result()


def build():
    """Yield (relative path, picture) for every bubble-related picture."""
    white = (255, 255, 255)
    for key, _, hexc, symbol in PLAIN:
        yield f"FX_Bubble/pics/bubble_{key}.png", plain_bubble(hex_rgb(hexc), symbol)
        yield f"point/bubble_{key}.png", aim_dot(hex_rgb(hexc))
    yield "FX_Bubble/pics/fx_cat.png", cat_bubble()
    yield "point/fx_cat.png", aim_dot(COLOUR_BY_NUMBER[5])
    yield "FX_Bubble/pics/bubble_air.png", air_bubble()
    yield "FX_Bubble/pics/bubble_lightning.png", lightning_bubble()
    yield "FX_Bubble/pics/bubble_rock.png", rock_bubble()
    yield "FX_Bubble/pics/heidong.png", black_hole(0)
    yield "FX_Bubble/pics/heidong_1.png", black_hole(1)
    yield "FX_Bubble/pics/heidong_2.png", black_hole(2)
    for n in range(1, 8):
        yield f"FX_Bubble/pics/gem_{n}.png", gem(n)
    for name in ("bubble_air", "bubble_lightning", "bubble_rock", "heidong", "gem"):
        yield f"point/{name}.png", aim_dot(white)
    yield "point/fx_hong.png", aim_dot(white, booster=True)
    yield "FX_Bubble/pics/fx_yunduo.png", cloud()
    yield "FX_Bubble/pics/fx_star.png", star_tile()
    yield "FX_Skill/pics/fx_zhadan.png", bomb()
    yield "FX_Skill/pics/fx_fireball.png", fireball()
    yield "FX_Skill/pics/fx_caiqiu.png", rainbow_bubble()
    for i, (name, hexc) in enumerate(HAIRBALLS):
        yield f"FX_Maoqiu/pics/fx_maoqiu_{name}.png", hairball(hexc, 70 + i)
