#include "board/CGridwickDoc.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>

// Loading and saving a 2000 x 2000 board file through the document's life cycle.

namespace {

constexpr int kSide = 2000;

std::string TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "gw_bench_io_XXXXXX").string();
    return ::mkdtemp(pattern.data());
}

void FillRandomBoard(CGridwickDoc& doc)
{
    doc.m_nWidth = kSide;
    doc.m_nHeight = kSide;
    doc.AllocateBoard();
    std::mt19937 rng(11);
    for (int i = 0; i < kSide * kSide; ++i)
        doc.m_pCells[i] = static_cast<unsigned char>(rng() & 1);
}

void BM_SaveBoard2000(benchmark::State& state)
{
    const std::string folder = TempFolder();
    const std::string path = folder + "/bench.gwk";
    CGridwickDoc doc;
    FillRandomBoard(doc);
    for (auto _ : state) {
        if (!doc.OnSaveDocument(path))
            state.SkipWithError("save failed");
    }
    std::filesystem::remove_all(folder);
}

void BM_LoadBoard2000(benchmark::State& state)
{
    const std::string folder = TempFolder();
    const std::string path = folder + "/bench.gwk";
    {
        CGridwickDoc doc;
        FillRandomBoard(doc);
        doc.OnSaveDocument(path);
    }
    CGridwickDoc doc;
    for (auto _ : state) {
        if (doc.OnOpenDocument(path) != CDocument::OpenResult::Opened)
            state.SkipWithError("load failed");
    }
    std::filesystem::remove_all(folder);
}

} // namespace

BENCHMARK(BM_SaveBoard2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadBoard2000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
