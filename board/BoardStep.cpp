#include "BoardStep.h"

#include <cstddef>
#include <cstring>

// The step walks the board row by row. For each row r it keeps the triple sums
//   T(r)[x] = live cells among columns x - 1, x and x + 1 of row r,
// counting interior cells only (T of a border row is all zeros), in three scratch rows that take
// turns. A cell's neighbour count is then T(y - 1) + T(y) + T(y + 1) minus the cell itself where it
// counted. One pass over row y computes T(y + 1) from row y + 1, which is still untouched, and
// writes row y's new bytes in place.
//
// The pass works on blocks of N bytes with the compiler's generic vectors: the rule is branch-free
// byte arithmetic (live = min(byte, 1); "keep" = count == 2 as a byte mask over the old byte;
// "born" = count == 3 as a mask, whose 0 - 0xFF is 1). Blocks that touch the border columns take
// lane masks; the last block of a row ends at the row's end and overlaps the one before, so it
// works from the bytes saved before that row was written. N is 16 (SSE2, any x86-64), 32 (AVX2) or
// 64 (AVX-512); the wider versions are compiled for their instruction sets and picked at run time.

#if defined(__GNUC__) && !defined(__clang__)
// The vector helpers below are always inlined; no vector crosses a call boundary.
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace {

using Byte = unsigned char;

#define GW_INLINE __attribute__((always_inline)) inline

template <int N> struct Lanes {
    typedef Byte Vector __attribute__((vector_size(N)));
};

template <int N> GW_INLINE typename Lanes<N>::Vector Load(const Byte* p)
{
    typename Lanes<N>::Vector v;
    std::memcpy(&v, p, N);
    return v;
}

template <int N> GW_INLINE void Store(Byte* p, const typename Lanes<N>::Vector& v)
{
    std::memcpy(p, &v, N);
}

// 1 for each live byte, 0 for each dead one.
template <int N> GW_INLINE typename Lanes<N>::Vector Live(const typename Lanes<N>::Vector& v)
{
    using Vector = typename Lanes<N>::Vector;
    const Vector one = Vector{} + 1;
    return v > one ? one : v;
}

// Lane masks of one block at column x0 for the triple sums (columns x - 1, x, x + 1) and for the
// cell itself: 0xFF where that column is interior, 0 where it is a border column or off the row.
template <int N> struct BlockMasks {
    typename Lanes<N>::Vector left;
    typename Lanes<N>::Vector middle;
    typename Lanes<N>::Vector right;
};

template <int N> BlockMasks<N> MasksAt(int x0, int width)
{
    BlockMasks<N> m;
    for (int j = 0; j < N; ++j) {
        auto interior = [&](int x) -> Byte { return x >= 1 && x <= width - 2 ? 0xFF : 0; };
        m.left[j] = interior(x0 + j - 1);
        m.middle[j] = interior(x0 + j);
        m.right[j] = interior(x0 + j + 1);
    }
    return m;
}

// New bytes of one block of row y. old holds the block's bytes before the step; next points at the
// same columns of row y + 1; above, here and below at the same columns of T(y - 1), T(y), T(y + 1).
// NextInterior: row y + 1 is interior, so T(y + 1) is computed here and stored to below (otherwise
// it is zero). RowInterior: row y is interior, so the cell itself is taken out of its count.
template <int N, bool Masked, bool NextInterior, bool RowInterior>
GW_INLINE void StepBlock(Byte* out, const typename Lanes<N>::Vector& old, const Byte* next, const Byte* above,
    const Byte* here, Byte* below, const BlockMasks<N>& masks)
{
    using Vector = typename Lanes<N>::Vector;
    Vector count = Load<N>(above) + Load<N>(here);
    if constexpr (NextInterior) {
        Vector left = Live<N>(Load<N>(next - 1));
        Vector middle = Live<N>(Load<N>(next));
        Vector right = Live<N>(Load<N>(next + 1));
        if constexpr (Masked) {
            left &= masks.left;
            middle &= masks.middle;
            right &= masks.right;
        }
        const Vector triple = left + middle + right;
        Store<N>(below, triple);
        count += triple;
    }
    if constexpr (RowInterior) {
        Vector self = Live<N>(old);
        if constexpr (Masked)
            self &= masks.middle;
        count -= self;
    }
    const Vector keep = reinterpret_cast<Vector>(count == 2) & old;
    const Vector born = reinterpret_cast<Vector>(count == 3);
    Store<N>(out, keep - born);
}

// Where the blocks of a row start: the first at 0; unmasked ones from N while they stay clear of
// the border columns (up to middleEnd); one masked block at middleEnd when it is short of the last;
// the last at width - N.
template <int N> struct RowPlan {
    int middleEnd;
    int last;
    BlockMasks<N> first;
    BlockMasks<N> gap;
    BlockMasks<N> end;
};

template <int N, bool NextInterior, bool RowInterior>
GW_INLINE void StepRow(Byte* row, int width, const Byte* above, const Byte* here, Byte* below, const RowPlan<N>& plan)
{
    const Byte* next = row + width;
    const auto lastOld = Load<N>(row + plan.last);
    StepBlock<N, true, NextInterior, RowInterior>(row, Load<N>(row), next, above, here, below, plan.first);
    int x = N;
    for (; x < plan.middleEnd; x += N) {
        StepBlock<N, false, NextInterior, RowInterior>(
            row + x, Load<N>(row + x), next + x, above + x, here + x, below + x, plan.first);
    }
    if (x < plan.last) {
        StepBlock<N, true, NextInterior, RowInterior>(
            row + x, Load<N>(row + x), next + x, above + x, here + x, below + x, plan.gap);
    }
    const int l = plan.last;
    StepBlock<N, true, NextInterior, RowInterior>(row + l, lastOld, next + l, above + l, here + l, below + l, plan.end);
}

// The step for boards of at least 3 rows and at least N columns; scratch needs 3 x width bytes.
template <int N> GW_INLINE void StepInBlocks(Byte* cells, Byte* scratch, int width, int height)
{
    RowPlan<N> plan;
    plan.middleEnd = N;
    while (plan.middleEnd + N <= width - 2)
        plan.middleEnd += N;
    plan.last = width - N;
    plan.first = MasksAt<N>(0, width);
    plan.gap = MasksAt<N>(plan.middleEnd, width);
    plan.end = MasksAt<N>(plan.last, width);

    const std::size_t w = static_cast<std::size_t>(width);
    Byte* above = scratch;
    Byte* here = scratch + w;
    Byte* below = scratch + 2 * w;
    std::memset(scratch, 0, 3 * w);
    for (int y = 0; y < height; ++y) {
        Byte* row = cells + static_cast<std::size_t>(y) * w;
        const bool rowInterior = y >= 1 && y <= height - 2;
        if (y + 1 <= height - 2) {
            if (rowInterior)
                StepRow<N, true, true>(row, width, above, here, below, plan);
            else
                StepRow<N, true, false>(row, width, above, here, below, plan);
        } else {
            std::memset(below, 0, w);
            if (rowInterior)
                StepRow<N, false, true>(row, width, above, here, below, plan);
            else
                StepRow<N, false, false>(row, width, above, here, below, plan);
        }
        Byte* const oldest = above;
        above = here;
        here = below;
        below = oldest;
    }
}

// The rule as it reads, with a full array of counts: for boards narrower than a block.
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

// GCC on x86-64 also builds the AVX2 and AVX-512 versions; other compilers (clang for the fuzzer)
// build the SSE2 one only.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define GW_STEP_WIDE 1
__attribute__((target("avx2"))) void StepAvx2(Byte* cells, Byte* scratch, int width, int height)
{
    StepInBlocks<32>(cells, scratch, width, height);
}
__attribute__((target("arch=x86-64-v4"))) void StepAvx512(Byte* cells, Byte* scratch, int width, int height)
{
    StepInBlocks<64>(cells, scratch, width, height);
}
#else
#define GW_STEP_WIDE 0
#endif

void StepSse2(Byte* cells, Byte* scratch, int width, int height)
{
    StepInBlocks<16>(cells, scratch, width, height);
}

} // namespace

bool IsStepVersionAvailable(StepVersion version)
{
    switch (version) {
    case StepVersion::Sse2:
        return true;
#if GW_STEP_WIDE
    case StepVersion::Avx2:
        return __builtin_cpu_supports("avx2");
    case StepVersion::Avx512:
        return __builtin_cpu_supports("x86-64-v4");
#else
    case StepVersion::Avx2:
    case StepVersion::Avx512:
        return false;
#endif
    }
    return false;
}

void StepBoardWith(StepVersion version, unsigned char* cells, unsigned char* scratch, int width, int height)
{
    if (width < 3 || height < 3) {
        // No interior cell: every count is 0 and every cell dies.
        std::memset(cells, 0, static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        return;
    }
#if GW_STEP_WIDE
    if (version == StepVersion::Avx512 && width >= 64) {
        StepAvx512(cells, scratch, width, height);
        return;
    }
    if (version != StepVersion::Sse2 && width >= 32) {
        StepAvx2(cells, scratch, width, height);
        return;
    }
#endif
    if (width >= 16)
        StepSse2(cells, scratch, width, height);
    else
        StepCountingEachNeighbour(cells, scratch, width, height);
}

void StepBoard(unsigned char* cells, unsigned char* scratch, int width, int height)
{
    static const StepVersion widest = IsStepVersionAvailable(StepVersion::Avx512) ? StepVersion::Avx512
        : IsStepVersionAvailable(StepVersion::Avx2)                              ? StepVersion::Avx2
                                                                                 : StepVersion::Sse2;
    StepBoardWith(widest, cells, scratch, width, height);
}
