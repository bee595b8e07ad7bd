#pragma once

#include "board/BoardFacts.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The Life pattern formats that Gridwick reads besides its own board files, and the three it
// writes copies in. Pure text in, text out: no files, no messages.
enum class PatternFormat {
    Rle, // "x = 3, y = 3, rule = B3/S23" then runs of b, o and the multi-state letters
    Plaintext, // '!' comment lines, '.' dead, 'O' or '*' live
    Life106, // "#Life 1.06" then one "x y" pair per live cell
    Life105, // "#Life 1.05", "#D", "#N", "#R", "#P x y" blocks of '.' and '*' (read only)
};

// The largest pattern, in cells a side: the largest board.
constexpr int kMaxPatternSide = kMaxBoardSide;

// A pattern as read: its cells in a rectangle whose top left is the pattern's own.
struct CPattern {
    // Extent in cells, 0 to kMaxPatternSide each; 0 x 0 for a pattern without cells.
    int m_nWidth = 0;
    int m_nHeight = 0;
    // Cell bytes, row y at m_cells[y * m_nStride], m_nWidth of them; 0 dead, else live.
    std::size_t m_nStride = 0;
    std::vector<unsigned char> m_cells;
    // True for a copy that Gridwick wrote of a whole board: the extent is that board's size
    // (10 to 2000 a side) and m_nGeneration its generation.
    bool m_bWholeBoard = false;
    int m_nGeneration = 0;
    // The rule the file names, as written; empty when it names none. Conway's rule in any of
    // its spellings leaves m_bConwayRule true.
    std::string m_strRule;
    bool m_bConwayRule = true;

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
// pattern, whatever the text states.
PatternError ReadPattern(PatternFormat format, std::string_view text, CPattern& pattern);

// True when the spelling of rule ("B3/S23", "b3s23", "23/3", "S23/B3", "Conway", ...) is
// Conway's rule; an empty rule is too.
bool IsConwayRule(std::string_view rule);

// Writes the width x height cells (row by row, 0 dead, else live) as a copy in format (not
// Life105), with a comment naming Gridwick and the generation and the rule B3/S23. RLE states
// the whole board and keeps every cell value; plaintext and Life 1.06 keep live and dead only.
std::string WritePattern(
    PatternFormat format, const unsigned char* cells, int width, int height, int generation);

// True when writing in format loses something: a cell value other than 0 and 1 in plaintext or
// Life 1.06.
bool PatternLosesValues(PatternFormat format, const unsigned char* cells, int width, int height);
