/*
 * Checks how the main frame's title is built from the active board document and view, and when
 * that title is actually written. It also checks that reading or writing a board leaves the title
 * alone, that the bar commands toggle their bars and check marks, and the order in which a command
 * travels from view to document to frame to application. A fixture connects an application with an
 * in-memory registry to a board document, a board view and a TestMainFrame that records each title
 * it is given. The routing test builds its own objects, each of which tries a table of command
 * entries before its base class's handling. g_ranBy is the one shared record of which handler ran,
 * and it is cleared before each command.
 */
#include "tests/app/AppTestSupport.h"

#include "app/CGridwickApp.h"
#include "app/CMainFrame.h"
#include "board/CGridwickDoc.h"
#include "platform/framework/CArchive.h"
#include "platform/system/MemoryRegistry.h"
#include "res/Resource.h"
#include "view/CGridwickView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A document of another class than the board's, with nothing to store, so the title tests can show
// what drops out when the active document is not a CGridwickDoc.
class TestDocument : public CDocument {
public:
    void Serialize(CArchive&) override { }
};

// A view of another class than the board's that draws nothing; it also serves as the base of
// RoutingView.
class TestView : public CView {
public:
    void OnDraw(CDC*) override { }
};

// The bytes the document writes.
std::vector<unsigned char> Written(CGridwickDoc& doc)
{
    // Runs the document's Serialize into a writing archive backed by this vector; the only caller
    // just checks that something was written.
    std::vector<unsigned char> bytes;
    CArchive ar(&bytes);
    doc.Serialize(ar);
    ar.Flush();
    return bytes;
}

class MainFrameTest : public testing::Test {
protected:
    MainFrameTest()
    {
        // Settings go to a CMemoryRegistry, so each fixture starts from its own registry.
        m_app.SetRegistry(std::make_shared<CMemoryRegistry>());
        // Width 120, height 80, generation 12, the named path, the modified mark and a running
        // view together give the full title checked in the first test; AllocateBoard is called
        // only after the size is set.
        m_doc.m_nWidth = 120;
        m_doc.m_nHeight = 80;
        m_doc.AllocateBoard();
        m_doc.m_nGeneration = 12;
        m_doc.SetPathName("/home/u/boards/glider.gwk", false);
        m_doc.SetModifiedFlag(true);
        m_view.SetDocument(&m_doc);
        m_view.m_bAutoUpdating = true;
        // RefreshMainFrameTitle finds the window to title through m_pMainWnd.
        m_app.m_pMainWnd = &m_frame;
    }

    CGridwickApp m_app;
    CGridwickDoc m_doc;
    CGridwickView m_view;
    TestMainFrame m_frame;
};

TEST_F(MainFrameTest, TitleComesFromTheBoardDocumentAndView)
{
    m_frame.SetActiveDocument(&m_doc);
    m_frame.SetActiveView(&m_view);
    m_app.RefreshMainFrameTitle();
    // The name is the path's last part, the modified mark adds " *", and the running marker
    // appears because the view is auto-updating.
    EXPECT_EQ(m_frame.GetWindowText(), "glider.gwk * - Gridwick / 盤面[ 120, 80 ] / 世代[ 12 ] / 自動更新中");
}

// A title request with nothing new to show does not reach the window, nor does a command that
// changes nothing the title shows.
TEST_F(MainFrameTest, TheTitleIsSetOnlyWhenItsTextChanges)
{
    m_frame.SetActiveDocument(&m_doc);
    m_frame.SetActiveView(&m_view);
    // The second refresh composes the same text, so m_titles, which gets one entry per text the
    // window is given, stays at one.
    m_app.RefreshMainFrameTitle();
    m_app.RefreshMainFrameTitle();
    ASSERT_EQ(m_frame.m_titles.size(), 1u);

    // Changing the generation changes the text, so exactly one more title reaches the window.
    m_doc.m_nGeneration = 13;
    m_app.RefreshMainFrameTitle();
    m_app.RefreshMainFrameTitle();
    ASSERT_EQ(m_frame.m_titles.size(), 2u);
    EXPECT_EQ(m_frame.m_titles.back(), "glider.gwk * - Gridwick / 盤面[ 120, 80 ] / 世代[ 13 ] / 自動更新中");

    // Toggling the toolbar changes nothing the title shows, so no third entry appears.
    EXPECT_TRUE(RunCommand(m_frame, ID_VIEW_TOOLBAR));
    EXPECT_EQ(m_frame.m_titles.size(), 2u);
}

TEST_F(MainFrameTest, OtherDocumentAndViewClassesAreLeftOut)
{
    TestDocument otherDoc;
    otherDoc.SetModifiedFlag(true);
    TestView otherView;

    m_frame.SetActiveDocument(&m_doc);
    // With a view of another class the running marker is dropped, even though the board view is
    // still auto-updating.
    m_frame.SetActiveView(&otherView);
    m_frame.UpdateTitle();
    EXPECT_EQ(m_frame.GetWindowText(), "glider.gwk * - Gridwick / 盤面[ 120, 80 ] / 世代[ 12 ]");

    // With a document of another class the name falls back to 無題, and neither the board part nor
    // the modified mark appears, although otherDoc is marked modified.
    m_frame.SetActiveDocument(&otherDoc);
    m_frame.SetActiveView(&m_view);
    m_frame.UpdateTitle();
    EXPECT_EQ(m_frame.GetWindowText(), "無題 - Gridwick / 自動更新中");

    m_frame.SetActiveDocument(nullptr);
    m_frame.SetActiveView(nullptr);
    m_frame.UpdateTitle();
    EXPECT_EQ(m_frame.GetWindowText(), "無題 - Gridwick");
}

// Reading or writing the board's bytes leaves the title to the open or save around it, which
// knows the name and the modified mark only once the bytes are through.
TEST_F(MainFrameTest, ReadingOrWritingABoardLeavesTheTitleAlone)
{
    m_frame.SetActiveDocument(&m_doc);
    m_frame.SetActiveView(&m_view);

    // Writing first shows that the document does produce bytes, so the empty title record below
    // does not come from Serialize doing nothing.
    ASSERT_FALSE(Written(m_doc).empty());
    // A board header followed, after the resize, by 30 × 20 zero bytes; the read replaces the
    // fixture's 120 × 80 board, as the width check confirms.
    std::vector<unsigned char> bytes
        = {12, 'G', 'r', 'i', 'd', 'w', 'i', 'c', 'k', '0', '0', '0', '0', 30, 0, 20, 0, 7, 0, 0, 0};
    bytes.resize(bytes.size() + 30 * 20, 0);
    {
        CArchive ar(bytes.data(), bytes.size());
        m_doc.Serialize(ar);
    }
    ASSERT_EQ(m_doc.m_nWidth, 30);
    // Neither the write nor the read asked the frame for a title update or set a title.
    EXPECT_EQ(m_frame.m_nUpdates, 0);
    EXPECT_TRUE(m_frame.m_titles.empty());
}

TEST_F(MainFrameTest, BarCommandsToggleTheBarAndItsCheckMark)
{
    // Both bars start visible and checked; each pass hides and then shows one bar, and checks that
    // the other bar is untouched.
    for (unsigned id : {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR}) {
        SCOPED_TRACE(id);
        const unsigned other = id == ID_VIEW_TOOLBAR ? ID_VIEW_STATUS_BAR : ID_VIEW_TOOLBAR;
        EXPECT_EQ(QueryCommandState(m_frame, id).m_nCheck, 1);

        EXPECT_TRUE(RunCommand(m_frame, id));
        EXPECT_FALSE(m_frame.IsBarVisible(id));
        EXPECT_TRUE(m_frame.IsBarVisible(other));
        // A hidden bar's command stays enabled so that it can show the bar again, with its check
        // mark cleared.
        const CCmdUI hidden = QueryCommandState(m_frame, id);
        EXPECT_TRUE(hidden.m_bEnabled);
        EXPECT_EQ(hidden.m_nCheck, 0);

        EXPECT_TRUE(RunCommand(m_frame, id));
        EXPECT_TRUE(m_frame.IsBarVisible(id));
        EXPECT_EQ(QueryCommandState(m_frame, id).m_nCheck, 1);
    }
}

// Commands go to the view, the document, the frame, then the application; within each, the
// class's own entries come before its base's.
constexpr unsigned kSharedCommand = 40001;
// Set by whichever handler runs, so each step can tell which link in the chain took the command;
// it is cleared before every run.
std::string g_ranBy;

class RoutingView : public TestView {
public:
    // The own table is tried first; when it has no entry for the id, the command passes on to
    // TestView's handling.
    bool OnCmdMsg(unsigned id, CCmdUI* pCmdUI) override
    {
        return DispatchCommand(this, kTable, id, pCmdUI) || TestView::OnCmdMsg(id, pCmdUI);
    }
    void OnShared() { g_ranBy = "view"; }
    void OnPrint() { g_ranBy = "view's own print"; }
    // The print entry here is found before the base view's print handling, which never gets to
    // run.
    static const CommandEntry<RoutingView> kTable[2];
};
const CommandEntry<RoutingView> RoutingView::kTable[2] = {
    {kSharedCommand, &RoutingView::OnShared, nullptr},
    {ID_FILE_PRINT, &RoutingView::OnPrint, nullptr},
};

class RoutingDocument : public TestDocument {
public:
    bool OnCmdMsg(unsigned id, CCmdUI* pCmdUI) override
    {
        return DispatchCommand(this, kTable, id, pCmdUI) || TestDocument::OnCmdMsg(id, pCmdUI);
    }
    void OnShared() { g_ranBy = "document"; }
    static const CommandEntry<RoutingDocument> kTable[1];
};
const CommandEntry<RoutingDocument> RoutingDocument::kTable[1] = {
    {kSharedCommand, &RoutingDocument::OnShared, nullptr},
};

class RoutingFrame : public TestMainFrame {
protected:
    // The frame's link in the chain is OnFrameCmdMsg, reached after the view and the document have
    // declined.
    bool OnFrameCmdMsg(unsigned id, CCmdUI* pCmdUI) override
    {
        return DispatchCommand(this, kTable, id, pCmdUI) || TestMainFrame::OnFrameCmdMsg(id, pCmdUI);
    }

public:
    void OnShared() { g_ranBy = "frame"; }
    static const CommandEntry<RoutingFrame> kTable[1];
};
const CommandEntry<RoutingFrame> RoutingFrame::kTable[1] = {
    {kSharedCommand, &RoutingFrame::OnShared, nullptr},
};

// The last link, reached only when the view, the document and the frame have no entry for the
// command.
class RoutingApp : public CGridwickApp {
public:
    bool OnCmdMsg(unsigned id, CCmdUI* pCmdUI) override
    {
        return DispatchCommand(this, kTable, id, pCmdUI) || CGridwickApp::OnCmdMsg(id, pCmdUI);
    }
    void OnShared() { g_ranBy = "application"; }
    static const CommandEntry<RoutingApp> kTable[1];
};
const CommandEntry<RoutingApp> RoutingApp::kTable[1] = {
    {kSharedCommand, &RoutingApp::OnShared, nullptr},
};

TEST(CommandRouting, ViewDocumentFrameApplicationInThatOrder)
{
    EventLog log;
    // FakePrintService writes any print into log, which the last check expects to stay empty.
    FakePrintService printer(log);
    RoutingApp app;
    app.SetRegistry(std::make_shared<CMemoryRegistry>());
    RoutingDocument doc;
    RoutingView view;
    RoutingFrame frame;

    struct Step {
        CView* view;
        CDocument* doc;
        const char* expected;
    };
    TestView plainView;
    TestDocument plainDoc;
    // Each step swaps one routing object for a plain one, moving the expected handler one link
    // further along: view, then document, then frame.
    for (const Step& step : {Step{&view, &doc, "view"}, Step{&plainView, &doc, "document"},
             Step{&plainView, &plainDoc, "frame"}}) {
        frame.SetActiveView(step.view);
        frame.SetActiveDocument(step.doc);
        g_ranBy.clear();
        EXPECT_TRUE(RunCommand(frame, kSharedCommand));
        EXPECT_EQ(g_ranBy, step.expected);
    }

    // The application comes last: through a frame without a table of its own.
    TestMainFrame plainFrame;
    g_ranBy.clear();
    // plainFrame has no table and no active view or document, so the command reaches RoutingApp.
    EXPECT_TRUE(RunCommand(plainFrame, kSharedCommand));
    EXPECT_EQ(g_ranBy, "application");
    // An id that no link knows is reported as not handled.
    EXPECT_FALSE(RunCommand(plainFrame, kSharedCommand + 1));

    // The view's own print entry comes before the one of its base, which would print.
    frame.SetActiveView(&view);
    g_ranBy.clear();
    EXPECT_TRUE(RunCommand(frame, ID_FILE_PRINT));
    EXPECT_EQ(g_ranBy, "view's own print");
    // An empty log shows that the base view's printing never started.
    EXPECT_TRUE(log.empty());
}

} // namespace
