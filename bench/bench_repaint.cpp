#include "bench/HalfLiveView.h"
#include "bench/ShownViewWidget.h"
#include "platform/qt/CImageDC.h"
#include "platform/qt/CViewWidget.h"

#include "board/CGridwickDoc.h"
#include "view/CGridwickView.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

// A full repaint of the largest board, half of it live, in a 1920 x 1080 client area: the view's
// drawing into the screen's image context, and the whole paint of the view window.

namespace {

constexpr int kClientW = 1920;
constexpr int kClientH = 1080;

void RepaintIntoImage(benchmark::State& state, int pitch, bool gridLines)
{
    CHalfLiveView shown(kClientW, kClientH, pitch, gridLines, 7);
    QImage image(kClientW, kClientH, QImage::Format_RGB32);
    for (auto _ : state) {
        CImageDC dc(image, &shown.wnd);
        shown.view.OnDraw(&dc);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_RepaintPitch1(benchmark::State& state)
{
    RepaintIntoImage(state, 1, false);
}
BENCHMARK(BM_RepaintPitch1)->Unit(benchmark::kMillisecond);

void BM_RepaintGridLinesPitch10(benchmark::State& state)
{
    RepaintIntoImage(state, 10, true);
}
BENCHMARK(BM_RepaintGridLinesPitch10)->Unit(benchmark::kMillisecond);

// The drawing against a memset of the same image's bytes, timed in turn in the same loop, so that
// both see the same machine: the drawing at pitch 1 writes every pixel of the image once.
void DrawingAgainstMemset(benchmark::State& state, int pitch, bool gridLines)
{
    CHalfLiveView shown(kClientW, kClientH, pitch, gridLines, 7);
    QImage image(kClientW, kClientH, QImage::Format_RGB32);
    const auto bytes = static_cast<std::size_t>(image.sizeInBytes());
    double drawSeconds = 0.0;
    double memsetSeconds = 0.0;
    int fillByte = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        {
            CImageDC dc(image, &shown.wnd);
            shown.view.OnDraw(&dc);
        }
        benchmark::DoNotOptimize(image.constBits());
        benchmark::ClobberMemory();
        const auto t1 = std::chrono::steady_clock::now();
        std::memset(image.bits(), ++fillByte & 0xFF, bytes);
        benchmark::DoNotOptimize(image.constBits());
        benchmark::ClobberMemory();
        const auto t2 = std::chrono::steady_clock::now();
        const double draw = std::chrono::duration<double>(t1 - t0).count();
        drawSeconds += draw;
        memsetSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(draw);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["memset_ms"] = memsetSeconds * 1e3 / n;
    state.counters["draw_over_memset"] = drawSeconds / memsetSeconds;
}

void BM_DrawingAgainstMemsetPitch1(benchmark::State& state)
{
    DrawingAgainstMemset(state, 1, false);
}
BENCHMARK(BM_DrawingAgainstMemsetPitch1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DrawingAgainstMemsetGridLinesPitch10(benchmark::State& state)
{
    DrawingAgainstMemset(state, 10, true);
}
BENCHMARK(BM_DrawingAgainstMemsetGridLinesPitch10)->UseManualTime()->Unit(benchmark::kMillisecond);

// The window's whole paint: the drawing plus showing the image.
void BM_WindowPaintPitch1(benchmark::State& state)
{
    CShownViewWidget shown(kClientW, kClientH, 7);
    for (auto _ : state)
        shown.widget.viewport()->repaint();
    state.counters["client_w"] = shown.widget.GetClientRect().right;
}
BENCHMARK(BM_WindowPaintPitch1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
