#pragma once

#include "platform/framework/CView.h"

#include <vector>

class CGridwickDoc;

// The board view: draws and prints the board through theBoardMapper, scrolls it, toggles cells
// with the left button, advances the board on timer 1 and keeps the six display settings, read
// from the profile section "Config" when constructed and written back when destroyed.
class CGridwickView : public CView {
public:
    // Loads the display settings; defaults when there is no application object.
    CGridwickView();
    // Stores the display settings, booleans as 0 or 1.
    ~CGridwickView() override;

    CGridwickDoc* GetDocument() const;

    // Switching away from a window (detaching it before it goes away, or attaching another) also
    // takes it, and the context last attached with it, back from theBoardMapper.
    void AttachWindow(CWnd* pWnd) override;

    // Paints the visible part of the board: one white fill, one fill per live cell, grid lines
    // when set, and, when printing, the outline of the whole board in the printed square.
    // Draws nothing without a board.
    void OnDraw(CDC* pDC) override;
    // Hands the board size to theBoardMapper, applies the minimum pitch and stops auto-update.
    void OnInitialUpdate() override;
    // The one place where changes of the document become invalidation: an edited cell with one
    // more pixel column and row, erasing; the visible cells a step changed, once and without
    // erasing; a new board gives its size to theBoardMapper and invalidates everything with
    // erasing, as does any other change.
    void OnUpdate(CView* pSender, long lHint, const CObject* pHint) override;

    // One page only; then the print dialog, or the printer for direct printing and preview.
    bool OnPreparePrinting(CPrintInfo* pInfo) override;
    // Printing allocates nothing.
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

    // Scroll codes 0..7 move the offset in cells; any other code changes nothing.
    void OnHScroll(unsigned code, unsigned pos) override;
    void OnVScroll(unsigned code, unsigned pos) override;
    // Stops auto-update and toggles the cell under point; each click of a double click toggles.
    void OnLButtonDown(unsigned flags, CPoint point) override;
    void OnLButtonDblClk(unsigned flags, CPoint point) override;
    // Toggles auto-update; each press of a double click toggles.
    void OnRButtonDown(unsigned flags, CPoint point) override;
    void OnRButtonDblClk(unsigned flags, CPoint point) override;
    // Timer 1 is one auto-update step: kill, step, repaint the changed cells without erasing,
    // re-arm.
    void OnTimer(unsigned id) override;
    // Stops auto-update unless m_bForceAutoUpdate is set.
    void OnKillFocus() override;

    // Arms timer 1 with m_nAutoUpdateTime; with true, also sets m_bAutoUpdating and, when that
    // changed it, refreshes the title.
    void StartAutoUpdate(bool setFlag);
    // Kills timer 1; with true, also clears m_bAutoUpdating and, when that changed it, refreshes
    // the title.
    void StopAutoUpdate(bool setFlag);

    // Commands.
    bool OnCmdMsg(unsigned id, CCmdUI* pCmdUI) override;
    void OnRunStep();
    void OnRunAutoStart();
    void OnRunAutoStop();
    void OnUpdateRunStep(CCmdUI* pCmdUI);
    void OnUpdateRunAutoStart(CCmdUI* pCmdUI);
    void OnUpdateRunAutoStop(CCmdUI* pCmdUI);
    // Edits the six settings in the display settings dialog, then applies the minimum pitch and
    // repaints, whether the dialog was confirmed or not.
    void OnViewDisplaySettings();

    // Display settings. The booleans are 32-bit, 0 or 1.
    int m_bDevMinPitLinkWH;
    // Minimum cell pitch in pixels, horizontal and vertical.
    int m_nDevMinPitW;
    int m_nDevMinPitH;
    // Auto-update interval in milliseconds, handed to the timer unchecked.
    int m_nAutoUpdateTime;
    // Auto-update is running.
    bool m_bAutoUpdating;
    int m_bDrawCellLine;
    // Keep auto-update running when the view loses the focus.
    int m_bForceAutoUpdate;

private:
    // SetMinPitchW(1, m_nDevMinPitW) and SetMinPitchH(1, m_nDevMinPitH) on theBoardMapper.
    void ApplyMinPitch();
    // The scroll step of one axis on theBoardMapper.
    void ScrollAxis(int bar, unsigned code, unsigned pos);
    // The title refresh request, when there is an application.
    static void RefreshTitle();
    // Invalidates, once and without erasing, the client pixels of the visible cells in the block
    // cells; nothing when none of them is in sight.
    void InvalidateChangedCells(const CRect& cells);
    // Invalidates the edited cell with one more pixel column and row to its right and below,
    // with erasing.
    void InvalidateEditedCell(int cx, int cy);

    // Device x of each visible column edge and device y of each visible row edge, reused from
    // paint to paint.
    std::vector<int> m_xEdges;
    std::vector<int> m_yEdges;
};
