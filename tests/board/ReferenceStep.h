#pragma once

#include "board/BoardStep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

// Each cell's count of live neighbours as the rule states it: interior live cells add 1 to each of
// their eight neighbours.
inline std::vector<int> ReferenceCounts(const std::vector<unsigned char>& cells, int width, int height)
{
    std::vector<int> counts(cells.size(), 0);
    for (int y = 1; y <= height - 2; ++y)
        for (int x = 1; x <= width - 2; ++x)
            if (cells[y * width + x] != 0)
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (dx != 0 || dy != 0)
                            ++counts[(y + dy) * width + (x + dx)];
    return counts;
}

// The rule exactly as stated, the oracle of the step's tests: every cell with count 3 becomes 1,
// with count 2 keeps its byte, and otherwise becomes 0.
inline void ReferenceStep(std::vector<unsigned char>& cells, int width, int height)
{
    const std::vector<int> counts = ReferenceCounts(cells, width, height);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (counts[i] == 3)
            cells[i] = 1;
        else if (counts[i] != 2)
            cells[i] = 0;
    }
}

// A width x height board with about density percent of its cells live, each live cell a byte from
// 1 to 255, drawn from rng.
inline std::vector<unsigned char> RandomBoard(std::mt19937& rng, int width, int height, int density)
{
    std::vector<unsigned char> cells(static_cast<std::size_t>(width) * height);
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<int> liveByte(1, 255);
    for (unsigned char& c : cells)
        c = percent(rng) < density ? static_cast<unsigned char>(liveByte(rng)) : 0;
    return cells;
}

// Checks what a step reports against the boards before and after it: rows exactly the first to
// the last changed row, columns holding every changed column, empty when no byte changed.
inline void ExpectChangesReported(const std::vector<unsigned char>& before,
    const std::vector<unsigned char>& after, int width, const StepChanges& changes)
{
    StepChanges exact;
    bool any = false;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i] == after[i])
            continue;
        const int x = static_cast<int>(i % static_cast<std::size_t>(width));
        const int y = static_cast<int>(i / static_cast<std::size_t>(width));
        if (!any)
            exact = {x, y, x + 1, y + 1};
        exact = {std::min(exact.left, x), std::min(exact.top, y), std::max(exact.right, x + 1), y + 1};
        any = true;
    }
    if (!any) {
        EXPECT_EQ(changes, StepChanges{});
        return;
    }
    EXPECT_EQ(changes.top, exact.top);
    EXPECT_EQ(changes.bottom, exact.bottom);
    EXPECT_GE(changes.left, 0);
    EXPECT_LE(changes.left, exact.left);
    EXPECT_GE(changes.right, exact.right);
    EXPECT_LE(changes.right, width);
}

// Steps cells for the given generations with one version of the step, the scratch rows full of
// noise from rng before each step, and asserts after each that the board is what the rule as
// written makes of it and that the step reports the rows it changed; a failure names what and the
// generation.
inline void StepFollowsTheRule(StepVersion version, std::vector<unsigned char> cells, int width, int height,
    int generations, std::mt19937& rng, const std::string& what)
{
    std::vector<unsigned char> expected = cells;
    std::vector<unsigned char> scratch(cells.size());
    for (int g = 1; g <= generations; ++g) {
        for (unsigned char& b : scratch)
            b = static_cast<unsigned char>(rng());
        const std::vector<unsigned char> before = expected;
        ReferenceStep(expected, width, height);
        const StepChanges changes = StepBoardWith(version, cells.data(), scratch.data(), width, height);
        ExpectChangesReported(before, expected, width, changes);
        ASSERT_EQ(cells, expected) << what << ", generation " << g;
    }
}
