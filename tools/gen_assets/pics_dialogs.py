"""Pictures of the pause, props and tutorial dialogs: the switch-off mark and the arrow."""
import math

from canvas import Canvas, hex_rgb, union

INK = (43, 33, 64)
RED = hex_rgb("#E5484D")


def switch_off():
    """A red slash laid over a round switch button while its sound is off."""
    c = Canvas(90, 90)
    m = c.line_mask([(22, 22), (68, 68)], 12)
    c.shadow(m, 0, 2, 2, 0.45, INK)
    c.paint(c.line_mask([(22, 22), (68, 68)], 16), (255, 255, 255))
    c.paint(m, RED)
    return c.result()


ARROWS = {"": 0, "_up": 90, "_left": 180, "_upright": 35, "_upleft": 145}


def arrow(degrees):
    """A white arrow pointing at `degrees` (0 right, 90 up), for the tutorial pages."""
    c = Canvas(120, 120)
    a = math.radians(degrees)
    ux, uy = math.cos(a), -math.sin(a)
    px, py = -uy, ux
    tail = (60 - 48 * ux, 60 - 48 * uy)
    base = (60 + 22 * ux, 60 + 22 * uy)
    tip = (60 + 52 * ux, 60 + 52 * uy)
    head = [(base[0] + 18 * px, base[1] + 18 * py), tip, (base[0] - 18 * px, base[1] - 18 * py)]
    m = union(c.line_mask([tail, (60 + 30 * ux, 60 + 30 * uy)], 12), c.poly_mask(head))
    c.shadow(m, 0, 2, 1.5, 0.45, INK)
    c.paint(m, (255, 255, 255))
    return c.result()


def build():
    yield "UI/UI/common/switch_off.png", switch_off()
    for suffix, degrees in ARROWS.items():
        yield f"UI/UI/Guid/guid_arrow{suffix}.png", arrow(degrees)
