/*
 * Holds the pieces shared by the pattern readers and writers: a zero-filled cell buffer that
 * readers fill, the whole-board comment that writers emit and readers parse back, rule parsing,
 * and the switches that choose a reader or writer by format. ReadPatternText detects a format and
 * calls ReadPattern, which clears the pattern, drops a byte order mark and hands the text to that
 * format's reader. WritePattern and PatternLosesValues take a row-major array of width bytes a
 * row.
 */
#include "board/PatternFormats.h"

#include "board/PatternReaders.h"
#include "board/PatternText.h"
#include "board/PatternWriters.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

CPatternCells::~CPatternCells()
{
    // m_p only ever comes from std::calloc or std::realloc in reserve, so std::free matches it;
    // after release it is null.
    std::free(m_p);
}

CPatternCells::CPatternCells(CPatternCells&& other) noexcept
    : m_p(std::exchange(other.m_p, nullptr))
    , m_nSize(std::exchange(other.m_nSize, 0))
    , m_nCapacity(std::exchange(other.m_nCapacity, 0))
    , m_nClean(std::exchange(other.m_nClean, 0))
{ }

CPatternCells& CPatternCells::operator=(CPatternCells&& other) noexcept
{
    if (this != &other) {
        std::free(m_p);
        m_p = std::exchange(other.m_p, nullptr);
        m_nSize = std::exchange(other.m_nSize, 0);
        m_nCapacity = std::exchange(other.m_nCapacity, 0);
        m_nClean = std::exchange(other.m_nClean, 0);
    }
    return *this;
}

void CPatternCells::reserve(std::size_t n)
{
    if (n <= m_nCapacity)
        return;
    if (m_p == nullptr) {
        // calloc returns zeroed bytes, so every byte is zero and m_nClean can start at 0.
        m_p = static_cast<unsigned char*>(std::calloc(n, 1));
        if (m_p == nullptr)
            throw std::bad_alloc();
        m_nCapacity = n;
        m_nClean = 0;
        return;
    }
    auto* moved = static_cast<unsigned char*>(std::realloc(m_p, n));
    if (moved == nullptr)
        throw std::bad_alloc();
    m_p = moved;
    // realloc keeps the old bytes, including the zero ones past m_nClean, but not the new tail;
    // zeroing that tail keeps every byte past m_nClean zero.
    std::memset(m_p + m_nCapacity, 0, n - m_nCapacity);
    m_nCapacity = n;
}

void CPatternCells::resize(std::size_t n)
{
    if (n <= m_nSize) {
        // The bytes given up may hold values: they are no longer known to be zero.
        m_nClean = std::max(m_nClean, m_nSize);
        m_nSize = n;
        return;
    }
    if (n > m_nCapacity)
        reserve(std::max(n, m_nCapacity * 2));
    // Only bytes below m_nClean can hold old values, since those past it are already zero. For
    // example, size 10 shrunk to 4 leaves m_nClean at 10, and growing to 12 then zeroes bytes 4 to
    // 9 only.
    if (m_nSize < m_nClean)
        std::memset(m_p + m_nSize, 0, std::min(n, m_nClean) - m_nSize);
    m_nSize = n;
}

unsigned char* CPatternCells::release()
{
    // The caller now owns the bytes and frees them with std::free; this buffer starts over empty.
    m_nSize = m_nCapacity = m_nClean = 0;
    return std::exchange(m_p, nullptr);
}

namespace {

bool TakeText(std::string_view& s, std::string_view text)
{
    if (s.substr(0, text.size()) != text)
        return false;
    s.remove_prefix(text.size());
    return true;
}

} // namespace

bool ParseWholeBoardMark(std::string_view comment, int& width, int& height, int& generation)
{
    std::string_view s = TrimPatternText(comment);
    std::int64_t w = 0;
    std::int64_t h = 0;
    std::int64_t g = 0;
    // The trimmed comment must be exactly the mark, the width, " x ", the height, ", generation "
    // and the generation, with nothing after. On any mismatch, width, height and generation keep
    // the values they had.
    if (!TakeText(s, kWholeBoardMark) || !TakePatternNumber(s, w) || !TakeText(s, " x ")
        || !TakePatternNumber(s, h) || !TakeText(s, ", generation ") || !TakePatternNumber(s, g)
        || !s.empty())
        return false;
    // Sides outside kMinBoardSide to kMaxPatternSide, or a generation outside the 32-bit range,
    // reject the mark, so the casts below cannot overflow.
    if (w < kMinBoardSide || w > kMaxPatternSide || h < kMinBoardSide || h > kMaxPatternSide || g < INT32_MIN
        || g > INT32_MAX)
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    generation = static_cast<int>(g);
    return true;
}

std::string WholeBoardComment(int width, int height, int generation)
{
    return std::string(kWholeBoardMark) + std::to_string(width) + " x " + std::to_string(height)
        + ", generation " + std::to_string(generation);
}

void SetPatternRule(CPattern& pattern, std::string_view written)
{
    pattern.m_rule = TrimPatternText(written);
    pattern.m_lifeRule = CLifeRule::Parse(pattern.m_rule);
    const std::optional<CLifeGrid> grid = CLifeGrid::Parse(pattern.m_rule);
    // A suffix that names no grid leaves the rule unknown: it is reported as written.
    if (!grid)
        pattern.m_lifeRule.reset();
    pattern.m_grid = grid.value_or(CLifeGrid());
}

PatternError ReadPattern(PatternFormat format, std::string_view text, CPattern& pattern)
{
    // Clearing first gives each reader an empty pattern with Conway's rule, whatever the caller
    // passed in.
    pattern = CPattern();
    text = SkipByteOrderMark(text);
    switch (format) {
    case PatternFormat::Rle:
        return ReadRle(text, pattern);
    case PatternFormat::Plaintext:
        return ReadPlaintext(text, pattern);
    case PatternFormat::Life106:
        return ReadLife106(text, pattern);
    case PatternFormat::Life105:
        return ReadLife105(text, pattern);
    }
    return PatternError::NotPattern;
}

PatternError ReadPatternText(std::string_view text, std::string_view extension, CPattern& pattern)
{
    pattern = CPattern();
    const std::optional<PatternFormat> format = DetectPatternFormat(text, extension);
    if (!format)
        return PatternError::NotPattern;
    const PatternError error = ReadPattern(*format, text, pattern);
    // Known by its extension alone, text that breaks the format was never a pattern (a letter
    // saved as .rle), not a damaged one.
    if (error == PatternError::Damaged && !DetectPatternFormat(text, {}))
        return PatternError::NotPattern;
    return error;
}

std::string WritePattern(
    PatternFormat format, const unsigned char* cells, int width, int height, int generation)
{
    switch (format) {
    case PatternFormat::Rle:
        return WriteRle(cells, width, height, generation);
    case PatternFormat::Plaintext:
        return WritePlaintext(cells, width, height, generation);
    case PatternFormat::Life106:
    case PatternFormat::Life105:
        // Life105 goes to the Life 1.06 writer as well, which takes no generation.
        return WriteLife106(cells, width, height);
    }
    return {};
}

bool PatternLosesValues(PatternFormat format, const unsigned char* cells, int width, int height)
{
    // RLE keeps every cell value, so only the other formats are checked for values above 1.
    if (format == PatternFormat::Rle)
        return false;
    const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    return std::any_of(cells, cells + n, [](unsigned char c) { return c > 1; });
}
