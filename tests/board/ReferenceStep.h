#pragma once

#include <cstddef>
#include <vector>

// The rule exactly as stated, the oracle of the step's tests: interior live cells add 1 to each of
// their eight neighbours, then every cell with count 3 becomes 1, with count 2 keeps its byte, and
// otherwise becomes 0.
inline void ReferenceStep(std::vector<unsigned char>& cells, int width, int height)
{
    std::vector<int> counts(cells.size(), 0);
    for (int y = 1; y <= height - 2; ++y)
        for (int x = 1; x <= width - 2; ++x)
            if (cells[y * width + x] != 0)
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (dx != 0 || dy != 0)
                            ++counts[(y + dy) * width + (x + dx)];
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (counts[i] == 3)
            cells[i] = 1;
        else if (counts[i] != 2)
            cells[i] = 0;
    }
}
