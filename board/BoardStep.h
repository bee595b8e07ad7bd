#pragma once

// One generation of a width x height board of cell bytes, in place. Only interior cells (not in
// the outermost ring) count as neighbours; every cell, border included, then takes the rule: a
// count of 3 makes it 1, a count of 2 keeps its byte, any other count makes it 0. scratch holds
// width x height bytes whose contents mean nothing before or after. Allocates nothing.
void StepBoard(unsigned char* cells, unsigned char* scratch, int width, int height);
