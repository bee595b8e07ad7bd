/*
 * Advances a board of width x height cell bytes one generation under rule, in place: a first pass
 * adds, in scratch, one to each of the eight neighbours of every live interior cell, and a second
 * pass rewrites every cell from its count and returns the block of cells whose byte changed.
 */
#include "board/BoardStep.h"

#include <cstddef>
#include <cstring>

StepChanges StepBoardByRule(
    unsigned char* cells, unsigned char* scratch, int width, int height, const CLifeRule& rule)
{
    const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // Counts start at zero on each call, so scratch needs no contents between calls; it must hold
    // width x height bytes.
    std::memset(scratch, 0, n);
    // Only cells off the outer ring add to counts, so a border cell is updated but never counted
    // as a neighbour.
    for (int y = 1; y < height - 1; ++y) {
        for (int x = 1; x < width - 1; ++x) {
            if (cells[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)
                    + static_cast<std::size_t>(x)]
                == 0)
                continue;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (dx != 0 || dy != 0)
                        ++scratch[static_cast<std::size_t>(y + dy) * static_cast<std::size_t>(width)
                            + static_cast<std::size_t>(x + dx)];
        }
    }
    StepChanges changes;
    bool any = false;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t i
                = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
            const int count = scratch[i];
            const unsigned char old = cells[i];
            // Example under B3/S23: a dead cell with count 3 becomes 1; a live cell with count 2
            // keeps its old byte (a 7 stays 7); with count 3 it both survives and is born, so it
            // becomes 1.
            const unsigned char next = old == 0 ? (rule.IsBorn(count) ? 1 : 0)
                : rule.Survives(count)          ? (rule.IsBorn(count) ? 1 : old)
                                                : 0;
            if (next == old)
                continue;
            cells[i] = next;
            if (!any) {
                changes = {x, y, x + 1, y + 1};
                any = true;
            }
            // Rows are scanned downward, so the first change fixes the top and each later one can
            // only widen left and right or lower the bottom.
            changes.left = x < changes.left ? x : changes.left;
            changes.right = x + 1 > changes.right ? x + 1 : changes.right;
            changes.bottom = y + 1;
        }
    }
    return changes;
}
