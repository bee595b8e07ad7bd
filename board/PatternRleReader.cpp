/*
 * Reads RLE: leading comment lines ("#C" may hold the whole-board mark, "#r" a rule), an optional
 * "x = .., y = .." header, then a body of run counts and state letters ending in '!'. The header's
 * extent and the mark decide whether cells go straight into the board's own layout. The body loop
 * lets CRowGrid::QuickRuns handle what it can at each position, takes the rest one character at a
 * time, and ends in FinishRowPattern.
 */
#include "board/PatternFormats.h"
#include "board/PatternReaders.h"
#include "board/PatternRows.h"
#include "board/PatternText.h"

#include <algorithm>
#include <cstdint>

namespace {

// The header "x = 3, y = 3, rule = B3/S23": items in any order, spaces optional. The rule runs
// to the end of the line, as its grid suffix may hold commas ("B3/S23:T72,48").
PatternError ParseRleHeader(
    std::string_view line, std::int64_t& width, std::int64_t& height, CPattern& pattern)
{
    while (!line.empty()) {
        const std::size_t comma = line.find(',');
        std::string_view item = line.substr(0, comma);
        const std::size_t equals = item.find('=');
        // The item's '=' index is also its index in line, so the rule takes everything after it,
        // to the end of the line.
        if (equals != std::string_view::npos
            && StartsWithNoCase(TrimPatternText(item.substr(0, equals)), "rule")) {
            SetPatternRule(pattern, line.substr(equals + 1));
            break;
        }
        line = comma == std::string_view::npos ? std::string_view() : line.substr(comma + 1);
        if (equals == std::string_view::npos) {
            // Empty items, as in "x = 3,, y = 3", are skipped; any other item without '=' breaks
            // the header.
            if (TrimPatternText(item).empty())
                continue;
            return PatternError::Damaged;
        }
        const std::string_view key = TrimPatternText(item.substr(0, equals));
        std::string_view value = TrimPatternText(item.substr(equals + 1));
        if (key == "x" || key == "X" || key == "y" || key == "Y") {
            std::int64_t n = 0;
            if (!TakePatternNumber(value, n) || !value.empty() || n < 0)
                return PatternError::Damaged;
            if (n > kMaxPatternSide)
                return PatternError::TooLarge;
            (LowerPatternChar(key[0]) == 'x' ? width : height) = n;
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
        // Two letters name states 25 to 255: "pA" is 25, "qB" is 25 + 24 + 1 = 50, "yO" is 25 + 9
        // * 24 + 14 = 255, and "yP" would be 256, so it is refused.
        const int value = 25 + (c - 'p') * 24 + (text[i + 1] - 'A');
        ++i;
        return value <= 255 ? value : -1;
    }
    // Other lower-case letters stand for live cells in two-state patterns.
    if (c >= 'a' && c <= 'z')
        return 1;
    return -1;
}

} // namespace

PatternError ReadRle(std::string_view text, CPattern& pattern)
{
    std::int64_t width = 0;
    std::int64_t height = 0;
    bool marked = false;
    int markWidth = 0;
    int markHeight = 0;
    int markGeneration = 0;

    // Comment lines, then the header if there is one, then the body.
    CPatternLines lines(text);
    std::string_view line;
    std::size_t body = 0;
    while (lines.Next(line)) {
        const std::string_view trimmed = TrimPatternText(line);
        // Blank lines count as comments here, and body moves past each one, so the body starts
        // after the last such line read.
        if (trimmed.empty() || trimmed.front() == '#') {
            if (trimmed.size() >= 2 && (trimmed[1] == 'C' || trimmed[1] == 'c')
                && ParseWholeBoardMark(trimmed.substr(2), markWidth, markHeight, markGeneration))
                marked = true;
            else if (trimmed.size() >= 2 && trimmed[1] == 'r')
                SetPatternRule(pattern, trimmed.substr(2));
            body = lines.Position();
            continue;
        }
        // A header is a line starting with x or y followed, after blanks, by '='; any other line
        // is the first line of the body, which body already points at.
        if ((LowerPatternChar(trimmed.front()) == 'x' || LowerPatternChar(trimmed.front()) == 'y')
            && TrimPatternText(trimmed.substr(1)).substr(0, 1) == "=") {
            const PatternError error = ParseRleHeader(trimmed, width, height, pattern);
            if (error != PatternError::None)
                return error;
            body = lines.Position();
        }
        break;
    }

    CRowGrid grid;
    // A whole-board copy is read in the board's own layout, for the board to take over.
    if (marked && width == markWidth && height == markHeight)
        grid.UseLayout(width, height);
    else
        grid.ReserveRows(height);
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::int64_t count = 0;
    bool lineStart = true;
    bool ended = false;
    // QuickRuns gets each position first and returns where the character loop takes over; text
    // after '!' is never read.
    for (std::size_t i = body; !ended; ++i) {
        i = grid.QuickRuns(text, i, x, y, count, lineStart);
        if (i >= text.size())
            break;
        const char c = text[i];
        if (IsPatternDigit(c)) {
            // A count is capped at kPatternNumberCap, so a long run of digits cannot overflow; it
            // is kept across line breaks until a letter, '$' or '!' uses it.
            count = std::min(count * 10 + (c - '0'), kPatternNumberCap);
            lineStart = false;
            continue;
        }
        if (c == '\n' || c == '\r') {
            lineStart = true;
            continue;
        }
        if (IsPatternBlank(c))
            continue;
        // A '#' starts a comment only at the start of a line; i stops on the line break, which the
        // loop's ++i then passes over.
        if (c == '#' && lineStart) {
            // A comment line between the lines of the body.
            const std::size_t end = text.find_first_of("\r\n", i);
            i = end == std::string_view::npos ? text.size() : end;
            continue;
        }
        lineStart = false;
        // A letter, '$' or '!' with no count stands for one. For example, "3o$2bo!" makes x 0 to 2
        // live on row 0, then puts two dead cells and a live cell at x 2 on row 1.
        const std::int64_t n = count == 0 ? 1 : count;
        count = 0;
        if (c == '!') {
            ended = true;
        } else if (c == '$') {
            y = std::min(y + n, kPatternNumberCap);
            x = 0;
        } else {
            const int value = RleState(text, i);
            if (value < 0)
                return PatternError::Damaged;
            if (!grid.SetRun(x, y, n, static_cast<unsigned char>(value)))
                return PatternError::TooLarge;
            x = std::min(x + n, kPatternNumberCap);
        }
    }
    if (!ended)
        return PatternError::Damaged;
    return FinishRowPattern(grid, pattern, width, height, marked, markWidth, markHeight, markGeneration);
}
