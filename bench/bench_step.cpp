#include "board/BoardStep.h"
#include "board/CGridwickDoc.h"
#include "tests/board/ReferenceStep.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <ctime>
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

// CPU time of this thread, in nanoseconds: a step interrupted by another process on a busy
// machine does not count the wait.
std::int64_t ThreadCpuNs()
{
    timespec t = {};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// What noting the changed rows costs the step: in each iteration the step as shipped and the step
// without the noting, each on its own copy of the same 50 % random board (started again every 50
// generations, off the clock), taking turns at going first; each timed in this thread's CPU time.
// The figure is the shipped step; the counters give both means and their ratio. Argument: 0 for
// the widest version this processor has, 1 for SSE2.
void BM_StepRowTrackingCost_Random50(benchmark::State& state)
{
    StepVersion version = StepVersion::Sse2;
    if (state.range(0) == 0) {
        for (StepVersion v : {StepVersion::Avx2, StepVersion::Avx512})
            if (IsStepVersionAvailable(v))
                version = v;
    }
    std::vector<unsigned char> tracked(kCells), untracked(kCells), scratch(kCells);
    FillRandom(tracked.data(), 0.5);
    const std::vector<unsigned char> start = tracked;
    untracked = start;
    std::int64_t withRows = 0, without = 0;
    int steps = 0;
    bool trackedFirst = true;
    for (auto _ : state) {
        std::int64_t spent[2] = {};
        for (int k = 0; k < 2; ++k) {
            const bool track = (k == 0) == trackedFirst;
            const std::int64_t t0 = ThreadCpuNs();
            benchmark::DoNotOptimize(track
                    ? StepBoardWith(version, tracked.data(), scratch.data(), kSide, kSide)
                    : StepBoardWithoutTracking(version, untracked.data(), scratch.data(), kSide, kSide));
            spent[track ? 0 : 1] = ThreadCpuNs() - t0;
        }
        trackedFirst = !trackedFirst;
        withRows += spent[0];
        without += spent[1];
        state.SetIterationTime(static_cast<double>(spent[0]) / 1e9);
        if (++steps == 50) {
            tracked = start;
            untracked = start;
            steps = 0;
        }
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["tracked_us"] = static_cast<double>(withRows) / 1e3 / n;
    state.counters["untracked_us"] = static_cast<double>(without) / 1e3 / n;
    state.counters["ratio"] = static_cast<double>(withRows) / static_cast<double>(without);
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
BENCHMARK(BM_StepRowTrackingCost_Random50)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReferenceStep_Random50)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
