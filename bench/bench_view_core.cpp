// The board view's share of a repaint, without pixels: the visible range, the column edges, the
// row loop and the grid lines, against device contexts that only count what reaches them.

#include "bench/HalfLiveView.h"
#include "board/CGridwickDoc.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CWnd.h"
#include "view/CGridwickView.h"
#include "view/CScrollMapper.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

// Counts fills and lines. With rowFills, a row of cells is one call that only reads the row's
// bytes, as a backend with a run fill would; otherwise CDC's default turns each live cell into
// its own FillSolidRect.
class CountingDC : public CDC {
public:
    CountingDC(CWnd* pWnd, bool rowFills)
        : m_pWnd(pWnd)
        , m_bRowFills(rowFills)
    { }
    void FillSolidRect(const CRect& rect, COLORREF colour) override
    {
        ++m_nFills;
        benchmark::DoNotOptimize(rect);
        benchmark::DoNotOptimize(colour);
    }
    void MoveTo(int, int) override { }
    void LineTo(int, int) override { ++m_nLines; }
    int GetDeviceCaps(int) const override { return 0; }
    CWnd* GetWindow() const override { return m_pWnd; }
    void FillCellRow(int top, int bottom, const int* xEdges, const std::uint8_t* cells, int count,
        const COLORREF* colours) override
    {
        if (!m_bRowFills) {
            CDC::FillCellRow(top, bottom, xEdges, cells, count, colours);
            return;
        }
        int live = 0;
        for (int i = 0; i < count; ++i)
            live += cells[i] != 0;
        m_nFills += live;
        benchmark::DoNotOptimize(xEdges[count]);
    }

    long m_nFills = 0;
    long m_nLines = 0;

private:
    CWnd* m_pWnd;
    bool m_bRowFills;
};

// A 2000 x 2000 board, half the cells live at random, in a 1920 x 1080 view at the given pitch.
void RunRepaint(benchmark::State& state, bool rowFills, int pitch, bool gridLines)
{
    theBoardMapper = CScrollMapper();
    CHalfLiveView shown(1920, 1080, pitch, gridLines, 42);

    CountingDC dc(&shown.wnd, rowFills);
    for (auto _ : state)
        shown.view.OnDraw(&dc);
    state.counters["fills/paint"]
        = static_cast<double>(dc.m_nFills) / static_cast<double>(state.iterations());
    state.counters["lines/paint"]
        = static_cast<double>(dc.m_nLines) / static_cast<double>(state.iterations());
}

void BM_RepaintPitch1RowFills(benchmark::State& state)
{
    RunRepaint(state, true, 1, false);
}
void BM_RepaintPitch1PerCellFills(benchmark::State& state)
{
    RunRepaint(state, false, 1, false);
}
void BM_RepaintPitch10GridLines(benchmark::State& state)
{
    RunRepaint(state, false, 10, true);
}

BENCHMARK(BM_RepaintPitch1RowFills)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintPitch1PerCellFills)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintPitch10GridLines)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
