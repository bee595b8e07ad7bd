#include "board/PatternFormats.h"
#include "board/PatternText.h"
#include "board/PatternWriters.h"

#include <algorithm>

std::string WritePlaintext(const unsigned char* cells, int width, int height, int generation)
{
    std::string out = "!" + WholeBoardComment(width, height, generation) + "\n";
    int last = height;
    while (last > 0) {
        const unsigned char* row
            = cells + static_cast<std::size_t>(last - 1) * static_cast<std::size_t>(width);
        if (std::any_of(row, row + width, [](unsigned char c) { return c != 0; }))
            break;
        --last;
    }
    // At least one row, so that even an empty board reads as plaintext.
    last = std::max(last, 1);
    for (int y = 0; y < last; ++y) {
        const unsigned char* row = cells + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        int end = width;
        while (end > 0 && row[end - 1] == 0)
            --end;
        // An empty row keeps one dead cell, so that no reader takes it for nothing.
        if (end == 0)
            out += '.';
        for (int x = 0; x < end; ++x)
            out += row[x] != 0 ? 'O' : '.';
        out += '\n';
    }
    return out;
}
