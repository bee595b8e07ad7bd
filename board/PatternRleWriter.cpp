/*
 * Writes a board as B3/S23 RLE: a whole-board '#C' comment, the size line, then rows as runs
 * closed by '!'. WriteRle drops each row's trailing dead cells and folds all-dead rows into one
 * counted '$'. Each run, spelled by AppendRleState, goes to CRleLines, which breaks lines to stay
 * within 70 characters.
 */
#include "board/PatternFormats.h"
#include "board/PatternText.h"
#include "board/PatternWriters.h"

#include <charconv>
#include <cstdint>

namespace {

// Longest line of a written RLE copy.
constexpr std::size_t kMaxLineLength = 70;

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
        // A count of 1 is left out, so a single live cell is written "o", not "1o".
        if (count > 1)
            n = static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, count).ptr - digits);
        // The break comes before the count, so a count never parts from its item; m_nLine starts
        // at 0 because the header already ends in a newline.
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
        // Values past 24 take two letters: 25 gives "pA", 48 gives "pX" and 49 gives "qA".
        item += static_cast<char>('p' + (value - 25) / 24);
        item += static_cast<char>('A' + (value - 25) % 24);
    }
}

} // namespace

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
        // If only rows 0 and 3 hold live cells, "3$" is written before row 3; all-dead rows at the
        // bottom write nothing before '!'.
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
