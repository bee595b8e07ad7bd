#include "board/PatternFormats.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>

// The blocks of RLE runs take SSE2, which every x86-64 processor has.
#if defined(__x86_64__) || defined(_M_X64)
#define GW_RLE_BLOCKS 1
#include <emmintrin.h>
#endif

namespace {

// Numbers in a pattern are taken up to this bound; anything larger lies outside every board
// anyway, so counts and coordinates never overflow.
constexpr std::int64_t kNumberCap = std::int64_t{1} << 40;

// The comment that marks a copy of a whole board, before its size and generation.
constexpr std::string_view kWholeBoardMark = "Gridwick whole board ";

// Longest line of a written RLE copy.
constexpr std::size_t kMaxLineLength = 70;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (IsBlank(s.front()) || s.front() == '\n'))
        s.remove_prefix(1);
    while (!s.empty() && (IsBlank(s.back()) || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix)
{
    if (s.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (Lower(s[i]) != Lower(prefix[i]))
            return false;
    return true;
}

// Splits text into lines at any line end: "\n", "\r\n" or a lone "\r".
class CLineReader {
public:
    explicit CLineReader(std::string_view text)
        : m_text(text)
    { }
    bool Next(std::string_view& line)
    {
        if (m_pos >= m_text.size())
            return false;
        const std::size_t end = m_text.find_first_of("\r\n", m_pos);
        const std::size_t stop = end == std::string_view::npos ? m_text.size() : end;
        line = m_text.substr(m_pos, stop - m_pos);
        m_pos = end == std::string_view::npos ? m_text.size() : end + 1;
        if (end != std::string_view::npos && m_text[end] == '\r' && m_pos < m_text.size()
            && m_text[m_pos] == '\n')
            ++m_pos;
        return true;
    }
    std::size_t Position() const { return m_pos; }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

// A whole signed number at the front of s, capped to +-kNumberCap; s loses it. False when s
// does not start with one.
bool TakeNumber(std::string_view& s, std::int64_t& value)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
        negative = s[i] == '-';
        ++i;
    }
    if (i >= s.size() || !IsDigit(s[i]))
        return false;
    std::int64_t v = 0;
    for (; i < s.size() && IsDigit(s[i]); ++i)
        v = std::min(v * 10 + (s[i] - '0'), kNumberCap);
    value = negative ? -v : v;
    s.remove_prefix(i);
    return true;
}

bool TakeText(std::string_view& s, std::string_view text)
{
    if (s.substr(0, text.size()) != text)
        return false;
    s.remove_prefix(text.size());
    return true;
}

// "Gridwick whole board W x H, generation G" gives its three numbers.
bool ParseWholeBoardMark(std::string_view comment, int& width, int& height, int& generation)
{
    std::string_view s = Trim(comment);
    std::int64_t w = 0;
    std::int64_t h = 0;
    std::int64_t g = 0;
    if (!TakeText(s, kWholeBoardMark) || !TakeNumber(s, w) || !TakeText(s, " x ") || !TakeNumber(s, h)
        || !TakeText(s, ", generation ") || !TakeNumber(s, g) || !s.empty())
        return false;
    if (w < 10 || w > kMaxPatternSide || h < 10 || h > kMaxPatternSide || g < INT32_MIN || g > INT32_MAX)
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    generation = static_cast<int>(g);
    return true;
}

// What each byte is to the quick path through an RLE body.
enum class RunKind : unsigned char { digit, dead, live, rowEnd, lineEnd, blank, other };
constexpr std::array<RunKind, 256> MakeRunKinds()
{
    std::array<RunKind, 256> kinds{};
    kinds.fill(RunKind::other);
    for (char c = '0'; c <= '9'; ++c)
        kinds[static_cast<unsigned char>(c)] = RunKind::digit;
    kinds['b'] = RunKind::dead;
    kinds['.'] = RunKind::dead;
    kinds['o'] = RunKind::live;
    kinds['$'] = RunKind::rowEnd;
    kinds['\n'] = RunKind::lineEnd;
    kinds['\r'] = RunKind::lineEnd;
    for (char c : {' ', '\t', '\v', '\f'})
        kinds[static_cast<unsigned char>(c)] = RunKind::blank;
    return kinds;
}
constexpr std::array<RunKind, 256> kRunKinds = MakeRunKinds();

// Cells of the formats that run row by row from a top left of (0, 0): RLE and plaintext. Rows
// are kMaxPatternSide bytes apart and added as cells reach them, so the grid never holds more
// than the largest pattern.
class CRowGrid {
public:
    // Sets n cells from (x, y) to value; false when a live one lies outside the largest pattern.
    bool SetRun(std::int64_t x, std::int64_t y, std::int64_t n, unsigned char value)
    {
        if (value == 0 || n <= 0)
            return true;
        if (y >= kMaxPatternSide || x + n > kMaxPatternSide)
            return false;
        const std::size_t rowsNeeded = static_cast<std::size_t>(y) + 1;
        if (m_cells.size() < rowsNeeded * kStride)
            m_cells.resize(rowsNeeded * kStride);
        std::memset(&m_cells[static_cast<std::size_t>(y) * kStride + static_cast<std::size_t>(x)], value,
            static_cast<std::size_t>(n));
        m_nRight = std::max(m_nRight, x + n);
        m_nBottom = std::max(m_nBottom, y + 1);
        return true;
    }
    void ReserveRows(std::int64_t rows)
    {
        // With the last row's room for a spill, so that the rows never move once reserved.
        m_cells.reserve(static_cast<std::size_t>(std::clamp<std::int64_t>(rows, 0, kMaxPatternSide)) * kStride
            + kFillBytes);
    }
    std::int64_t Right() const { return m_nRight; }
    std::int64_t Bottom() const { return m_nBottom; }

    // The quick way through the runs of a two-state RLE body ('b', 'o', '.', counts, '$' and
    // blanks) on the rows of the largest pattern. Answers the index of the first byte left to the
    // careful path (another letter, a comment, '!', a run or row past the largest pattern), with
    // x, y, count and lineStart as that path keeps them.
    //
    // Every run is written as one 16-byte store of its value, so that no branch depends on the
    // cells: a store spills past its run into cells that the next store overwrites, and the spill
    // past a row's last run is cleared when the row ends. A digit or a line end stores 0 where the
    // next run will start, so every byte of a body stores once, whatever it is.
    //
    // On x86-64 (SSE2), blocks of 16 bytes holding only letters, digits and line ends are
    // taken at once (see RunBlock): each letter's count comes from the two bytes before it, the
    // runs' starts are a prefix sum of their counts, and the block stores its 16 fills one after
    // the other. A block that holds anything else, a count of three digits or more, a run longer
    // than 15 cells or a count split by a line end is left to the byte loop, which takes at least
    // that block and goes on to a byte where no count is pending; the blocks then take over again.
    std::size_t QuickRuns(std::string_view text, std::size_t i, std::int64_t& xInOut, std::int64_t& yInOut,
        std::int64_t& countInOut, bool& lineStartInOut)
    {
        if (yInOut >= kMaxPatternSide || xInOut > kMaxPatternSide)
            return i;
        // Locals, not the references: the cell stores may alias anything a reference points at.
        std::int64_t x = xInOut;
        std::int64_t y = yInOut;
        std::int64_t count = countInOut;
        bool lineStart = lineStartInOut;
        unsigned char* row = Row(y);
        std::int64_t rowRight = 0;
        const char* const data = text.data();
        const std::size_t size = text.size();
        bool careful = false;
        while (!careful && i < size) {
#if defined(GW_RLE_BLOCKS)
            if (count == 0 && i >= 3 && !IsDigit(data[i - 1])) {
                const std::size_t from = i;
                while (i + kBlockBytes <= size && RunBlock(data + i, row, x, rowRight))
                    i += kBlockBytes;
                if (i != from) {
                    lineStart = data[i - 1] == '\n' || data[i - 1] == '\r';
                    count = TrailingCount(data + from, data + i);
                }
            }
#endif
            // Without blocks the byte loop runs on to the careful path or the end.
            const std::size_t stop = kBlocks ? std::min(size, i + kBlockBytes) : size;
            for (; i < size; ++i) {
                if (i >= stop && count == 0 && !IsDigit(data[i - 1]))
                    break;
                const auto c = static_cast<unsigned char>(data[i]);
                const RunKind kind = kRunKinds[c];
                if (kind >= RunKind::rowEnd) {
                    if (kind == RunKind::rowEnd) {
                        const std::int64_t n = count == 0 ? 1 : count;
                        if (y + n >= kMaxPatternSide) {
                            careful = true;
                            break;
                        }
                        EndRow(row, x, y, rowRight);
                        y += n;
                        x = 0;
                        count = 0;
                        rowRight = 0;
                        lineStart = false;
                        row = Row(y);
                    } else if (kind == RunKind::lineEnd) {
                        lineStart = true;
                    } else if (kind == RunKind::other) {
                        careful = true;
                        break;
                    }
                    continue;
                }
                // Masks instead of branches: a digit runs no cells, a letter at least one.
                const std::int64_t letter = -static_cast<std::int64_t>(kind != RunKind::digit);
                const std::int64_t n = (count | static_cast<std::int64_t>(count == 0)) & letter;
                if (x + n > kMaxPatternSide) {
                    careful = true;
                    break;
                }
                const unsigned value = static_cast<unsigned>(kind) >> 1; // digit 0, dead 0, live 1
                StoreFill(row + x, value);
                if (n > kFillBytes)
                    std::memset(row + x + kFillBytes, static_cast<int>(value),
                        static_cast<std::size_t>(n - kFillBytes));
                const std::int64_t end = x + n;
                rowRight = value != 0 ? end : rowRight;
                x = end;
                const std::int64_t more
                    = std::min(count * 10 + static_cast<std::int64_t>(c - '0'), kNumberCap);
                count = more & ~letter;
                lineStart = false;
            }
        }
        EndRow(row, x, y, rowRight);
        xInOut = x;
        yInOut = y;
        countInOut = count;
        lineStartInOut = lineStart;
        return i;
    }

    // Hands the cells to pattern with an extent of width x height (at least the cells').
    void MoveInto(CPattern& pattern, int width, int height)
    {
        pattern.m_nWidth = width;
        pattern.m_nHeight = height;
        pattern.m_nStride = kStride;
        m_cells.resize(static_cast<std::size_t>(height) * kStride);
        pattern.m_cells = std::move(m_cells);
    }

private:
    static constexpr std::size_t kStride = kMaxPatternSide;
    static constexpr std::int64_t kFillBytes = 16;
    static constexpr std::size_t kBlockBytes = 16;
#if defined(GW_RLE_BLOCKS)
    static constexpr bool kBlocks = true;
#else
    static constexpr bool kBlocks = false;
#endif

    // Stores kFillBytes bytes of value (0 or 1) at p, without a branch on value.
    static void StoreFill(unsigned char* p, unsigned value)
    {
        const std::uint64_t fill = (std::uint64_t{0} - value) & std::uint64_t{0x0101010101010101};
        std::memcpy(p, &fill, sizeof fill);
        std::memcpy(p + sizeof fill, &fill, sizeof fill);
    }

    // The count that the digits just before end state, those from begin on.
    static std::int64_t TrailingCount(const char* begin, const char* end)
    {
        const char* digits = end;
        while (digits != begin && IsDigit(digits[-1]))
            --digits;
        std::int64_t count = 0;
        for (; digits != end; ++digits)
            count = std::min(count * 10 + (*digits - '0'), kNumberCap);
        return count;
    }

#if defined(GW_RLE_BLOCKS)
    // Takes the kBlockBytes bytes at p as runs on row from x, with x and rowRight as the byte loop
    // keeps them; false, and nothing stored, when the block is not for the quick way. The three
    // bytes before p are read too: they lie in the text, and the caller makes sure that a digit
    // just before p is one of a count that no run has taken yet.
    static bool RunBlock(const char* p, unsigned char* row, std::int64_t& x, std::int64_t& rowRight)
    {
        const auto load
            = [](const char* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); };
        const auto is = [](__m128i bytes, char c) { return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)); };
        // Signed compares: bytes from 0x80 up are negative, never digits.
        const auto digits = [](__m128i bytes) {
            return _mm_and_si128(
                _mm_cmpgt_epi8(bytes, _mm_set1_epi8('0' - 1)), _mm_cmplt_epi8(bytes, _mm_set1_epi8('9' + 1)));
        };
        const __m128i zeroChar = _mm_set1_epi8('0');
        const __m128i bytes = load(p);
        const __m128i before1 = load(p - 1);
        const __m128i before2 = load(p - 2);
        // Lanes where the byte 1, 2 or 3 back is the last digit, last two or last three of a count.
        const __m128i digit1 = digits(before1);
        const __m128i digit2 = _mm_and_si128(digits(before2), digit1);
        const __m128i digit3 = _mm_and_si128(digits(load(p - 3)), digit2);
        const __m128i live = is(bytes, 'o');
        const __m128i letter = _mm_or_si128(live, _mm_or_si128(is(bytes, 'b'), is(bytes, '.')));
        const __m128i lineEnd = _mm_or_si128(is(bytes, '\n'), is(bytes, '\r'));
        const __m128i known = _mm_or_si128(digits(bytes), _mm_or_si128(letter, lineEnd));

        // A letter's count: the ones, plus ten times the tens, at least 1.
        const __m128i ones = _mm_and_si128(digit1, _mm_sub_epi8(before1, zeroChar));
        const __m128i tens = _mm_and_si128(digit2, _mm_sub_epi8(before2, zeroChar));
        const __m128i tens2 = _mm_add_epi8(tens, tens);
        const __m128i tens8 = _mm_add_epi8(_mm_add_epi8(tens2, tens2), _mm_add_epi8(tens2, tens2));
        const __m128i count = _mm_max_epu8(_mm_add_epi8(ones, _mm_add_epi8(tens8, tens2)), _mm_set1_epi8(1));
        const __m128i runs = _mm_and_si128(letter, count);

        const __m128i odd = _mm_or_si128(_mm_andnot_si128(known, _mm_set1_epi8(-1)),
            _mm_or_si128(_mm_and_si128(letter, digit3),
                _mm_or_si128(_mm_and_si128(lineEnd, digit1), _mm_cmpgt_epi8(runs, _mm_set1_epi8(15)))));
        if (_mm_movemask_epi8(odd) != 0)
            return false;

        // Where each run ends: the prefix sums of the runs, at most 16 x 15 cells.
        __m128i ends = runs;
        ends = _mm_add_epi8(ends, _mm_slli_si128(ends, 1));
        ends = _mm_add_epi8(ends, _mm_slli_si128(ends, 2));
        ends = _mm_add_epi8(ends, _mm_slli_si128(ends, 4));
        ends = _mm_add_epi8(ends, _mm_slli_si128(ends, 8));
        const std::int64_t cells = _mm_extract_epi16(ends, 7) >> 8;
        if (x + cells > kMaxPatternSide)
            return false;

        // Each byte's fill is its value in all 16 bytes: the values widened to four bytes a lane,
        // four lanes to a vector, and each lane spread over the vector. The starts are taken from
        // registers, eight to one: the cell stores could alias an array.
        const __m128i values = _mm_and_si128(live, _mm_set1_epi8(1));
        const __m128i pairs[2] = {_mm_unpacklo_epi8(values, values), _mm_unpackhi_epi8(values, values)};
        const __m128i quads[4]
            = {_mm_unpacklo_epi16(pairs[0], pairs[0]), _mm_unpackhi_epi16(pairs[0], pairs[0]),
                _mm_unpacklo_epi16(pairs[1], pairs[1]), _mm_unpackhi_epi16(pairs[1], pairs[1])};
        const __m128i starts = _mm_sub_epi8(ends, runs);
        const std::uint64_t startWords[2] = {static_cast<std::uint64_t>(_mm_cvtsi128_si64(starts)),
            static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(starts, starts)))};
        unsigned char* const at = row + x;
        const auto store4 = [at](std::uint64_t start, __m128i quad) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(at + (start & 0xFF)), _mm_shuffle_epi32(quad, 0x00));
            _mm_storeu_si128(
                reinterpret_cast<__m128i*>(at + ((start >> 8) & 0xFF)), _mm_shuffle_epi32(quad, 0x55));
            _mm_storeu_si128(
                reinterpret_cast<__m128i*>(at + ((start >> 16) & 0xFF)), _mm_shuffle_epi32(quad, 0xAA));
            _mm_storeu_si128(
                reinterpret_cast<__m128i*>(at + ((start >> 24) & 0xFF)), _mm_shuffle_epi32(quad, 0xFF));
        };
        store4(startWords[0], quads[0]);
        store4(startWords[0] >> 32, quads[1]);
        store4(startWords[1], quads[2]);
        store4(startWords[1] >> 32, quads[3]);
        // The last live run's end, the largest end of a live run: the ends only grow.
        __m128i liveEnd = _mm_and_si128(live, ends);
        liveEnd = _mm_max_epu8(liveEnd, _mm_srli_si128(liveEnd, 8));
        liveEnd = _mm_max_epu8(liveEnd, _mm_srli_si128(liveEnd, 4));
        liveEnd = _mm_max_epu8(liveEnd, _mm_srli_si128(liveEnd, 2));
        liveEnd = _mm_max_epu8(liveEnd, _mm_srli_si128(liveEnd, 1));
        const std::int64_t lastLive = _mm_cvtsi128_si32(liveEnd) & 0xFF;
        rowRight = lastLive != 0 ? x + lastLive : rowRight;
        x += cells;
        return true;
    }
#endif

    // Row y, with room for a store's spill past its end.
    unsigned char* Row(std::int64_t y)
    {
        const std::size_t needed = (static_cast<std::size_t>(y) + 1) * kStride + kFillBytes;
        if (m_cells.size() < needed)
            m_cells.resize(needed);
        return &m_cells[static_cast<std::size_t>(y) * kStride];
    }
    // Clears the spill past x and takes the row's live extent.
    void EndRow(unsigned char* row, std::int64_t x, std::int64_t y, std::int64_t rowRight)
    {
        std::memset(row + x, 0, kFillBytes);
        if (rowRight > 0) {
            m_nRight = std::max(m_nRight, rowRight);
            m_nBottom = std::max(m_nBottom, y + 1);
        }
    }

    std::vector<unsigned char> m_cells;
    std::int64_t m_nRight = 0;
    std::int64_t m_nBottom = 0;
};

// Gives the pattern its extent: the stated whole board when the mark was found and everything
// fits it, else the larger of the stated size and the cells' own.
PatternError FinishRowPattern(CRowGrid& grid, CPattern& pattern, std::int64_t statedWidth,
    std::int64_t statedHeight, bool marked, int markWidth, int markHeight, int markGeneration)
{
    if (marked && markWidth == statedWidth && markHeight == statedHeight && grid.Right() <= markWidth
        && grid.Bottom() <= markHeight) {
        pattern.m_bWholeBoard = true;
        pattern.m_nGeneration = markGeneration;
    }
    const std::int64_t width = std::max(statedWidth, grid.Right());
    const std::int64_t height = std::max(statedHeight, grid.Bottom());
    if (width > kMaxPatternSide || height > kMaxPatternSide)
        return PatternError::TooLarge;
    grid.MoveInto(pattern, static_cast<int>(width), static_cast<int>(height));
    return PatternError::None;
}

void SetRule(CPattern& pattern, std::string_view rule)
{
    pattern.m_strRule = std::string(Trim(rule));
    pattern.m_bConwayRule = IsConwayRule(pattern.m_strRule);
}

// RLE

// The header "x = 3, y = 3, rule = B3/S23": items in any order, spaces optional.
PatternError ParseRleHeader(
    std::string_view line, std::int64_t& width, std::int64_t& height, CPattern& pattern)
{
    while (!line.empty()) {
        const std::size_t comma = line.find(',');
        std::string_view item = line.substr(0, comma);
        line = comma == std::string_view::npos ? std::string_view() : line.substr(comma + 1);
        const std::size_t equals = item.find('=');
        if (equals == std::string_view::npos) {
            if (Trim(item).empty())
                continue;
            return PatternError::Damaged;
        }
        const std::string_view key = Trim(item.substr(0, equals));
        std::string_view value = Trim(item.substr(equals + 1));
        if (key == "x" || key == "X" || key == "y" || key == "Y") {
            std::int64_t n = 0;
            if (!TakeNumber(value, n) || !value.empty() || n < 0)
                return PatternError::Damaged;
            if (n > kMaxPatternSide)
                return PatternError::TooLarge;
            (Lower(key[0]) == 'x' ? width : height) = n;
        } else if (StartsWithNoCase(key, "rule")) {
            SetRule(pattern, value);
        }
    }
    return PatternError::None;
}

// The cell value of a multi-state letter at text[i] (advancing i past a prefix), or -1.
int RleState(std::string_view text, std::size_t& i)
{
    const char c = text[i];
    if (c == 'b' || c == '.')
        return 0;
    if (c == 'o')
        return 1;
    if (c >= 'A' && c <= 'X')
        return c - 'A' + 1;
    if (c >= 'p' && c <= 'y') {
        if (i + 1 >= text.size() || text[i + 1] < 'A' || text[i + 1] > 'X')
            return -1;
        const int value = 25 + (c - 'p') * 24 + (text[i + 1] - 'A');
        ++i;
        return value <= 255 ? value : -1;
    }
    // Other lower-case letters stand for live cells in two-state patterns.
    if (c >= 'a' && c <= 'z')
        return 1;
    return -1;
}

PatternError ReadRle(std::string_view text, CPattern& pattern)
{
    std::int64_t width = 0;
    std::int64_t height = 0;
    bool marked = false;
    int markWidth = 0;
    int markHeight = 0;
    int markGeneration = 0;

    // Comment lines, then the header if there is one, then the body.
    CLineReader lines(text);
    std::string_view line;
    std::size_t body = 0;
    while (lines.Next(line)) {
        const std::string_view trimmed = Trim(line);
        if (trimmed.empty() || trimmed.front() == '#') {
            if (trimmed.size() >= 2 && (trimmed[1] == 'C' || trimmed[1] == 'c')
                && ParseWholeBoardMark(trimmed.substr(2), markWidth, markHeight, markGeneration))
                marked = true;
            else if (trimmed.size() >= 2 && trimmed[1] == 'r')
                SetRule(pattern, trimmed.substr(2));
            body = lines.Position();
            continue;
        }
        if ((Lower(trimmed.front()) == 'x' || Lower(trimmed.front()) == 'y')
            && Trim(trimmed.substr(1)).substr(0, 1) == "=") {
            const PatternError error = ParseRleHeader(trimmed, width, height, pattern);
            if (error != PatternError::None)
                return error;
            body = lines.Position();
        }
        break;
    }

    CRowGrid grid;
    grid.ReserveRows(height);
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::int64_t count = 0;
    bool lineStart = true;
    bool ended = false;
    for (std::size_t i = body; !ended; ++i) {
        i = grid.QuickRuns(text, i, x, y, count, lineStart);
        if (i >= text.size())
            break;
        const char c = text[i];
        if (IsDigit(c)) {
            count = std::min(count * 10 + (c - '0'), kNumberCap);
            lineStart = false;
            continue;
        }
        if (c == '\n' || c == '\r') {
            lineStart = true;
            continue;
        }
        if (IsBlank(c))
            continue;
        if (c == '#' && lineStart) {
            // A comment line between the lines of the body.
            const std::size_t end = text.find_first_of("\r\n", i);
            i = end == std::string_view::npos ? text.size() : end;
            continue;
        }
        lineStart = false;
        const std::int64_t n = count == 0 ? 1 : count;
        count = 0;
        if (c == '!') {
            ended = true;
        } else if (c == '$') {
            y = std::min(y + n, kNumberCap);
            x = 0;
        } else {
            const int value = RleState(text, i);
            if (value < 0)
                return PatternError::Damaged;
            if (!grid.SetRun(x, y, n, static_cast<unsigned char>(value)))
                return PatternError::TooLarge;
            x = std::min(x + n, kNumberCap);
        }
    }
    if (!ended)
        return PatternError::Damaged;
    return FinishRowPattern(grid, pattern, width, height, marked, markWidth, markHeight, markGeneration);
}

// Plaintext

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
    CLineReader lines(text);
    std::string_view line;
    while (lines.Next(line)) {
        if (!line.empty() && line.front() == '!') {
            if (ParseWholeBoardMark(line.substr(1), markWidth, markHeight, markGeneration))
                marked = true;
            continue;
        }
        while (!line.empty() && IsBlank(line.back()))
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
    if (marked && (width > markWidth || height > markHeight))
        marked = false;
    return FinishRowPattern(grid, pattern, marked ? markWidth : width, marked ? markHeight : height, marked,
        markWidth, markHeight, markGeneration);
}

// Life 1.06 and 1.05: cells anywhere, negative coordinates included.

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
        pattern.m_cells.assign(pattern.m_nStride * static_cast<std::size_t>(pattern.m_nHeight), 0);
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

template <typename Visit> PatternError ParseLife106(std::string_view text, Visit visit)
{
    CLineReader lines(text);
    std::string_view line;
    while (lines.Next(line)) {
        std::string_view s = Trim(line);
        if (s.empty() || s.front() == '#')
            continue;
        std::int64_t x = 0;
        std::int64_t y = 0;
        if (!TakeNumber(s, x) || s.empty() || !IsBlank(s.front()))
            return PatternError::Damaged;
        s = Trim(s);
        if (!TakeNumber(s, y) || !s.empty())
            return PatternError::Damaged;
        visit(x, y);
    }
    return PatternError::None;
}

template <typename Visit> PatternError ParseLife105(std::string_view text, CPattern& pattern, Visit visit)
{
    std::int64_t blockX = 0;
    std::int64_t blockY = 0;
    std::int64_t row = 0;
    CLineReader lines(text);
    std::string_view line;
    while (lines.Next(line)) {
        std::string_view s = Trim(line);
        if (!s.empty() && s.front() == '#') {
            if (s.size() >= 2 && s[1] == 'N') {
                SetRule(pattern, "23/3");
            } else if (s.size() >= 2 && s[1] == 'R') {
                SetRule(pattern, s.substr(2));
            } else if (s.size() >= 2 && s[1] == 'P') {
                s = Trim(s.substr(2));
                if (!TakeNumber(s, blockX))
                    return PatternError::Damaged;
                s = Trim(s);
                if (!TakeNumber(s, blockY) || !Trim(s).empty())
                    return PatternError::Damaged;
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
        row = std::min(row + 1, kNumberCap);
    }
    return PatternError::None;
}

PatternError ReadLife106(std::string_view text, CPattern& pattern)
{
    return ReadInTwoPasses([text](auto visit) { return ParseLife106(text, visit); }, pattern);
}

PatternError ReadLife105(std::string_view text, CPattern& pattern)
{
    return ReadInTwoPasses(
        [text, &pattern](auto visit) { return ParseLife105(text, pattern, visit); }, pattern);
}

// Detection

bool LooksLikeRleHeader(std::string_view text)
{
    CLineReader lines(text);
    std::string_view line;
    while (lines.Next(line)) {
        const std::string_view s = Trim(line);
        if (s.empty() || s.front() == '#')
            continue;
        if (Lower(s.front()) != 'x' && Lower(s.front()) != 'y')
            return false;
        std::string_view rest = Trim(s.substr(1));
        return !rest.empty() && rest.front() == '=';
    }
    return false;
}

bool LooksLikePlaintext(std::string_view text)
{
    bool cells = false;
    CLineReader lines(text);
    std::string_view line;
    while (lines.Next(line)) {
        if (!line.empty() && line.front() == '!')
            continue;
        for (const char c : line) {
            if (c == '.' || c == 'O' || c == '*')
                cells = true;
            else if (!IsBlank(c))
                return false;
        }
    }
    return cells;
}

bool LooksLikeRleBody(std::string_view text)
{
    bool cells = false;
    CLineReader lines(text);
    std::string_view line;
    while (lines.Next(line)) {
        const std::string_view s = Trim(line);
        if (s.empty() || s.front() == '#')
            continue;
        for (std::size_t i = 0; i < s.size(); ++i) {
            const char c = s[i];
            if (c == '!')
                return cells;
            if (c == 'b' || c == 'o' || c == '$')
                cells = true;
            else if (!IsDigit(c) && !IsBlank(c) && c != '.' && !(c >= 'A' && c <= 'X')
                && !(c >= 'p' && c <= 'y'))
                return false;
        }
    }
    return false;
}

std::string_view SkipByteOrderMark(std::string_view text)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    return text;
}

} // namespace

bool IsConwayRule(std::string_view rule)
{
    std::string s;
    for (const char c : rule) {
        if (c == ':')
            break; // a grid suffix: this board is bounded whatever it says
        if (!IsBlank(c) && c != '\n')
            s += Lower(c);
    }
    if (s.empty() || s == "life" || s == "conway" || s == "conway'slife")
        return true;
    // Birth and survival digits, in the B/S or S/B spelling, or S/B without letters.
    unsigned birth = 0;
    unsigned survival = 0;
    unsigned* current = nullptr;
    bool lettered = s.front() == 'b' || s.front() == 's';
    int part = 0;
    for (const char c : s) {
        if (c == 'b' && lettered)
            current = &birth;
        else if (c == 's' && lettered)
            current = &survival;
        else if (c == '/') {
            ++part;
            if (!lettered)
                current = part == 1 ? &birth : nullptr;
        } else if (IsDigit(c) && c != '9') {
            if (!lettered && part == 0)
                current = &survival;
            if (current == nullptr)
                return false;
            *current |= 1u << (c - '0');
        } else {
            return false;
        }
    }
    if (part > 1)
        return false;
    return birth == (1u << 3) && survival == ((1u << 2) | (1u << 3));
}

std::optional<PatternFormat> DetectPatternFormat(std::string_view text, std::string_view extension)
{
    text = SkipByteOrderMark(text);
    const std::string_view head = Trim(text.substr(0, 64));
    if (StartsWithNoCase(head, "#Life 1.06"))
        return PatternFormat::Life106;
    if (StartsWithNoCase(head, "#Life 1.05"))
        return PatternFormat::Life105;
    if (LooksLikeRleHeader(text))
        return PatternFormat::Rle;
    if (LooksLikePlaintext(text))
        return PatternFormat::Plaintext;
    if (LooksLikeRleBody(text))
        return PatternFormat::Rle;

    if (!extension.empty() && extension.front() == '.')
        extension.remove_prefix(1);
    std::string ext;
    for (const char c : extension)
        ext += Lower(c);
    if (ext == "rle")
        return PatternFormat::Rle;
    if (ext == "cells")
        return PatternFormat::Plaintext;
    if (ext == "lif" || ext == "life") {
        // Without its header line: pairs of numbers are Life 1.06, rows of cells Life 1.05.
        CLineReader lines(text);
        std::string_view line;
        while (lines.Next(line)) {
            std::string_view s = Trim(line);
            if (s.empty() || s.front() == '#')
                continue;
            std::int64_t n = 0;
            return TakeNumber(s, n) ? PatternFormat::Life106 : PatternFormat::Life105;
        }
        return PatternFormat::Life106;
    }
    return std::nullopt;
}

PatternError ReadPattern(PatternFormat format, std::string_view text, CPattern& pattern)
{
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

// Writing

namespace {

std::string WholeBoardComment(int width, int height, int generation)
{
    return std::string(kWholeBoardMark) + std::to_string(width) + " x " + std::to_string(height)
        + ", generation " + std::to_string(generation);
}

// Appends RLE items, breaking lines before an item that would pass kMaxLineLength.
class CRleLines {
public:
    explicit CRleLines(std::string& out)
        : m_out(out)
    { }
    void Add(std::int64_t count, std::string_view item)
    {
        char digits[24];
        std::size_t n = 0;
        if (count > 1)
            n = static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, count).ptr - digits);
        if (m_nLine + n + item.size() > kMaxLineLength) {
            m_out += '\n';
            m_nLine = 0;
        }
        m_out.append(digits, n);
        m_out += item;
        m_nLine += n + item.size();
    }

private:
    std::string& m_out;
    std::size_t m_nLine = 0;
};

void AppendRleState(std::string& item, unsigned char value)
{
    item.clear();
    if (value == 0)
        item += 'b';
    else if (value == 1)
        item += 'o';
    else if (value <= 24)
        item += static_cast<char>('A' + value - 1);
    else {
        item += static_cast<char>('p' + (value - 25) / 24);
        item += static_cast<char>('A' + (value - 25) % 24);
    }
}

std::string WriteRle(const unsigned char* cells, int width, int height, int generation)
{
    std::string out = "#C " + WholeBoardComment(width, height, generation) + "\n";
    out += "x = " + std::to_string(width) + ", y = " + std::to_string(height) + ", rule = B3/S23\n";
    out.reserve(out.size() + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) / 2);
    CRleLines lines(out);
    std::string item;
    // The reader's row: it starts at 0 and each '$' moves it down.
    int readerRow = 0;
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = cells + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        int end = width;
        while (end > 0 && row[end - 1] == 0)
            --end;
        if (end == 0)
            continue;
        if (y > readerRow)
            lines.Add(y - readerRow, "$");
        readerRow = y;
        for (int x = 0; x < end;) {
            int run = x + 1;
            while (run < end && row[run] == row[x])
                ++run;
            AppendRleState(item, row[x]);
            lines.Add(run - x, item);
            x = run;
        }
    }
    lines.Add(1, "!");
    out += '\n';
    return out;
}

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

} // namespace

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
        return WriteLife106(cells, width, height);
    }
    return {};
}

bool PatternLosesValues(PatternFormat format, const unsigned char* cells, int width, int height)
{
    if (format == PatternFormat::Rle)
        return false;
    const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    return std::any_of(cells, cells + n, [](unsigned char c) { return c > 1; });
}
