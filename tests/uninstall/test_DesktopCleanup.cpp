// The uninstaller removes what a start of Gridwick wrote to the user's desktop folders, and
// counts what it could not remove.
#include "../app/AppTestSupport.h"

#include "app/CGridwickApp.h"
#include "app/DesktopRegistration.h"
#include "platform/MemoryRegistry.h"
#include "platform/posix/RecoveryFolder.h"
#include "res/Resources.h"
#include "tests/support/DesktopHome.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/fakes/FakeMessageService.h"
#include "tests/support/fakes/ScriptedDialogRunner.h"
#include "uninstall/CUninstConfirmDlg.h"
#include "uninstall/RemoveDesktopData.h"
#include "uninstall/UninstResource.h"
#include "uninstall/UninstTemplates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

void StartGridwick()
{
    EventLog log;
    FakeFrameHost host{log};
    FakeMessageService messages;
    ScriptedDialogRunner dialogs{FindDialogTemplate};
    CGridwickApp app;
    app.SetRegistry(std::make_shared<CMemoryRegistry>());
    const char* argv[] = {"Gridwick", "-dde"};
    CCommandLineInfo info;
    ParseCommandLine(2, argv, info);
    EXPECT_FALSE(app.InitInstance(info, host, "/opt/gridwick/bin/Gridwick"));
    app.ExitInstance();
}

TEST(UninstDesktopCleanup, TheUninstallersListIsWhatGridwickWrites)
{
    std::vector<std::string> written;
    for (const CXdgFile& file : GridwickDesktopFiles("/opt/gridwick/bin/Gridwick"))
        written.push_back(file.m_strPath);
    std::vector<std::string> removed = UninstDesktopFiles();
    std::sort(written.begin(), written.end());
    std::sort(removed.begin(), removed.end());
    EXPECT_EQ(removed, written);
    EXPECT_STREQ(kUninstDesktopId, kGridwickDesktopId);
    EXPECT_STREQ(kUninstBoardMimeType, kGridwickBoardMimeType);
}

TEST(UninstDesktopCleanup, AfterTheCleanupTheDesktopNoLongerKnowsTheBoardTypeAndOtherFilesStay)
{
    CDesktopHome home;
    std::ofstream(home / "some.gwk").close();
    fs::create_directories(home.DataHome() + "/applications");
    std::ofstream(home.DataHome() + "/applications/editor.desktop") << "[Desktop Entry]\n";
    StartGridwick();
    ASSERT_EQ(CommandOutput("xdg-mime query filetype " + (home / "some.gwk")), kGridwickBoardMimeType);
    ASSERT_EQ(
        CommandOutput(std::string("xdg-mime query default ") + kGridwickBoardMimeType), kGridwickDesktopId);

    CXdgDesktop desktop;
    EXPECT_TRUE(RemoveDesktopData(desktop));

    EXPECT_NE(CommandOutput("xdg-mime query filetype " + (home / "some.gwk")), kGridwickBoardMimeType);
    EXPECT_EQ(CommandOutput(std::string("xdg-mime query default ") + kGridwickBoardMimeType), "");
    EXPECT_TRUE(fs::exists(home.DataHome() + "/applications/editor.desktop"));
    EXPECT_FALSE(desktop.IsAnyLeft(UninstDesktopFiles(), {kUninstDesktopId, kUninstBoardMimeType}));
}

TEST(UninstDesktopCleanup, AFileThatStaysIsReportedAsDataLeftBehind)
{
    CDesktopHome home;
    StartGridwick();
    // A folder in place of one of the icons: the cleanup cannot remove it as a file.
    const std::string icon = home.DataHome() + "/icons/hicolor/16x16/apps/io.github.gridwick.Gridwick.png";
    fs::remove(icon);
    fs::create_directories(icon + "/inside");

    CMemoryRegistry registry;
    ScriptedDialogRunner runner{FindUninstDialogTemplate};
    runner.Expect(IDD_UNINST_CONFIRM, [](CDialog&, FakeDialogWindow& wnd) { wnd.PressOK(); });
    runner.Expect(IDD_UNINST_RESULT_PARTIAL, [](CDialog&, FakeDialogWindow& wnd) { wnd.PressOK(); });
    CUninstConfirmDlg dlg(registry);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(runner.AllExpectedRan());
    EXPECT_TRUE(fs::exists(icon));
    EXPECT_FALSE(fs::exists(home.DataHome() + "/applications/io.github.gridwick.Gridwick.desktop"));
}

// The boards kept for a later start go with the rest, a running program's too; a file of the
// user's in their folder stays, and so does the folder then. A copy that cannot be removed
// counts as data left behind.
TEST(UninstRecoveryCleanup, TheKeptBoardsGoAndWhatStaysIsReported)
{
    CDesktopHome home;
    const CScopedEnv stateHome("XDG_STATE_HOME", home / "state");
    const std::string folder = home / "state/gridwick";
    const std::vector<unsigned char> board(121, 0);
    ASSERT_EQ(CRecoveryFolder().Keep("/boards/ended.gwk", board), 0);
    CRecoveryFolder running;
    ASSERT_EQ(running.Keep("", board), 0);
    ASSERT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);

    for (const bool stuck : {false, true}) {
        SCOPED_TRACE(stuck);
        StartGridwick();
        if (stuck) {
            // A folder under a copy's name: no file to remove.
            fs::create_directories(folder + "/recovery-1-1.gwk/inside");
            std::ofstream(folder + "/notes.txt") << "mine";
        }
        CMemoryRegistry registry;
        ScriptedDialogRunner runner{FindUninstDialogTemplate};
        runner.Expect(IDD_UNINST_CONFIRM, [](CDialog&, FakeDialogWindow& wnd) { wnd.PressOK(); });
        runner.Expect(stuck ? IDD_UNINST_RESULT_PARTIAL : IDD_UNINST_RESULT,
            [](CDialog&, FakeDialogWindow& wnd) { wnd.PressOK(); });
        CUninstConfirmDlg dlg(registry);
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_TRUE(runner.AllExpectedRan());
        EXPECT_EQ(fs::exists(folder), stuck);
    }
    EXPECT_TRUE(fs::exists(folder + "/notes.txt"));
    EXPECT_TRUE(fs::exists(home / "state"));
}

} // namespace
