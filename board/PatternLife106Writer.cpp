/*
 * Writes the "#Life 1.06" header, then "x y" for each nonzero cell in row order, counted from the
 * top-left cell at 0 0; values above 1 become plain live cells.
 */
#include "board/PatternFormats.h"
#include "board/PatternText.h"
#include "board/PatternWriters.h"

std::string WriteLife106(const unsigned char* cells, int width, int height)
{
    std::string out = "#Life 1.06\n";
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (cells[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)
                    + static_cast<std::size_t>(x)]
                != 0)
                out += std::to_string(x) + " " + std::to_string(y) + "\n";
    return out;
}
