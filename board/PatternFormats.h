#pragma once

#include "board/BoardFacts.h"
#include "board/CLifeGrid.h"
#include "board/CLifeRule.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The Life pattern formats that Gridwick reads besides its own board files, and the three it
// writes copies in. Pure text in, text out: no files, no messages. Each format's reader and writer
// have a file of their own (PatternRleReader.cpp, PatternRleWriter.cpp, ...) behind this header.
enum class PatternFormat {
    Rle, // "x = 3, y = 3, rule = B3/S23" then runs of b, o and the multi-state letters
    Plaintext, // '!' comment lines, '.' dead, 'O' or '*' live
    Life106, // "#Life 1.06" then one "x y" pair per live cell
    Life105, // "#Life 1.05", "#D", "#N", "#R", "#P x y" blocks of '.' and '*' (read only)
};

// The largest pattern, in cells a side: the largest board.
constexpr int kMaxPatternSide = kMaxBoardSide;

// Cell bytes from std::calloc and std::realloc, so that a board can take them over as they are.
// Bytes that a resize adds are zero. Fresh memory is zeroed by the system as it is first touched,
// so reserving a large block costs nothing until it is written.
class CPatternCells {
public:
    CPatternCells() = default;
    ~CPatternCells();
    CPatternCells(CPatternCells&& other) noexcept;
    CPatternCells& operator=(CPatternCells&& other) noexcept;
    CPatternCells(const CPatternCells&) = delete;
    CPatternCells& operator=(const CPatternCells&) = delete;

    unsigned char* data() { return m_p; }
    const unsigned char* data() const { return m_p; }
    std::size_t size() const { return m_nSize; }
    bool empty() const { return m_nSize == 0; }
    unsigned char& operator[](std::size_t i) { return m_p[i]; }
    const unsigned char& operator[](std::size_t i) const { return m_p[i]; }

    // Room for n bytes without moving them. Throws std::bad_alloc when there is no memory.
    void reserve(std::size_t n);
    // n bytes: those kept keep their values, those added are zero. Throws std::bad_alloc.
    void resize(std::size_t n);
    // The bytes (at least size() of them), to be released with std::free; leaves no bytes.
    unsigned char* release();

private:
    unsigned char* m_p = nullptr;
    std::size_t m_nSize = 0;
    std::size_t m_nCapacity = 0;
    // Every byte from here to the capacity is zero.
    std::size_t m_nClean = 0;
};

// A pattern as read: its cells in a rectangle whose top left is the pattern's own.
struct CPattern {
    // Extent in cells, 0 to kMaxPatternSide each; 0 x 0 for a pattern without cells.
    int m_nWidth = 0;
    int m_nHeight = 0;
    // Cell bytes, row y at m_cells[y * m_nStride], m_nWidth of them; 0 dead, else live.
    // A whole-board copy read from RLE has m_nStride == m_nWidth: its cells are laid out as the
    // board's, ready to be taken over.
    std::size_t m_nStride = 0;
    CPatternCells m_cells;
    // True for a copy that Gridwick wrote of a whole board: the extent is that board's size
    // (10 to 2000 a side) and m_nGeneration its generation.
    bool m_bWholeBoard = false;
    int m_nGeneration = 0;
    // The rule the file names as written, grid suffix included: a part of the text read, valid
    // as long as that text is (never copied, however long). Empty when the file names none.
    std::string_view m_rule;
    // That rule as a two-state Life rule: Conway's when the file names none; none for a rule
    // that is not one (a rule of more states such as LifeHistory, or an unknown name).
    std::optional<CLifeRule> m_lifeRule = CLifeRule::Conway();
    // The grid that the rule's suffix names; a plane without one.
    CLifeGrid m_grid;

    // Whether the rule is Conway's, in any of its spellings, on whatever grid.
    bool IsConwayRule() const { return m_lifeRule && m_lifeRule->IsConway(); }

    unsigned char At(int x, int y) const
    {
        return m_cells[static_cast<std::size_t>(y) * m_nStride + static_cast<std::size_t>(x)];
    }
};

// Why a text did not give a pattern.
enum class PatternError {
    None,
    NotPattern, // no format recognises the text
    Damaged, // the format is known but the text breaks it (a bad number, no end mark, ...)
    TooLarge, // the pattern is wider or taller than kMaxPatternSide
};

// The format of text: by its content first ("#Life 1.06", "#Life 1.05", an RLE header, lines of
// plaintext cells, a headerless RLE body with its '!'), then by extension (".rle", ".cells",
// ".lif" or ".life", any case, with or without the dot); none when neither tells.
std::optional<PatternFormat> DetectPatternFormat(std::string_view text, std::string_view extension);

// Reads text in format into pattern. Memory is bounded by the text's length and the largest
// pattern, whatever the text states. The pattern refers to text for its rule.
PatternError ReadPattern(PatternFormat format, std::string_view text, CPattern& pattern);

// Detects the format of text (DetectPatternFormat) and reads it: NotPattern when no format is
// found, and also when only the extension named one and the text breaks it (prose saved as .rle).
PatternError ReadPatternText(std::string_view text, std::string_view extension, CPattern& pattern);

// Writes the width x height cells (row by row, 0 dead, else live) as a copy in format (not
// Life105), with a comment naming Gridwick and the generation and the rule B3/S23. RLE states
// the whole board and keeps every cell value; plaintext and Life 1.06 keep live and dead only.
std::string WritePattern(
    PatternFormat format, const unsigned char* cells, int width, int height, int generation);

// True when writing in format loses something: a cell value other than 0 and 1 in plaintext or
// Life 1.06.
bool PatternLosesValues(PatternFormat format, const unsigned char* cells, int width, int height);
