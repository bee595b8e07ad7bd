#include "view/CGridwickView.h"

#include "board/CBoardHint.h"
#include "board/CGridwickDoc.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/CWnd.h"
#include "res/Resource.h"
#include "view/CDisplaySettingsDlg.h"
#include "view/CScrollMapper.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// The only timer of the view: auto-update.
constexpr unsigned kAutoUpdateTimer = 1;

constexpr const char* kSection = "Config";

// Cell colours by cell byte; entry 0 is never drawn.
constexpr COLORREF kCellColours[4] = {RGB(255, 255, 255), RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
constexpr COLORREF kBackground = RGB(255, 255, 255);

int ProfileInt(const char* entry, int defaultValue)
{
    CWinApp* app = AfxGetApp();
    return app != nullptr ? app->GetProfileInt(kSection, entry, defaultValue) : defaultValue;
}

int ProfileBool(const char* entry)
{
    return ProfileInt(entry, 0) != 0 ? 1 : 0;
}

// One more than a device coordinate, without overflowing.
int PlusOnePixel(int d)
{
    return d == std::numeric_limits<int>::max() ? d : d + 1;
}

// The cell drawn over device pixel d along one axis: the c whose edges, by the drawing's own
// rule, hold it, edge(c) <= d < edge(c + 1). Starts from the unrounded inverse and steps over the
// cells by which truncation can differ from it, at most steps of them.
template <class Edge> int CellOverPixel(double world, int d, int steps, Edge edge)
{
    int c = TruncToInt(std::floor(world));
    for (int i = 0; i < steps && c < std::numeric_limits<int>::max() && edge(c + 1) <= d; ++i)
        ++c;
    for (int i = 0; i < steps && c > std::numeric_limits<int>::min() && edge(c) > d; ++i)
        --c;
    return c;
}

// The cell drawn under a client pixel in the view region, or false when the region or the device
// rectangle has no size and so no cell can be hit.
bool CellAt(const CRegionMapper& region, CPoint point, int& cx, int& cy)
{
    if (region.m_nDevW <= 0 || region.m_nDevH <= 0 || !(region.m_fRegionW > 0.0f)
        || !(region.m_fRegionH > 0.0f))
        return false;
    const double x = region.DevToWorldX(point.x);
    const double y = region.DevToWorldY(point.y);
    if (!std::isfinite(x) || !std::isfinite(y))
        return false;
    // Cells narrower than a pixel (a pitch of 0 stretches any board into the window) put
    // several cell edges on one pixel; two more steps cover the rounding.
    const int stepsX = 2 + TruncToInt(std::ceil(region.m_fRegionW / region.m_nDevW));
    const int stepsY = 2 + TruncToInt(std::ceil(region.m_fRegionH / region.m_nDevH));
    cx = CellOverPixel(x, point.x, stepsX, [&](int c) { return region.WorldToDevX(static_cast<float>(c)); });
    cy = CellOverPixel(y, point.y, stepsY, [&](int c) { return region.WorldToDevY(static_cast<float>(c)); });
    return true;
}

} // namespace

CGridwickView::CGridwickView()
{
    m_bDevMinPitLinkWH = ProfileBool("DevMinPitLinkWH");
    m_nDevMinPitW = ProfileInt("DevMinPitW", 10);
    m_nDevMinPitH = ProfileInt("DevMinPitH", 10);
    m_bAutoUpdating = false;
    m_nAutoUpdateTime = ProfileInt("AutoUpdateTime", 1000);
    m_bDrawCellLine = ProfileBool("DrawCellLine");
    m_bForceAutoUpdate = ProfileBool("ForceAutoUpdate");
}

CGridwickView::~CGridwickView()
{
    AttachWindow(nullptr);
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return;
    app->WriteProfileInt(kSection, "DevMinPitLinkWH", m_bDevMinPitLinkWH != 0 ? 1 : 0);
    app->WriteProfileInt(kSection, "DevMinPitW", m_nDevMinPitW);
    app->WriteProfileInt(kSection, "DevMinPitH", m_nDevMinPitH);
    app->WriteProfileInt(kSection, "AutoUpdateTime", m_nAutoUpdateTime);
    app->WriteProfileInt(kSection, "DrawCellLine", m_bDrawCellLine != 0 ? 1 : 0);
    app->WriteProfileInt(kSection, "ForceAutoUpdate", m_bForceAutoUpdate != 0 ? 1 : 0);
}

void CGridwickView::AttachWindow(CWnd* pWnd)
{
    // The global mapper must not keep pointing at a window that may be about to go away.
    if (m_pWnd != nullptr && m_pWnd != pWnd && theBoardMapper.m_pWnd == m_pWnd) {
        theBoardMapper.m_pWnd = nullptr;
        theBoardMapper.m_pDC = nullptr;
    }
    CView::AttachWindow(pWnd);
}

CGridwickDoc* CGridwickView::GetDocument() const
{
    return static_cast<CGridwickDoc*>(CView::GetDocument());
}

void CGridwickView::RefreshTitle()
{
    if (CWinApp* app = AfxGetApp())
        app->RefreshMainFrameTitle();
}

// Drawing

void CGridwickView::OnDraw(CDC* pDC)
{
    const CGridwickDoc* pDoc = GetDocument();
    if (pDoc == nullptr || !pDoc->IsBoardReady())
        return;
    const int width = pDoc->m_nWidth;
    const int height = pDoc->m_nHeight;
    const std::uint8_t* cells = pDoc->m_pCells;

    // The screen refits the global mapper to the window; a printed page works on a copy that
    // shows the whole board in the printed square and leaves the screen's state alone.
    CScrollMapper m;
    if (pDC->m_bPrinting) {
        m = theBoardMapper;
        m.AttachDC(pDC);
        m.SetRegion(0.0f, 0.0f, m.m_fWorldW, m.m_fWorldH);
    } else {
        theBoardMapper.AttachDC(pDC);
        m = theBoardMapper;
    }

    CRect range;
    m.GetVisibleRange(range);
    // The mapper's world lags a new board until its initial update; never read past the cells.
    range.right = std::min(range.right, width);
    range.bottom = std::min(range.bottom, height);
    if (range.left < range.right && range.top < range.bottom) {
        // Cell edges once per paint; the right edge of a cell is the left edge of the next. The
        // context fills the visible block white, then each live cell in its colour.
        const int count = range.right - range.left;
        const int rows = range.bottom - range.top;
        m_xEdges.resize(static_cast<std::size_t>(count) + 1);
        for (int i = 0; i <= count; ++i)
            m_xEdges[static_cast<std::size_t>(i)] = m.WorldToDevX(static_cast<float>(range.left + i));
        m_yEdges.resize(static_cast<std::size_t>(rows) + 1);
        for (int i = 0; i <= rows; ++i)
            m_yEdges[static_cast<std::size_t>(i)] = m.WorldToDevY(static_cast<float>(range.top + i));
        const std::uint8_t* first = cells
            + static_cast<std::size_t>(range.top) * static_cast<std::size_t>(width)
            + static_cast<std::size_t>(range.left);
        pDC->FillCellRows(m_yEdges.data(), rows, m_xEdges.data(), first, static_cast<std::size_t>(width),
            count, kCellColours, kBackground);
        // Scrolled to the board's far end, the float offset may leave its last edge a pixel short
        // of the window's. That sliver is no cell's: it is filled as dead ground, so that it never
        // keeps what a paint at another offset drew there.
        if (!pDC->m_bPrinting) {
            const CRect client{m.m_nDevX, m.m_nDevY, m.m_nDevX + m.m_nDevW, m.m_nDevY + m.m_nDevH};
            const int right = m_xEdges[static_cast<std::size_t>(count)];
            const int bottom = m_yEdges[static_cast<std::size_t>(rows)];
            if (right < client.right)
                pDC->FillSolidRect(CRect{right, client.top, client.right, client.bottom}, kBackground);
            if (bottom < client.bottom)
                pDC->FillSolidRect(CRect{client.left, bottom, client.right, client.bottom}, kBackground);
        }

        // Along the top edge of every visible row, then the left edge of every visible column.
        if (m_bDrawCellLine)
            pDC->DrawGridLines(m_yEdges.data(), rows, m_xEdges.data(), count);
        if (pDC->m_bPrinting)
            m.DrawRect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
    }
}

bool CGridwickView::OnPreparePrinting(CPrintInfo* pInfo)
{
    pInfo->SetMaxPage(1);
    return DoPreparePrinting(pInfo);
}

void CGridwickView::OnBeginPrinting(CDC*, CPrintInfo*) { }

void CGridwickView::OnEndPrinting(CDC*, CPrintInfo*) { }

// Fitting, scrolling and editing

void CGridwickView::ApplyMinPitch()
{
    theBoardMapper.SetMinPitchW(1.0f, m_nDevMinPitW);
    theBoardMapper.SetMinPitchH(1.0f, m_nDevMinPitH);
}

void CGridwickView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    if (const CGridwickDoc* pDoc = GetDocument())
        theBoardMapper.SetWorldSize(static_cast<float>(pDoc->m_nWidth), static_cast<float>(pDoc->m_nHeight));
    ApplyMinPitch();
    // A new board starts still; the open that called this sets the title next.
    StopAutoUpdate(false);
    m_bAutoUpdating = false;
}

void CGridwickView::ScrollAxis(int bar, unsigned code, unsigned pos)
{
    CScrollMapper& m = theBoardMapper;
    if (m.m_pWnd == nullptr || code > SB_BOTTOM)
        return;
    const bool horz = bar == SB_HORZ;
    float& scroll = horz ? m.m_fScrollX : m.m_fScrollY;
    const float region = horz ? m.m_fRegionW : m.m_fRegionH;
    const float view = horz ? m.m_fViewW : m.m_fViewH;
    const float unit = horz ? m.m_fUnitW : m.m_fUnitH;

    const float range = ToFloat(static_cast<double>(region) - view);
    const float page = ToFloat(static_cast<double>(view) - unit);
    double offset = scroll;
    switch (code) {
    case SB_LINEUP:
        offset = static_cast<double>(scroll) - unit;
        break;
    case SB_LINEDOWN:
        offset = static_cast<double>(scroll) + unit;
        break;
    case SB_PAGEUP:
        offset = static_cast<double>(scroll) - page;
        break;
    case SB_PAGEDOWN:
        offset = static_cast<double>(scroll) + page;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        offset = static_cast<double>(pos) * range * 0.001;
        break;
    case SB_TOP:
        offset = 0.0;
        break;
    case SB_BOTTOM:
        offset = range;
        break;
    }
    scroll = ToFloat(offset);
    if (scroll < 0.0f || std::isnan(scroll))
        scroll = 0.0f;
    if (scroll > range)
        scroll = range;

    if (m_pWnd != nullptr) {
        m_pWnd->SetScrollPos(bar, ScrollPosFromOffset(scroll, range), true);
        m_pWnd->Invalidate(false);
    }
}

void CGridwickView::OnHScroll(unsigned code, unsigned pos)
{
    ScrollAxis(SB_HORZ, code, pos);
    CView::OnHScroll(code, pos);
}

void CGridwickView::OnVScroll(unsigned code, unsigned pos)
{
    ScrollAxis(SB_VERT, code, pos);
    CView::OnVScroll(code, pos);
}

void CGridwickView::OnLButtonDown(unsigned flags, CPoint point)
{
    StopAutoUpdate(true);
    CGridwickDoc* pDoc = GetDocument();
    if (pDoc == nullptr || !pDoc->IsBoardReady() || m_pWnd == nullptr)
        return;

    const std::unique_ptr<CDC> dc = m_pWnd->GetClientDC();
    if (dc != nullptr) {
        theBoardMapper.AttachDC(dc.get());
        const CRegionMapper view = theBoardMapper.GetViewRegion();
        int cx = 0;
        int cy = 0;
        // The document tells this view which cell changed (OnUpdate).
        if (CellAt(view, point, cx, cy))
            pDoc->SetCell(cx, cy, pDoc->GetCell(cx, cy) ? 0 : 1);
    }
    CView::OnLButtonDown(flags, point);
}

void CGridwickView::OnLButtonDblClk(unsigned flags, CPoint point)
{
    OnLButtonDown(flags, point);
    CView::OnLButtonDblClk(flags, point);
}

// Auto-update

void CGridwickView::StartAutoUpdate(bool setFlag)
{
    // A negative interval reaches the timer as a large unsigned one; the window limits it.
    if (m_pWnd != nullptr)
        m_pWnd->SetTimer(kAutoUpdateTimer, static_cast<unsigned>(m_nAutoUpdateTime));
    if (setFlag && !m_bAutoUpdating) {
        m_bAutoUpdating = true;
        RefreshTitle();
    }
}

void CGridwickView::StopAutoUpdate(bool setFlag)
{
    if (m_pWnd != nullptr)
        m_pWnd->KillTimer(kAutoUpdateTimer);
    if (setFlag && m_bAutoUpdating) {
        m_bAutoUpdating = false;
        RefreshTitle();
    }
}

void CGridwickView::OnTimer(unsigned id)
{
    if (id == kAutoUpdateTimer) {
        // The timer is killed during the step and re-armed after it, so expiries never pile up.
        StopAutoUpdate(false);
        if (CGridwickDoc* pDoc = GetDocument())
            pDoc->NextGeneration();
        StartAutoUpdate(false);
    }
    CView::OnTimer(id);
}

void CGridwickView::OnUpdate(CView* pSender, long lHint, const CObject* pHint)
{
    const auto* hint = dynamic_cast<const CBoardHint*>(pHint);
    if (hint == nullptr || m_pWnd == nullptr) {
        CView::OnUpdate(pSender, lHint, pHint);
        return;
    }
    switch (lHint) {
    case CBoardHint::cellEdited:
        InvalidateEditedCell(hint->m_cells.left, hint->m_cells.top);
        break;
    case CBoardHint::cellsStepped:
        InvalidateChangedCells(hint->m_cells);
        break;
    case CBoardHint::newBoard:
        theBoardMapper.SetWorldSize(
            static_cast<float>(hint->m_cells.right), static_cast<float>(hint->m_cells.bottom));
        m_pWnd->Invalidate(true);
        break;
    default:
        CView::OnUpdate(pSender, lHint, pHint);
        break;
    }
}

void CGridwickView::InvalidateEditedCell(int cx, int cy)
{
    // The region is the one the click was mapped with: the mapper stays attached to the click's
    // context until the next paint.
    const CRegionMapper view = theBoardMapper.GetViewRegion();
    const float x = static_cast<float>(cx);
    const float y = static_cast<float>(cy);
    const CRect rect{view.WorldToDevX(x), view.WorldToDevY(y), PlusOnePixel(view.WorldToDevX(x + 1.0f)),
        PlusOnePixel(view.WorldToDevY(y + 1.0f))};
    m_pWnd->InvalidateRect(&rect, true);
}

void CGridwickView::InvalidateChangedCells(const CRect& changes)
{
    if (changes.left >= changes.right || changes.top >= changes.bottom)
        return;
    const CScrollMapper& m = theBoardMapper;
    if (m.m_pWnd != m_pWnd) {
        // Not fitted to this window yet: its first paint, still to come, draws everything.
        m_pWnd->Invalidate(false);
        return;
    }
    // The mapper is as the last paint fitted it; a size or scroll change since then has asked
    // for a whole repaint already.
    CRect range;
    m.GetVisibleRange(range);
    const int left = std::max(range.left, changes.left);
    const int top = std::max(range.top, changes.top);
    const int right = std::min(range.right, changes.right);
    const int bottom = std::min(range.bottom, changes.bottom);
    if (left >= right || top >= bottom)
        return;
    // Cells partly in sight reach past the client area, which the mapper's device rectangle is.
    const CRect rect{std::max(m.WorldToDevX(static_cast<float>(left)), m.m_nDevX),
        std::max(m.WorldToDevY(static_cast<float>(top)), m.m_nDevY),
        std::min(m.WorldToDevX(static_cast<float>(right)), m.m_nDevX + m.m_nDevW),
        std::min(m.WorldToDevY(static_cast<float>(bottom)), m.m_nDevY + m.m_nDevH)};
    if (rect.left < rect.right && rect.top < rect.bottom)
        m_pWnd->InvalidateRect(&rect, false);
}

void CGridwickView::OnRButtonDown(unsigned flags, CPoint point)
{
    if (m_bAutoUpdating)
        StopAutoUpdate(true);
    else
        StartAutoUpdate(true);
    CView::OnRButtonDown(flags, point);
}

void CGridwickView::OnRButtonDblClk(unsigned flags, CPoint point)
{
    OnRButtonDown(flags, point);
}

void CGridwickView::OnKillFocus()
{
    CView::OnKillFocus();
    if (!m_bForceAutoUpdate)
        StopAutoUpdate(true);
}

// Commands

namespace {
const CommandEntry<CGridwickView> kViewCommands[] = {
    {ID_RUN_STEP, &CGridwickView::OnRunStep, &CGridwickView::OnUpdateRunStep},
    {ID_RUN_AUTO_START, &CGridwickView::OnRunAutoStart, &CGridwickView::OnUpdateRunAutoStart},
    {ID_RUN_AUTO_STOP, &CGridwickView::OnRunAutoStop, &CGridwickView::OnUpdateRunAutoStop},
    {ID_VIEW_DISPLAY_SETTINGS, &CGridwickView::OnViewDisplaySettings, nullptr},
};
} // namespace

bool CGridwickView::OnCmdMsg(unsigned id, CCmdUI* pCmdUI)
{
    return DispatchCommand(this, kViewCommands, id, pCmdUI) || CView::OnCmdMsg(id, pCmdUI);
}

void CGridwickView::OnRunStep()
{
    StopAutoUpdate(true);
    if (CGridwickDoc* pDoc = GetDocument())
        pDoc->NextGeneration();
}

void CGridwickView::OnRunAutoStart()
{
    StartAutoUpdate(true);
}

void CGridwickView::OnRunAutoStop()
{
    StopAutoUpdate(true);
}

void CGridwickView::OnUpdateRunStep(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!m_bAutoUpdating);
}

void CGridwickView::OnUpdateRunAutoStart(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!m_bAutoUpdating);
}

void CGridwickView::OnUpdateRunAutoStop(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_bAutoUpdating);
}

void CGridwickView::OnViewDisplaySettings()
{
    CDisplaySettingsDlg dlg(nullptr);
    dlg.m_bLinkWH = m_bDevMinPitLinkWH;
    dlg.m_nPitW = m_nDevMinPitW;
    dlg.m_nPitH = m_nDevMinPitH;
    dlg.m_nPitWMin = 1;
    dlg.m_nPitWMax = 100;
    dlg.m_nPitHMin = 1;
    dlg.m_nPitHMax = 100;
    dlg.m_nTimeMin = 100;
    dlg.m_nTimeMax = 10000;
    dlg.m_nTime = m_nAutoUpdateTime;
    dlg.m_bCellLine = m_bDrawCellLine;
    dlg.m_bForceUpdate = m_bForceAutoUpdate;
    if (dlg.DoModal() == IDOK) {
        m_bDevMinPitLinkWH = dlg.m_bLinkWH;
        m_nDevMinPitW = dlg.m_nPitW;
        m_nDevMinPitH = dlg.m_nPitH;
        m_nAutoUpdateTime = dlg.m_nTime;
        m_bDrawCellLine = dlg.m_bCellLine;
        m_bForceAutoUpdate = dlg.m_bForceUpdate;
    }
    // Cancelled or not, the pitch is applied again and the view repainted.
    ApplyMinPitch();
    if (m_pWnd != nullptr)
        m_pWnd->Invalidate(true);
}
