// The README's performance table in one run: every figure beside its reference, measured in turn
// in the same sets, so that both see the same machine. Each row takes several sets (--sets, at
// least 5); a set times the target and its reference alternately, which going first taking turns,
// and gives one ratio; the table shows the medians of both times and the ratios' minimum, median
// and maximum, with the load average before and after the run. Times are CPU times (this thread's,
// or the child process's where a row starts processes): waiting for a core or for the disk does
// not count.
//
// References whose own time would depend on the allocator's state are kept from it: their buffers
// are allocated and touched before the sets, and the allocator keeps freed blocks of this size in
// the heap (no fresh mappings, no returning memory to the system), for the targets as well.
//
//   bench_figures [--sets N] [--only TEXT]     the table (rows whose name holds TEXT)
//   bench_figures --first-open|--first-read F  (internal) one first access of file F in this process
//   bench_figures --write-board F              writes the table's 2000 x 2000 half-live board to F
#include "app/CGridwickApp.h"
#include "app/qt/CGridwickQtProgram.h"
#include "app/qt/CQtFrameHost.h"
#include "app/qt/CQtMainWindow.h"
#include "bench/AutoUpdateWindow.h"
#include "bench/FreshProcess.h"
#include "bench/HalfLiveView.h"
#include "bench/LargeBoardHome.h"
#include "bench/RegistryProfile.h"
#include "bench/ShownViewWidget.h"
#include "board/BoardStep.h"
#include "board/CGridwickDoc.h"
#include "board/PatternFile.h"
#include "board/PatternFormats.h"
#include "platform/framework/CCommandLineInfo.h"
#include "platform/framework/CFrameWnd.h"
#include "platform/framework/CSingleDocTemplate.h"
#include "platform/posix/FolderRegistry.h"
#include "platform/qt/CImageDC.h"
#include "platform/qt/CViewWidget.h"
#include "tests/board/ReferenceStep.h"
#include "uninstall/RemoveRegistryData.h"
#include "view/CGridwickView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <malloc.h>
#include <memory>
#include <optional>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Handed to posix_spawn so that each start-up child gets this process's environment, including the
// XDG and QT_QPA_PLATFORM settings made before the children start.
extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kSide = 2000;
constexpr std::size_t kCells = std::size_t{kSide} * kSide;
// A board file's size: 21 bytes before the cells, then one byte per cell. For 2000 x 2000 that is
// 4,000,021, the figure the load row's reference names.
constexpr std::size_t kFileBytes = 21 + kCells;

double ThreadCpu()
{
    // Only this thread's CPU time, so time spent in other threads, in waiting or in other
    // processes is left out.
    return ClockSeconds(CLOCK_THREAD_CPUTIME_ID);
}

// Takes v by value so that sorting leaves the caller's order alone. Empty gives 0. An even count
// averages the middle two, so {1, 2, 3, 4} gives 2.5.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 == 1 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

std::string LoadAverage()
{
    // When the file is missing or unreadable, the reads fail and all three stay 0, printed as
    // "0.00 0.00 0.00".
    std::ifstream in("/proc/loadavg");
    double a = 0, b = 0, c = 0;
    in >> a >> b >> c;
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f %.2f", a, b, c);
    return text;
}

// One row of the table: the target's and the reference's time in each set, in seconds.
struct Row {
    std::string what;
    std::string reference;
    std::string goal;
    // Index i of target and of base come from the same set, and Print pairs them by that index.
    std::vector<double> target;
    std::vector<double> base;
};

std::string Time(double seconds)
{
    char text[32];
    // Chooses the unit by size: 0.2345 s prints "235 ms", 0.0042 s prints "4.20 ms", and 0.00005 s
    // prints "50 µs".
    if (seconds >= 0.1)
        std::snprintf(text, sizeof text, "%.0f ms", seconds * 1e3);
    else if (seconds >= 1e-3)
        std::snprintf(text, sizeof text, "%.2f ms", seconds * 1e3);
    else
        std::snprintf(text, sizeof text, "%.0f µs", seconds * 1e6);
    return text;
}

void Print(const Row& row)
{
    std::vector<double> ratios;
    // Pairs sets up to the shorter vector. A zero reference time gives ratio 0, which then sorts
    // as the minimum.
    for (std::size_t i = 0; i < row.target.size() && i < row.base.size(); ++i)
        ratios.push_back(row.base[i] > 0 ? row.target[i] / row.base[i] : 0);
    std::sort(ratios.begin(), ratios.end());
    // Rows with no sets show "-" in the ratio column.
    char ratio[96] = "-";
    if (!ratios.empty())
        std::snprintf(
            ratio, sizeof ratio, "%.3g / %.3g / %.3g", ratios.front(), Median(ratios), ratios.back());
    std::printf("| %s | %s | %s: %s | %s | %s |\n", row.what.c_str(), Time(Median(row.target)).c_str(),
        row.reference.c_str(), Time(Median(row.base)).c_str(), ratio, row.goal.c_str());
    // Flushed after each row so that rows appear while the rest of the long run goes on.
    std::fflush(stdout);
}

// Sets per row: 7 unless --sets is given, and main never lets that fall below 5.
int g_sets = 7;
std::string g_only;

bool Wanted(const std::string& what)
{
    // An empty g_only selects every row. Otherwise the match is a case-sensitive substring of the
    // row's text.
    return g_only.empty() || what.find(g_only) != std::string::npos;
}

// Times target and reference, reps times each per set, alternating which goes first, in this
// thread's CPU time; each set's figures are the means of its repetitions.
void Paired(Row& row, int reps, const std::function<void()>& target, const std::function<void()>& reference)
{
    for (int set = 0; set < g_sets; ++set) {
        double spent[2] = {};
        for (int r = 0; r < reps; ++r) {
            for (int k = 0; k < 2; ++k) {
                // The order turns with both repetition and set. In set 0 the target goes first at
                // r = 0 and second at r = 1; in set 1 it is the other way round.
                const bool isTarget = (k == 0) == ((set + r) % 2 == 0);
                const double t0 = ThreadCpu();
                (isTarget ? target : reference)();
                // spent[0] collects the target and spent[1] the reference.
                spent[isTarget ? 0 : 1] += ThreadCpu() - t0;
            }
        }
        row.target.push_back(spent[0] / reps);
        row.base.push_back(spent[1] / reps);
    }
    Print(row);
}

// Two buffers of n bytes, touched, and a copy between them: the memory reference.
struct CopyReference {
    // Both buffers are written at construction, so a timed copy never pays for first-touch page
    // faults.
    explicit CopyReference(std::size_t n)
        : from(n, 1)
        , to(n, 0)
    { }
    void operator()()
    {
        std::memcpy(to.data(), from.data(), from.size());
        // Keeps the compiler from dropping a copy whose result is never read.
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    std::vector<unsigned char> from;
    std::vector<unsigned char> to;
};

void FillRandom(unsigned char* cells, double liveShare, unsigned seed)
{
    // A fixed seed gives the same board every time for the same liveShare. Each of the kCells
    // cells is live with that probability, so cells must hold at least kCells bytes.
    std::mt19937 rng(seed);
    std::bernoulli_distribution live(liveShare);
    for (std::size_t i = 0; i < kCells; ++i)
        cells[i] = live(rng) ? 1 : 0;
}

// A 2000 x 2000 random board stepped by step, started again every 50 generations off the clock
// (before the call that would be the 51st), so that it neither dies out nor settles.
struct SteppedBoard {
    // cells and scratch are both board-sized and are handed to the step function. start keeps the
    // first board for Restart.
    SteppedBoard(double liveShare)
        : cells(kCells)
        , scratch(kCells)
    {
        FillRandom(cells.data(), liveShare, 7);
        start = cells;
    }
    void Step(const std::function<void(unsigned char*, unsigned char*)>& step)
    {
        step(cells.data(), scratch.data());
        // Keeps the step from being optimized away.
        benchmark::DoNotOptimize(cells.data());
    }
    void Restart()
    {
        // The 50th, 100th, and so on, call copies start back into cells. It counts its own calls,
        // not steps.
        if (++steps % 50 == 0)
            cells = start;
    }
    std::vector<unsigned char> cells, scratch, start;
    int steps = 0;
};

void StepRows()
{
    CopyReference copy(kCells);
    const auto stepRow
        = [&](const std::string& what, double share, std::function<void(unsigned char*, unsigned char*)> step,
              const std::string& goal) {
              if (!Wanted(what))
                  return;
              // Each step row's reference is one copy of a board-sized buffer, made by the same
              // CopyReference for every row.
              Row row{what, "memcpy of 4,000,000 bytes", goal, {}, {}};
              SteppedBoard board(share);
              // The restarts fall between timed calls, outside both clocks.
              for (int set = 0; set < g_sets; ++set) {
                  double spent[2] = {};
                  constexpr int kReps = 20;
                  for (int r = 0; r < kReps; ++r) {
                      board.Restart();
                      // Same alternation as Paired, with the restart kept off both clocks.
                      const bool stepFirst = (set + r) % 2 == 0;
                      for (int k = 0; k < 2; ++k) {
                          const bool isStep = (k == 0) == stepFirst;
                          const double t0 = ThreadCpu();
                          if (isStep)
                              board.Step(step);
                          else
                              copy();
                          spent[isStep ? 0 : 1] += ThreadCpu() - t0;
                      }
                  }
                  row.target.push_back(spent[0] / kReps);
                  row.base.push_back(spent[1] / kReps);
              }
              Print(row);
          };
    // Keeps the last available version from the list, so AVX-512 wins over AVX2 when both are
    // present. SSE2 is the fallback and is never tested.
    StepVersion widest = StepVersion::Sse2;
    for (StepVersion v : {StepVersion::Avx2, StepVersion::Avx512})
        if (IsStepVersionAvailable(v))
            widest = v;
    const std::string name = widest == StepVersion::Avx512 ? "AVX-512"
        : widest == StepVersion::Avx2                      ? "AVX2"
                                                           : "SSE2";
    const auto shipped
        = [](unsigned char* c, unsigned char* s) { StepBoard(c, s, kSide, kSide, CLifeRule::Conway()); };
    const auto sse2
        = [](unsigned char* c, unsigned char* s) { StepBoardWith(StepVersion::Sse2, c, s, kSide, kSide); };
    stepRow("step, 2000 x 2000, 50 % live (" + name + ")", 0.5, shipped, "≤ 2 ×");
    stepRow("step, 2000 x 2000, 0.5 % live (" + name + ")", 0.005, shipped, "≤ 2 ×");
    stepRow("step, SSE2 version (processors without AVX2), 50 % live", 0.5, sse2, "≤ 2 ×");

    // What noting the changed rows costs: the same boards stepped with and without it.
    std::vector<StepVersion> versions{widest};
    // The SSE2 row is added only when it would not repeat the widest one.
    if (widest != StepVersion::Sse2)
        versions.push_back(StepVersion::Sse2);
    for (const StepVersion version : versions) {
        const std::string what = std::string("noting the changed rows, ")
            + (version == StepVersion::Sse2 ? "SSE2" : name) + " version, 50 % live";
        if (!Wanted(what))
            continue;
        Row row{what, "the same step without it", "", {}, {}};
        // Both boards start from the same seed and restart in lockstep, so the tracked and
        // untracked steps see the same cells each time.
        SteppedBoard tracked(0.5), untracked(0.5);
        for (int set = 0; set < g_sets; ++set) {
            double spent[2] = {};
            constexpr int kReps = 20;
            for (int r = 0; r < kReps; ++r) {
                tracked.Restart();
                untracked.Restart();
                for (int k = 0; k < 2; ++k) {
                    // Same alternation as the other rows, so neither variant always runs on a
                    // warmer cache.
                    const bool track = (k == 0) == ((set + r) % 2 == 0);
                    const double t0 = ThreadCpu();
                    if (track)
                        tracked.Step([&](unsigned char* c, unsigned char* s) {
                            StepBoardWith(version, c, s, kSide, kSide);
                        });
                    else
                        untracked.Step([&](unsigned char* c, unsigned char* s) {
                            StepBoardWithoutTracking(version, c, s, kSide, kSide);
                        });
                    spent[track ? 0 : 1] += ThreadCpu() - t0;
                }
            }
            row.target.push_back(spent[0] / kReps);
            row.base.push_back(spent[1] / kReps);
        }
        Print(row);
    }

    if (Wanted("reference step")) {
        Row row{"reference step (the rule as written, each neighbour counted)", "memcpy of 4,000,000 bytes",
            "", {}, {}};
        std::vector<unsigned char> cells(kCells);
        FillRandom(cells.data(), 0.5, 7);
        const std::vector<unsigned char> start = cells;
        int steps = 0;
        // ReferenceStep works on the vector itself. Here the restart every 50th call happens
        // inside the timed lambda.
        Paired(
            row, 3,
            [&] {
                if (++steps % 50 == 0)
                    cells = start;
                ReferenceStep(cells, kSide, kSide);
            },
            [&] { copy(); });
    }
}

// The board file's load with the document's memory reused, which other rows take as their
// reference.
struct BoardLoad {
    // One document kept across calls, so each load after the first reuses its memory. The RLE row
    // also reads the board from m_doc.
    explicit BoardLoad(const std::string& path)
        : m_path(path)
    { }
    void operator()()
    {
        // A failed load is reported on stderr, and the row still records its time.
        if (m_doc.OnOpenDocument(m_path) != CDocument::OpenResult::Opened)
            std::fprintf(stderr, "bench_figures: the board did not load\n");
    }
    std::string m_path;
    CGridwickDoc m_doc;
};

// This program started again with mode and path: the seconds it reports, or -1.
double RunSelf(const char* mode, const std::string& path)
{
    // The running binary's own path. Both it and the board path are single-quoted for the shell
    // that popen runs.
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string command = "'" + self + "' " + mode + " '" + path + "'";
    FILE* out = ::popen(command.c_str(), "r");
    if (out == nullptr)
        return -1;
    double seconds = -1;
    // The child prints its seconds as the first token. Output that does not parse, or a nonzero
    // exit status from pclose, gives -1.
    if (std::fscanf(out, "%lf", &seconds) != 1)
        seconds = -1;
    return ::pclose(out) == 0 ? seconds : -1;
}

// In this fresh process: opens path through a new document, or reads its bytes into fresh
// memory, and writes the CPU seconds it took.
int FirstAccess(bool open, const char* path)
{
    // With no application object here, the document needs the POSIX file system installed for its
    // file access.
    CPosixFileSystem files;
    const CScopedHook<CFileSystem*> installed(AfxFileSystemHook(), &files);
    // Process CPU clock: it counts every thread of this fresh process.
    const double t0 = ClockSeconds(CLOCK_PROCESS_CPUTIME_ID);
    bool ok = false;
    if (open) {
        CGridwickDoc doc;
        ok = doc.OnOpenDocument(path) == CDocument::OpenResult::Opened;
    } else {
        std::ifstream in(path, std::ios::binary);
        const auto size = static_cast<std::size_t>(fs::file_size(path));
        // Fresh memory sized by file_size, filled by a single read of the whole file.
        const std::unique_ptr<char[]> bytes(new char[size]);
        ok = static_cast<bool>(in.read(bytes.get(), static_cast<std::streamsize>(size)));
        benchmark::DoNotOptimize(bytes.get());
    }
    // Nine decimals on stdout, the one number that RunSelf parses.
    std::printf("%.9f\n", ClockSeconds(CLOCK_PROCESS_CPUTIME_ID) - t0);
    // The exit status carries success, so RunSelf turns a failed open or read into -1.
    return ok ? 0 : 1;
}

void FileRows(const std::string& folder, const std::string& boardPath)
{
    BoardLoad load(boardPath);
    // One load before any row, whatever is selected. It allocates the document's memory, warms the
    // file cache, and gives the RLE row its cells.
    load();
    if (Wanted("load")) {
        Row row{"load a 2000 x 2000 board file, the document's memory reused",
            "memcpy of its 4,000,021 bytes", "< 20 ms", {}, {}};
        // The reference copies as many bytes as the board file holds.
        CopyReference copy(kFileBytes);
        Paired(
            row, 10, [&] { load(); }, [&] { copy(); });
    }
    if (Wanted("first open")) {
        Row row{"first open of a 2000 x 2000 board file in a fresh process",
            "reading its bytes into fresh memory in a fresh process", "< 20 ms", {}, {}};
        for (int set = 0; set < g_sets; ++set) {
            // Even sets run the open first and odd sets the read first, each in its own child
            // process.
            const bool openFirst = set % 2 == 0;
            const double a = RunSelf(openFirst ? "--first-open" : "--first-read", boardPath);
            const double b = RunSelf(openFirst ? "--first-read" : "--first-open", boardPath);
            row.target.push_back(openFirst ? a : b);
            row.base.push_back(openFirst ? b : a);
        }
        Print(row);
    }
    if (Wanted("save")) {
        Row row{"first save of a 2000 x 2000 board in a fresh process, over its file",
            "writing its bytes to a new file, one write and an fsync, in a fresh process", "≤ 2 ×", {}, {}};
        // Written before the sets, so each timed save goes over an existing file.
        const std::string saved = folder + "/saved.gwk";
        const std::string plain = folder + "/plain.bin";
        {
            CGridwickDoc doc;
            FillHalfLive(doc, 11);
            doc.OnSaveDocument(saved);
        }
        for (int set = 0; set < g_sets; ++set) {
            double spent[2] = {};
            for (int k = 0; k < 2; ++k) {
                const bool isSave = (k == 0) == (set % 2 == 0);
                if (isSave) {
                    // prepare and work both run in the forked child, so doc is set only there and
                    // ends with that process.
                    CGridwickDoc* doc = nullptr;
                    spent[0] = SecondsInFreshProcess(
                        [&] {
                            doc = new CGridwickDoc;
                            FillHalfLive(*doc, 11);
                        },
                        [&] { return doc->OnSaveDocument(saved); }, CLOCK_PROCESS_CPUTIME_ID);
                } else {
                    std::vector<unsigned char>* data = nullptr;
                    // Removed before each run, because WriteNewFileAndSync opens with O_EXCL and
                    // would fail on an existing file.
                    fs::remove(plain);
                    spent[1] = SecondsInFreshProcess(
                        [&] {
                            // Random bits from the same seed, in a buffer the size of the board
                            // file.
                            data = new std::vector<unsigned char>(kFileBytes);
                            std::mt19937 rng(11);
                            for (unsigned char& b : *data)
                                b = static_cast<unsigned char>(rng() & 1);
                        },
                        [&] { return WriteNewFileAndSync(plain, data->data(), kFileBytes); },
                        CLOCK_PROCESS_CPUTIME_ID);
                }
            }
            row.target.push_back(spent[0]);
            row.base.push_back(spent[1]);
        }
        Print(row);
    }
    if (Wanted("RLE")) {
        const std::string rlePath = folder + "/board.rle";
        {
            // Written from the document loaded above, so it holds the same cells and generation as
            // the board file.
            const std::string text = WritePattern(
                PatternFormat::Rle, load.m_doc.m_pCells, kSide, kSide, load.m_doc.m_nGeneration);
            std::ofstream(rlePath, std::ios::binary)
                .write(text.data(), static_cast<std::streamsize>(text.size()));
        }
        Row row{"open the RLE copy of the same board as a pattern", "the load of its board file", "≤ 2 ×", {},
            {}};
        CGridwickDoc doc;
        Paired(
            row, 5,
            [&] {
                std::string text;
                CPattern pattern;
                // A text that is not read, a format not detected with the ".rle" hint, a parse
                // error or a refused load all print one complaint.
                const std::optional<PatternFormat> format
                    = ReadPatternFileText(rlePath, text) == PatternFileRead::Text
                    ? DetectPatternFormat(text, ".rle")
                    : std::nullopt;
                if (!format || ReadPattern(*format, text, pattern) != PatternError::None
                    || !doc.LoadPattern(pattern))
                    std::fprintf(stderr, "bench_figures: the pattern did not open\n");
            },
            [&] { load(); });
    }
    if (Wanted("2 GiB")) {
        const std::string huge = folder + "/huge.gwk";
        {
            const unsigned char head[] = {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x80};
            std::ofstream(huge, std::ios::binary).write(reinterpret_cast<const char*>(head), sizeof head);
        }
        // Extends the file to 2^31 + 28 bytes without writing them, so it takes little disk space.
        fs::resize_file(huge, (std::uintmax_t{1} << 31) + 7 + 21);
        Row row{"open a 2 GiB sparse file whose magic states 2^31 characters",
            "the load of a 2000 x 2000 board file", "rejected at once", {}, {}};
        CGridwickDoc doc;
        Paired(
            row, 10,
            [&] {
                // Any result other than Rejected is reported, and the time is still recorded.
                if (doc.OnOpenDocument(huge) != CDocument::OpenResult::Rejected)
                    std::fprintf(stderr, "bench_figures: the huge file was not rejected\n");
            },
            [&] { load(); });
    }
}

constexpr int kDrawW = 1920;
// An RGB32 image of this size holds 1920 × 1080 × 4 = 8,294,400 bytes, the figure the references
// name.
constexpr int kDrawH = 1080;

void DrawingRows()
{
    for (const int pitch : {1, 10}) {
        const std::string what = pitch == 1
            ? "the view's drawing, 2000 x 2000 half live at pitch 1, 1920 x 1080"
            : "the view's drawing with grid lines at pitch 10, 1920 x 1080";
        if (!Wanted(what))
            continue;
        // Grid lines are drawn only at pitch 10, as the row labels say.
        CHalfLiveView shown(kDrawW, kDrawH, pitch, pitch != 1, 7);
        QImage image(kDrawW, kDrawH, QImage::Format_RGB32);
        image.fill(0);
        // Increments before each memset, so successive memsets write different byte values.
        int fill = 0;
        Row row{what, "memset of the image's 8,294,400 bytes", pitch == 1 ? "≤ 2 ×" : "", {}, {}};
        Paired(
            row, 20,
            [&] {
                // Draws straight into the image through the idle window's client rectangle, with
                // no widget and no Qt paint event.
                CImageDC dc(image, &shown.wnd);
                shown.view.OnDraw(&dc);
                benchmark::DoNotOptimize(image.constBits());
            },
            [&] {
                std::memset(image.bits(), ++fill & 0xFF, static_cast<std::size_t>(image.sizeInBytes()));
                benchmark::DoNotOptimize(image.constBits());
                benchmark::ClobberMemory();
            });
    }
    if (Wanted("whole paint")) {
        // repaint paints synchronously, so the time includes Qt's whole paint path for the
        // viewport.
        CShownViewWidget shown(kDrawW, kDrawH, 7);
        QImage image(kDrawW, kDrawH, QImage::Format_RGB32);
        image.fill(0);
        int fill = 0;
        Row row{"whole paint of the view window, same board and size, offscreen",
            "memset of the image's 8,294,400 bytes", "< 16 ms", {}, {}};
        Paired(
            row, 20, [&] { shown.widget.viewport()->repaint(); },
            [&] {
                std::memset(image.bits(), ++fill & 0xFF, static_cast<std::size_t>(image.sizeInBytes()));
                benchmark::DoNotOptimize(image.constBits());
                benchmark::ClobberMemory();
            });
    }
}

// Auto-update in the program's own main window for seconds at intervalMs on the board at path,
// the view's client area 1600 x 1200: generations a second and process CPU seconds per
// generation; then, in the same process, the floor of one generation: one step of the same board
// and one memset of the client area's image.
struct AutoUpdateSet {
    double gensPerSecond = 0;
    // Process CPU seconds per generation, over all threads.
    double cpuPerGeneration = 0;
    // This thread's CPU seconds for one step plus one memset of the client area's image.
    double floor = 0;
};

// Gives nothing when the window did not start. ExitInstance and the deferred deletions still run,
// so the next set starts from a clean state.
std::optional<AutoUpdateSet> RunAutoUpdate(const std::string& path, int intervalMs, int pitch, double seconds)
{
    CGridwickApp app;
    CGridwickQtProgram program(app);
    std::optional<AutoUpdateSet> result;
    if (const std::optional<CAutoUpdateWindow> shown
        = StartAutoUpdateWindow(app, program, path, intervalMs, pitch, pitch != 1)) {
        CGridwickDoc* doc = shown->doc;
        CGridwickView* view = shown->view;
        CQtMainWindow* window = shown->window;
        {
            const int first = doc->m_nGeneration;
            const double cpu0 = ClockSeconds(CLOCK_PROCESS_CPUTIME_ID);
            view->OnRunAutoStart();
            QEventLoop loop;
            // Runs for seconds plus half an interval: 2 s at 10 ms quits after 2005 ms.
            QTimer::singleShot(static_cast<int>(seconds * 1000) + intervalMs / 2, Qt::PreciseTimer, &loop,
                &QEventLoop::quit);
            loop.exec();
            view->OnRunAutoStop();
            const double cpu = ClockSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
            const int generations = doc->m_nGeneration - first;
            AutoUpdateSet set;
            // Divides by the requested seconds, not the measured time.
            set.gensPerSecond = generations / seconds;
            // A run with no generations gives 0 rather than dividing by zero.
            set.cpuPerGeneration = generations > 0 ? cpu / generations : 0;
            // The floor, on a copy of the board as it stands.
            std::vector<unsigned char> cells(doc->m_pCells, doc->m_pCells + kCells), scratch(kCells);
            // Sized to the view's client area, which StartAutoUpdateWindow set to 1600 x 1200.
            QImage image(window->ViewWidget()->GetClientRect().right,
                window->ViewWidget()->GetClientRect().bottom, QImage::Format_RGB32);
            image.fill(0);
            constexpr int kReps = 20;
            const double t0 = ThreadCpu();
            for (int i = 0; i < kReps; ++i) {
                StepBoard(cells.data(), scratch.data(), kSide, kSide, CLifeRule::Conway());
                // The byte value changes with i, so successive memsets write different contents.
                std::memset(image.bits(), i, static_cast<std::size_t>(image.sizeInBytes()));
                benchmark::DoNotOptimize(image.constBits());
                benchmark::ClobberMemory();
            }
            set.floor = (ThreadCpu() - t0) / kReps;
            result = set;
        }
    }
    app.ExitInstance();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return result;
}

void AutoUpdateRows(const std::string& boardPath, const std::string& blinkersPath)
{
    struct Case {
        std::string what;
        std::string path;
        int pitch;
    };
    const Case cases[] = {
        {"auto-update at 10 ms, 2000 x 2000 half live at pitch 1, 1600 x 1200 view, offscreen: CPU per "
         "generation",
            boardPath, 1},
        {"the same at pitch 10 with grid lines", boardPath, 10},
        {"the same at pitch 1, a board that changes only in three rows", blinkersPath, 1},
    };
    for (const Case& c : cases) {
        // The second and third labels do not contain "auto-update", so that text selects all three
        // cases.
        if (!Wanted(c.what) && !Wanted("auto-update"))
            continue;
        Row cpu{c.what, "one step of the same board and one memset of the view's image",
            c.pitch == 1 ? "≤ 1 ms" : "", {}, {}};
        Row rate{"  generations a second", "the timer's 100 a second", "≥ 98 a second", {}, {}};
        for (int set = 0; set < g_sets; ++set) {
            // Each set is a fresh program run at 10 ms for 2 seconds.
            const std::optional<AutoUpdateSet> s = RunAutoUpdate(c.path, 10, c.pitch, 2.0);
            if (!s) {
                std::fprintf(stderr, "bench_figures: auto-update did not run\n");
                // One failed run ends all auto-update rows, and rows already partly filled are not
                // printed.
                return;
            }
            cpu.target.push_back(s->cpuPerGeneration);
            cpu.base.push_back(s->floor);
            // Rates as seconds per generation, so that the ratio reads as the others.
            rate.target.push_back(100.0);
            rate.base.push_back(s->gensPerSecond);
        }
        Print(cpu);
        // The rates are printed as rates, min / median / max, not as ratios through Print. The
        // ratio column is left empty.
        std::vector<double> rates = rate.base;
        std::sort(rates.begin(), rates.end());
        std::printf("| %s | %.1f / %.1f / %.1f a second (min / median / max) | %s | | %s |\n",
            rate.what.c_str(), rates.front(), Median(rates), rates.back(), rate.reference.c_str(),
            rate.goal.c_str());
        std::fflush(stdout);
    }
}

// One start of startup_child with args: the process's CPU seconds when its window was shown, or -1.
double StartChild(const std::vector<std::string>& args)
{
    const std::string program = STARTUP_CHILD;
    // argv[0] is the child program's path, followed by args and ended by the null that posix_spawn
    // requires.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    int out[2];
    if (::pipe(out) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's stdout goes to the pipe's write end, and the child closes its copy of the read
    // end.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    const bool started = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string line;
    char c = 0;
    // Reads only the first line, byte by byte. Any later output is ignored.
    while (started && ::read(out[0], &c, 1) == 1 && c != '\n')
        line += c;
    ::close(out[0]);
    int status = 0;
    if (started)
        ::waitpid(pid, &status, 0);
    // -1 when the spawn failed, no line came, or the child did not exit normally with status 0.
    if (!started || line.empty() || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    // The child reports milliseconds: a line "250" gives 0.25 s.
    return std::strtod(line.c_str(), nullptr) / 1e3;
}

void StartupRows(const std::string& largePath, const std::string& smallPath)
{
    for (const auto& [side, path] : {std::pair{2000, largePath}, std::pair{100, smallPath}}) {
        const std::string board = std::to_string(side) + " x " + std::to_string(side);
        const std::string what
            = "start to a shown main window with a " + board + " board file, fresh process, CPU";
        if (!Wanted(what))
            continue;
        // Three children in each set, in turn: Gridwick, the bare window reading the same file, the
        // bare window.
        Row withRead{what, "a bare Qt main window that reads the same file", "≤ 1.2 ×", {}, {}};
        Row bare{"  the same", "a bare Qt main window", "", {}, {}};
        for (int set = 0; set < g_sets; ++set) {
            double cpu[3] = {};
            for (int k = 0; k < 3; ++k) {
                // Rotates the order: set 0 runs Gridwick, the file-reading window, then the bare
                // window; set 1 starts with the file-reading window; so each child goes first in
                // every third set.
                const int which = (set + k) % 3;
                cpu[which] = which == 0 ? StartChild({"gridwick", path})
                    : which == 1        ? StartChild({"bare-read", path})
                                        : StartChild({"bare"});
            }
            // Any failed child ends the start-up rows, and nothing is printed for them.
            if (cpu[0] < 0 || cpu[1] < 0 || cpu[2] < 0) {
                std::fprintf(stderr, "bench_figures: a start-up child failed\n");
                return;
            }
            withRead.target.push_back(cpu[0]);
            withRead.base.push_back(cpu[1]);
            // The second row uses the same Gridwick times against the bare window without the
            // file.
            bare.target.push_back(cpu[0]);
            bare.base.push_back(cpu[2]);
        }
        Print(withRead);
        Print(bare);
    }
}

void RegistryRows(const fs::path& folder)
{
    constexpr int kSections = 20000;
    const fs::path root = folder / "registry";
    if (Wanted("uninstaller")) {
        Row row{"uninstaller cleanup of a profile with 20,000 subkeys (in /dev/shm)",
            "removing the same folder tree with std::filesystem::remove_all", "< 1 s", {}, {}};
        for (int set = 0; set < g_sets; ++set) {
            for (int k = 0; k < 2; ++k) {
                const bool isCleanup = (k == 0) == (set % 2 == 0);
                // Rebuilt off the clock before each timing, so cleanup and remove_all each start
                // from the same 20,000-section tree.
                MakeProfile(root, kSections);
                CFolderRegistry registry(root.string());
                const double t0 = ThreadCpu();
                if (isCleanup)
                    RemoveRegistryData(registry);
                else
                    fs::remove_all(root / "HKEY_CURRENT_USER");
                (isCleanup ? row.target : row.base).push_back(ThreadCpu() - t0);
                // Checked after either way of removal, so a reference that left data is reported
                // too.
                if (IsRegistryDataLeft(registry))
                    std::fprintf(stderr, "bench_figures: the cleanup left data behind\n");
                // The whole root goes, so the next MakeProfile starts from nothing.
                fs::remove_all(root);
            }
        }
        Print(row);
    }
    if (Wanted("enumerating")) {
        MakeProfile(root, kSections);
        const fs::path key = root / "HKEY_CURRENT_USER/Software/SAVOKI./Gridwick";
        CFolderRegistry registry(root.string());
        Row row{"enumerating a key's 20,000 subkeys by index", "listing the key's folder", "O(n)", {}, {}};
        Paired(
            row, 1,
            [&] {
                HKEY handle = 0;
                registry.OpenKey(HKEY_CURRENT_USER, "Software\\SAVOKI.\\Gridwick", &handle);
                std::string name;
                int count = 0;
                // Enumerates until EnumKey fails, and the count must equal kSections.
                for (DWORD index = 0; registry.EnumKey(handle, index, &name) == ERROR_SUCCESS; ++index)
                    ++count;
                registry.CloseKey(handle);
                if (count != kSections)
                    std::fprintf(stderr, "bench_figures: wrong number of subkeys\n");
            },
            [&] {
                int count = 0;
                // Counts only directories, one per subkey, so the key's own .values file is left
                // out.
                for (const fs::directory_entry& entry : fs::directory_iterator(key))
                    count += entry.is_directory() ? 1 : 0;
                benchmark::DoNotOptimize(count);
            });
        fs::remove_all(root);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Internal modes run before anything is printed, so the child's stdout holds only its number
    // for RunSelf.
    if (argc == 3 && (std::strcmp(argv[1], "--first-open") == 0 || std::strcmp(argv[1], "--first-read") == 0))
        return FirstAccess(std::strcmp(argv[1], "--first-open") == 0, argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--write-board") == 0) {
        CPosixFileSystem files;
        const CScopedHook<CFileSystem*> installed(AfxFileSystemHook(), &files);
        CGridwickDoc doc;
        FillHalfLive(doc, 3);
        // The exit status reports whether the board was saved.
        return doc.OnSaveDocument(argv[2]) ? 0 : 1;
    }
    // Reads only switch-and-value pairs, and a switch without a value after it is ignored. A
    // non-numeric --sets reads as 0 and becomes 5.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--sets") == 0)
            g_sets = std::max(5, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--only") == 0)
            g_only = argv[i + 1];
    }
    // Freed board-sized blocks stay in the heap for the next allocation.
    ::mallopt(M_MMAP_THRESHOLD, 64 << 20);
    ::mallopt(M_TRIM_THRESHOLD, 256 << 20);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Wall time of the whole run, printed in the closing line.
    const auto started = std::chrono::steady_clock::now();
    const std::string loadBefore = LoadAverage();
    std::printf(
        "| what | this build (median) | reference, same sets (median) | ratio min / median / max | goal |\n");
    std::printf("| --- | --- | --- | --- | --- |\n");

    // Set up before the start-up children are spawned, so they inherit its XDG settings.
    const CLargeBoardHome home("gw_bench_figures");
    const std::string smallPath = home.Path("small.gwk");
    const std::string blinkersPath = home.Path("blinkers.gwk");
    {
        CGridwickDoc doc;
        FillHalfLive(doc, 3, 100);
        doc.OnSaveDocument(smallPath);
        // Blinkers in row 600, every fourth column: rows 599 to 601 change, the rest stays dead.
        CGridwickDoc blinkers;
        blinkers.m_nWidth = kSide;
        blinkers.m_nHeight = kSide;
        blinkers.AllocateBoard();
        std::fill(blinkers.m_pCells, blinkers.m_pCells + kCells, 0);
        // x runs 4, 8, …, 1992, placing 498 three-cell blinkers, each followed by one dead column.
        for (int x = 4; x + 3 < kSide - 4; x += 4)
            for (int i = 0; i < 3; ++i)
                blinkers.m_pCells[600 * kSide + x + i] = 1;
        blinkers.OnSaveDocument(blinkersPath);
    }
    StepRows();
    // Path("") names the folder itself, where the file rows put their extra files.
    FileRows(home.Path(""), home.BoardPath());
    {
        // The registry tree goes in /dev/shm when it exists, so the rows time folder work rather
        // than disk. The process id keeps the folder separate from other runs.
        const fs::path shm = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        const fs::path folder = shm / ("gw_bench_figures_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        RegistryRows(folder);
        fs::remove_all(folder);
    }
    // Runs before this process makes its QApplication. Each child starts its own.
    StartupRows(home.BoardPath(), smallPath);
    {
        // Exists only for the drawing and auto-update rows, and is gone before the closing line.
        QApplication app(argc, argv);
        DrawingRows();
        AutoUpdateRows(home.BoardPath(), blinkersPath);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("\n%d sets a row; load average %s before, %s after; %.0f s.\n", g_sets, loadBefore.c_str(),
        LoadAverage().c_str(), seconds);
    return 0;
}
