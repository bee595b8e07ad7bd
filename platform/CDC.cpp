/*
 * Fills each nonzero cell of a row between its two x edges (xEdges holds count + 1) in that cell's
 * colour.
 */
#include "CDC.h"

void CDC::FillCellRow(
    int top, int bottom, const int* xEdges, const std::uint8_t* cells, int count, const COLORREF* colours)
{
    for (int i = 0; i < count; ++i) {
        if (cells[i] != 0)
            FillSolidRect(CRect{xEdges[i], top, xEdges[i + 1], bottom}, colours[ColourIndex(cells[i])]);
    }
}
