#include "BoardStep.h"

#include <cstddef>
#include <cstring>

// Built with vectorisation on: the two row loops below are written so that the compiler turns
// them into plain SSE2 code without branches (a byte is normalised to 0 or 1 as min(byte, 1)).
// StepBoard is also cloned for AVX2 and AVX-512, picked at run time where the processor has them.

namespace {

using Byte = unsigned char;

// 1 for a live byte, 0 for a dead one.
inline Byte Live(Byte v)
{
    return v < 1 ? v : 1;
}

// The rule as it reads, with a full array of counts: for boards too small for the row window.
void StepCountingEachNeighbour(Byte* cells, Byte* counts, int width, int height)
{
    const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::memset(counts, 0, n);
    for (int y = 1; y < height - 1; ++y) {
        for (int x = 1; x < width - 1; ++x) {
            if (cells[y * width + x] == 0)
                continue;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (dx != 0 || dy != 0)
                        ++counts[(y + dy) * width + x + dx];
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (counts[i] == 3)
            cells[i] = 1;
        else if (counts[i] != 2)
            cells[i] = 0;
    }
}

// sums[x] = live cells among columns x - 1, x and x + 1 of an interior row, where the border
// columns 0 and width - 1 never count. width >= 3.
inline void SumRowTriples(const Byte* __restrict row, Byte* __restrict sums, int width)
{
    for (int x = 2; x < width - 2; ++x)
        sums[x] = static_cast<Byte>(Live(row[x - 1]) + Live(row[x]) + Live(row[x + 1]));
    auto counts = [&](int k) { return k >= 1 && k <= width - 2 && row[k] != 0 ? 1 : 0; };
    const int edges[4] = {0, 1, width - 2, width - 1};
    for (int x : edges)
        sums[x] = static_cast<Byte>(counts(x - 1) + counts(x) + counts(x + 1));
}

// Applies the rule to one row. above, here and below are the triple sums of the rows around it;
// the cell's own contribution is taken out again where it counted (interior cells only).
inline void ApplyRuleToRow(Byte* __restrict row, const Byte* __restrict above, const Byte* __restrict here,
    const Byte* __restrict below, bool interiorRow, int width)
{
    const Byte self = interiorRow ? 1 : 0;
    for (int x = 1; x < width - 1; ++x) {
        const Byte v = row[x];
        const Byte n = static_cast<Byte>(above[x] + here[x] + below[x] - (self & Live(v)));
        const Byte keep = n == 2 ? 0xFF : 0;
        const Byte born = n == 3 ? 1 : 0;
        row[x] = static_cast<Byte>((keep & v) | born);
    }
    const int edges[2] = {0, width - 1};
    for (int x : edges) {
        const Byte n = static_cast<Byte>(above[x] + here[x] + below[x]);
        row[x] = n == 3 ? 1 : (n == 2 ? row[x] : 0);
    }
}

} // namespace

// GCC builds x86-64 clones; other compilers (clang for the fuzzer) build the plain version.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define GW_STEP_CLONES __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#else
#define GW_STEP_CLONES
#endif

GW_STEP_CLONES void StepBoard(unsigned char* cells, unsigned char* scratch, int width, int height)
{
    if (width < 3 || height < 3) {
        // No interior cell: every count is 0 and every cell dies.
        std::memset(cells, 0, static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        return;
    }
    if (height < 4) {
        StepCountingEachNeighbour(cells, scratch, width, height);
        return;
    }

    // The scratch holds a row of zeros (the sums of a border row or of a row outside the board)
    // and a window of three rows of triple sums, taken from each row before it is overwritten.
    const std::size_t w = static_cast<std::size_t>(width);
    Byte* zero = scratch;
    std::memset(zero, 0, w);
    Byte* window[3] = {scratch + w, scratch + 2 * w, scratch + 3 * w};
    auto sumsOfRow = [&](int r) -> const Byte* {
        if (r < 1 || r > height - 2)
            return zero;
        Byte* sums = window[r % 3];
        SumRowTriples(cells + static_cast<std::size_t>(r) * w, sums, width);
        return sums;
    };

    const Byte* above = zero;
    const Byte* here = zero;
    const Byte* below = sumsOfRow(1);
    for (int y = 0; y < height; ++y) {
        ApplyRuleToRow(
            cells + static_cast<std::size_t>(y) * w, above, here, below, y >= 1 && y <= height - 2, width);
        above = here;
        here = below;
        below = sumsOfRow(y + 2);
    }
}
