/*
 * Reads plaintext. Lines starting with '!' are comments, and any of them may carry the whole-board
 * mark; every other line is a row of '.' dead and 'O' or '*' live cells, set into a CRowGrid.
 */
#include "board/PatternFormats.h"
#include "board/PatternReaders.h"
#include "board/PatternRows.h"
#include "board/PatternText.h"

#include <algorithm>
#include <cstdint>

PatternError ReadPlaintext(std::string_view text, CPattern& pattern)
{
    bool marked = false;
    int markWidth = 0;
    int markHeight = 0;
    int markGeneration = 0;
    CRowGrid grid;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::int64_t y = 0;
    CPatternLines lines(text);
    std::string_view line;
    while (lines.Next(line)) {
        if (!line.empty() && line.front() == '!') {
            if (ParseWholeBoardMark(line.substr(1), markWidth, markHeight, markGeneration))
                marked = true;
            continue;
        }
        // Trailing blanks are dropped, and a line left empty still takes a row, so blank lines
        // inside a pattern keep the rows below them in place.
        while (!line.empty() && IsPatternBlank(line.back()))
            line.remove_suffix(1);
        if (!line.empty()) {
            if (y >= kMaxPatternSide || line.size() > static_cast<std::size_t>(kMaxPatternSide))
                return PatternError::TooLarge;
            for (std::size_t x = 0; x < line.size(); ++x) {
                const char c = line[x];
                if (c == 'O' || c == '*')
                    grid.SetRun(static_cast<std::int64_t>(x), y, 1, 1);
                else if (c != '.')
                    return PatternError::Damaged;
            }
            width = std::max(width, static_cast<std::int64_t>(line.size()));
            height = y + 1;
        }
        ++y;
    }
    // The mark's extent is used only when every row fits inside it: a 100 x 80 mark over rows 3
    // wide and 2 tall gives a 100 x 80 board.
    if (marked && (width > markWidth || height > markHeight))
        marked = false;
    return FinishRowPattern(grid, pattern, marked ? markWidth : width, marked ? markHeight : height, marked,
        markWidth, markHeight, markGeneration);
}
