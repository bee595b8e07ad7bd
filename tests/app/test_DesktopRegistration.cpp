// The board type on the desktop, per user: what a start writes, what the desktop's own tools
// then answer, and what Unregister takes away again.
#include "tests/app/AppTestSupport.h"

#include "app/CGridwickApp.h"
#include "app/DesktopRegistration.h"
#include "platform/framework/AfxRes.h"
#include "platform/system/MemoryRegistry.h"
#include "platform/system/SystemServices.h"
#include "res/Resources.h"
#include "tests/support/DesktopHome.h"
#include "tests/support/fakes/FakeMessageService.h"
#include "tests/support/fakes/ScriptedDialogRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// The per-user entry a start writes, relative to the data home; kInstalledEntry is the id a
// system-wide install uses, checked both in the system's data folder and in the user's.
const std::string kEntry = "applications/io.github.gridwick.Gridwick.Local.desktop";
const std::string kInstalledEntry = "applications/io.github.gridwick.Gridwick.desktop";

// Reads the whole file as bytes; a missing file yields an empty string.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Creates missing parent folders first, so tests can place files anywhere under the test home.
void WriteAll(const std::string& path, const std::string& text)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Returns 0 when stat fails. Tests compare inodes to tell a file left in place from one replaced
// by a newly written copy.
ino_t Inode(const std::string& path)
{
    struct stat info { };
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

class DesktopRegistrationTest : public testing::Test {
protected:
    // A start of the program as the desktop or a user makes it, in a process of its own:
    // here the application object with fakes, its start-up from the command line and its end.
    bool Start(std::vector<const char*> args)
    {
        // Each Start builds a new application over the same m_registry, so registry contents carry
        // from one start to the next, as the desktop files do through m_home.
        EventLog log;
        FakeFrameHost host{log};
        CGridwickApp app;
        app.SetSystemServices(CreateSystemServices());
        app.SetRegistry(m_registry);
        // The program name goes first, where argv[0] would be, so ParseCommandLine finds the flags
        // in their usual place.
        args.insert(args.begin(), "Gridwick");
        CCommandLineInfo info;
        ParseCommandLine(static_cast<int>(args.size()), args.data(), info);
        // InitInstance's answer, whether the program would keep running, is returned only after
        // ExitInstance has run.
        const bool running = app.InitInstance(info, host, m_strProgram);
        app.ExitInstance();
        return running;
    }
    // A start that ends after the start-up checks, without a board or a window.
    void StartAndEnd() { EXPECT_FALSE(Start({"-dde"})); }

    // Builds paths under the test home's data folder, where registration writes its files.
    std::string Data(const std::string& path) const { return m_home.DataHome() + "/" + path; }
    std::string FileType(const std::string& path)
    {
        // The path is single-quoted so the shell passes it as one argument.
        return CommandOutput("xdg-mime query filetype '" + path + "'");
    }
    std::string DefaultFor(const std::string& type)
    {
        return CommandOutput("xdg-mime query default " + type);
    }
    // A board in a file without the extension: only its content can tell what it is.
    std::string BoardWithoutExtension()
    {
        // A board header and 100 zero bytes; without a .gwk extension, xdg-mime can tell the type
        // only from these bytes.
        std::string bytes = "\x0cGridwick0000";
        bytes += std::string("\x0a\x00\x0a\x00\x00\x00\x00\x00", 8) + std::string(100, '\0');
        WriteAll(m_home / "glider", bytes);
        return m_home / "glider";
    }

    // The program that registers itself: a build, in a folder of its own.
    std::string MakeProgram(const std::string& path)
    {
        // A shell script with all owner permissions, so it both exists and is executable.
        WriteAll(m_home / path, "#!/bin/sh\n");
        fs::permissions(m_home / path, fs::perms::owner_all);
        return m_home / path;
    }

    CDesktopHome m_home;
    // Initialised after m_home, which is declared first, so MakeProgram can write into the test
    // home.
    const std::string m_strProgram = MakeProgram("build/Gridwick");
    std::shared_ptr<CMemoryRegistry> m_registry = std::make_shared<CMemoryRegistry>();
    FakeMessageService m_messages;
    // Dialogs are looked up among the program's real templates.
    ScriptedDialogRunner m_dialogs{FindDialogTemplate};
};

TEST_F(DesktopRegistrationTest, AfterAStartTheDesktopOpensBoardsWithGridwickAndAfterUnregisterItDoesNot)
{
    // An empty file ending in .gwk: the extension alone has to give its type.
    WriteAll(m_home / "some.gwk", "");
    const std::string board = BoardWithoutExtension();

    // A plain start registers the type: extension and content both map to the board type, and the
    // per-user entry becomes the default.
    StartAndEnd();
    EXPECT_EQ(FileType(m_home / "some.gwk"), kGridwickBoardMimeType);
    EXPECT_EQ(FileType(board), kGridwickBoardMimeType);
    EXPECT_EQ(DefaultFor(kGridwickBoardMimeType), kGridwickLocalDesktopId);
    const std::string entry = ReadAll(Data(kEntry));
    // TryExec and Exec both name the program that started, with %f for a single file.
    EXPECT_NE(entry.find("\nTryExec=" + m_strProgram + "\nExec=" + m_strProgram + " %f\n"), std::string::npos)
        << entry;
    // Checks both the application icons and the board-type icons at three of the sizes written.
    for (const int size : {16, 48, 256}) {
        const std::string n = std::to_string(size);
        EXPECT_TRUE(
            fs::exists(Data("icons/hicolor/" + n + "x" + n + "/apps/io.github.gridwick.Gridwick.png")));
        EXPECT_TRUE(
            fs::exists(Data("icons/hicolor/" + n + "x" + n + "/mimetypes/application-x-gridwick-board.png")));
    }

    EXPECT_FALSE(Start({"-Unregister"}));
    // Unregister shows exactly one message, the unregistered text, and the program does not keep
    // running.
    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{LoadString(AFX_IDS_UNREGISTERED)}));
    EXPECT_NE(FileType(m_home / "some.gwk"), kGridwickBoardMimeType);
    EXPECT_NE(FileType(board), kGridwickBoardMimeType);
    EXPECT_EQ(DefaultFor(kGridwickBoardMimeType), "");
    for (const CXdgFile& file : GridwickDesktopFiles(m_strProgram))
        EXPECT_FALSE(fs::exists(Data(file.m_strPath))) << file.m_strPath;
    // The list is deleted rather than left empty, because our line was all it held.
    EXPECT_FALSE(fs::exists(m_home.ConfigHome() + "/mimeapps.list")) << "it held nothing but our line";
    // Neither home folder existed before the first start, so Unregister removes both.
    EXPECT_FALSE(fs::exists(m_home.DataHome())) << "registration made it";
    EXPECT_FALSE(fs::exists(m_home.ConfigHome())) << "registration made it";
}

TEST_F(DesktopRegistrationTest, LaterStartsWriteOnlyWhatIsMissingOrDiffers)
{
    // After a first start the test spoils one icon and deletes the MIME package; the second start
    // has to restore both and leave unchanged files alone.
    StartAndEnd();
    const std::string icon = Data("icons/hicolor/32x32/apps/io.github.gridwick.Gridwick.png");
    const std::string xml = Data("mime/packages/io.github.gridwick.Gridwick.xml");
    // Keeps the icon as the first start wrote it, for comparison after the repair.
    const std::string original = ReadAll(icon);
    const ino_t entryInode = Inode(Data(kEntry));
    const ino_t listInode = Inode(m_home.ConfigHome() + "/mimeapps.list");
    WriteAll(icon, "not a picture");
    fs::remove(xml);

    StartAndEnd();
    EXPECT_EQ(ReadAll(icon), original);
    EXPECT_EQ(ReadAll(xml), kGridwickMimeInfo);
    // The same inode shows the entry and the list were not written again.
    EXPECT_EQ(Inode(Data(kEntry)), entryInode) << "an unchanged file is not written again";
    EXPECT_EQ(Inode(m_home.ConfigHome() + "/mimeapps.list"), listInode);
}

TEST_F(DesktopRegistrationTest, AnotherProgramsDefaultAndTheUsersOtherLinesStay)
{
    const std::string list = m_home.ConfigHome() + "/mimeapps.list";
    // Another program is already the default for the board type here.
    const std::string before = "[Added Associations]\n"
                               "text/plain=editor.desktop;\n"
                               "\n"
                               "[Default Applications]\n"
                               "image/png=viewer.desktop;\n"
                               "application/x-gridwick-board=other-life.desktop;\n";
    WriteAll(list, before);
    // xdg-mime answers only with entries that exist and whose program does.
    WriteAll(Data("applications/other-life.desktop"),
        "[Desktop Entry]\nType=Application\nName=Other\nExec=/bin/true %f\n"
        "MimeType=application/x-gridwick-board;\n");

    // The start adds nothing beside another program's default; the list stays byte for byte.
    StartAndEnd();
    EXPECT_EQ(ReadAll(list), before);
    EXPECT_EQ(DefaultFor(kGridwickBoardMimeType), "other-life.desktop");

    // Unregister removes our entry but leaves the list's lines and the other program's entry.
    EXPECT_FALSE(Start({"-Unregister"}));
    EXPECT_EQ(ReadAll(list), before);
    EXPECT_FALSE(fs::exists(Data(kEntry)));
    EXPECT_TRUE(fs::exists(Data("applications/other-life.desktop")));
}

TEST_F(DesktopRegistrationTest, OurDefaultIsAddedBesideTheUsersLinesAndLeavesWithoutThem)
{
    const std::string list = m_home.ConfigHome() + "/mimeapps.list";
    // A list without a board line; both groups and the blank line between them have to survive.
    const std::string before = "[Default Applications]\nimage/png=viewer.desktop;\n\n[Added Associations]\n"
                               "text/plain=editor.desktop;\n";
    WriteAll(list, before);

    StartAndEnd();
    // Our line goes to the top of [Default Applications] and names the installed id before the
    // local one.
    EXPECT_EQ(ReadAll(list),
        "[Default Applications]\napplication/x-gridwick-board=io.github.gridwick.Gridwick.desktop;"
        "io.github.gridwick.Gridwick.Local.desktop;\n"
        "image/png=viewer.desktop;\n\n[Added Associations]\ntext/plain=editor.desktop;\n");
    EXPECT_EQ(DefaultFor(kGridwickBoardMimeType), kGridwickLocalDesktopId);

    EXPECT_FALSE(Start({"-Unregister"}));
    // Unregister takes out only our line, which gives back the exact text from before.
    EXPECT_EQ(ReadAll(list), before);
}

TEST_F(DesktopRegistrationTest, OnceInstalledForEveryoneBoardsOpenWithTheInstalledProgramAndNoLocalEntryStays)
{
    StartAndEnd();
    ASSERT_EQ(DefaultFor(kGridwickBoardMimeType), kGridwickLocalDesktopId);
    // The package puts its entry in the system's folder; no start of Gridwick since.
    WriteAll(m_home.SystemData() + "/" + kInstalledEntry,
        "[Desktop Entry]\nType=Application\nName=Gridwick\nExec=" + MakeProgram("usr/bin/Gridwick")
            + " %f\nMimeType=application/x-gridwick-board;\n");
    // Because the installed id comes first in our default line, xdg-mime turns to the installed
    // program as soon as its entry appears.
    EXPECT_EQ(DefaultFor(kGridwickBoardMimeType), kGridwickDesktopId);

    // The next start, of either program, takes the per-user registration away.
    StartAndEnd();
    // The start notices the install, removes every per-user file and the list it wrote, and the
    // installed program stays the default.
    EXPECT_EQ(DefaultFor(kGridwickBoardMimeType), kGridwickDesktopId);
    for (const CXdgFile& file : GridwickDesktopFiles(m_strProgram))
        EXPECT_FALSE(fs::exists(Data(file.m_strPath))) << file.m_strPath;
    EXPECT_FALSE(fs::exists(m_home.ConfigHome() + "/mimeapps.list"));
}

TEST_F(DesktopRegistrationTest, OnlyAnInstalledEntryWhoseProgramIsThereCountsAsInstalled)
{
    // A real executable, plus a file that exists but is not executable, because WriteAll leaves
    // default permissions.
    MakeProgram("bin/Gridwick");
    WriteAll(m_home / "bin/NotExecutable", "");
    struct Case {
        std::string entry;
        bool installed;
    };
    // Counted as installed: a plain or quoted Exec path to an executable. Not counted: a missing
    // program, a file that is not executable, or an entry marked Hidden.
    const Case cases[] = {
        {"Exec=" + (m_home / "bin/Gridwick") + " %f", true},
        {"Exec=\"" + (m_home / "bin/Gridwick") + "\" %f", true},
        {"Exec=" + (m_home / "bin/Missing") + " %f", false},
        {"Exec=" + (m_home / "bin/NotExecutable") + " %f", false},
        {"Hidden=true\nExec=" + (m_home / "bin/Gridwick") + " %f", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        WriteAll(m_home.SystemData() + "/" + kInstalledEntry,
            "[Desktop Entry]\nType=Application\n" + c.entry + "\n");
        // The per-user entry exists exactly when the installed entry does not count.
        StartAndEnd();
        EXPECT_EQ(fs::exists(Data(kEntry)), !c.installed);
    }
}

TEST_F(DesktopRegistrationTest, AnEntryThatAnEarlierVersionWroteUnderTheInstalledIdGoesAndTheUsersOwnStays)
{
    // Replaces the 15-character placeholder @GRIDWICK_EXEC@ with a program path, giving the entry
    // as a start writes it.
    std::string written = kGridwickDesktopEntryTemplate;
    written.replace(written.find("@GRIDWICK_EXEC@"), 15, m_home / "build/Gridwick");
    std::string gone = kGridwickDesktopEntryTemplate;
    gone.replace(gone.find("@GRIDWICK_EXEC@"), 15, m_home / "removed/Gridwick");
    // It has its own Name and none of the template's other lines, so it is not one the program
    // wrote.
    std::string own = "[Desktop Entry]\nType=Application\nName=My Gridwick\nExec="
        + (m_home / "build/Gridwick") + " %f\n";
    struct Case {
        const char* name;
        std::string entry;
        bool stays;
    };
    // A template-made entry for the current program, or for one that no longer exists, is removed;
    // the user's own entry stays.
    const Case cases[] = {
        {"as an earlier start wrote it", written, false},
        {"its program is gone", gone, false},
        {"the user's own", own, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(Data(kInstalledEntry), c.entry);
        // The list names the installed id, so the resulting default shows whether xdg-mime can
        // still use that entry.
        WriteAll(m_home.ConfigHome() + "/mimeapps.list",
            "[Default Applications]\napplication/x-gridwick-board=io.github.gridwick.Gridwick.desktop;\n");
        StartAndEnd();
        EXPECT_EQ(fs::exists(Data(kInstalledEntry)), c.stays);
        // When the entry stays it is the default; when it goes, the default falls back to our
        // local id.
        EXPECT_EQ(DefaultFor(kGridwickBoardMimeType), c.stays ? kGridwickDesktopId : kGridwickLocalDesktopId);
        // Unregister leaves the user's own entry too.
        EXPECT_FALSE(Start({"-Unregister"}));
        EXPECT_EQ(fs::exists(Data(kInstalledEntry)), c.stays);
    }
}

TEST_F(DesktopRegistrationTest, UnregisterRemovesOnlyTheFoldersThatRegistrationMade)
{
    // These folders exist before registration, so Unregister has to leave them.
    fs::create_directories(Data("icons/hicolor"));
    fs::create_directories(m_home.ConfigHome());
    StartAndEnd();
    StartAndEnd();
    // The MIME cache is among what Unregister has to clear.
    ASSERT_TRUE(fs::exists(Data("mime/mime.cache")));

    EXPECT_FALSE(Start({"-Unregister"}));
    std::vector<std::string> left;
    // Lists everything left below the test home, relative and then sorted, so the comparison does
    // not depend on iteration order.
    for (const auto& entry : fs::recursive_directory_iterator(m_home / ""))
        left.push_back(fs::relative(entry.path(), m_home / "").generic_string());
    std::sort(left.begin(), left.end());
    // Only the program, the two home folders and the icon folders made beforehand remain; config
    // stays because it existed before the first start.
    EXPECT_EQ(left,
        (std::vector<std::string>{
            "build", "build/Gridwick", "config", "data", "data/icons", "data/icons/hicolor"}));
}

} // namespace
