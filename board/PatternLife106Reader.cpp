/*
 * Reads Life 1.06 text, one "x y" live cell per content line, through ReadInTwoPasses:
 * ParseLife106 reports each cell to visit, first to find the extent and then to set it.
 */
#include "board/PatternFormats.h"
#include "board/PatternPoints.h"
#include "board/PatternReaders.h"
#include "board/PatternText.h"

#include <cstdint>

namespace {

template <typename Visit> PatternError ParseLife106(std::string_view text, Visit visit)
{
    CPatternLines lines(text);
    std::string_view s;
    while (lines.NextContent(s)) {
        std::int64_t x = 0;
        std::int64_t y = 0;
        // A blank must follow x, and nothing may follow y.
        if (!TakePatternNumber(s, x) || s.empty() || !IsPatternBlank(s.front()))
            return PatternError::Damaged;
        s = TrimPatternText(s);
        if (!TakePatternNumber(s, y) || !s.empty())
            return PatternError::Damaged;
        visit(x, y);
    }
    return PatternError::None;
}

} // namespace

PatternError ReadLife106(std::string_view text, CPattern& pattern)
{
    return ReadInTwoPasses([text](auto visit) { return ParseLife106(text, visit); }, pattern);
}
