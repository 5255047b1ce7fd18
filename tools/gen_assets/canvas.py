"""Drawing helpers: supersampled RGBA layers, masks, gradients and fixed-seed noise.

Everything is drawn at SS times the final size and scaled down with LANCZOS so that
edges come out smooth. Callers work in final-pixel coordinates; Canvas scales them.
"""
import math

from PIL import Image, ImageDraw, ImageFilter, ImageFont

SS = 4
FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
FONT_REGULAR = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"

_DIST = None


def _distance_map():
    """512x512 L image: 0 at the centre, 255 at distance 256 and beyond."""
    global _DIST
    if _DIST is None:
        n = 512
        data = bytearray(n * n)
        for y in range(n):
            dy = y + 0.5 - n / 2
            row = y * n
            for x in range(n):
                dx = x + 0.5 - n / 2
                d = math.sqrt(dx * dx + dy * dy) / (n / 2)
                data[row + x] = 255 if d >= 1.0 else int(d * 255 + 0.5)
        _DIST = Image.frombytes("L", (n, n), bytes(data))
    return _DIST


def hex_rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def mix(a, b, t):
    """Blend colour a towards b by t (0..1)."""
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def lighter(c, t):
    return mix(c, (255, 255, 255), t)


def darker(c, t):
    return mix(c, (0, 0, 0), t)


def ramp(mask, stops):
    """Map an L mask (0..255) through colour stops [(t 0..1, (r, g, b)), ...] to RGB."""
    luts = ([], [], [])
    for v in range(256):
        t = v / 255
        lo = stops[0]
        hi = stops[-1]
        for i in range(len(stops) - 1):
            if stops[i][0] <= t <= stops[i + 1][0]:
                lo, hi = stops[i], stops[i + 1]
                break
        if t <= stops[0][0]:
            c = stops[0][1]
        elif t >= stops[-1][0]:
            c = stops[-1][1]
        else:
            f = (t - lo[0]) / max(1e-9, hi[0] - lo[0])
            c = mix(lo[1], hi[1], f)
        for ch in range(3):
            luts[ch].append(c[ch])
    bands = [mask.point(luts[ch]) for ch in range(3)]
    return Image.merge("RGB", bands)


class Canvas:
    """An RGBA picture drawn at SS times its final size."""

    def __init__(self, w, h, bg=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.W, self.H = w * SS, h * SS
        self.img = Image.new("RGBA", (self.W, self.H), bg)

    # -- coordinates
    def s(self, v):
        return v * SS

    def pts(self, points):
        return [(x * SS, y * SS) for x, y in points]

    # -- masks (L images at supersampled size)
    def mask(self):
        return Image.new("L", (self.W, self.H), 0)

    def circle_mask(self, cx, cy, r, blur=0):
        m = self.mask()
        ImageDraw.Draw(m).ellipse(self.box(cx - r, cy - r, cx + r, cy + r), fill=255)
        return self.blurred(m, blur)

    def ellipse_mask(self, x0, y0, x1, y1, blur=0):
        m = self.mask()
        ImageDraw.Draw(m).ellipse(self.box(x0, y0, x1, y1), fill=255)
        return self.blurred(m, blur)

    def ring_mask(self, cx, cy, r, width, blur=0):
        m = self.mask()
        ImageDraw.Draw(m).ellipse(self.box(cx - r, cy - r, cx + r, cy + r), outline=255,
                                  width=max(1, int(width * SS)))
        return self.blurred(m, blur)

    def poly_mask(self, points, blur=0):
        m = self.mask()
        ImageDraw.Draw(m).polygon(self.pts(points), fill=255)
        return self.blurred(m, blur)

    def rrect_mask(self, x0, y0, x1, y1, r, blur=0):
        m = self.mask()
        ImageDraw.Draw(m).rounded_rectangle(self.box(x0, y0, x1, y1), radius=r * SS, fill=255)
        return self.blurred(m, blur)

    def line_mask(self, points, width, blur=0, round_caps=True):
        m = self.mask()
        d = ImageDraw.Draw(m)
        p = self.pts(points)
        wpx = max(1, int(width * SS))
        d.line(p, fill=255, width=wpx, joint="curve")
        if round_caps:
            for x, y in (p[0], p[-1]):
                d.ellipse((x - wpx / 2, y - wpx / 2, x + wpx / 2, y + wpx / 2), fill=255)
        return self.blurred(m, blur)

    def text_mask(self, text, cx, cy, size, font=FONT_BOLD, stroke=0):
        m = self.mask()
        f = ImageFont.truetype(font, int(size * SS))
        ImageDraw.Draw(m).text((cx * SS, cy * SS), text, font=f, fill=255, anchor="mm",
                               stroke_width=int(stroke * SS), stroke_fill=255)
        return m

    def blurred(self, m, blur):
        if blur:
            m = m.filter(ImageFilter.GaussianBlur(blur * SS))
        return m

    def box(self, x0, y0, x1, y1):
        return (x0 * SS, y0 * SS, x1 * SS, y1 * SS)

    # -- gradients (L images at supersampled size)
    def radial(self, cx, cy, r):
        """0 at (cx, cy), 255 at distance r and beyond."""
        size = max(2, int(2 * r * SS))
        g = _distance_map().resize((size, size), Image.BILINEAR)
        m = Image.new("L", (self.W, self.H), 255)
        m.paste(g, (int(cx * SS - size / 2), int(cy * SS - size / 2)))
        return m

    def vertical(self, y0, y1):
        """0 at y0, 255 at y1."""
        g = Image.linear_gradient("L").resize((self.W, max(2, int((y1 - y0) * SS))),
                                              Image.BILINEAR)
        m = Image.new("L", (self.W, self.H), 0)
        m.paste(255, (0, int(y1 * SS), self.W, self.H))
        m.paste(g, (0, int(y0 * SS)))
        return m

    # -- painting
    def paint(self, mask, fill, opacity=1.0):
        """Composite a colour or RGB image through mask (times opacity)."""
        if isinstance(fill, tuple):
            layer = Image.new("RGBA", (self.W, self.H), fill[:3] + (255,))
        else:
            layer = fill.convert("RGBA")
        a = mask if opacity >= 1.0 else mask.point(lambda v: int(v * opacity + 0.5))
        layer.putalpha(a)
        self.img.alpha_composite(layer)

    def shadow(self, mask, dx, dy, blur, opacity, color=(0, 0, 0)):
        m = mask.transform(mask.size, Image.AFFINE, (1, 0, -dx * SS, 0, 1, -dy * SS))
        self.paint(self.blurred(m, blur), color, opacity)

    def clip(self, mask):
        """Limit everything drawn so far to mask."""
        a = self.img.getchannel("A")
        self.img.putalpha(Image.composite(a, Image.new("L", a.size, 0), mask))

    def paste_picture(self, pic, cx, cy, size):
        """Place a final-size picture (scaled to size x size) centred at (cx, cy)."""
        big = pic.resize((int(size * SS), int(size * SS)), Image.LANCZOS)
        layer = Image.new("RGBA", (self.W, self.H), (0, 0, 0, 0))
        layer.paste(big, (int((cx - size / 2) * SS), int((cy - size / 2) * SS)))
        self.img.alpha_composite(layer)

    def result(self):
        return self.img.resize((self.w, self.h), Image.LANCZOS)


def intersect(a, b):
    from PIL import ImageChops
    return ImageChops.multiply(a, b)


def subtract(a, b):
    from PIL import ImageChops
    return ImageChops.subtract(a, b)


def union(a, b):
    from PIL import ImageChops
    return ImageChops.lighter(a, b)


def invert(a):
    from PIL import ImageChops
    return ImageChops.invert(a)


def scale_mask(m, k):
    return m.point(lambda v: int(v * k + 0.5))


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def heart_points(cx, cy, size, steps=90):
    pts = []
    for i in range(steps):
        t = 2 * math.pi * i / steps
        x = 16 * math.sin(t) ** 3
        y = -(13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t))
        pts.append((cx + x * size / 34, cy + (y + 2) * size / 34))
    return pts


def drop_points(cx, cy, size, steps=80):
    """A teardrop with its point up, centred on (cx, cy)."""
    r = size * 0.33
    by = cy + size * 0.17
    ty = cy - size * 0.5
    theta = math.acos(r / (by - ty))
    a0 = -math.pi / 2 + theta
    a1 = 3 * math.pi / 2 - theta
    pts = [(cx, ty)]
    for i in range(steps + 1):
        a = a0 + (a1 - a0) * i / steps
        pts.append((cx + r * math.cos(a), by + r * math.sin(a)))
    return pts


def horizontal(c, x0, x1):
    """0 at x0, 255 at x1 (an L image at the canvas's supersampled size)."""
    g = Image.linear_gradient("L").rotate(90, expand=True)
    g = g.resize((max(2, int((x1 - x0) * SS)), c.H), Image.BILINEAR)
    m = Image.new("L", (c.W, c.H), 0)
    m.paste(255, (int(x1 * SS), 0, c.W, c.H))
    m.paste(g, (int(x0 * SS), 0))
    return m
