/*
 * Reads Life 1.05 text. '#' lines set the rule or start a block at a given offset, and the lines
 * of '.' and '*' under a block are its rows. ParseLife105 walks the text and calls visit for each
 * live cell, so ReadInTwoPasses can run it once to find the extent and again to set the cells.
 */
#include "board/PatternFormats.h"
#include "board/PatternPoints.h"
#include "board/PatternReaders.h"
#include "board/PatternText.h"

#include <algorithm>
#include <cstdint>

namespace {

template <typename Visit> PatternError ParseLife105(std::string_view text, CPattern& pattern, Visit visit)
{
    std::int64_t blockX = 0;
    std::int64_t blockY = 0;
    std::int64_t row = 0;
    CPatternLines lines(text);
    std::string_view line;
    while (lines.Next(line)) {
        std::string_view s = TrimPatternText(line);
        if (!s.empty() && s.front() == '#') {
            if (s.size() >= 2 && s[1] == 'N') {
                // The normal rule: Conway's, which names no rule of its own.
                SetPatternRule(pattern, {});
            } else if (s.size() >= 2 && s[1] == 'R') {
                SetPatternRule(pattern, s.substr(2));
            } else if (s.size() >= 2 && s[1] == 'P') {
                s = TrimPatternText(s.substr(2));
                // A bare "#P" places its block at the origin.
                blockX = 0;
                blockY = 0;
                if (!s.empty()) {
                    if (!TakePatternNumber(s, blockX))
                        return PatternError::Damaged;
                    s = TrimPatternText(s);
                    if (!TakePatternNumber(s, blockY) || !TrimPatternText(s).empty())
                        return PatternError::Damaged;
                }
                row = 0;
            }
            continue;
        }
        for (std::size_t x = 0; x < s.size(); ++x) {
            if (s[x] == '*')
                visit(blockX + static_cast<std::int64_t>(x), blockY + row);
            else if (s[x] != '.')
                return PatternError::Damaged;
        }
        // An empty line still counts as a row of the block; the cap keeps a long text from
        // overflowing the row count.
        row = std::min(row + 1, kPatternNumberCap);
    }
    return PatternError::None;
}

} // namespace

PatternError ReadLife105(std::string_view text, CPattern& pattern)
{
    // The pattern is captured so that each pass can set the rule from #N and #R lines; the second
    // pass sets it again to the same value.
    return ReadInTwoPasses(
        [text, &pattern](auto visit) { return ParseLife105(text, pattern, visit); }, pattern);
}
