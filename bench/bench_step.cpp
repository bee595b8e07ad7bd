#include "board/BoardStep.h"
#include "board/CGridwickDoc.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

// The step on the largest board against its floor, a copy of the board, and against the rule
// counted neighbour by neighbour; also the SSE2 version on its own. Compare figures of one run
// only.

namespace {

constexpr int kSide = 2000;
constexpr std::size_t kCells = static_cast<std::size_t>(kSide) * kSide;

void FillRandom(unsigned char* cells, double liveShare)
{
    std::mt19937 rng(7);
    std::bernoulli_distribution live(liveShare);
    for (std::size_t i = 0; i < kCells; ++i)
        cells[i] = live(rng) ? 1 : 0;
}

void StepOnRandomBoard(benchmark::State& state, double liveShare)
{
    CGridwickDoc doc;
    doc.m_nWidth = kSide;
    doc.m_nHeight = kSide;
    doc.AllocateBoard();
    FillRandom(doc.m_pCells, liveShare);
    std::vector<unsigned char> start(doc.m_pCells, doc.m_pCells + kCells);
    int steps = 0;
    for (auto _ : state) {
        doc.NextGeneration();
        benchmark::DoNotOptimize(doc.m_pCells);
        // Keep the board from dying out or settling: start again now and then, off the clock.
        if (++steps == 50) {
            state.PauseTiming();
            std::memcpy(doc.m_pCells, start.data(), kCells);
            steps = 0;
            state.ResumeTiming();
        }
    }
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kCells));
}

// The SSE2 version, which processors without AVX2 run: for comparison only.
void BM_StepSse2_Random50(benchmark::State& state)
{
    std::vector<unsigned char> cells(kCells);
    std::vector<unsigned char> scratch(kCells);
    FillRandom(cells.data(), 0.5);
    const std::vector<unsigned char> start = cells;
    int steps = 0;
    for (auto _ : state) {
        StepBoardWith(StepVersion::Sse2, cells.data(), scratch.data(), kSide, kSide);
        benchmark::DoNotOptimize(cells.data());
        if (++steps == 50) {
            state.PauseTiming();
            cells = start;
            steps = 0;
            state.ResumeTiming();
        }
    }
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kCells));
}

void BM_Step_Random50(benchmark::State& state)
{
    StepOnRandomBoard(state, 0.5);
}

void BM_Step_Random0_5(benchmark::State& state)
{
    StepOnRandomBoard(state, 0.005);
}

// The rule as it reads: count each live interior cell into its eight neighbours, then apply.
void ReferenceStep(unsigned char* cells, unsigned char* counts)
{
    std::memset(counts, 0, kCells);
    for (int y = 1; y < kSide - 1; ++y)
        for (int x = 1; x < kSide - 1; ++x)
            if (cells[y * kSide + x] != 0)
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (dx != 0 || dy != 0)
                            ++counts[(y + dy) * kSide + x + dx];
    for (std::size_t i = 0; i < kCells; ++i) {
        if (counts[i] == 3)
            cells[i] = 1;
        else if (counts[i] != 2)
            cells[i] = 0;
    }
}

void BM_ReferenceStep_Random50(benchmark::State& state)
{
    std::vector<unsigned char> cells(kCells);
    std::vector<unsigned char> counts(kCells);
    FillRandom(cells.data(), 0.5);
    const std::vector<unsigned char> start = cells;
    int steps = 0;
    for (auto _ : state) {
        ReferenceStep(cells.data(), counts.data());
        benchmark::DoNotOptimize(cells.data());
        if (++steps == 50) {
            state.PauseTiming();
            cells = start;
            steps = 0;
            state.ResumeTiming();
        }
    }
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kCells));
}

void BM_Memcpy_Board(benchmark::State& state)
{
    std::vector<unsigned char> from(kCells, 1);
    std::vector<unsigned char> to(kCells, 0);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), kCells);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kCells));
}

} // namespace

BENCHMARK(BM_Memcpy_Board)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Step_Random50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Step_Random0_5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepSse2_Random50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReferenceStep_Random50)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
