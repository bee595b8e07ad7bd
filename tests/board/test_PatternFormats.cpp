/*
 * Checks the pattern readers and writers. DetectPatternFormat picks RLE, plaintext, Life 1.05 or
 * Life 1.06 from the text first and the extension second. ReadPattern fills a CPattern or reports
 * Damaged, TooLarge or NotPattern, while WritePattern and PatternLosesValues cover the way back
 * from a board's cells. The Read helper chains detection and reading so that either step failing
 * is reported with the text, and Rows turns a pattern into strings for comparison. Random cases
 * use fixed seeds, so each run sees the same texts.
 */
#include "board/PatternFormats.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string ReadFixture(const std::string& name)
{
    // Reads the fixture whole in binary mode, so CRLF line ends in a fixture reach the readers
    // unchanged.
    std::ifstream in(std::string(GW_TEST_DATA_DIR) + "/patterns/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The pattern's rows as text, '.' dead and 'O' live (any other value its digit), for readable
// failures.
std::vector<std::string> Rows(const CPattern& p)
{
    std::vector<std::string> rows;
    for (int y = 0; y < p.m_nHeight; ++y) {
        std::string row;
        for (int x = 0; x < p.m_nWidth; ++x) {
            const unsigned char v = p.At(x, y);
            // Every value above 1 shows as '#', so tests that care about the exact state check it
            // with At.
            row += v == 0 ? '.' : v == 1 ? 'O' : '#';
        }
        rows.push_back(row);
    }
    return rows;
}

CPattern Read(std::string_view text, std::string_view extension = {})
{
    CPattern p;
    // A failed detection is recorded as a test failure, and the default pattern is returned so
    // later comparisons fail with the text in their message.
    const std::optional<PatternFormat> format = DetectPatternFormat(text, extension);
    EXPECT_TRUE(format.has_value()) << text;
    if (format) {
        EXPECT_EQ(ReadPattern(*format, text, p), PatternError::None) << text;
    }
    return p;
}

const std::vector<std::string> kGlider = {".O.", "..O", "OOO"};

struct GliderCase {
    const char* name;
    std::string text;
    const char* extension;
    PatternFormat format;
};

TEST(PatternFormats, EveryFormatAndItsOddCornersReadTheGlider)
{
    const GliderCase cases[] = {
        {"RLE with its header", "x = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n", "", PatternFormat::Rle},
        {"RLE header in another order, no spaces", "y=3,x=3\nbo$2bo$3o!", "", PatternFormat::Rle},
        {"RLE without a header", "bo$2bo$3o!", "", PatternFormat::Rle},
        {"RLE with CRLF and comments", "#N Glider\r\n#C a comment\r\nx = 3, y = 3\r\nbo$2b\r\no$3o!\r\n", "",
            PatternFormat::Rle},
        {"RLE with lone CR line ends", "#N Glider\r#C comment\rx = 3, y = 3\rbo$\r#C between\r2bo$3o!\r", "",
            PatternFormat::Rle},
        {"RLE with a comment between its lines", "x = 3, y = 3\nbo$\n#C between\n2bo$3o!", "",
            PatternFormat::Rle},
        {"RLE in multi-state letters", "x = 3, y = 3\n.A$2.A$3A!", "", PatternFormat::Rle},
        {"RLE with text after the end", "x = 3, y = 3\nbo$2bo$3o!\nanything at all", "", PatternFormat::Rle},
        {"plaintext", "!Name: Glider\n.O.\n..O\nOOO\n", "", PatternFormat::Plaintext},
        {"plaintext with stars, short lines and CRLF", "!Name: Glider\r\n.*\r\n..*\r\n***\r\n", "",
            PatternFormat::Plaintext},
        {"plaintext with lone CR line ends", "!Name: Glider\r.O.\r..O\rOOO\r", "", PatternFormat::Plaintext},
        {"plaintext with comments between its lines", ".O.\n! between\n..O\nOOO", "",
            PatternFormat::Plaintext},
        {"Life 1.06 with negative coordinates", "#Life 1.06\n0 -1\n1 0\n-1 1\n0 1\n1 1\n", "",
            PatternFormat::Life106},
        {"Life 1.06 without its header, by its extension", "10 20\n11 21\n9 22\n10 22\n11 22\n", ".lif",
            PatternFormat::Life106},
        {"Life 1.05 in blocks", ReadFixture("glider.lif"), "", PatternFormat::Life105},
    };
    // Each case must detect as its own format and give the same three rows. It must also count as
    // Conway's rule even where the text names no rule, and must not be taken for a whole-board
    // copy.
    for (const GliderCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DetectPatternFormat(c.text, c.extension), c.format);
        // Coordinates are moved so the bounding box starts at 0,0. In the first Life 1.06 case, x
        // and y run from -1 to 1, so (0,-1) lands at (1,0), the middle of the top row. The
        // headerless case at 9..11, 20..22 lands in the same places.
        const CPattern p = Read(c.text, c.extension);
        EXPECT_EQ(Rows(p), kGlider);
        EXPECT_TRUE(p.IsConwayRule());
        EXPECT_FALSE(p.m_bWholeBoard);
    }
}

TEST(PatternFormats, TheGunReadsTheSameFromRleAndPlaintext)
{
    // The RLE and plaintext fixtures of the gun must agree cell for cell, and the 36 x 9 box with
    // 36 live cells pins down its shape.
    const CPattern rle = Read(ReadFixture("gosper_gun.rle"));
    const CPattern cells = Read(ReadFixture("gosper_gun.cells"));
    EXPECT_EQ(rle.m_nWidth, 36);
    EXPECT_EQ(rle.m_nHeight, 9);
    EXPECT_EQ(Rows(rle), Rows(cells));
    int live = 0;
    for (const std::string& row : Rows(rle))
        live += static_cast<int>(std::count(row.begin(), row.end(), 'O'));
    EXPECT_EQ(live, 36);
}

TEST(PatternFormats, TheRPentominoReadsTheSameFromPlaintextAndLife106)
{
    const std::vector<std::string> expected = {".OO", "OO.", ".O."};
    // Both fixtures read to the same 3 x 3 box, so Life 1.06 coordinates are normalised the same
    // way as plaintext cells.
    EXPECT_EQ(Rows(Read(ReadFixture("r_pentomino.cells"))), expected);
    EXPECT_EQ(Rows(Read(ReadFixture("r_pentomino.lif"))), expected);
}

TEST(PatternFormats, RleCountsBeforeTheRowMarkSkipRowsAndTheHeaderSizeCounts)
{
    // "2$" ends the first row and leaves the second empty; the header asks for 5 x 4.
    const CPattern p = Read("x = 5, y = 4\no2$3o!");
    // Rows and columns that the header asks for beyond the last cell stay dead: row 3, and columns
    // 3 and 4 of row 2, are padding.
    EXPECT_EQ(Rows(p), (std::vector<std::string>{"O....", ".....", "OOO..", "....."}));
}

TEST(PatternFormats, RleRunsLongerThanOneStoreAndRowsThatEndEarlyKeepTheirCells)
{
    // Runs of 17 and more cells; a row ending in a live run followed by a shorter row, whose
    // cells past its end stay dead; a multi-state letter between two-state runs.
    const CPattern p = Read("x = 40, y = 3\n17o3b20o$b2o$18bB2o!");
    // Row 0 is 17 + 3 + 20 = 40 cells. Row 2 puts the letter B at x 18, a cell of state 2 shown as
    // '#'.
    EXPECT_EQ(Rows(p),
        (std::vector<std::string>{std::string(17, 'O') + "..." + std::string(20, 'O'),
            ".OO" + std::string(37, '.'), std::string(18, '.') + "#OO" + std::string(19, '.')}));
    EXPECT_EQ(p.At(18, 2), 2);
}

TEST(PatternFormats, RleBodiesReadCellForCellHoweverTheirLinesAndCountsFall)
{
    // Random rows of mostly short runs, written with counts of one to three digits (a leading zero
    // included), runs of up to 40 cells, "n$" row skips, and line ends, blanks and comment lines
    // between any two bytes: between a count's digits, between a count and its letter. Long bodies
    // of plain runs go through the reader in blocks; each oddity must hand back to the bytes.
    std::mt19937 random(20);
    for (int round = 0; round < 40; ++round) {
        // Widths run from 20 to 219 and heights from 1 to 30.
        const int width = 20 + static_cast<int>(random() % 200);
        const int height = 1 + static_cast<int>(random() % 30);
        std::vector<std::string> rows(static_cast<std::size_t>(height), std::string(width, '.'));
        std::string body;
        // Writes the run's count in every case for n above 1, and one time in eight for a count of
        // 1 that could be left out. One written count in sixteen gets a leading zero, so '1o',
        // '01o' and '02o' all occur.
        const auto count = [&](int n) {
            if (n > 1 || random() % 8 == 0)
                body += (random() % 16 == 0 ? "0" : "") + std::to_string(n);
        };
        for (int y = 0; y < height;) {
            for (int x = 0; x < width;) {
                // Nine runs in ten are 1 to 3 cells and the rest are 1 to 40, each cut off at the
                // row's end so no run passes the width.
                const int n = std::min(width - x,
                    random() % 10 == 0 ? 1 + static_cast<int>(random() % 40)
                                       : 1 + static_cast<int>(random() % 3));
                const bool live = random() % 2 == 0;
                count(n);
                // Dead cells are spelled 'b' or, one time in four, '.', and the reader must take
                // both as state 0.
                body += live ? 'o' : (random() % 4 == 0 ? '.' : 'b');
                for (int k = 0; k < n; ++k)
                    rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x + k)] = live ? 'O' : '.';
                x += n;
            }
            // (r % 3) / 2 * 2 is 0 for r % 3 of 0 or 1 and 2 otherwise, so the row mark skips 1
            // row or 3 rows, never past the last row.
            const int skip = std::min(height - y, 1 + static_cast<int>(random() % 3) / 2 * 2);
            count(skip);
            body += '$';
            y += skip;
        }
        // The last row mark becomes the end mark, so the body ends in '!' with no trailing row
        // skip.
        body.back() = '!';
        std::string text = "x = " + std::to_string(width) + ", y = " + std::to_string(height) + "\n";
        // Any of these may follow any body byte, including one inside a count or between a count
        // and its letter. The comment break carries its own line ends, so '#' always starts a
        // line.
        const char* const breaks[] = {"\n", "\r\n", "\r", " ", "\n#C between\n"};
        for (const char c : body) {
            text += c;
            if (c != '!' && random() % 60 == 0)
                text += breaks[random() % std::size(breaks)];
        }
        SCOPED_TRACE(text);
        const CPattern p = Read(text);
        EXPECT_EQ(Rows(p), rows);
        // Without the header the extent is the cells' own: up to the last live cell of any row,
        // wherever the blocks or the bytes took it.
        int right = 0;
        int bottom = 0;
        for (int y = 0; y < height; ++y) {
            const std::size_t last = rows[static_cast<std::size_t>(y)].find_last_of('O');
            if (last != std::string::npos) {
                right = std::max(right, static_cast<int>(last) + 1);
                bottom = y + 1;
            }
        }
        // Dropping everything up to the first newline removes just the header line, since breaks
        // go only into the body after it.
        const CPattern bare = Read(text.substr(text.find('\n') + 1));
        EXPECT_EQ(bare.m_nWidth, right);
        EXPECT_EQ(bare.m_nHeight, bottom);
    }
    // A comment line at every offset of a body of plain runs: wherever a block ends, a line end
    // just before it leaves '#' at the start of a line.
    for (int before = 1; before <= 32; ++before) {
        // For before = 5 there are 5 live cells, a comment line, then 40 more, giving 45 'O' then
        // 35 '.' in the 80-wide row. Every count from 1 to 32 is tried, so the comment line lands
        // at each offset.
        const std::string text = "x = 80, y = 1\n" + std::string(static_cast<std::size_t>(before), 'o')
            + "\n#C between\n" + std::string(40, 'o') + "!";
        SCOPED_TRACE(text);
        EXPECT_EQ(Rows(Read(text)),
            std::vector<std::string>{std::string(static_cast<std::size_t>(before) + 40, 'O')
                + std::string(static_cast<std::size_t>(40 - before), '.')});
    }
}

TEST(PatternFormats, ContentsDecideBeforeTheExtension)
{
    // Each text names its format by its contents, so the extension is overruled. Only text
    // matching no format falls back to the extension, and then its case does not matter ('.RLE').
    // A leading UTF-8 byte order mark is skipped, and prose or empty text with no extension
    // detects as nothing.
    EXPECT_EQ(DetectPatternFormat("x = 3, y = 3\nbo$2bo$3o!", ".cells"), PatternFormat::Rle);
    EXPECT_EQ(DetectPatternFormat("#Life 1.05\n*", ".rle"), PatternFormat::Life105);
    EXPECT_EQ(DetectPatternFormat(".O.\n..O\nOOO", ".lif"), PatternFormat::Plaintext);
    EXPECT_EQ(DetectPatternFormat("\xEF\xBB\xBF#Life 1.06\n0 0", ""), PatternFormat::Life106);
    EXPECT_EQ(DetectPatternFormat("Dear friend, here is a glider.", ""), std::nullopt);
    EXPECT_EQ(DetectPatternFormat("", ""), std::nullopt);
    EXPECT_EQ(DetectPatternFormat("whatever", ".RLE"), PatternFormat::Rle);
}

TEST(PatternFormats, BrokenTextIsDamagedAndTooMuchIsTooLarge)
{
    struct Case {
        PatternFormat format;
        std::string text;
        PatternError error;
    };
    // Damaged means malformed text: a missing '!', a size that is not a number or is negative, a
    // byte the format does not allow, or a Life 1.05 '#P' with one coordinate. TooLarge means a
    // width or height past 2000, whether stated, reached by runs ('1999bo2o' ends at x 2000) or
    // reached by coordinates. Counts or coordinates too long for any integer also give TooLarge
    // rather than Damaged.
    const Case cases[] = {
        {PatternFormat::Rle, "x = 3, y = 3\nbo$2bo$3o", PatternError::Damaged}, // no end mark
        {PatternFormat::Rle, "x = 3, y = three\nbo$2bo$3o!", PatternError::Damaged},
        {PatternFormat::Rle, "x = -3, y = 3\no!", PatternError::Damaged},
        {PatternFormat::Rle, "x = 3, y = 3\nb&o!", PatternError::Damaged},
        {PatternFormat::Rle, "x = 3, y = 3\npZ!", PatternError::Damaged},
        {PatternFormat::Rle, "x = 3, y = 3\nyP!", PatternError::Damaged}, // 256
        {PatternFormat::Rle, "x = 2001, y = 3\no!", PatternError::TooLarge},
        {PatternFormat::Rle, "1999bo2o!", PatternError::TooLarge},
        {PatternFormat::Rle, "2000$o!", PatternError::TooLarge},
        {PatternFormat::Rle, "99999999999999999999999999b99999999999999999$o!", PatternError::TooLarge},
        {PatternFormat::Plaintext, ".O.\n.X.", PatternError::Damaged},
        {PatternFormat::Plaintext, std::string(2001, '.') + "O", PatternError::TooLarge},
        {PatternFormat::Life106, "#Life 1.06\n1 two", PatternError::Damaged},
        {PatternFormat::Life106, "#Life 1.06\n1 2 3", PatternError::Damaged},
        {PatternFormat::Life106, "#Life 1.06\n0 0\n2000 0", PatternError::TooLarge},
        {PatternFormat::Life106, "#Life 1.06\n0 0\n0 -99999999999999999999999", PatternError::TooLarge},
        {PatternFormat::Life105, "#Life 1.05\n#P 1\n*", PatternError::Damaged},
        {PatternFormat::Life105, "#Life 1.05\n*o*", PatternError::Damaged},
        {PatternFormat::Life105, "#Life 1.05\n#P 0 0\n*\n#P 2000 0\n*", PatternError::TooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CPattern p;
        EXPECT_EQ(ReadPattern(c.format, c.text, p), c.error);
    }
}

TEST(PatternFormats, TheLargestPatternReadsAndNothingLarger)
{
    CPattern p;
    // '1999bo' puts a cell at x 1999 and '1999$' moves to row 1999, so 2000 x 2000 is accepted,
    // while one more in either direction is TooLarge in the test before.
    EXPECT_EQ(ReadPattern(PatternFormat::Rle, "1999bo1999$o!", p), PatternError::None);
    EXPECT_EQ(p.m_nWidth, 2000);
    EXPECT_EQ(p.m_nHeight, 2000);
    EXPECT_EQ(p.At(1999, 0), 1);
    EXPECT_EQ(p.At(0, 1999), 1);
}

TEST(PatternFormats, ConwaysRuleIsKnownInAnyOfItsSpellings)
{
    // Letter case, spacing, the S/B order of '23/3', digits in any order, the names Conway and
    // Life, a grid suffix after ':' and an empty rule all mean Conway.
    for (const char* rule : {"B3/S23", "b3/s23", "B3S23", "S23/B3", "23/3", "B3/S32", " B3 / S23 ", "Conway",
             "Life", "B3/S23:T100,100", ""}) {
        const std::optional<CLifeRule> parsed = CLifeRule::Parse(rule);
        ASSERT_TRUE(parsed.has_value()) << rule;
        EXPECT_TRUE(parsed->IsConway()) << rule;
    }
    // These parse but change the rule: in the S/B order, '3/23' is survival on 3 and birth on 2 or
    // 3.
    for (const char* rule : {"B36/S23", "23/36", "B3/S234", "B2/S", "3/23"}) {
        const std::optional<CLifeRule> parsed = CLifeRule::Parse(rule);
        ASSERT_TRUE(parsed.has_value()) << rule;
        EXPECT_FALSE(parsed->IsConway()) << rule;
    }
    // An extra part after the rule, an unknown name and a digit 9 are refused outright.
    for (const char* rule : {"B3/S23/x", "Highlife", "B3/S239", "LifeHistory"})
        EXPECT_FALSE(CLifeRule::Parse(rule).has_value()) << rule;
    // Format writes the B/S form whatever spelling was parsed.
    EXPECT_EQ(CLifeRule::Parse("23/36")->Format(), "B36/S23");
    EXPECT_EQ(CLifeRule::Conway().Format(), "B3/S23");
}

TEST(PatternFormats, AnotherRuleIsReportedAndTheCellsStillRead)
{
    const std::string highlife = ReadFixture("glider_highlife.rle");
    const CPattern rle = Read(highlife);
    EXPECT_FALSE(rle.IsConwayRule());
    EXPECT_EQ(rle.m_rule, "B36/S23");
    EXPECT_EQ(Rows(rle), kGlider);
    // Life 1.05 gives its rule on a '#R' line in the S/B order, and '#N' alone marks Conway's
    // rule.
    const CPattern life105 = Read("#Life 1.05\n#R 23/36\n*");
    EXPECT_FALSE(life105.IsConwayRule());
    EXPECT_TRUE(Read("#Life 1.05\n#N\n*").IsConwayRule());
}

TEST(PatternFormats, AWholeBoardCopyIsReadInTheBoardsLayoutUnlessItsCellsPassIt)
{
    const std::string mark = "#C Gridwick whole board 12 x 10, generation 7\nx = 12, y = 10, rule = B3/S23\n";
    CPattern whole;
    // The first line's mark, 12 x 10 at generation 7, makes the reader lay cells out at the
    // board's stride of 12. Here '2B' puts state 2 at x 0 and 1 of row 2, and '7$' moves from row
    // 2 to row 9.
    ASSERT_EQ(ReadPattern(PatternFormat::Rle, mark + "o10bo$$2B9bo7$11bo!", whole), PatternError::None);
    EXPECT_TRUE(whole.m_bWholeBoard);
    EXPECT_EQ(whole.m_nStride, 12u);
    EXPECT_EQ(whole.m_nGeneration, 7);
    EXPECT_EQ(whole.At(11, 0), 1);
    EXPECT_EQ(whole.At(0, 2), 2);
    EXPECT_EQ(whole.At(11, 2), 1);
    EXPECT_EQ(whole.At(11, 9), 1);
    EXPECT_EQ(whole.At(0, 1), 0);

    // A run past the stated width, after rows were read in the narrow layout: no whole board,
    // and the rows read before keep their cells.
    CPattern wider;
    // '20bo' puts a cell at x 20 in row 3, past the 12 columns the mark states. The pattern then
    // becomes an ordinary one, 21 wide, while rows 0 to 2 keep what was already read.
    ASSERT_EQ(ReadPattern(PatternFormat::Rle, mark + "o10bo$$2B9bo$20bo!", wider), PatternError::None);
    EXPECT_FALSE(wider.m_bWholeBoard);
    EXPECT_EQ(wider.m_nWidth, 21);
    EXPECT_EQ(wider.m_nHeight, 10);
    EXPECT_EQ(wider.At(11, 0), 1);
    EXPECT_EQ(wider.At(1, 2), 2);
    EXPECT_EQ(wider.At(11, 2), 1);
    EXPECT_EQ(wider.At(20, 3), 1);
    EXPECT_EQ(wider.At(12, 2), 0);
}

TEST(PatternFormats, GridSuffixesAreReadWithTheRuleAndNamedWhereTheGridWraps)
{
    struct Case {
        const char* rule;
        bool conway;
        CLifeGrid::Shape shape;
        bool wraps;
        const char* spelling;
    };
    // The rule text is kept whole in m_rule, while its grid suffix sets the shape, the wrapping
    // and the spelling as written. A size of zero wraps in no direction, but 't0,68' still wraps
    // because its other size is not zero.
    const Case cases[] = {
        {"B3/S23:T72,48", true, CLifeGrid::Shape::Torus, true, "T72,48"},
        {"B3/S23:T30+7,20", true, CLifeGrid::Shape::Torus, true, "T30+7,20"},
        {"B3/S23:P40,30", true, CLifeGrid::Shape::Plane, false, "P40,30"},
        {"B3/S23:P", true, CLifeGrid::Shape::Plane, false, "P"},
        {"B3/S23:T0", true, CLifeGrid::Shape::Torus, false, "T0"}, // unbounded both ways
        {"b3/s23:t0,68", true, CLifeGrid::Shape::Torus, true, "t0,68"}, // a tube
        {"B3/S23:K40*,20", true, CLifeGrid::Shape::KleinBottle, true, "K40*,20"},
        {"B3/S23:C40", true, CLifeGrid::Shape::CrossSurface, true, "C40"},
        {"B3/S23:S30", true, CLifeGrid::Shape::Sphere, true, "S30"},
        {"B36/S23:T20", false, CLifeGrid::Shape::Torus, true, "T20"},
        {"LifeHistory:T31", false, CLifeGrid::Shape::Torus, true, "T31"},
        {"B3/S23:X5", false, CLifeGrid::Shape::Plane, false, ""}, // no grid: a rule not understood
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const std::string text = std::string("x = 3, y = 3, rule = ") + c.rule + "\nbo$2bo$3o!\n";
        const CPattern p = Read(text);
        EXPECT_EQ(Rows(p), kGlider);
        EXPECT_EQ(p.m_rule, c.rule);
        EXPECT_EQ(p.IsConwayRule(), c.conway);
        EXPECT_EQ(p.m_grid.GetShape(), c.shape);
        EXPECT_EQ(p.m_grid.Wraps(), c.wraps);
        EXPECT_EQ(p.m_grid.GetSpelling(), c.spelling);
    }
}

TEST(PatternFormats, AMultiStateRuleKeepsEachStateAsACellValue)
{
    // LifeHistory's states 1 to 6 are the letters A to F; '.' is state 0.
    const std::string text = "#CXRLE Pos=-2,-2\nx = 6, y = 2, rule = LifeHistory\nA.B$CDEF!\n";
    // The #CXRLE line does not move the cells, and the header's 6 x 2 holds even though row 0 ends
    // after 3 cells.
    const CPattern p = Read(text, ".rle");
    EXPECT_FALSE(p.IsConwayRule());
    EXPECT_EQ(p.m_rule, "LifeHistory");
    ASSERT_EQ(p.m_nWidth, 6);
    ASSERT_EQ(p.m_nHeight, 2);
    const std::vector<int> row0 = {p.At(0, 0), p.At(1, 0), p.At(2, 0)};
    const std::vector<int> row1 = {p.At(0, 1), p.At(1, 1), p.At(2, 1), p.At(3, 1)};
    EXPECT_EQ(row0, (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(row1, (std::vector<int>{3, 4, 5, 6}));
}

TEST(PatternFormats, ABareLife105BlockStartsAtTheOrigin)
{
    // Blocks without coordinates, as older files write them: "#P" alone is "#P 0 0".
    const CPattern p = Read("#Life 1.05\r\n#D Acorn\r\n#N\r\n#P\r\n.*\r\n...*\r\n**..***\r\n", ".LIF");
    EXPECT_EQ(Rows(p), (std::vector<std::string>{".O.....", "...O...", "OO..OOO"}));
    // A bare "#P" after another block goes back to the origin, not on from that block.
    const CPattern two = Read("#Life 1.05\n#P -3 -1\n*\n#P\n.*\n");
    // The first block's cell is at (-3,-1) and the bare block's '.*' puts one at (1,0), so the box
    // is 5 wide and 2 tall with the two cells at opposite corners.
    EXPECT_EQ(Rows(two), (std::vector<std::string>{"O....", "....O"}));
}

TEST(PatternFormats, TextThatIsNoPatternIsToldApartFromADamagedPattern)
{
    struct Case {
        const char* text;
        const char* extension;
        PatternError error;
    };
    // ReadPatternText detects and reads in one call. Text that fits no format is NotPattern
    // whatever the extension, while text that starts as a pattern and then breaks is Damaged.
    const Case cases[] = {
        {"Dear friend,\nhere is a glider for you. Yours, A.\n", ".rle", PatternError::NotPattern},
        {"Dear friend,\nhere is a glider for you.\n", ".lif", PatternError::NotPattern},
        {"Dear friend,\nhere is a glider for you.\n", "", PatternError::NotPattern},
        {"x = 3, y = 3\nbo$2bo$3o", ".rle", PatternError::Damaged}, // a header, then no end mark
        {"#Life 1.06\n1 two\n", ".lif", PatternError::Damaged},
        {"bo$2bo$3o!", ".rle", PatternError::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CPattern p;
        EXPECT_EQ(ReadPatternText(c.text, c.extension, p), c.error);
    }
}

// A board with values 0 to 255 and empty rows and columns at its edges.
std::vector<unsigned char> MixedBoard(int width, int height)
{
    std::vector<unsigned char> cells(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    std::mt19937 rng(7);
    // Only rows 1 to height - 3 and columns 2 to width - 2 are filled, leaving row 0, the last two
    // rows and the outer columns empty. Of the filled cells, half are 0, three in eight are 1, and
    // one in eight is any byte.
    for (int y = 1; y < height - 2; ++y)
        for (int x = 2; x < width - 1; ++x) {
            const unsigned r = rng() % 8;
            cells[static_cast<std::size_t>(y * width + x)] = r < 4 ? 0
                : r < 7                                            ? 1
                                                                   : static_cast<unsigned char>(rng());
        }
    // Long runs and an empty row in the middle.
    for (int x = 0; x < width; ++x)
        cells[static_cast<std::size_t>((height / 2) * width + x)] = 0;
    // The row after the middle one is 200 up to three cells before its end, giving one long run of
    // a value above 1.
    for (int x = 0; x < width - 3; ++x)
        cells[static_cast<std::size_t>((height / 2 + 1) * width + x)] = 200;
    return cells;
}

TEST(PatternFormats, RleCopyGivesBackTheWholeBoardWithEveryValue)
{
    const int width = 150;
    const int height = 40;
    const std::vector<unsigned char> cells = MixedBoard(width, height);
    // Generation -42 checks that a negative generation survives the whole-board comment line.
    const std::string text = WritePattern(PatternFormat::Rle, cells.data(), width, height, -42);

    EXPECT_THAT(text, testing::HasSubstr("x = 150, y = 40, rule = B3/S23\n"));
    EXPECT_THAT(text, testing::StartsWith("#C Gridwick whole board 150 x 40, generation -42\n"));
    std::istringstream lines(text);
    // The writer must break its body so that every line, header and comment included, stays within
    // 70 characters.
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 70u) << line;
    EXPECT_FALSE(PatternLosesValues(PatternFormat::Rle, cells.data(), width, height));

    // Read back, the copy is a whole board again, with the same generation and every cell's value,
    // including 200 and the other bytes.
    const CPattern p = Read(text);
    EXPECT_TRUE(p.m_bWholeBoard);
    EXPECT_EQ(p.m_nGeneration, -42);
    ASSERT_EQ(p.m_nWidth, width);
    ASSERT_EQ(p.m_nHeight, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            ASSERT_EQ(p.At(x, y), cells[static_cast<std::size_t>(y * width + x)]) << x << "," << y;
}

TEST(PatternFormats, PlaintextAndLife106CopiesKeepLiveAndDead)
{
    const int width = 30;
    const int height = 12;
    const std::vector<unsigned char> cells = MixedBoard(width, height);
    for (PatternFormat format : {PatternFormat::Plaintext, PatternFormat::Life106}) {
        SCOPED_TRACE(static_cast<int>(format));
        // Both formats know only live and dead, so a board with values above 1 loses them, and
        // reading back checks only whether each cell is live.
        EXPECT_TRUE(PatternLosesValues(format, cells.data(), width, height));
        const std::string text = WritePattern(format, cells.data(), width, height, 7);
        const CPattern p = Read(text);
        // Plaintext states the whole board; Life 1.06 holds the live cells only, from the
        // top left of their bounding box.
        const int left = 0;
        // MixedBoard leaves row 0 empty, so the Life 1.06 box starts at row 1, while the row of
        // 200s starting at column 0 holds its left edge at 0.
        const int top = format == PatternFormat::Plaintext ? 0 : 1;
        EXPECT_EQ(p.m_bWholeBoard, format == PatternFormat::Plaintext);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const bool live = cells[static_cast<std::size_t>(y * width + x)] != 0;
                const int px = x - left;
                const int py = y - top;
                // Any board cell that falls outside the read pattern's box must have been dead.
                const bool inside = px >= 0 && py >= 0 && px < p.m_nWidth && py < p.m_nHeight;
                ASSERT_EQ(inside ? p.At(px, py) : 0, live ? 1 : 0) << x << "," << y;
            }
    }
}

TEST(PatternFormats, AnEmptyBoardWritesPatternsThatReadAsEmpty)
{
    // An empty 10 x 10 board must still write text that detects as the format written and reads
    // without error. Whatever size the read pattern has, all its cells are dead.
    const std::vector<unsigned char> cells(100, 0);
    for (PatternFormat format : {PatternFormat::Rle, PatternFormat::Plaintext, PatternFormat::Life106}) {
        const std::string text = WritePattern(format, cells.data(), 10, 10, 0);
        CPattern p;
        const std::optional<PatternFormat> detected = DetectPatternFormat(text, "");
        ASSERT_EQ(detected, format) << text;
        EXPECT_EQ(ReadPattern(format, text, p), PatternError::None) << text;
        for (int y = 0; y < p.m_nHeight; ++y)
            for (int x = 0; x < p.m_nWidth; ++x)
                EXPECT_EQ(p.At(x, y), 0);
    }
}

} // namespace
