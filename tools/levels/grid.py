"""Board grid helpers shared by the level designer and the content checker.

The board is 200 rows; even rows hold 11 cells, odd rows 10 and sit half a cell to the
right. Neighbours come in the game's own order (left, right, above, below, and the two
on the other side), so flood fills here match the game's.
"""

ROWS = 200
ROW_PITCH = 0.8657598394923444  # in cell diameters


def ncols(row):
    return 11 - (row & 1)


def valid(row, col):
    return 0 <= row < ROWS and 0 <= col < ncols(row)


def around(row, col):
    if not valid(row, col):
        return []
    d = col - 1 if row % 2 == 0 else col + 1
    cand = [(row, col - 1), (row, col + 1), (row - 1, col), (row + 1, col), (row - 1, d), (row + 1, d)]
    return [p for p in cand if valid(*p)]


def gx(row, col):
    """Horizontal position in cell diameters; 0 to 10 with the board's centre at 5."""
    return col + 0.5 * (row & 1)


def gy(row):
    return row * ROW_PITCH


def mirror(row, col):
    return (row, ncols(row) - 1 - col)


def axial(row, col):
    return (col - (row - (row & 1)) // 2, row)


def hexdist(a, b):
    q1, r1 = axial(*a)
    q2, r2 = axial(*b)
    dq, dr = q1 - q2, r1 - r2
    return max(abs(dq), abs(dr), abs(dq + dr))


def anchored(cells):
    """Cells reachable from row 0 through occupied neighbours: the ones that hang."""
    seen = {c for c in cells if c[0] == 0}
    todo = sorted(seen)
    while todo:
        cur = todo.pop()
        for n in around(*cur):
            if n in cells and n not in seen:
                seen.add(n)
                todo.append(n)
    return seen
