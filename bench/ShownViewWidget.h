#pragma once

#include "bench/HalfLiveView.h"
#include "board/CGridwickDoc.h"
#include "platform/qt/CViewWidget.h"
#include "view/CGridwickView.h"

#include <QApplication>

// A half-live 2000 x 2000 board at pitch 1 in the view window (CViewWidget) of w x h, shown and
// painted a few times, so that the paint measured next is a steady one.
struct CShownViewWidget {
    CShownViewWidget(int w, int h, unsigned seed)
    {
        FillHalfLive(doc, seed);
        view.SetDocument(&doc);
        view.m_nDevMinPitW = 1;
        view.m_nDevMinPitH = 1;
        widget.AttachView(&view);
        widget.resize(w, h);
        widget.show();
        view.OnInitialUpdate();
        for (int i = 0; i < 3; ++i) {
            widget.viewport()->repaint();
            QApplication::processEvents();
        }
    }
    ~CShownViewWidget() { widget.AttachView(nullptr); }
    CShownViewWidget(const CShownViewWidget&) = delete;
    CShownViewWidget& operator=(const CShownViewWidget&) = delete;

    CGridwickDoc doc;
    CGridwickView view;
    CViewWidget widget;
};
