// The uninstaller removes what a start of Gridwick wrote to the user's desktop folders, and
// counts what it could not remove.
#include "../app/AppTestSupport.h"

#include "app/CGridwickApp.h"
#include "app/DesktopRegistration.h"
#include "platform/MemoryRegistry.h"
#include "platform/SystemServices.h"
#include "platform/posix/XdgDesktop.h"
#include "res/Resources.h"
#include "tests/support/DesktopHome.h"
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
    app.SetSystemServices(CreateSystemServices());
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
    CXdgDesktop desktop;
    ScriptedDialogRunner runner{FindUninstDialogTemplate};
    runner.Expect(IDD_UNINST_CONFIRM, [](CDialog&, FakeDialogWindow& wnd) { wnd.PressOK(); });
    runner.Expect(IDD_UNINST_RESULT_PARTIAL, [](CDialog&, FakeDialogWindow& wnd) { wnd.PressOK(); });
    CUninstConfirmDlg dlg(registry, desktop);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(runner.AllExpectedRan());
    EXPECT_TRUE(fs::exists(icon));
    EXPECT_FALSE(fs::exists(home.DataHome() + "/applications/io.github.gridwick.Gridwick.desktop"));
}

} // namespace
