/*
 * Default batch drawing for CDC, built only on FillSolidRect, MoveTo and LineTo, so a backend that
 * overrides nothing else still draws whole cell blocks.
 */
#include "platform/framework/CDC.h"

void CDC::FillCellRow(
    int top, int bottom, const int* xEdges, const std::uint8_t* cells, int count, const COLORREF* colours)
{
    for (int i = 0; i < count; ++i) {
        if (cells[i] != 0)
            FillSolidRect(CRect{xEdges[i], top, xEdges[i + 1], bottom}, colours[ColourIndex(cells[i])]);
    }
}

void CDC::FillCellRows(const int* yEdges, int rows, const int* xEdges, const std::uint8_t* cells,
    std::size_t stride, int count, const COLORREF* colours, COLORREF background)
{
    // The background goes down first, so cells with byte 0, which FillCellRow skips, show it.
    FillSolidRect(CRect{xEdges[0], yEdges[0], xEdges[count], yEdges[rows]}, background);
    for (int r = 0; r < rows; ++r)
        FillCellRow(
            yEdges[r], yEdges[r + 1], xEdges, cells + static_cast<std::size_t>(r) * stride, count, colours);
}

void CDC::DrawGridLines(const int* yEdges, int rows, const int* xEdges, int count)
{
    // Only the top edge of each row and the left edge of each column are drawn; the bottom and
    // right borders are not.
    for (int r = 0; r < rows; ++r) {
        MoveTo(xEdges[0], yEdges[r]);
        LineTo(xEdges[count], yEdges[r]);
    }
    for (int c = 0; c < count; ++c) {
        MoveTo(xEdges[c], yEdges[0]);
        LineTo(xEdges[c], yEdges[rows]);
    }
}
