"""Field shapes and colourings for the level designer.

Shapes are sets of (row, column) cells. They are written in board geometry (x in cell
diameters, 0 to 10, centre 5) so that they come out symmetric on the staggered grid.
"""

import math

from grid import ROWS, around, anchored, gx, hexdist, mirror, ncols, valid


def _rows(r0, r1):
    return range(max(0, r0), min(ROWS - 1, r1) + 1)


def _where(r0, r1, test):
    return {(r, c) for r in _rows(r0, r1) for c in range(ncols(r)) if test(r, gx(r, c))}


def block(r0, r1, x0=0.0, x1=10.0):
    return _where(r0, r1, lambda r, x: x0 - 1e-9 <= x <= x1 + 1e-9)


def taper(r0, r1, top, bottom, cx=5.0):
    """Half-width `top` at row r0 growing or shrinking linearly to `bottom` at r1."""
    span = max(1, r1 - r0)
    return _where(r0, r1, lambda r, x: abs(x - cx) <= top + (bottom - top) * (r - r0) / span + 1e-9)


def diamond(cr, half_rows, half_width, cx=5.0):
    return _where(int(cr - half_rows), int(cr + half_rows) + 1,
                  lambda r, x: abs(x - cx) / half_width + abs(r - cr) / half_rows <= 1.0 + 1e-9)


def ellipse(cr, cx, half_rows, half_width):
    return _where(int(cr - half_rows), int(cr + half_rows) + 1,
                  lambda r, x: ((r - cr) / half_rows) ** 2 + ((x - cx) / half_width) ** 2 <= 1.0 + 1e-9)


def ring(cr, cx, half_rows, half_width, thickness):
    inner = ellipse(cr, cx, half_rows - thickness, half_width - thickness)
    return ellipse(cr, cx, half_rows, half_width) - inner


def strands(r0, r1, centres, half):
    return _where(r0, r1, lambda r, x: any(abs(x - cx) <= half + 1e-9 for cx in centres))


def _triangle(t):
    t = t % 1.0
    return 4.0 * abs(t - 0.5) - 1.0


def zigzag(r0, r1, amp, period, half, phase=0.0, cx=5.0):
    return _where(r0, r1, lambda r, x: abs(x - (cx + amp * _triangle((r - r0) / period + phase))) <= half + 1e-9)


def lattice(r0, r1, spacing=3):
    """A full block with a regular pattern of single holes."""
    holes = set()
    for r in _rows(r0 + 1, r1 - 1):
        if (r - r0) % 3 == 1:
            shift = ((r - r0) // 3) % 2
            for c in range(1 + shift, ncols(r) - 1, spacing):
                holes.add((r, c))
    return block(r0, r1) - holes


def ladder(r0, r1, rung=4):
    rails = strands(r0, r1, [0.5, 9.5], 0.6)
    rungs = {(r, c) for r in _rows(r0, r1) if (r - r0) % rung == rung - 1 for c in range(ncols(r))}
    return rails | rungs


def hang(cells):
    """Adds pillars that climb from every loose part to the hanging field, so nothing falls
    at the first shot: only row 0 holds bubbles up."""
    cells = set(cells)
    while True:
        loose = cells - anchored(cells)
        if not loose:
            return cells
        r, c = min(loose, key=lambda p: (p[0], abs(gx(*p) - 5.0)))
        x0 = gx(r, c)
        hanging = anchored(cells)
        while r > 0 and not any(n in hanging for n in around(r, c)):
            ups = [n for n in around(r, c) if n[0] == r - 1]
            r, c = min(ups, key=lambda p: (abs(gx(*p) - x0), p[1]))
            cells.add((r, c))


# ---- colourings: each maps the cells of one part of the field to colour indices 0..n-1

def colour_bands(cells, n, rng, height=2, offset=0):
    return {p: ((p[0] // height) + offset) % n for p in cells}


def colour_stripes(cells, n, rng, width=2.0, offset=0):
    return {p: (int(gx(*p) // width) + offset) % n for p in cells}


def colour_diagonal(cells, n, rng, width=2.0, slope=0.5, offset=0):
    return {p: (int((gx(*p) + slope * p[0]) // width) + offset) % n for p in cells}


def colour_rings(cells, n, rng, centre, width=1, offset=0):
    return {p: (hexdist(p, centre) // width + offset) % n for p in cells}


def colour_patches(cells, n, rng, size=4, mirrored=False):
    """Voronoi patches of about `size` cells; neighbouring patches get different colours
    where the palette allows. `mirrored` makes the right half copy the left."""
    cells = set(cells)
    half = {p for p in cells if gx(*p) <= 5.0} if mirrored else cells
    pool = sorted(half)
    k = max(1, round(len(pool) / size))
    seeds = rng.sample(pool, min(k, len(pool)))
    owner = {p: min(range(len(seeds)), key=lambda i: (hexdist(p, seeds[i]), i)) for p in pool}
    touching = {i: set() for i in range(len(seeds))}
    for p, i in owner.items():
        for q in around(*p):
            j = owner.get(q)
            if j is not None and j != i:
                touching[i].add(j)
    seed_colour = {}
    for i in range(len(seeds)):
        used = {seed_colour[j] for j in touching[i] if j in seed_colour}
        free = [c for c in range(n) if c not in used] or list(range(n))
        seed_colour[i] = rng.choice(free)
    out = {p: seed_colour[owner[p]] for p in pool}
    if mirrored:
        for p in cells - half:
            m = mirror(*p)
            out[p] = out.get(m, rng.randrange(n))
    return out


def colour(cells, n, rng, scheme):
    name, args = scheme[0], dict(scheme[1]) if len(scheme) > 1 else {}
    table = {
        "bands": colour_bands, "stripes": colour_stripes, "diagonal": colour_diagonal,
        "rings": colour_rings, "patches": colour_patches,
    }
    return table[name](cells, n, rng, **args)


def round_centre(cells):
    rows = sorted({r for r, _ in cells})
    r = rows[len(rows) // 2]
    return (r, 5 if r % 2 == 0 else 4)


def circle_mask(centre_row, radius):
    """Geometric disc, used for small tile groups."""
    return {(r, c) for r in _rows(centre_row - radius, centre_row + radius) for c in range(ncols(r))
            if math.hypot(gx(r, c) - 5.0, (r - centre_row) * 0.866) <= radius + 1e-9}


__all__ = [n for n in dir() if not n.startswith("_")] + ["valid"]
