#pragma once

// One generation of a width x height board of cell bytes, in place. Only interior cells (not in
// the outermost ring) count as neighbours; every cell, border included, then takes the rule: a
// count of 3 makes it 1, a count of 2 keeps its byte, any other count makes it 0. scratch holds
// width x height bytes whose contents mean nothing before or after. Allocates nothing. Runs the
// widest version of the step that this processor has.
void StepBoard(unsigned char* cells, unsigned char* scratch, int width, int height);

// The versions of the step, by the vector instructions they use. All give the same boards.
enum class StepVersion { Sse2, Avx2, Avx512 };

// Whether this processor (and this build) runs the given version. Sse2 always runs.
bool IsStepVersionAvailable(StepVersion version);

// StepBoard with the given version, which must be available; boards too narrow for its vectors
// take the next narrower one.
void StepBoardWith(StepVersion version, unsigned char* cells, unsigned char* scratch, int width, int height);
