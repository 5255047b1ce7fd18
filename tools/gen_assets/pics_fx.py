"""Effect pictures the animation files use: glows, rings, sparks, the bolt, the combo word,
the tutorial finger, the gift box and the victory star rays."""
import math

from PIL import ImageFilter

from canvas import (Canvas, darker, hex_rgb, intersect, lighter, ramp, star_points, subtract,
                    union)
from pics_bubbles import PLAIN
from pics_ui import outlined_text

WHITE = (255, 255, 255)
GOLD = (255, 200, 60)


def soft_glow(size, inner, outer, strength=1.0):
    """A round glow fading from its middle to nothing at the edge."""
    c = Canvas(size, size)
    r = size / 2
    grad = c.radial(r, r, r * 0.98)
    colours = ramp(grad, [(0, inner), (0.45, outer), (1, outer)])
    alpha = grad.point(lambda v: int(255 * strength * max(0.0, 1 - v / 255) ** 1.1))
    c.paint(alpha, colours)
    return c.result()


def pop_ring():
    c = Canvas(130, 130)
    c.paint(c.ring_mask(65, 65, 56, 7, blur=2.5), WHITE, 0.85)
    c.paint(c.ring_mask(65, 65, 56, 3), WHITE)
    return c.result()


def spark():
    c = Canvas(48, 48)
    c.paint(c.circle_mask(24, 24, 13, blur=5), GOLD, 0.7)
    c.paint(c.poly_mask(star_points(24, 24, 22, 4, 4, -90)), (255, 244, 190))
    c.paint(c.poly_mask(star_points(24, 24, 11, 3, 4, -45)), WHITE, 0.9)
    c.paint(c.circle_mask(24, 24, 4, blur=1), WHITE)
    return c.result()


def bolt():
    c = Canvas(80, 300)
    pts = [(52, 4), (18, 128), (42, 128), (20, 296), (66, 104), (40, 104), (60, 4)]
    m = c.poly_mask(pts)
    c.paint(c.poly_mask(pts, blur=9), (255, 230, 120), 0.8)
    c.paint(m, (255, 222, 70))
    core = c.poly_mask([(53, 16), (26, 122), (46, 122), (28, 270), (58, 110), (36, 110), (56, 16)])
    c.paint(core, (255, 252, 226))
    return c.result()


# Shard colours of the kinds that burst into pieces: the plain colours, then the specials.
SHARDS = [(key, hex_rgb(h)) for key, _, h, _ in PLAIN] + [
    ("lightning", hex_rgb("#5B49B8")), ("rock", (138, 143, 153)), ("air", (214, 236, 255)),
    ("heidong", (88, 52, 128))]


def shard(color):
    """A curved piece of a bubble's shell: light on its outer edge, the colour's own dark inside."""
    c = Canvas(36, 36)
    pts = [(4, 10), (18, 3), (32, 9), (27, 19), (19, 33), (11, 22)]
    m = c.poly_mask(pts, blur=0.4)
    c.shadow(m, 0, 1, 1.5, 0.35, darker(color, 0.6))
    c.paint(m, ramp(c.vertical(3, 33), [(0, lighter(color, 0.5)), (0.45, color),
                                        (1, darker(color, 0.3))]))
    c.paint(c.line_mask([(6, 10), (18, 5), (30, 10)], 2.6, blur=0.5), (255, 255, 255), 0.85)
    return c.result()


def row_bolt():
    """A horizontal jagged bolt the width of the field, for a lightning row."""
    c = Canvas(720, 90)
    rnd_y = [45, 30, 58, 36, 62, 28, 50, 66, 34, 54, 24, 48, 60, 38, 52, 30, 45]
    step = 720 / (len(rnd_y) - 1)
    pts = [(i * step, y) for i, y in enumerate(rnd_y)]
    c.paint(c.line_mask(pts, 26, blur=12), (190, 170, 255), 0.75)
    c.paint(c.line_mask(pts, 11, blur=2), (255, 226, 90))
    c.paint(c.line_mask(pts, 4.5), (255, 253, 235))
    for k in (4, 10):
        x, y = pts[k]
        twig = [(x, y), (x + 26, y - 18 if k == 10 else y + 18), (x + 40, 6 if k == 10 else 84)]
        c.paint(c.line_mask(twig, 5, blur=1.2), (255, 226, 90), 0.9)
    return c.result()


def ember():
    """A small soft flame dot: the fireball leaves a trail of these."""
    c = Canvas(40, 40)
    c.paint(c.circle_mask(20, 20, 17, blur=6), (255, 120, 30), 0.7)
    c.paint(c.circle_mask(20, 20, 10, blur=3), (255, 200, 80))
    c.paint(c.circle_mask(20, 20, 5, blur=1.5), (255, 250, 220))
    return c.result()


def light_ball():
    c = Canvas(100, 100)
    c.paint(c.circle_mask(50, 50, 36, blur=7), (150, 205, 255), 0.75)
    grad = c.radial(44, 42, 34)
    c.paint(c.circle_mask(50, 50, 30, blur=3),
            ramp(grad, [(0, WHITE), (0.6, (220, 238, 255)), (1, (150, 200, 255))]))
    c.paint(c.ring_mask(50, 50, 36, 2.5, blur=1.5), WHITE, 0.7)
    return c.result()


def combo_word():
    c = Canvas(220, 64)
    outlined_text(c, "COMBO", 110, 32, 44, fill=(255, 214, 64))
    return c.result()


def finger():
    """A white pointing hand, the fingertip at the top middle."""
    c = Canvas(100, 120)
    hand = union(c.rrect_mask(36, 6, 60, 70, 12), c.rrect_mask(24, 50, 84, 112, 20))
    for x in (60, 72):
        hand = union(hand, c.rrect_mask(x - 2, 44, x + 12, 80, 7))
    hand = union(hand, c.rrect_mask(14, 58, 34, 92, 9))
    c.shadow(hand, 2, 4, 3, 0.35)
    c.paint(hand, (92, 76, 120))
    # The dark edge stays as a 2-point outline around the white glove.
    inner = hand.filter(ImageFilter.MinFilter(13))
    c.paint(inner, ramp(c.vertical(6, 112), [(0, WHITE), (1, (226, 228, 240))]))
    c.paint(c.rrect_mask(41, 10, 55, 22, 6), (255, 222, 230), 0.9)
    return c.result()


def gift_box():
    c = Canvas(160, 150)
    red, ribbon = (230, 72, 96), (255, 214, 72)
    box = c.rrect_mask(20, 62, 140, 144, 10)
    lid = c.rrect_mask(12, 40, 148, 70, 10)
    c.shadow(union(box, lid), 0, 4, 4, 0.3)
    c.paint(box, ramp(c.vertical(62, 144), [(0, red), (1, darker(red, 0.25))]))
    c.paint(lid, ramp(c.vertical(40, 70), [(0, lighter(red, 0.2)), (1, red)]))
    c.paint(union(c.rrect_mask(70, 40, 90, 144, 3), c.rrect_mask(12, 48, 148, 60, 3)), ribbon)
    for sign in (-1, 1):
        loop = c.ellipse_mask(80 + sign * 8 - 22, 12, 80 + sign * 8 + 22, 44)
        hole = c.ellipse_mask(80 + sign * 10 - 10, 21, 80 + sign * 10 + 10, 35)
        c.paint(subtract(loop, hole), darker(ribbon, 0.08))
    c.paint(c.circle_mask(80, 40, 9), lighter(ribbon, 0.2))
    c.paint(c.rrect_mask(26, 66, 34, 136, 4, blur=2), WHITE, 0.3)
    return c.result()


def star_rays():
    c = Canvas(240, 240)
    m = c.mask()
    for i in range(12):
        a = math.radians(i * 30)
        w = math.radians(6)
        pts = [(120, 120), (120 + 118 * math.cos(a - w), 120 + 118 * math.sin(a - w)),
               (120 + 118 * math.cos(a + w), 120 + 118 * math.sin(a + w))]
        m = union(m, c.poly_mask(pts))
    fade = c.radial(120, 120, 118).point(lambda v: 255 - v)
    c.paint(intersect(c.blurred(m, 1.5), fade), (255, 236, 150), 0.9)
    c.paint(c.circle_mask(120, 120, 40, blur=14), (255, 240, 180), 0.8)
    return c.result()


def build():
    """Yield (relative path, picture) for every effect picture."""
    yield "FX_Bubble/pics/fx_pop_ring.png", pop_ring()
    yield "FX_Skill/pics/fx_flash.png", soft_glow(160, (255, 250, 220), (255, 150, 40))
    yield "FX_Skill/pics/fx_glow.png", soft_glow(200, (255, 246, 200), (255, 190, 60), 0.85)
    yield "FX_Skill/pics/fx_glow_violet.png", soft_glow(200, (250, 230, 255), (190, 110, 255), 0.85)
    yield "FX_Skill/pics/fx_spark.png", spark()
    yield "FX_Skill/pics/fx_bolt.png", bolt()
    yield "FX_Skill/pics/fx_bolt_row.png", row_bolt()
    yield "FX_Skill/pics/fx_ember.png", ember()
    for key, color in SHARDS:
        yield f"FX_Bubble/pics/fx_shard_{key}.png", shard(color)
    yield "FX_Skill/pics/fx_combo_word.png", combo_word()
    yield "oldEffect/pics/lightball.png", light_ball()
    yield "oldEffect/pics/win_star_rays.png", star_rays()
    yield "UI/UI/Guid/tutorialFinger/finger.png", finger()
    yield "FX_Bubble/pics/fx_libaohe1.png", gift_box()
