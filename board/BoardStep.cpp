#include "board/BoardStep.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

// The step walks the board from the top and keeps, in scratch rows, for the row r it is at:
//   T(r) = the triple sums of row r: T(r)[x] counts the live cells among columns x - 1, x and
//          x + 1 of row r, interior cells only (T of a border row is all zeros);
//   A(r) = T(r - 1) + T(r) minus each cell of row r itself where it counted,
// so that the neighbour count of row r is A(r) + T(r + 1). A pass over row r reads row r + 1,
// which is still untouched, for T(r + 1), writes row r's new bytes in place, and leaves A(r + 1)
// and T(r + 1) for the next pass. Between the border rows the passes take two rows at once: the
// bytes of row r + 1 are read once for its triple sums and for its rule, and its new bytes are
// stored one block late, once the next block has read their neighbours.
//
// A pass works on blocks of N bytes with the compiler's generic vectors: the rule is branch-free
// byte arithmetic (live = min(byte, 1); "keep" = count == 2 as a byte mask over the old byte;
// "born" = count == 3 as a mask, whose 0 - 0xFF is 1). Blocks that touch the border columns take
// lane masks; the last block of a row ends at the row's end and overlaps the one before, so it
// works from bytes read before that part of the row was written. N is 16 (SSE2, any x86-64), 32
// (AVX2) or 64 (AVX-512); the wider versions are compiled for their instruction sets and picked at
// run time.
//
// Where bytes change, the step notes it at little cost: each block's new bytes XOR its old ones
// are ORed into a vector per row, which tells after the row whether it changed. Columns are not
// tracked: ORing each block into a scratch row of changed columns costs a load and a store per
// block, about a sixth more time on the largest board.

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

// Whether any lane is non-zero.
template <int N> GW_INLINE bool AnySet(const typename Lanes<N>::Vector& v)
{
    std::uint64_t words[N / 8];
    std::memcpy(words, &v, N);
    std::uint64_t any = 0;
    for (int j = 0; j < N / 8; ++j)
        any |= words[j];
    return any != 0;
}

// The larger byte of each lane.
template <int N>
GW_INLINE typename Lanes<N>::Vector MaxOf(
    const typename Lanes<N>::Vector& a, const typename Lanes<N>::Vector& b)
{
    return a > b ? a : b;
}

// Whether the width bytes at row are all 0 or 1.
bool IsBinaryRow(const Byte* row, int width)
{
    Byte any = 0;
    for (int x = 0; x < width; ++x)
        any |= row[x];
    return any <= 1;
}

// 1 for each live byte, 0 for each dead one.
template <int N> GW_INLINE typename Lanes<N>::Vector Live(const typename Lanes<N>::Vector& v)
{
    using Vector = typename Lanes<N>::Vector;
    const Vector one = Vector{} + 1;
    return v > one ? one : v;
}

// Lane masks of one block for columns x - 1, x and x + 1 of each lane's column x: 0xFF where that
// column is interior, 0 where it is a border column or off the row.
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

// One block of an interior row at p: its bytes, its triple sums, and its triple sums without the
// cells themselves.
template <int N> struct Triple {
    typename Lanes<N>::Vector old;
    typename Lanes<N>::Vector sum;
    typename Lanes<N>::Vector sides;
};

// Binary: the bytes are known to be 0 or 1, their own live values.
template <int N, bool Masked, bool Binary = false>
GW_INLINE Triple<N> TripleAt(const Byte* p, const BlockMasks<N>& masks)
{
    using Vector = typename Lanes<N>::Vector;
    Triple<N> t;
    t.old = Load<N>(p);
    Vector left = Load<N>(p - 1);
    Vector middle = t.old;
    Vector right = Load<N>(p + 1);
    if constexpr (!Binary) {
        left = Live<N>(left);
        middle = Live<N>(middle);
        right = Live<N>(right);
    }
    if constexpr (Masked) {
        left &= masks.left;
        middle &= masks.middle;
        right &= masks.right;
    }
    t.sides = left + right;
    t.sum = t.sides + middle;
    return t;
}

// The rule: 1 where the count is 3, the old byte where it is 2, else 0. With Binary (old bytes 0 or
// 1) that is 1 where count | old is 3: a count of 3, or a live cell with a count of 2.
template <int N, bool Binary = false>
GW_INLINE typename Lanes<N>::Vector Rule(
    const typename Lanes<N>::Vector& count, const typename Lanes<N>::Vector& old)
{
    using Vector = typename Lanes<N>::Vector;
    if constexpr (Binary) {
        const Vector one = Vector{} + 1;
        return reinterpret_cast<Vector>((count | old) == 3) & one;
    } else if constexpr (N == 64) {
        // AVX-512 selects by mask registers: two compares and two masked moves.
        const Vector one = Vector{} + 1;
        return count == 2 ? old : (count == 3 ? one : Vector{});
    } else {
        return (reinterpret_cast<Vector>(count == 2) & old) - reinterpret_cast<Vector>(count == 3);
    }
}

// The scratch rows of one pass, at the columns of one block: A and T of the pass's first row, and
// those of the row after the pass, which the pass writes.
struct ScratchRows {
    Byte* a;
    Byte* t;
    Byte* nextA;
    Byte* nextT;

    ScratchRows At(int x) const { return {a + x, t + x, nextA + x, nextT + x}; }
};

// New bytes of one block of row y, from its old bytes and, when row y + 1 is interior
// (NextInterior), that row's bytes at next; otherwise T(y + 1) is zero. ORs the changed bits
// into rowChanges when Track is set.
template <int N, bool Masked, bool NextInterior, bool Track>
GW_INLINE void StepBlock(Byte* out, const typename Lanes<N>::Vector& old, const Byte* next,
    const ScratchRows& s, const BlockMasks<N>& masks, typename Lanes<N>::Vector& rowChanges)
{
    using Vector = typename Lanes<N>::Vector;
    const Vector a = Load<N>(s.a);
    Vector result;
    if constexpr (NextInterior) {
        const Triple<N> below = TripleAt<N, Masked>(next, masks);
        Store<N>(s.nextT, below.sum);
        Store<N>(s.nextA, Load<N>(s.t) + below.sides);
        result = Rule<N>(a + below.sum, old);
    } else {
        Store<N>(s.nextT, Vector{});
        Store<N>(s.nextA, Load<N>(s.t));
        result = Rule<N>(a, old);
    }
    Store<N>(out, result);
    if constexpr (Track)
        rowChanges |= result ^ old;
}

// The changed bits of the two rows of a pair pass, ORed over the blocks done so far.
template <int N> struct PairChanges {
    typename Lanes<N>::Vector first;
    typename Lanes<N>::Vector second;
};

// New bytes of one block of the interior rows y and y + 1, where row y + 2 is interior too. row0
// receives row y's new bytes (old0 holds them before the step); row1 and row2 point at the same
// columns of rows y + 1 and y + 2, of which row1 and one byte either side are not yet written.
// Returns row y + 1's new bytes, for the caller to store; notes the changes as StepBlock does.
template <int N, bool Masked, bool Track, bool Binary>
GW_INLINE typename Lanes<N>::Vector StepPairBlock(Byte* row0, const typename Lanes<N>::Vector& old0,
    const Byte* row1, const Byte* row2, const ScratchRows& s, const BlockMasks<N>& masks,
    PairChanges<N>& changes)
{
    using Vector = typename Lanes<N>::Vector;
    const Triple<N> first = TripleAt<N, Masked, Binary>(row1, masks);
    const Triple<N> second = TripleAt<N, Masked, Binary>(row2, masks);
    Store<N>(s.nextT, second.sum);
    Store<N>(s.nextA, first.sum + second.sides);
    const Vector out0 = Rule<N, Binary>(Load<N>(s.a) + first.sum, old0);
    Store<N>(row0, out0);
    const Vector out1 = Rule<N, Binary>(Load<N>(s.t) + first.sides + second.sum, first.old);
    if constexpr (Track) {
        changes.first |= out0 ^ old0;
        changes.second |= out1 ^ first.old;
    }
    return out1;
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

// Row y alone, as StepBlock describes, in the blocks of plan. Answers whether a byte changed.
template <int N, bool NextInterior, bool Track>
GW_INLINE bool StepRow(Byte* row, int width, const ScratchRows& s, const RowPlan<N>& plan)
{
    const Byte* next = row + width;
    const auto lastOld = Load<N>(row + plan.last);
    typename Lanes<N>::Vector changes{};
    StepBlock<N, true, NextInterior, Track>(row, Load<N>(row), next, s, plan.first, changes);
    int x = N;
    for (; x < plan.middleEnd; x += N)
        StepBlock<N, false, NextInterior, Track>(
            row + x, Load<N>(row + x), next + x, s.At(x), plan.first, changes);
    if (x < plan.last)
        StepBlock<N, true, NextInterior, Track>(
            row + x, Load<N>(row + x), next + x, s.At(x), plan.gap, changes);
    const int l = plan.last;
    StepBlock<N, true, NextInterior, Track>(row + l, lastOld, next + l, s.At(l), plan.end, changes);
    return AnySet<N>(changes);
}

// Rows y and y + 1 as StepPairBlock describes, in the blocks of plan. With Binary, the bytes of
// rows y to y + 2 are 0 or 1, and the pass takes the largest byte of the two rows that the next
// pass reads, rows y + 3 and y + 4 (ahead0 and ahead1, each within the board), into ahead.
template <int N> struct PairRows {
    Byte* row0;
    Byte* row1;
    const Byte* row2;
    const Byte* ahead0;
    const Byte* ahead1;
    typename Lanes<N>::Vector ahead;
    // Row y + 1's new bytes of the block before, still to be stored at column pendingAt.
    typename Lanes<N>::Vector pending;
    int pendingAt;
    PairChanges<N> changes;
};

template <int N, bool Masked, bool Track, bool Binary>
GW_INLINE void StepPairAt(PairRows<N>& rows, int x, const typename Lanes<N>::Vector& old0,
    const ScratchRows& s, const BlockMasks<N>& masks)
{
    if constexpr (Binary)
        rows.ahead = MaxOf<N>(rows.ahead, MaxOf<N>(Load<N>(rows.ahead0 + x), Load<N>(rows.ahead1 + x)));
    const auto out1 = StepPairBlock<N, Masked, Track, Binary>(
        rows.row0 + x, old0, rows.row1 + x, rows.row2 + x, s.At(x), masks, rows.changes);
    Store<N>(rows.row1 + rows.pendingAt, rows.pending);
    rows.pending = out1;
    rows.pendingAt = x;
}

// Answers the changed bits of both rows, ORed over their blocks; with Binary, whether rows y + 3
// and y + 4 hold only bytes 0 and 1 in *aheadBinary.
template <int N, bool Track, bool Binary>
GW_INLINE PairChanges<N> StepRowPair(Byte* row0, int width, const ScratchRows& s, const RowPlan<N>& plan,
    const Byte* ahead0, const Byte* ahead1, bool* aheadBinary)
{
    using Vector = typename Lanes<N>::Vector;
    PairRows<N> rows;
    rows.row0 = row0;
    rows.row1 = row0 + width;
    rows.row2 = rows.row1 + width;
    rows.ahead0 = ahead0;
    rows.ahead1 = ahead1;
    rows.ahead = Vector{};
    rows.changes.first = Vector{};
    rows.changes.second = Vector{};
    const auto lastOld0 = Load<N>(row0 + plan.last);
    if constexpr (Binary)
        rows.ahead = MaxOf<N>(Load<N>(ahead0), Load<N>(ahead1));
    rows.pending = StepPairBlock<N, true, Track, Binary>(
        row0, Load<N>(row0), rows.row1, rows.row2, s, plan.first, rows.changes);
    rows.pendingAt = 0;
    int x = N;
    for (; x < plan.middleEnd; x += N)
        StepPairAt<N, false, Track, Binary>(rows, x, Load<N>(row0 + x), s, plan.first);
    if (x < plan.last)
        StepPairAt<N, true, Track, Binary>(rows, x, Load<N>(row0 + x), s, plan.gap);
    StepPairAt<N, true, Track, Binary>(rows, plan.last, lastOld0, s, plan.end);
    Store<N>(rows.row1 + rows.pendingAt, rows.pending);
    if constexpr (Binary)
        *aheadBinary = !AnySet<N>(rows.ahead & static_cast<Byte>(0xFE));
    return rows.changes;
}

// Rows top to bottom - 1 as the step goes down the board, the first and the last it notes.
struct ChangedRows {
    int top = 0;
    int bottom = 0;

    void Note(int y)
    {
        if (top == bottom)
            top = y;
        bottom = y + 1;
    }
};

// The step for boards of at least 4 rows and at least N columns; scratch needs 4 x width bytes.
// Answers the changed rows exactly, and all columns when a row changed; without Track, the
// whole board.
template <int N, bool Track>
GW_INLINE StepChanges StepInBlocks(Byte* cells, Byte* scratch, int width, int height)
{
    RowPlan<N> plan;
    plan.middleEnd = N;
    while (plan.middleEnd + N <= width - 2)
        plan.middleEnd += N;
    plan.last = width - N;
    plan.first = MasksAt<N>(0, width);
    plan.gap = MasksAt<N>(plan.middleEnd, width);
    plan.end = MasksAt<N>(plan.last, width);

    // A(0) and T(0) are zero: row 0 is a border row and there is no row above it.
    const std::size_t w = static_cast<std::size_t>(width);
    std::memset(scratch, 0, 2 * w);
    ScratchRows s = {scratch, scratch + w, scratch + 2 * w, scratch + 3 * w};
    auto turn = [&s]() { s = {s.nextA, s.nextT, s.a, s.t}; };
    auto rowAt = [&](int y) { return cells + static_cast<std::size_t>(y) * w; };
    ChangedRows rows;

    // Row 0, then pairs of rows while the row below the pair is interior, then the rest.
    if (StepRow<N, true, Track>(rowAt(0), width, s, plan))
        rows.Note(0);
    turn();
    int y = 1;
    // In the SSE2 version, while the rows a pass reads hold only bytes 0 and 1, the pass skips
    // turning bytes into live values and takes the rule in fewer steps; it checks the two rows
    // that the next pass reads, so a board with larger bytes turns to the general pass before
    // reaching them. The wider versions run slower that way: their loads of the rows ahead cost
    // more than the steps saved.
    constexpr bool kBinaryPasses = N == 16;
    bool binary = kBinaryPasses && IsBinaryRow(rowAt(1), width) && IsBinaryRow(rowAt(2), width)
        && IsBinaryRow(rowAt(3), width);
    for (; y + 2 <= height - 2; y += 2) {
        const Byte* ahead0 = rowAt(std::min(y + 3, height - 1));
        const Byte* ahead1 = rowAt(std::min(y + 4, height - 1));
        const PairChanges<N> pair = binary
            ? StepRowPair<N, Track, kBinaryPasses>(rowAt(y), width, s, plan, ahead0, ahead1, &binary)
            : StepRowPair<N, Track, false>(rowAt(y), width, s, plan, ahead0, ahead1, nullptr);
        if (Track && AnySet<N>(pair.first))
            rows.Note(y);
        if (Track && AnySet<N>(pair.second))
            rows.Note(y + 1);
        turn();
    }
    for (; y < height; ++y) {
        const bool changed = y + 1 <= height - 2 ? StepRow<N, true, Track>(rowAt(y), width, s, plan)
                                                 : StepRow<N, false, Track>(rowAt(y), width, s, plan);
        if (changed)
            rows.Note(y);
        turn();
    }

    if constexpr (!Track)
        return {0, 0, width, height};
    if (rows.top == rows.bottom)
        return {};
    return {0, rows.top, width, rows.bottom};
}

// Widens box to hold the cell at column x, row y.
void Include(StepChanges& box, int x, int y)
{
    if (box.IsEmpty()) {
        box = {x, y, x + 1, y + 1};
        return;
    }
    box.left = std::min(box.left, x);
    box.top = std::min(box.top, y);
    box.right = std::max(box.right, x + 1);
    box.bottom = std::max(box.bottom, y + 1);
}

// The rule as it reads, with a full array of counts: for boards narrower than a block or lower
// than 4 rows. Answers the exact block of changed cells.
StepChanges StepCountingEachNeighbour(Byte* cells, Byte* counts, int width, int height)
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
    StepChanges changes;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t i
                = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
            const Byte next = counts[i] == 3 ? 1 : counts[i] == 2 ? cells[i] : 0;
            if (next != cells[i]) {
                cells[i] = next;
                Include(changes, x, y);
            }
        }
    }
    return changes;
}

// GCC on x86-64 also builds the AVX2 and AVX-512 versions; other compilers (clang for the fuzzer)
// build the SSE2 one only.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define GW_STEP_WIDE 1
template <bool Track>
__attribute__((target("avx2"))) StepChanges StepAvx2(Byte* cells, Byte* scratch, int width, int height)
{
    return StepInBlocks<32, Track>(cells, scratch, width, height);
}
template <bool Track>
__attribute__((target("arch=x86-64-v4"))) StepChanges StepAvx512(
    Byte* cells, Byte* scratch, int width, int height)
{
    return StepInBlocks<64, Track>(cells, scratch, width, height);
}
#else
#define GW_STEP_WIDE 0
#endif

template <bool Track> StepChanges StepSse2(Byte* cells, Byte* scratch, int width, int height)
{
    return StepInBlocks<16, Track>(cells, scratch, width, height);
}

template <bool Track>
StepChanges StepVersionOf(
    StepVersion version, unsigned char* cells, unsigned char* scratch, int width, int height)
{
    if (width < 3 || height < 3) {
        // No interior cell: every count is 0 and every cell dies.
        StepChanges changes;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (cells[y * width + x] != 0)
                    Include(changes, x, y);
        std::memset(cells, 0, static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        return changes;
    }
#if GW_STEP_WIDE
    if (height >= 4 && version == StepVersion::Avx512 && width >= 64)
        return StepAvx512<Track>(cells, scratch, width, height);
    if (height >= 4 && version != StepVersion::Sse2 && width >= 32)
        return StepAvx2<Track>(cells, scratch, width, height);
#else
    static_cast<void>(version);
#endif
    if (width >= 16 && height >= 4)
        return StepSse2<Track>(cells, scratch, width, height);
    return StepCountingEachNeighbour(cells, scratch, width, height);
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

StepChanges StepBoardWith(
    StepVersion version, unsigned char* cells, unsigned char* scratch, int width, int height)
{
    return StepVersionOf<true>(version, cells, scratch, width, height);
}

StepChanges StepBoardWithoutTracking(
    StepVersion version, unsigned char* cells, unsigned char* scratch, int width, int height)
{
    return StepVersionOf<false>(version, cells, scratch, width, height);
}

StepChanges StepBoard(
    unsigned char* cells, unsigned char* scratch, int width, int height, const CLifeRule& rule)
{
    if (!rule.IsConway())
        return StepBoardByRule(cells, scratch, width, height, rule);
    static const StepVersion widest = IsStepVersionAvailable(StepVersion::Avx512) ? StepVersion::Avx512
        : IsStepVersionAvailable(StepVersion::Avx2)                               ? StepVersion::Avx2
                                                                                  : StepVersion::Sse2;
    return StepBoardWith(widest, cells, scratch, width, height);
}
