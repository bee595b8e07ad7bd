#include "bench/FreshProcess.h"
#include "board/CGridwickDoc.h"
#include "board/PatternFile.h"
#include "board/PatternFormats.h"
#include "platform/posix/PosixFileSystem.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <malloc.h>
#include <memory>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

// Loading and saving a 2000 x 2000 board file through the document's life cycle, opening the same
// board from its RLE copy as a pattern is opened (to compare with the load), and opening a file
// whose magic states a length of 2^31 in a sparse file of 2 GiB. Each reports the process's
// peak resident memory so far (run one at a time with --benchmark_filter to compare them).
// The first open in a fresh process, as a user's open after start-up, runs in a process of its own
// (this program started again with --first-open), beside reading the same file's bytes into fresh
// memory in a fresh process (--first-read), its floor.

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

// Saves the random board as a board file at path.
void SaveRandomBoard(const std::string& path)
{
    CGridwickDoc doc;
    FillRandomBoard(doc);
    doc.OnSaveDocument(path);
}

// Opens the RLE file at path into doc as Gridwick opens a pattern file.
bool OpenRleCopy(const std::string& path, CGridwickDoc& doc)
{
    std::string text;
    CPattern pattern;
    return ReadPatternFileText(path, text) == PatternFileRead::Text
        && ReadPatternText(text, ".rle", pattern) == PatternError::None && pattern.m_bWholeBoard
        && doc.LoadPattern(pattern);
}

// The random board as Gridwick writes its whole-board RLE copy.
std::string RandomBoardRle()
{
    CGridwickDoc doc;
    FillRandomBoard(doc);
    return WritePattern(PatternFormat::Rle, doc.m_pCells, kSide, kSide, 0);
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
    SaveRandomBoard(path);
    CGridwickDoc doc;
    for (auto _ : state) {
        if (doc.OnOpenDocument(path) != CDocument::OpenResult::Opened)
            state.SkipWithError("load failed");
    }
    ReportPeakMemory(state);
}

void BM_OpenRleCopy2000(benchmark::State& state)
{
    const CTempDir folder("gw_bench_io");
    const std::string path = folder / "bench.rle";
    {
        const std::string text = RandomBoardRle();
        std::ofstream(path, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
        state.counters["file_MB"] = static_cast<double>(text.size()) / 1e6;
    }
    CGridwickDoc doc;
    for (auto _ : state) {
        if (!OpenRleCopy(path, doc))
            state.SkipWithError("open failed");
    }
    ReportPeakMemory(state);
}

// The pattern open beside the load, warm, in one run: each set times (in processor time) 20 loads of the
// board file and 20 opens of its RLE copy, one after the other, and takes the median of each. The allocator
// keeps what is freed in its heap (fixed thresholds, for this benchmark and those after it), so
// that neither time depends on whether it hands back memory it has or maps fresh pages.
void BM_RleOpenAgainstLoad(benchmark::State& state)
{
    ::mallopt(M_MMAP_THRESHOLD, 256 << 20);
    ::mallopt(M_TRIM_THRESHOLD, 512 << 20);
    const CTempDir folder("gw_bench_io");
    const std::string board = folder / "bench.gwk";
    const std::string rle = folder / "bench.rle";
    SaveRandomBoard(board);
    {
        const std::string text = RandomBoardRle();
        std::ofstream(rle, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    CGridwickDoc doc;
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    // The thread's processor time: the machine's other work does not count.
    const auto cpuMs = [] {
        timespec now{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
    };
    const auto timeMs = [&cpuMs](const std::function<bool()>& run) {
        const double start = cpuMs();
        const bool done = run();
        return done ? cpuMs() - start : -1.0;
    };
    std::vector<double> loads, opens, ratios;
    for (auto _ : state) {
        std::vector<double> load, open;
        for (int i = 0; i < 20; ++i) {
            load.push_back(
                timeMs([&] { return doc.OnOpenDocument(board) == CDocument::OpenResult::Opened; }));
            open.push_back(timeMs([&] { return OpenRleCopy(rle, doc); }));
        }
        if (*std::min_element(load.begin(), load.end()) < 0
            || *std::min_element(open.begin(), open.end()) < 0) {
            state.SkipWithError("load or open failed");
            return;
        }
        loads.push_back(median(load));
        opens.push_back(median(open));
        ratios.push_back(opens.back() / loads.back());
        state.SetIterationTime(opens.back() / 1e3);
    }
    const auto report = [&state](const std::string& name, std::vector<double> v) {
        std::sort(v.begin(), v.end());
        state.counters[name + "_min"] = v.front();
        state.counters[name + "_med"] = v[v.size() / 2];
        state.counters[name + "_max"] = v.back();
    };
    report("load_ms", loads);
    report("open_ms", opens);
    report("ratio", ratios);
}

// The RLE reader alone, on the text that BM_OpenRleCopy2000 opens, already in memory.
void BM_ReadRleCopy2000(benchmark::State& state)
{
    const std::string text = RandomBoardRle();
    for (auto _ : state) {
        CPattern pattern;
        if (ReadPattern(PatternFormat::Rle, text, pattern) != PatternError::None || !pattern.m_bWholeBoard)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(pattern.m_cells.data());
    }
}

// The reference of the load: copying a board file's bytes from one buffer to another.
void BM_CopyBoardFileBytes(benchmark::State& state)
{
    const std::size_t bytes = 21 + std::size_t{kSide} * kSide;
    std::vector<unsigned char> from(bytes, 1);
    std::vector<unsigned char> to(bytes, 0);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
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

// The first save of a 2000 x 2000 board in a new process, over the board file it replaces,
// against writing its 4,000,021 bytes to a new file with one write and an fsync (the save syncs
// too), each in a fresh process, one after the other in every iteration. The manual time is the
// save's; the counters give both and their ratio.
void BM_FirstSaveAgainstWritingTheBytes(benchmark::State& state)
{
    const CTempDir folder("gw_bench_io");
    const std::string path = folder / "bench.gwk";
    const std::string plain = folder / "plain.bin";
    const std::size_t bytes = 21 + std::size_t{kSide} * kSide;
    SaveRandomBoard(path);
    double saveSeconds = 0;
    double writeSeconds = 0;
    for (auto _ : state) {
        CGridwickDoc* doc = nullptr;
        const double save = SecondsInFreshProcess(
            [&] {
                doc = new CGridwickDoc;
                FillRandomBoard(*doc);
            },
            [&] { return doc->OnSaveDocument(path); }, CLOCK_MONOTONIC);
        std::vector<unsigned char>* data = nullptr;
        std::filesystem::remove(plain);
        const double write = SecondsInFreshProcess(
            [&] {
                data = new std::vector<unsigned char>(bytes);
                std::mt19937 rng(11);
                for (unsigned char& b : *data)
                    b = static_cast<unsigned char>(rng() & 1);
            },
            [&] { return WriteNewFileAndSync(plain, data->data(), bytes); }, CLOCK_MONOTONIC);
        if (save < 0 || write < 0) {
            state.SkipWithError("a save or a write failed");
            break;
        }
        state.SetIterationTime(save);
        saveSeconds += save;
        writeSeconds += write;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["save_ms"] = saveSeconds / n * 1e3;
    state.counters["write_ms"] = writeSeconds / n * 1e3;
    state.counters["save_per_write"] = writeSeconds > 0 ? saveSeconds / writeSeconds : 0;
}

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// In a fresh process: opens path once through the document, or reads its bytes into fresh memory,
// and writes the milliseconds it took on standard output. Answers the process's exit code.
int FirstAccessInThisProcess(bool open, const char* path)
{
    const auto start = Clock::now();
    bool ok = false;
    if (open) {
        CGridwickDoc doc;
        ok = doc.OnOpenDocument(path) == CDocument::OpenResult::Opened;
    } else {
        std::ifstream in(path, std::ios::binary);
        const std::size_t size = static_cast<std::size_t>(std::filesystem::file_size(path));
        const std::unique_ptr<char[]> bytes(new char[size]);
        ok = static_cast<bool>(in.read(bytes.get(), static_cast<std::streamsize>(size)));
        benchmark::DoNotOptimize(bytes.get());
    }
    std::printf("%.3f\n", Milliseconds(Clock::now() - start));
    return ok ? 0 : 1;
}

// This program started again with mode and path; the milliseconds it reports, or -1.
double RunFresh(const char* mode, const std::string& path)
{
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string command = "'" + self + "' " + mode + " '" + path + "'";
    FILE* out = ::popen(command.c_str(), "r");
    if (out == nullptr)
        return -1;
    double ms = -1;
    if (std::fscanf(out, "%lf", &ms) != 1)
        ms = -1;
    return ::pclose(out) == 0 ? ms : -1;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The first open of a 2000 x 2000 board in a fresh process, beside the first read of its bytes,
// alternating which runs first. The figure is the open; the counters give both medians and the
// ratio.
void BM_FirstOpenInFreshProcess2000(benchmark::State& state)
{
    const CTempDir folder("gw_bench_io");
    const std::string path = folder / "bench.gwk";
    SaveRandomBoard(path);
    std::vector<double> open, read;
    for (auto _ : state) {
        const bool openFirst = open.size() % 2 == 0;
        const double a = RunFresh(openFirst ? "--first-open" : "--first-read", path);
        const double b = RunFresh(openFirst ? "--first-read" : "--first-open", path);
        const double openMs = openFirst ? a : b;
        const double readMs = openFirst ? b : a;
        if (openMs < 0 || readMs < 0) {
            state.SkipWithError("a fresh process failed");
            return;
        }
        open.push_back(openMs);
        read.push_back(readMs);
        state.SetIterationTime(openMs / 1e3);
    }
    state.counters["open_ms"] = Median(open);
    state.counters["read_ms"] = Median(read);
    state.counters["ratio"] = Median(open) / Median(read);
}

} // namespace

BENCHMARK(BM_FirstSaveAgainstWritingTheBytes)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveBoard2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadBoard2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenRleCopy2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRleCopy2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RleOpenAgainstLoad)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstOpenInFreshProcess2000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_CopyBoardFileBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RejectHugeMagic)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    if (argc == 3 && (std::strcmp(argv[1], "--first-open") == 0 || std::strcmp(argv[1], "--first-read") == 0))
        return FirstAccessInThisProcess(std::strcmp(argv[1], "--first-open") == 0, argv[2]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
