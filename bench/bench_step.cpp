#include "board/BoardStep.h"
#include "board/CGridwickDoc.h"
#include "tests/board/ReferenceStep.h"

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

// Times step on a random board, starting the board again every 50 generations, off the clock,
// so that it neither dies out nor settles.
template <class Step>
void TimeSteps(benchmark::State& state, unsigned char* cells, double liveShare, Step step)
{
    FillRandom(cells, liveShare);
    const std::vector<unsigned char> start(cells, cells + kCells);
    int steps = 0;
    for (auto _ : state) {
        step();
        benchmark::DoNotOptimize(cells);
        if (++steps == 50) {
            state.PauseTiming();
            std::memcpy(cells, start.data(), kCells);
            steps = 0;
            state.ResumeTiming();
        }
    }
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kCells));
}

// The shipped step, through the document.
void StepOnRandomBoard(benchmark::State& state, double liveShare)
{
    CGridwickDoc doc;
    doc.m_nWidth = kSide;
    doc.m_nHeight = kSide;
    doc.AllocateBoard();
    TimeSteps(state, doc.m_pCells, liveShare, [&doc] { doc.NextGeneration(); });
}

void BM_Step_Random50(benchmark::State& state)
{
    StepOnRandomBoard(state, 0.5);
}

void BM_Step_Random0_5(benchmark::State& state)
{
    StepOnRandomBoard(state, 0.005);
}

// The SSE2 version, which processors without AVX2 run: for comparison only.
void BM_StepSse2_Random50(benchmark::State& state)
{
    std::vector<unsigned char> cells(kCells);
    std::vector<unsigned char> scratch(kCells);
    TimeSteps(state, cells.data(), 0.5,
        [&] { StepBoardWith(StepVersion::Sse2, cells.data(), scratch.data(), kSide, kSide); });
}

// The rule as it reads: each live interior cell counted into its eight neighbours, then applied.
void BM_ReferenceStep_Random50(benchmark::State& state)
{
    std::vector<unsigned char> cells(kCells);
    TimeSteps(state, cells.data(), 0.5, [&cells] { ReferenceStep(cells, kSide, kSide); });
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
