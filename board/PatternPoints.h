#pragma once

#include "board/PatternFormats.h"

#include <algorithm>
#include <cstdint>

// Cells of the formats that place them anywhere, negative coordinates included: Life 1.06 and
// 1.05. For the readers of board/ only.

// The formats read in two passes over the text: the first finds the extent of the live cells,
// the second, once the extent fits the largest pattern, sets them. Memory stays the pattern's own
// however many cells the text names.
class CPointBounds {
public:
    void operator()(std::int64_t x, std::int64_t y)
    {
        if (m_bEmpty) {
            m_nLeft = m_nRight = x;
            m_nTop = m_nBottom = y;
            m_bEmpty = false;
        }
        m_nLeft = std::min(m_nLeft, x);
        m_nRight = std::max(m_nRight, x);
        m_nTop = std::min(m_nTop, y);
        m_nBottom = std::max(m_nBottom, y);
    }

    // Sizes pattern to the extent found; TooLarge when it passes the largest pattern.
    PatternError SizePattern(CPattern& pattern) const
    {
        if (m_bEmpty)
            return PatternError::None;
        if (m_nRight - m_nLeft >= kMaxPatternSide || m_nBottom - m_nTop >= kMaxPatternSide)
            return PatternError::TooLarge;
        pattern.m_nWidth = static_cast<int>(m_nRight - m_nLeft + 1);
        pattern.m_nHeight = static_cast<int>(m_nBottom - m_nTop + 1);
        pattern.m_nStride = static_cast<std::size_t>(pattern.m_nWidth);
        pattern.m_cells.resize(pattern.m_nStride * static_cast<std::size_t>(pattern.m_nHeight));
        return PatternError::None;
    }
    // Sets the live cell (x, y) of a pattern sized by SizePattern.
    void Set(CPattern& pattern, std::int64_t x, std::int64_t y) const
    {
        pattern.m_cells[static_cast<std::size_t>(y - m_nTop) * pattern.m_nStride
            + static_cast<std::size_t>(x - m_nLeft)]
            = 1;
    }

private:
    bool m_bEmpty = true;
    std::int64_t m_nLeft = 0;
    std::int64_t m_nRight = 0;
    std::int64_t m_nTop = 0;
    std::int64_t m_nBottom = 0;
};

template <typename Parse> PatternError ReadInTwoPasses(Parse parse, CPattern& pattern)
{
    CPointBounds bounds;
    PatternError error = parse([&bounds](std::int64_t x, std::int64_t y) { bounds(x, y); });
    if (error == PatternError::None)
        error = bounds.SizePattern(pattern);
    if (error == PatternError::None && !pattern.m_cells.empty())
        parse([&](std::int64_t x, std::int64_t y) { bounds.Set(pattern, x, y); });
    return error;
}
