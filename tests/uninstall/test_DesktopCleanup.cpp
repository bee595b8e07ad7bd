// The uninstaller removes what a start of Gridwick wrote to the user's desktop folders, and
// counts what it could not remove.
#include "tests/app/AppTestSupport.h"

#include "app/CGridwickApp.h"
#include "app/DesktopRegistration.h"
#include "platform/posix/RecoveryFolder.h"
#include "platform/posix/XdgDesktop.h"
#include "platform/system/MemoryRegistry.h"
#include "platform/system/SystemServices.h"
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
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// A start of a build of Gridwick at program, as its registration runs at every start.
void StartGridwick(CRegistry& registry, const std::string& program)
{
    // The program is written as an executable stub, so the registration has a real file at program
    // to point at.
    fs::create_directories(fs::path(program).parent_path());
    std::ofstream(program) << "#!/bin/sh\n";
    fs::permissions(program, fs::perms::owner_all);
    EventLog log;
    FakeFrameHost host{log};
    FakeMessageService messages;
    ScriptedDialogRunner dialogs{FindDialogTemplate};
    CGridwickApp app;
    app.SetSystemServices(CreateSystemServices());
    // The no-op deleter leaves ownership of registry with the caller.
    app.SetRegistry(std::shared_ptr<CRegistry>(&registry, [](CRegistry*) {}));
    const char* argv[] = {"Gridwick", "-dde"};
    CCommandLineInfo info;
    ParseCommandLine(2, argv, info);
    // Started with -dde, InitInstance is expected to return false; the tests that follow rely on
    // the registration having run all the same, and ExitInstance is still called as at the end of
    // a run.
    EXPECT_FALSE(app.InitInstance(info, host, program));
    app.ExitInstance();
}

TEST(UninstDesktopCleanup, TheUninstallersListIsWhatGridwickWritesAndWhatEarlierVersionsWrote)
{
    // The installed desktop id is added beside the files GridwickDesktopFiles yields, so the
    // uninstaller's list must hold it too; both lists are sorted since only their contents matter.
    std::vector<std::string> written{std::string("applications/") + kGridwickDesktopId};
    for (const CXdgFile& file : GridwickDesktopFiles("/opt/gridwick/bin/Gridwick"))
        written.push_back(file.m_strPath);
    std::vector<std::string> removed = UninstDesktopFiles();
    std::sort(written.begin(), written.end());
    std::sort(removed.begin(), removed.end());
    EXPECT_EQ(removed, written);
    // The uninstaller keeps its own copies of the ids, type, key and value names; each must equal
    // the application's.
    EXPECT_STREQ(kUninstDesktopId, kGridwickLocalDesktopId);
    EXPECT_STREQ(kUninstInstalledDesktopId, kGridwickDesktopId);
    EXPECT_STREQ(kUninstBoardMimeType, kGridwickBoardMimeType);
    EXPECT_STREQ(kUninstDesktopKey, kGridwickDesktopKey);
    EXPECT_STREQ(kUninstCreatedValue, kGridwickCreatedValue);
}

TEST(UninstDesktopCleanup, AfterTheCleanupTheDesktopNoLongerKnowsTheBoardTypeAndOnlyOtherFilesStay)
{
    CDesktopHome home;
    CMemoryRegistry registry;
    // An empty board file lets xdg-mime find its type by extension; editor.desktop is a file of
    // the user's that must survive.
    std::ofstream(home / "some.gwk").close();
    fs::create_directories(home.DataHome() + "/applications");
    std::ofstream(home.DataHome() + "/applications/editor.desktop") << "[Desktop Entry]\n";
    StartGridwick(registry, home / "build/Gridwick");
    // Before the cleanup the desktop must know the type and its default handler, or the checks
    // after it would prove nothing.
    ASSERT_EQ(CommandOutput("xdg-mime query filetype " + (home / "some.gwk")), kGridwickBoardMimeType);
    ASSERT_EQ(CommandOutput(std::string("xdg-mime query default ") + kGridwickBoardMimeType),
        kGridwickLocalDesktopId);

    CXdgDesktop desktop;
    EXPECT_TRUE(RemoveDesktopData(desktop, registry));

    EXPECT_NE(CommandOutput("xdg-mime query filetype " + (home / "some.gwk")), kGridwickBoardMimeType);
    EXPECT_EQ(CommandOutput(std::string("xdg-mime query default ") + kGridwickBoardMimeType), "");
    EXPECT_FALSE(desktop.IsAnyLeft(UninstDesktopFiles(), {kUninstDesktopId, kUninstBoardMimeType, ""}));
    // The folders that registration made are gone; those that were there stay.
    std::vector<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(home / ""))
        left.push_back(fs::relative(entry.path(), home / "").generic_string());
    std::sort(left.begin(), left.end());
    // The applications folder existed before the start, so it stays with its mimeinfo.cache; build
    // stays because the program is still there.
    EXPECT_EQ(left,
        (std::vector<std::string>{"build", "build/Gridwick", "data", "data/applications",
            "data/applications/editor.desktop", "data/applications/mimeinfo.cache", "some.gwk"}));
}

TEST(UninstDesktopCleanup, AFileThatStaysIsReportedAsDataLeftBehind)
{
    CDesktopHome home;
    CMemoryRegistry registry;
    StartGridwick(registry, home / "build/Gridwick");
    // A folder in place of one of the icons: the cleanup cannot remove it as a file.
    const std::string icon = home.DataHome() + "/icons/hicolor/16x16/apps/io.github.gridwick.Gridwick.png";
    fs::remove(icon);
    fs::create_directories(icon + "/inside");

    CXdgDesktop desktop;
    CRecoveryFolder recovery(home / "state/gridwick");
    ScriptedDialogRunner runner{FindUninstDialogTemplate};
    // OK confirms, and the partial result dialog must follow because the icon is left.
    runner.Expect(IDD_UNINST_CONFIRM, [](CDialog&, FakeDialogWindow& wnd) { wnd.PressOK(); });
    runner.Expect(IDD_UNINST_RESULT_PARTIAL, [](CDialog&, FakeDialogWindow& wnd) { wnd.PressOK(); });
    CUninstConfirmDlg dlg(registry, desktop, recovery);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(runner.AllExpectedRan());
    EXPECT_TRUE(fs::exists(icon));
    EXPECT_FALSE(fs::exists(home.DataHome() + "/applications/io.github.gridwick.Gridwick.Local.desktop"));
}

TEST(UninstDesktopCleanup, AListBehindALinkWithCrLfLineEndsIsGivenBackAsItWasAndStaysALink)
{
    CDesktopHome home;
    CMemoryRegistry registry;
    // CRLF line ends and no trailing break; the stream is binary so the bytes are written exactly
    // as given.
    const std::string before = "[Default Applications]\r\nimage/png=viewer.desktop;";
    fs::create_directories(home / "dotfiles");
    std::ofstream(home / "dotfiles/mimeapps.list", std::ios::binary) << before;
    ASSERT_EQ(::chmod((home / "dotfiles/mimeapps.list").c_str(), 0600), 0);
    fs::create_directories(home.ConfigHome());
    fs::create_symlink(home / "dotfiles/mimeapps.list", home.ConfigHome() + "/mimeapps.list");
    StartGridwick(registry, home / "build/Gridwick");
    ASSERT_EQ(CommandOutput(std::string("xdg-mime query default ") + kGridwickBoardMimeType),
        kGridwickLocalDesktopId);

    CXdgDesktop desktop;
    EXPECT_TRUE(RemoveDesktopData(desktop, registry));
    // After the cleanup the link is still a link, its target's bytes are unchanged and its mode is
    // still 0600.
    EXPECT_TRUE(fs::is_symlink(home.ConfigHome() + "/mimeapps.list"));
    std::ifstream in(home / "dotfiles/mimeapps.list", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before);
    struct stat info { };
    ASSERT_EQ(::stat((home / "dotfiles/mimeapps.list").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

// The boards kept for a later start go with the rest, a running program's too; a file of the
// user's in their folder stays, and so does the folder then. A copy that cannot be removed
// counts as data left behind.
TEST(UninstRecoveryCleanup, TheKeptBoardsGoAndWhatStaysIsReported)
{
    CDesktopHome home;
    // XDG_STATE_HOME points into the test home, so default-constructed recovery folders keep their
    // copies in home/state/gridwick, as the count of two entries below confirms.
    const CScopedEnv stateHome("XDG_STATE_HOME", home / "state");
    const std::string folder = home / "state/gridwick";
    const std::vector<unsigned char> board(121, 0);
    // One copy is kept for a named board and one for a board without a path; Keep returns 0 on
    // success.
    ASSERT_EQ(CRecoveryFolder().Keep("/boards/ended.gwk", board), 0);
    CRecoveryFolder running;
    ASSERT_EQ(running.Keep("", board), 0);
    ASSERT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);

    // The first pass removes both copies and the folder; the second puts a folder under a copy's
    // name and a file of the user's in the folder, so the folder stays and the partial result
    // dialog must come.
    for (const bool stuck : {false, true}) {
        SCOPED_TRACE(stuck);
        CMemoryRegistry registry;
        StartGridwick(registry, home / "build/Gridwick");
        if (stuck) {
            // A folder under a copy's name: no file to remove.
            fs::create_directories(folder + "/recovery-1-1.gwk/inside");
            std::ofstream(folder + "/notes.txt") << "mine";
        }
        ScriptedDialogRunner runner{FindUninstDialogTemplate};
        runner.Expect(IDD_UNINST_CONFIRM, [](CDialog&, FakeDialogWindow& wnd) { wnd.PressOK(); });
        runner.Expect(stuck ? IDD_UNINST_RESULT_PARTIAL : IDD_UNINST_RESULT,
            [](CDialog&, FakeDialogWindow& wnd) { wnd.PressOK(); });
        CXdgDesktop desktop;
        CRecoveryFolder recovery;
        CUninstConfirmDlg dlg(registry, desktop, recovery);
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_TRUE(runner.AllExpectedRan());
        EXPECT_EQ(fs::exists(folder), stuck);
    }
    // The user's file and the state folder above survive both passes.
    EXPECT_TRUE(fs::exists(folder + "/notes.txt"));
    EXPECT_TRUE(fs::exists(home / "state"));
}

} // namespace
