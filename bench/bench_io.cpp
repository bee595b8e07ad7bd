#include "board/CGridwickDoc.h"
#include "platform/posix/PosixFileSystem.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/resource.h>

// Loading and saving a 2000 x 2000 board file through the document's life cycle, and opening a
// file whose magic states a length of 2^31 in a sparse file of 2 GiB. Each reports the process's
// peak resident memory so far (run one at a time with --benchmark_filter to compare them).

namespace {

constexpr int kSide = 2000;

// The documents here live without an application object: the system's files serve the whole run.
CPosixFileSystem g_files;
const CScopedHook<CFileSystem*> g_installedFiles(AfxFileSystemHook(), &g_files);

void ReportPeakMemory(benchmark::State& state)
{
    struct rusage usage { };
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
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
    const CTempDir folder("gw_bench_io");
    const std::string path = folder / "bench.gwk";
    CGridwickDoc doc;
    FillRandomBoard(doc);
    for (auto _ : state) {
        if (!doc.OnSaveDocument(path))
            state.SkipWithError("save failed");
    }
    ReportPeakMemory(state);
}

void BM_LoadBoard2000(benchmark::State& state)
{
    const CTempDir folder("gw_bench_io");
    const std::string path = folder / "bench.gwk";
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
    ReportPeakMemory(state);
}

void BM_RejectHugeMagic(benchmark::State& state)
{
    const CTempDir folder("gw_bench_io");
    const std::string path = folder / "huge.gwk";
    {
        const unsigned char head[] = {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x80};
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(head), sizeof head);
    }
    // 4 KB on disk.
    std::filesystem::resize_file(path, (std::uintmax_t{1} << 31) + 7 + 21);
    CGridwickDoc doc;
    for (auto _ : state) {
        if (doc.OnOpenDocument(path) != CDocument::OpenResult::Rejected)
            state.SkipWithError("the file was not rejected");
    }
    ReportPeakMemory(state);
}

} // namespace

BENCHMARK(BM_SaveBoard2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadBoard2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RejectHugeMagic)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
