#pragma once

#include "board/PatternFormats.h"
#include "board/PatternText.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

// The cells of the formats that run row by row (RLE and plaintext) as they are read, and the
// quick way through two-state RLE runs. For the readers of board/ only.

// The blocks of RLE runs take SSE2, which every x86-64 processor has.
#if defined(__x86_64__) || defined(_M_X64)
#define GW_RLE_BLOCKS 1
#include <emmintrin.h>
#endif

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
inline constexpr std::array<RunKind, 256> kRunKinds = MakeRunKinds();

// Cells of the formats that run row by row from a top left of (0, 0): RLE and plaintext. Rows
// are kMaxPatternSide bytes apart, or as far apart as the board a whole-board copy states (UseLayout),
// and added as cells reach them, so the grid never holds more than the largest pattern.
class CRowGrid {
public:
    // Sets n cells from (x, y) to value; false when a live one lies outside the largest pattern.
    bool SetRun(std::int64_t x, std::int64_t y, std::int64_t n, unsigned char value)
    {
        if (value == 0 || n <= 0)
            return true;
        if (y >= kMaxPatternSide || x + n > kMaxPatternSide)
            return false;
        if (x + n > static_cast<std::int64_t>(m_nStride))
            Widen();
        const std::size_t rowsNeeded = static_cast<std::size_t>(y) + 1;
        if (m_cells.size() < rowsNeeded * m_nStride)
            m_cells.resize(rowsNeeded * m_nStride);
        std::memset(&m_cells[static_cast<std::size_t>(y) * m_nStride + static_cast<std::size_t>(x)], value,
            static_cast<std::size_t>(n));
        m_nRight = std::max(m_nRight, x + n);
        m_nBottom = std::max(m_nBottom, y + 1);
        return true;
    }
    void ReserveRows(std::int64_t rows)
    {
        // With the last row's room for a spill, so that the rows never move once reserved.
        m_cells.reserve(
            static_cast<std::size_t>(std::clamp<std::int64_t>(rows, 0, kMaxPatternSide)) * m_nStride
            + kFillBytes);
    }
    // Lays the rows out as a board of width x height (1 to kMaxPatternSide a side) before any
    // cell is set, so that a copy of a whole board is read straight into the board's layout. A
    // cell right of width moves the rows to the wide layout.
    void UseLayout(std::int64_t width, std::int64_t height)
    {
        m_nStride = static_cast<std::size_t>(std::clamp<std::int64_t>(width, 1, kMaxPatternSide));
        ReserveRows(height);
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
        const auto limit = static_cast<std::int64_t>(m_nStride);
        if (yInOut >= kMaxPatternSide || xInOut > limit)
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
            if (count == 0 && i >= 3 && !IsPatternDigit(data[i - 1])) {
                const std::size_t from = i;
                const std::int64_t fromX = x;
                while (i + kBlockBytes <= size && RunBlock(data + i, row, x, limit))
                    i += kBlockBytes;
                if (i != from) {
                    lineStart = data[i - 1] == '\n' || data[i - 1] == '\r';
                    count = TrailingCount(data + from, data + i);
                    rowRight = LastLiveEnd(row, fromX, x, rowRight);
                }
            }
#endif
            // Without blocks the byte loop runs on to the careful path or the end.
            const std::size_t stop = kBlocks ? std::min(size, i + kBlockBytes) : size;
            for (; i < size; ++i) {
                if (i >= stop && count == 0 && !IsPatternDigit(data[i - 1]))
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
                if (x + n > limit) {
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
                    = std::min(count * 10 + static_cast<std::int64_t>(c - '0'), kPatternNumberCap);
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
        pattern.m_nStride = m_nStride;
        m_cells.resize(static_cast<std::size_t>(height) * m_nStride);
        pattern.m_cells = std::move(m_cells);
    }

private:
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
        while (digits != begin && IsPatternDigit(digits[-1]))
            --digits;
        std::int64_t count = 0;
        for (; digits != end; ++digits)
            count = std::min(count * 10 + (*digits - '0'), kPatternNumberCap);
        return count;
    }

#if defined(GW_RLE_BLOCKS)
    // The end of the last live cell of row from from to to, the cells set already; else rowRight.
    // Runs of blocks end where a row ends, so this looks back over the row's last dead run only.
    static std::int64_t LastLiveEnd(
        const unsigned char* row, std::int64_t from, std::int64_t to, std::int64_t rowRight)
    {
        while (to > from && row[to - 1] == 0)
            --to;
        return to > from ? to : rowRight;
    }

    // Takes the kBlockBytes bytes at p as runs on row from x, with x as the byte loop keeps it;
    // false, and nothing stored, when the block is not for the quick way. The three bytes before p
    // are read too: they lie in the text, and the caller makes sure that a digit just before p is
    // one of a count that no run has taken yet. The row's live extent is left to the caller.
    static bool RunBlock(const char* p, unsigned char* row, std::int64_t& x, std::int64_t limit)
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
        if (x + cells > limit)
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
        unsigned char* const at = row + x;
        // Each start taken from the low byte of a word that then moves on by a byte.
        std::uint64_t start = static_cast<std::uint64_t>(_mm_cvtsi128_si64(starts));
        const auto store = [at, &start](__m128i fill) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(at + (start & 0xFF)), fill);
            start >>= 8;
        };
        for (int half = 0; half < 2; ++half) {
            const __m128i lo = quads[2 * half];
            const __m128i hi = quads[2 * half + 1];
            store(_mm_shuffle_epi32(lo, 0x00));
            store(_mm_shuffle_epi32(lo, 0x55));
            store(_mm_shuffle_epi32(lo, 0xAA));
            store(_mm_shuffle_epi32(lo, 0xFF));
            store(_mm_shuffle_epi32(hi, 0x00));
            store(_mm_shuffle_epi32(hi, 0x55));
            store(_mm_shuffle_epi32(hi, 0xAA));
            store(_mm_shuffle_epi32(hi, 0xFF));
            start = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(starts, starts)));
        }
        x += cells;
        return true;
    }
#endif

    // Row y, with room for a store's spill past its end.
    unsigned char* Row(std::int64_t y)
    {
        const std::size_t needed = (static_cast<std::size_t>(y) + 1) * m_nStride + kFillBytes;
        if (m_cells.size() < needed)
            m_cells.resize(needed);
        return &m_cells[static_cast<std::size_t>(y) * m_nStride];
    }
    // Moves the rows to the layout of the largest pattern.
    void Widen()
    {
        const std::size_t rows = (m_cells.size() + m_nStride - 1) / m_nStride;
        CPatternCells wide;
        wide.resize(rows * kMaxPatternSide + kFillBytes);
        for (std::size_t y = 0; y * m_nStride < m_cells.size(); ++y)
            std::memcpy(&wide[y * kMaxPatternSide], &m_cells[y * m_nStride],
                std::min(m_nStride, m_cells.size() - y * m_nStride));
        m_cells = std::move(wide);
        m_nStride = kMaxPatternSide;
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

    CPatternCells m_cells;
    std::size_t m_nStride = kMaxPatternSide;
    std::int64_t m_nRight = 0;
    std::int64_t m_nBottom = 0;
};

// Gives the pattern its extent: the stated whole board when the mark was found and everything
// fits it, else the larger of the stated size and the cells' own.
inline PatternError FinishRowPattern(CRowGrid& grid, CPattern& pattern, std::int64_t statedWidth,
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
