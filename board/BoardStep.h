#pragma once

#include "board/CLifeRule.h"

// A block of cells that holds every cell whose byte one step changed: columns left to right - 1
// of rows top to bottom - 1. Its rows are exactly the first to the last changed row; its columns
// may be wider than the changed ones (the vector versions answer the whole width). All four are 0
// when no byte changed.
struct StepChanges {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool IsEmpty() const { return left >= right || top >= bottom; }
    bool operator==(const StepChanges&) const = default;
};

// One generation of a width x height board of cell bytes by rule, in place. Only interior cells
// (not in the outermost ring) count as live neighbours; every cell, border included, then takes
// the rule: a dead cell (byte 0) with a birth count becomes 1; a live one with a survival count
// keeps its byte, or becomes 1 where that count is a birth count too; every other cell becomes 0.
// For Conway's rule: a count of 3 makes 1, a count of 2 keeps the byte, any other count makes 0.
// scratch holds width x height bytes whose contents mean nothing before or after. Allocates
// nothing. Conway's rule runs the widest version of the step that this processor has, any other
// rule StepBoardByRule. Answers where it changed cells.
StepChanges StepBoard(
    unsigned char* cells, unsigned char* scratch, int width, int height, const CLifeRule& rule);

// StepBoard for any rule, counting each cell's neighbours one by one: the exact block of changed
// cells, at a fraction of the speed of the vector versions of Conway's rule.
StepChanges StepBoardByRule(
    unsigned char* cells, unsigned char* scratch, int width, int height, const CLifeRule& rule);

// The versions of the step, by the vector instructions they use. All give the same boards.
enum class StepVersion { Sse2, Avx2, Avx512 };

// Whether this processor (and this build) runs the given version. Sse2 always runs.
bool IsStepVersionAvailable(StepVersion version);

// StepBoard with the given version, which must be available; boards too narrow for its vectors
// take the next narrower one.
StepChanges StepBoardWith(
    StepVersion version, unsigned char* cells, unsigned char* scratch, int width, int height);

// StepBoardWith without noting where bytes changed: it answers the whole board (or, where the
// board is too small for vectors, the exact block). The same boards, for measuring what the
// noting costs.
StepChanges StepBoardWithoutTracking(
    StepVersion version, unsigned char* cells, unsigned char* scratch, int width, int height);
