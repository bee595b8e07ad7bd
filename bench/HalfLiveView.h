#pragma once

#include "bench/IdleWnd.h"
#include "board/CGridwickDoc.h"
#include "view/CGridwickView.h"

#include <random>

// Makes doc a side x side board with about half its cells live, the same ones for the same seed.
inline void FillHalfLive(CGridwickDoc& doc, unsigned seed, int side = 2000)
{
    doc.m_nWidth = side;
    doc.m_nHeight = side;
    doc.AllocateBoard();
    std::mt19937 rng(seed);
    for (int i = 0; i < side * side; ++i)
        doc.m_pCells[i] = static_cast<unsigned char>(rng() & 1);
}

// A half-live 2000 x 2000 board in a w x h view at a minimum cell pitch, with or without grid
// lines, after its initial update.
struct CHalfLiveView {
    CHalfLiveView(int w, int h, int pitch, bool gridLines, unsigned seed)
        : wnd(w, h)
    {
        FillHalfLive(doc, seed);
        view.SetDocument(&doc);
        view.AttachWindow(&wnd);
        view.m_nDevMinPitW = pitch;
        view.m_nDevMinPitH = pitch;
        view.m_bDrawCellLine = gridLines ? 1 : 0;
        view.OnInitialUpdate();
    }
    ~CHalfLiveView() { view.AttachWindow(nullptr); }
    CHalfLiveView(const CHalfLiveView&) = delete;
    CHalfLiveView& operator=(const CHalfLiveView&) = delete;

    CGridwickDoc doc;
    IdleWnd wnd;
    CGridwickView view;
};
