"""The browser page's app icons (app/web/icons/): a heart bubble on the page's navy."""
from PIL import Image

import pics_bubbles
from canvas import Canvas, hex_rgb

NAVY = (0x14, 0x21, 0x3d, 255)
SIZES = (192, 512)


def icon(size):
    # Drawn large once, so both sizes come from the same picture.
    big = 512
    c = Canvas(big, big)
    pics_bubbles.shaded_ball(c, big / 2, big / 2, big * 0.36, hex_rgb("#D55E00"))
    pics_bubbles.white_mark(c, pics_bubbles.symbol_mask(c, "heart", big / 2, big / 2 + 6, big * 0.31), hex_rgb("#D55E00"))
    img = Image.new("RGBA", (big, big), NAVY)
    # The whole square is the page's navy: launchers mask it to their own shape.
    img.alpha_composite(c.result())
    return img if size == big else img.resize((size, size), Image.LANCZOS)


def build():
    """Yield (file name, picture) for each icon size."""
    for size in SIZES:
        yield f"icon-{size}.png", icon(size)
