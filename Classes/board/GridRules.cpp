/*
 * Lists the cells that touch a given cell on a staggered grid.
 */
#include "board/GridRules.h"

AroundCells aroundCells(int row, int column) {
    AroundCells out;
    if (!IsValidPos(row, column)) return out;
    // Odd rows are shifted right, so (3, 4) also touches column 5 above and below, while (2, 4)
    // touches column 3.
    const int side = (row & 1) ? column + 1 : column - 1;
    const RowCol candidates[6] = {{row, column - 1}, {row, column + 1}, {row - 1, column},
                                  {row + 1, column}, {row - 1, side},   {row + 1, side}};
    for (const RowCol& cell : candidates) {
        if (IsValidPos(cell.row, cell.column)) out.cells[out.count++] = cell;
    }
    return out;
}

void GetAround(int row, int column, std::vector<RowCol>& out) {
    for (const RowCol& cell : aroundCells(row, column)) out.push_back(cell);
}
