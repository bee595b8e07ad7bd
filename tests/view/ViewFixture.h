#pragma once

#include "board/CGridwickDoc.h"
#include "platform/framework/CFrameWnd.h"
#include "platform/framework/CWinApp.h"
#include "platform/system/MemoryRegistry.h"
#include "tests/support/fakes/FakeWnd.h"
#include "tests/support/fakes/RecordingDC.h"
#include "view/CGridwickView.h"
#include "view/CScrollMapper.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// An application whose profile lives in memory under the program's key.
struct TestApp : CWinApp {
    TestApp()
    {
        SetRegistry(std::make_shared<CMemoryRegistry>());
        SetRegistryKey("SAVOKI.");
    }
};

// A main frame that counts title refreshes and lets a test look at the state at each one.
struct TitleFrame : CFrameWnd {
    void UpdateTitle() override
    {
        ++m_nTitles;
        if (m_onTitle)
            m_onTitle();
    }
    int m_nTitles = 0;
    std::function<void()> m_onTitle;
};

// A view on a fake window with a document, an application and a frame; theBoardMapper starts
// fresh for every test.
class ViewTest : public ::testing::Test {
protected:
    ViewTest()
    {
        theBoardMapper = CScrollMapper();
        app.m_pMainWnd = &frame;
        view.AttachWindow(&wnd);
        view.SetDocument(&doc);
        wnd.SetView(&view);
    }
    ~ViewTest() override { app.m_pMainWnd = nullptr; }

    // An all-dead board of w x h cells, shown as after opening it: initial update, then a paint.
    void ShowBoard(int w, int h)
    {
        doc.m_nWidth = w;
        doc.m_nHeight = h;
        doc.AllocateBoard();
        view.OnInitialUpdate();
        Paint();
        wnd.ClearLog();
        frame.m_nTitles = 0;
    }
    void SetCellByte(int x, int y, unsigned char value) { doc.m_pCells[y * doc.m_nWidth + x] = value; }
    // One paint of the window; answers what it drew.
    std::vector<DCCall> Paint()
    {
        RecordingDC dc(&wnd);
        view.OnDraw(&dc);
        return dc.Calls();
    }

    TestApp app;
    TitleFrame frame;
    CGridwickDoc doc;
    FakeWnd wnd;
    CGridwickView view;
};
