"""The victory dialog's celebration: the ribbon behind its title and the confetti pieces."""
from canvas import Canvas, darker, hex_rgb, lighter, ramp, union

RIBBON = hex_rgb("#D9475A")
# Okabe-Ito colours, as the bubbles, plus white.
CONFETTI = [("red", "#D55E00"), ("gold", "#F0E442"), ("green", "#009E73"), ("sky", "#56B4E9"),
            ("pink", "#CC79A7"), ("white", "#FFFFFF")]


def ribbon(w=560, h=120):
    """A banner with folded tails; the band's middle (20..92) holds a 44-point title."""
    c = Canvas(w, h)
    tail = darker(RIBBON, 0.3)
    fold = darker(RIBBON, 0.5)
    for side in (1, -1):
        x0 = 0 if side == 1 else w
        def sx(v):
            return x0 + side * v
        tails = c.poly_mask([(sx(2), 40), (sx(78), 40), (sx(78), 108), (sx(2), 108), (sx(26), 74)])
        c.shadow(tails, 0, 3, 3, 0.3)
        c.paint(tails, ramp(c.vertical(40, 108), [(0, lighter(tail, 0.1)), (1, darker(tail, 0.1))]))
        c.paint(c.poly_mask([(sx(58), 92), (sx(78), 92), (sx(78), 108)]), fold)
    band = c.rrect_mask(58, 16, w - 58, 94, 6)
    c.shadow(band, 0, 4, 4, 0.35)
    c.paint(band, ramp(c.vertical(16, 94), [(0, lighter(RIBBON, 0.25)), (0.55, RIBBON),
                                            (1, darker(RIBBON, 0.15))]))
    c.paint(c.rrect_mask(66, 21, w - 66, 34, 5, blur=1.5), (255, 255, 255), 0.35)
    edges = union(c.rrect_mask(58, 16, w - 58, 20, 2), c.rrect_mask(58, 90, w - 58, 94, 2))
    c.paint(edges, darker(RIBBON, 0.25), 0.6)
    return c.result()


def confetti(color):
    """A small curled strip, 18 x 28 pixels, with a light edge so it reads on the dim cover."""
    c = Canvas(18, 28)
    body = c.rrect_mask(3, 2, 15, 26, 3)
    c.paint(body, ramp(c.vertical(2, 26), [(0, lighter(color, 0.35)), (0.5, color),
                                           (1, darker(color, 0.2))]))
    c.paint(c.rrect_mask(5, 4, 9, 24, 2, blur=0.6), (255, 255, 255), 0.45)
    return c.result()


def build():
    yield "UI/UI/common/ribbon.png", ribbon()
    for name, hexc in CONFETTI:
        yield f"UI/UI/common/confetti_{name}.png", confetti(hex_rgb(hexc))
