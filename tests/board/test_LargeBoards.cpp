#include "board/BoardStep.h"
#include "board/CGridwickDoc.h"

#include "tests/board/ReferenceStep.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

// Each version of the step against the rule as written, and the large boards' own arrays.

namespace {

using Board = std::vector<unsigned char>;

TEST(StepVersions, EachAvailableVersionFollowsTheRule)
{
    ASSERT_TRUE(IsStepVersionAvailable(StepVersion::Sse2));
    // Widths around each vector width (one block, a block and a bit, blocks that end next to the
    // border), heights that do and do not split into pairs of rows.
    const int widths[] = {16, 17, 18, 31, 32, 33, 34, 47, 63, 64, 65, 66, 95, 127, 128, 130, 200};
    const int heights[] = {4, 5, 6, 7, 8, 13};
    std::mt19937 rng(99);
    for (StepVersion version : {StepVersion::Sse2, StepVersion::Avx2, StepVersion::Avx512}) {
        if (!IsStepVersionAvailable(version))
            continue;
        for (int width : widths) {
            for (int height : heights) {
                for (int density : {10, 45, 80}) {
                    const Board cells = RandomBoard(rng, width, height, density);
                    ASSERT_NO_FATAL_FAILURE(StepFollowsTheRule(version, cells, width, height, 4, rng,
                        "version " + std::to_string(static_cast<int>(version)) + ", " + std::to_string(width)
                            + " x " + std::to_string(height) + ", " + std::to_string(density) + " % live"));
                }
            }
        }
    }
}

// Boards of bytes 0 and 1 step in fewer steps until a row ahead holds a larger byte: one such
// byte in any row (the first rows, those of a pass and those just past it, the last rows), or
// none, and each version must still follow the rule on every row.
TEST(StepVersions, BoardsOfZerosAndOnesFollowTheRuleWhereverALargerByteLies)
{
    const int widths[] = {16, 17, 33, 64, 65, 130};
    const int heights[] = {4, 5, 8, 13};
    std::mt19937 rng(4242);
    for (StepVersion version : {StepVersion::Sse2, StepVersion::Avx2, StepVersion::Avx512}) {
        if (!IsStepVersionAvailable(version))
            continue;
        for (int width : widths) {
            for (int height : heights) {
                for (int row = -1; row < height; ++row) {
                    Board cells = RandomBoard(rng, width, height, 45);
                    for (unsigned char& c : cells)
                        c = c != 0 ? 1 : 0;
                    if (row >= 0)
                        cells[static_cast<std::size_t>(row) * width + rng() % width] = 7;
                    ASSERT_NO_FATAL_FAILURE(StepFollowsTheRule(version, cells, width, height, 2, rng,
                        "version " + std::to_string(static_cast<int>(version)) + ", " + std::to_string(width)
                            + " x " + std::to_string(height) + ", a 7 in row " + std::to_string(row)));
                }
            }
        }
    }
}

TEST(LargeBoardArrays, EveryAllocationIsZeroAndALoadedBoardIsTheSavedOne)
{
    const CTempDir folder("gw_large_boards");
    const std::string path = folder / "large.gwk";

    CGridwickDoc doc;
    doc.m_nWidth = 2000;
    doc.m_nHeight = 2000;
    doc.AllocateBoard();
    ASSERT_TRUE(doc.IsBoardReady());
    const std::size_t n = 2000 * 2000;
    std::mt19937 rng(5);
    for (std::size_t i = 0; i < n; ++i) {
        ASSERT_EQ(doc.m_pCells[i], 0) << i;
        ASSERT_EQ(doc.m_pCounts[i], 0) << i;
        doc.m_pCells[i] = static_cast<unsigned char>(rng() % 3);
        doc.m_pCounts[i] = 0xAA;
    }
    const Board saved(doc.m_pCells, doc.m_pCells + n);
    doc.m_nGeneration = 7;
    ASSERT_TRUE(doc.OnSaveDocument(path));

    // A second allocation of the same size starts from zeros again.
    doc.AllocateBoard();
    ASSERT_TRUE(doc.IsBoardReady());
    EXPECT_EQ(Board(doc.m_pCells, doc.m_pCells + n), Board(n, 0));
    EXPECT_EQ(Board(doc.m_pCounts, doc.m_pCounts + n), Board(n, 0));

    // Loading over a smaller board, and over a board of the same size.
    for (int side : {100, 2000}) {
        doc.DeleteContents();
        doc.m_nWidth = side;
        doc.m_nHeight = side;
        doc.AllocateBoard();
        ASSERT_EQ(doc.OnOpenDocument(path), CDocument::OpenResult::Opened) << side;
        ASSERT_EQ(doc.m_nWidth, 2000);
        ASSERT_EQ(doc.m_nHeight, 2000);
        EXPECT_EQ(doc.m_nGeneration, 7);
        EXPECT_EQ(Board(doc.m_pCells, doc.m_pCells + n), saved) << side;
    }
    doc.NextGeneration();
    Board expected = saved;
    ReferenceStep(expected, 2000, 2000);
    EXPECT_EQ(Board(doc.m_pCells, doc.m_pCells + n), expected);

    doc.DeleteContents();
    EXPECT_FALSE(doc.IsBoardReady());
}

} // namespace
