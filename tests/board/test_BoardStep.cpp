/*
 * Checks the board step against a reference stepper that follows the life rule literally, both
 * through the document's NextGeneration and through the free step functions for each vector
 * version this machine offers. Random boards of many shapes and densities are stepped side by side
 * with ReferenceStep, and each step's reported changed rows are checked against what really
 * changed. Small hand-built patterns on a 10 x 10 board pin down the border, where live cells in
 * the outer ring never count as neighbours. Later tests compare the tracked and untracked steps,
 * and check the rule-driven step against a per-rule reference that reads birth and survival counts
 * as bit masks.
 */
#include "board/BoardStep.h"
#include "board/CGridwickDoc.h"

#include "tests/board/ReferenceStep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using Board = std::vector<unsigned char>;

// Sets the size fields directly, then allocates. A failed ASSERT_TRUE here returns only from this
// helper, not from the calling test.
void MakeBoard(CGridwickDoc& doc, int width, int height)
{
    doc.m_nWidth = width;
    doc.m_nHeight = height;
    doc.AllocateBoard();
    ASSERT_TRUE(doc.IsBoardReady());
}

Board CellsOf(const CGridwickDoc& doc)
{
    // Copies the first width * height bytes in row-major order. The cast makes the product a
    // size_t, so a 2000 x 2000 board is not multiplied in int.
    return Board(doc.m_pCells, doc.m_pCells + static_cast<std::size_t>(doc.m_nWidth) * doc.m_nHeight);
}

// One cell of a hand-built pattern. The value defaults to 1, so most cases list only the
// coordinates.
struct Cell {
    int x;
    int y;
    unsigned char value = 1;
};

// Draws a board as text, one line per row, '.' for 0 and the byte in hex otherwise; so that a
// failed comparison shows where the boards differ.
std::string Picture(const Board& cells, int width)
{
    std::string out;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (cells[i] == 0) {
            out += '.';
        } else {
            // Bytes 1 to 15 print as one hex digit and larger bytes as '#', so every cell stays
            // one character wide and the rows line up.
            static const char* digits = "0123456789abcdef";
            out += cells[i] < 16 ? std::string(1, digits[cells[i]]) : "#";
        }
        // Ends a line after every width-th cell. For example, with width 10 the newlines fall
        // after cells 9, 19 and so on; width must be above zero.
        if ((i + 1) % static_cast<std::size_t>(width) == 0)
            out += '\n';
    }
    return out;
}

// Each board runs through the document and through ReferenceStep in lockstep, and the two must
// agree after every generation.
TEST(BoardStep, MatchesTheLiteralRuleOnRandomBoardsOfManyShapes)
{
    struct Shape {
        int width;
        int height;
        int generations;
    };
    // The shapes include very tall and very wide strips, 1 x 1, boards two cells across, and sizes
    // around the 16, 32 and 64 byte widths, so every edge and tail case of the vector step is
    // reached.
    const Shape shapes[] = {{10, 2000, 12}, {2000, 10, 12}, {11, 13, 60}, {3, 3, 10}, {3, 17, 20},
        {17, 3, 20}, {4, 4, 20}, {5, 4, 20}, {4, 9, 20}, {2, 9, 3}, {9, 2, 3}, {1, 1, 2}, {16, 16, 60},
        {33, 31, 60}, {200, 150, 25}};
    std::mt19937 rng(20240611);
    for (const Shape& s : shapes) {
        for (int density : {5, 35, 50, 90}) {
            CGridwickDoc doc;
            MakeBoard(doc, s.width, s.height);
            Board expected = RandomBoard(rng, s.width, s.height, density);
            // Seeds the document with the same random board the reference starts from.
            std::copy(expected.begin(), expected.end(), doc.m_pCells);
            for (int g = 0; g < s.generations; ++g) {
                // The scratch array's contents between steps mean nothing.
                for (int i = 0; i < s.width * s.height; ++i)
                    doc.m_pCounts[i] = static_cast<unsigned char>(rng());
                // Keeps the board from before the step, so the changed rows that
                // GetLastStepChanges reports can be checked against the cells that really changed.
                const Board before = expected;
                ReferenceStep(expected, s.width, s.height);
                doc.NextGeneration();
                ExpectChangesReported(before, expected, s.width, doc.GetLastStepChanges());
                // On a mismatch, prints the expected picture first and the document's board
                // second.
                ASSERT_EQ(CellsOf(doc), expected) << s.width << " x " << s.height << ", " << density
                                                  << " % live, generation " << g + 1 << "\n"
                                                  << Picture(expected, s.width) << "\n"
                                                  << Picture(CellsOf(doc), s.width);
            }
            // A fresh document starts at generation 0, and each NextGeneration adds one.
            EXPECT_EQ(doc.m_nGeneration, s.generations);
        }
    }
}

// A row of k full blocks and one column more leaves a block between the unmasked middle and the
// last block; only those widths (k >= 2) step that block, and it must follow the rule too.
TEST(BoardStep, WidthsOneColumnOverWholeBlocksFollowTheRuleInEveryVersion)
{
    // The block is the number of bytes one vector of that version covers.
    struct Version {
        StepVersion version;
        int block;
    };
    const Version versions[] = {{StepVersion::Sse2, 16}, {StepVersion::Avx2, 32}, {StepVersion::Avx512, 64}};
    std::mt19937 rng(129193);
    for (const Version& v : versions) {
        if (!IsStepVersionAvailable(v.version))
            continue;
        for (int blocks : {2, 3, 4, 31}) {
            // For example, Avx2 with 3 blocks gives 3 * 32 + 1 = 97 columns.
            const int width = blocks * v.block + 1;
            for (int height : {4, 5, 9}) {
                for (int density : {20, 50}) {
                    const Board cells = RandomBoard(rng, width, height, density);
                    // Steps 3 generations. ASSERT_NO_FATAL_FAILURE stops all the loops at the
                    // first shape that breaks the rule.
                    ASSERT_NO_FATAL_FAILURE(StepFollowsTheRule(v.version, cells, width, height, 3, rng,
                        std::to_string(v.block) + "-byte version, " + std::to_string(width) + " x "
                            + std::to_string(height) + ", " + std::to_string(density) + " % live"));
                }
            }
        }
    }
}

// Sparse boards, where knowing the changed rows saves repainting: each version and the narrow
// path report the rows of a blinker, nothing for a still block, and border rows that change.
TEST(BoardStep, ReportsTheRowsItChangedInEveryVersion)
{
    struct Case {
        const char* name;
        std::vector<Cell> before;
        int top;
        int bottom;
    };
    // Top and bottom form a half-open row range. The horizontal blinker in row 20 turns into a
    // column at rows 19 to 21, so 19 and 22. The vertical one at rows 30 to 32 changes cells in
    // rows 30 and 32, so 30 and 33. Empty cases use 0 and 0.
    const Case cases[] = {
        {"horizontal blinker turns vertical", {{5, 20}, {6, 20}, {7, 20}}, 19, 22},
        {"vertical blinker turns horizontal", {{9, 30}, {9, 31}, {9, 32}}, 30, 33},
        {"still block changes nothing", {{4, 4}, {5, 4}, {4, 5}, {5, 5}}, 0, 0},
        {"lone cell in the last row dies", {{8, 39}}, 39, 40},
        {"blinker under the top border reaches row 0", {{4, 1}, {5, 1}, {6, 1}}, 0, 3},
        {"dead board", {}, 0, 0},
    };
    const StepVersion versions[] = {StepVersion::Sse2, StepVersion::Avx2, StepVersion::Avx512};
    for (const StepVersion version : versions) {
        if (!IsStepVersionAvailable(version))
            continue;
        // Width 11 is narrower than one 16-byte block, which sends the step down its narrow path;
        // 200 spans many blocks.
        for (int width : {11, 200}) {
            const int height = 40;
            for (const Case& c : cases) {
                Board cells(static_cast<std::size_t>(width) * height, 0);
                for (const Cell& cell : c.before)
                    cells[cell.y * width + cell.x] = cell.value;
                // The scratch array is filled with 0x5A, so a step that relied on a zeroed scratch
                // array would fail here.
                Board scratch(cells.size(), 0x5A);
                const StepChanges changes
                    = StepBoardWith(version, cells.data(), scratch.data(), width, height);
                EXPECT_EQ(changes.top, c.top) << c.name << ", width " << width;
                EXPECT_EQ(changes.bottom, c.bottom) << c.name << ", width " << width;
                // IsEmpty must agree with an empty row range.
                EXPECT_EQ(changes.IsEmpty(), c.top == c.bottom) << c.name << ", width " << width;
            }
        }
    }
}

// The step without noting its changes, kept to measure what the noting costs, steps the same
// boards and answers the whole board.
TEST(BoardStep, UntrackedStepGivesTheSameBoardsInEveryVersion)
{
    std::mt19937 rng(5511);
    for (const StepVersion version : {StepVersion::Sse2, StepVersion::Avx2, StepVersion::Avx512}) {
        if (!IsStepVersionAvailable(version))
            continue;
        // Widths 65 and 129 are one column past 64 and 128, and height 4 is the smallest used
        // elsewhere.
        for (const auto& [width, height] : {std::pair{200, 150}, std::pair{65, 9}, std::pair{129, 4}}) {
            Board tracked = RandomBoard(rng, width, height, 35);
            Board untracked = tracked;
            Board scratch(tracked.size(), 0);
            for (int g = 0; g < 5; ++g) {
                // Both steps share one scratch array, which is fine because its contents between
                // steps mean nothing.
                StepBoardWith(version, tracked.data(), scratch.data(), width, height);
                const StepChanges whole
                    = StepBoardWithoutTracking(version, untracked.data(), scratch.data(), width, height);
                ASSERT_EQ(untracked, tracked) << width << " x " << height << ", generation " << g + 1;
                // The untracked step always reports the whole-board rectangle rather than the rows
                // it changed.
                EXPECT_EQ(whole, (StepChanges{0, 0, width, height}));
            }
        }
    }
}

TEST(BoardStep, SmallPatternsOnTenByTen)
{
    struct Case {
        const char* name;
        std::vector<Cell> before;
        int steps;
        std::vector<Cell> after;
    };
    // Surviving cells keep their byte, so a 2 stays 2, but a birth count writes 1, so a 7 with
    // three neighbours becomes 1. In the L case the empty corner at (2, 2) has three neighbours
    // and is born, while each of the three cells has two and survives.
    const Case cases[] = {
        {"blinker under the top border flips into it", {{4, 1}, {5, 1}, {6, 1}}, 1, {{5, 0}, {5, 1}, {5, 2}}},
        {"that blinker then dies: the border cell does not count", {{4, 1}, {5, 1}, {6, 1}}, 2, {}},
        {"interior block is still", {{4, 4}, {5, 4}, {4, 5}, {5, 5}}, 5, {{4, 4}, {5, 4}, {4, 5}, {5, 5}}},
        {"block touching the top border", {{1, 0}, {2, 0}, {1, 1}, {2, 1}}, 1, {{1, 0}, {2, 0}}},
        {"block touching the top border, two steps", {{1, 0}, {2, 0}, {1, 1}, {2, 1}}, 2, {}},
        {"live border cells never count", {{4, 0}, {5, 0}, {6, 0}}, 1, {}},
        {"glider moves one cell diagonally in four steps", {{2, 1}, {3, 2}, {1, 3}, {2, 3}, {3, 3}}, 4,
            {{3, 2}, {4, 3}, {2, 4}, {3, 4}, {4, 4}}},
        {"a byte of 2 with two neighbours stays 2", {{4, 4, 2}, {3, 4}, {5, 4}}, 1,
            {{4, 3}, {4, 4, 2}, {4, 5}}},
        {"a byte of 7 with three neighbours becomes 1", {{4, 4, 7}, {3, 4}, {5, 4}, {4, 3}}, 1,
            {{3, 3}, {4, 3}, {5, 3}, {3, 4}, {4, 4}, {5, 4}, {4, 5}}},
        {"three cells in an L by the corner become a block", {{1, 1}, {2, 1}, {1, 2}}, 1,
            {{1, 1}, {2, 1}, {1, 2}, {2, 2}}},
    };
    for (const Case& c : cases) {
        CGridwickDoc doc;
        MakeBoard(doc, 10, 10);
        for (const Cell& cell : c.before)
            doc.m_pCells[cell.y * 10 + cell.x] = cell.value;
        for (int i = 0; i < c.steps; ++i)
            doc.NextGeneration();
        Board expected(100, 0);
        for (const Cell& cell : c.after)
            expected[cell.y * 10 + cell.x] = cell.value;
        // Comparing the pictures rather than the raw bytes makes a failure show the two boards as
        // grids.
        EXPECT_EQ(Picture(CellsOf(doc), 10), Picture(expected, 10)) << c.name;
    }
}

TEST(BoardStep, EmptyBoardStillCountsTheGenerationAndMarksModified)
{
    CGridwickDoc doc;
    MakeBoard(doc, 10, 10);
    // Starting from 41 shows that the counter is incremented, not reset, even when nothing lives.
    doc.m_nGeneration = 41;
    doc.NextGeneration();
    EXPECT_EQ(doc.m_nGeneration, 42);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(CellsOf(doc), Board(100, 0));
}

// No board was allocated, so the step must leave both the counter and the modified flag alone.
TEST(BoardStep, WithoutABoardNothingChanges)
{
    CGridwickDoc doc;
    doc.m_nGeneration = 5;
    doc.NextGeneration();
    EXPECT_EQ(doc.m_nGeneration, 5);
    EXPECT_FALSE(doc.IsModified());
}

} // namespace

namespace {

// The rule as a value: birth and survival counts as stated, for rules other than Conway's too.
void ReferenceStepByRule(std::vector<unsigned char>& cells, int width, int height, const CLifeRule& rule)
{
    // Holds each cell's live-neighbour count, from 0 to 8.
    const std::vector<int> counts = ReferenceCounts(cells, width, height);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // Bit n of the birth mask means a cell with n neighbours meets the birth count. For
        // example, B36 sets bits 3 and 6, so a count of 6 gives (mask >> 6) & 1 = 1.
        const bool born = (rule.Birth() >> counts[i] & 1u) != 0;
        const bool survives = (rule.Survival() >> counts[i] & 1u) != 0;
        // A dead cell becomes 1 on birth. A live cell dies without its survival bit. A survivor
        // whose count is also a birth count is reset to 1; otherwise it keeps its byte.
        if (cells[i] == 0)
            cells[i] = born ? 1 : 0;
        else if (!survives)
            cells[i] = 0;
        else if (born)
            cells[i] = 1;
    }
}

} // namespace

TEST(BoardStep, TheStepTakesTheRuleAsAValue)
{
    std::mt19937 rng(29);
    // Besides Conway, the list includes B0, where an isolated dead cell is born, and B2/S, where
    // no live cell survives.
    const CLifeRule rules[] = {CLifeRule::Conway(), *CLifeRule::Parse("B36/S23"), *CLifeRule::Parse("B2/S"),
        *CLifeRule::Parse("B3678/S34678"), *CLifeRule::Parse("B0/S8")};
    for (const CLifeRule& rule : rules) {
        SCOPED_TRACE(rule.Format());
        for (const auto& [width, height] : {std::pair{40, 30}, std::pair{10, 10}, std::pair{67, 5}}) {
            std::vector<unsigned char> cells = RandomBoard(rng, width, height, 35);
            std::vector<unsigned char> expected = cells;
            std::vector<unsigned char> scratch(cells.size());
            for (int generation = 0; generation < 4; ++generation) {
                ReferenceStepByRule(expected, width, height, rule);
                StepBoard(cells.data(), scratch.data(), width, height, rule);
                ASSERT_EQ(cells, expected) << width << " x " << height << ", generation " << generation;
            }
        }
    }
    // Conway's rule by the counting step gives what the vector step gives, block of changes too.
    std::vector<unsigned char> vector = RandomBoard(rng, 80, 60, 30);
    std::vector<unsigned char> counting = vector;
    std::vector<unsigned char> scratch(vector.size());
    // Both steps must give the same board and the same changed rows. The vector step may report a
    // wider column range than the counting step, but never a narrower one.
    const StepChanges fast = StepBoard(vector.data(), scratch.data(), 80, 60, CLifeRule::Conway());
    const StepChanges slow = StepBoardByRule(counting.data(), scratch.data(), 80, 60, CLifeRule::Conway());
    EXPECT_EQ(vector, counting);
    EXPECT_EQ(fast.top, slow.top);
    EXPECT_EQ(fast.bottom, slow.bottom);
    EXPECT_LE(fast.left, slow.left);
    EXPECT_GE(fast.right, slow.right);
}
