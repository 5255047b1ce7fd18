#pragma once

// A grid cell; (-1, -1) is a bubble that is not on the grid.
struct RowCol {
    int row = -1;
    int column = -1;

    constexpr RowCol() = default;
    constexpr RowCol(int r, int c) : row(r), column(c) {}
    constexpr bool operator==(const RowCol&) const = default;
};

// A cell as the nearest-free-cell lookup returns it: floats, row first; callers truncate.
struct RowColF {
    float row = -1.0f;
    float column = -1.0f;

    constexpr RowColF() = default;
    constexpr RowColF(float r, float c) : row(r), column(c) {}
    constexpr RowCol toRowCol() const { return RowCol(static_cast<int>(row), static_cast<int>(column)); }
    constexpr bool operator==(const RowColF&) const = default;
};
