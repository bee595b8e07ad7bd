/*
 * Drives the whole application through start-up, commands and shutdown against fakes, and checks
 * the event order, window title, messages, files and profile. AppTest wires one CGridwickApp to a
 * memory registry, a fake desktop, scripted dialogs, and file, print and frame fakes that all
 * write to one EventLog, so a test can compare whole sequences. Each test starts the app through
 * Start, which parses a real command line. It then runs commands through the frame or calls the
 * app's open functions directly. The later tests open life pattern files and dropped text, which
 * become new untitled boards.
 */
#include "tests/app/AppTestSupport.h"

#include "app/CGridwickApp.h"
#include "app/Registration.h"
#include "board/CGridwickDoc.h"
#include "platform/framework/CSingleDocTemplate.h"
#include "platform/system/MemoryRegistry.h"
#include "res/Resource.h"
#include "res/Resources.h"
#include "tests/support/TempDir.h"
#include "tests/support/fakes/FakeDesktopIntegration.h"
#include "tests/support/fakes/FakeMessageService.h"
#include "tests/support/fakes/ScriptedDialogRunner.h"
#include "view/CGridwickView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Expected for a file whose magic is not the board file's own; the next text is expected for files
// that are cut short, do not match their sizes, or cannot be read.
const char kNotABoardFile[] = "Gridwick用のファイルではありません。";
const char kUnexpectedFormat[] = "予期しないﾌｧｲﾙ形式です。";

// A board file: the magic, sizes, generation and cells, cut to `keep` bytes when given.
std::vector<char> BoardBytes(int width, int height, int generation, const char* magic = "Gridwick0000")
{
    std::vector<char> bytes;
    // The length byte of the magic; it must match the 12 characters copied next, so magic must
    // point to at least 12 characters.
    bytes.push_back(12);
    bytes.insert(bytes.end(), magic, magic + 12);
    // Writes 16-bit values low byte first.
    auto put16 = [&](int v) {
        bytes.push_back(static_cast<char>(v & 0xFF));
        bytes.push_back(static_cast<char>((v >> 8) & 0xFF));
    };
    put16(width);
    put16(height);
    // The generation goes in as two 16-bit halves, low half first: -4 gives 0xFFFC then 0xFFFF,
    // and the Open test reads it back as generation -4.
    put16(generation & 0xFFFF);
    put16((generation >> 16) & 0xFFFF);
    // One zero byte per cell, so BoardBytes(10, 10, 0) is 1 + 12 + 8 + 100 = 121 bytes; width sits
    // at bytes 13 and 14.
    bytes.resize(bytes.size() + static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    return bytes;
}

class AppTest : public testing::Test {
protected:
    // Services go in before any test body runs, so registration at start-up writes to the memory
    // registry and not the real one.
    AppTest() { m_app.SetSystemServices({.m_pRegistry = m_registry, .m_pDesktop = m_desktop}); }

    std::string WriteFile(const std::string& name, const std::vector<char>& bytes)
    {
        const std::string path = m_dir / name;
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before a test opens it.
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    // The next board-size dialog: logged, then answered with width and height, or cancelled
    // when width is 0.
    void ExpectBoardSize(int width, int height)
    {
        // Queues the answer for the next board-size dialog; the log entry lets a test see where
        // the dialog came relative to "create" and "show".
        m_dialogs.Expect(IDD_BOARD_SIZE, [this, width, height](CDialog&, FakeDialogWindow& wnd) {
            m_log.push_back("board size");
            if (width == 0) {
                wnd.PressCancel();
                return;
            }
            wnd.TypeText(IDC_BOARD_WIDTH, std::to_string(width));
            wnd.TypeText(IDC_BOARD_HEIGHT, std::to_string(height));
            wnd.PressOK();
        });
    }

    bool Start(std::vector<const char*> args)
    {
        // argv[0] is the program name, as on a real command line, so callers pass only switches
        // and paths.
        args.insert(args.begin(), "Gridwick");
        CCommandLineInfo info;
        ParseCommandLine(static_cast<int>(args.size()), args.data(), info);
        return m_app.InitInstance(info, m_host, "/opt/gridwick/bin/Gridwick");
    }

    // Starts with a new 30 x 20 board.
    void StartNew()
    {
        ExpectBoardSize(30, 20);
        ASSERT_TRUE(Start({}));
        // Clears the start-up events so a test sees only what its own command caused.
        m_log.clear();
    }

    // Dereferences without a check: valid only while the template holds a document and a frame,
    // that is, after a start that returned true.
    CGridwickDoc& Doc() { return *dynamic_cast<CGridwickDoc*>(m_app.GetDocTemplate()->GetDocument()); }
    TestMainFrame& Frame() { return *dynamic_cast<TestMainFrame*>(m_app.GetDocTemplate()->GetFrame()); }
    // Returns false when the command was not carried out, for example a greyed recent-file entry.
    bool Run(unsigned id) { return RunCommand(Frame(), id); }
    bool Contains(const std::string& event) const
    {
        return std::find(m_log.begin(), m_log.end(), event) != m_log.end();
    }

    CTempDir m_dir{"gw_app"};
    EventLog m_log;
    std::shared_ptr<CMemoryRegistry> m_registry = std::make_shared<CMemoryRegistry>();
    std::shared_ptr<FakeDesktopIntegration> m_desktop = std::make_shared<FakeDesktopIntegration>();
    FakeMessageService m_messages;
    ScriptedDialogRunner m_dialogs{FindDialogTemplate};
    // The fakes take a reference to m_log, so they must be declared after it. The file and print
    // fakes install themselves as the active service while they live.
    FakeFileDialogService m_files{m_log};
    FakePrintService m_printer{m_log};
    FakeFrameHost m_host{m_log};
    // Declared last, so the app is built after every fake and destroyed before them, and it never
    // calls a service that is already gone.
    CGridwickApp m_app;
};

// --- Start-up -------------------------------------------------------------------------------

TEST_F(AppTest, StartWithoutArgumentsAsksBoardSizeBeforeTheWindowShows)
{
    ExpectBoardSize(30, 20);
    ASSERT_TRUE(Start({}));

    // The frame is created before the size dialog and shown only after it has been answered.
    EXPECT_EQ(m_log, (EventLog{"create", "board size", "show"}));
    EXPECT_EQ(m_app.m_pMainWnd, &Frame());
    EXPECT_EQ(Frame().GetWindowText(), "無題 - Gridwick / 盤面[ 30, 20 ] / 世代[ 0 ]");
}

TEST_F(AppTest, CancelledBoardSizeAtStartGivesTheDefaultBoard)
{
    // Width 0 cancels the dialog, and the board falls back to 100 x 100.
    ExpectBoardSize(0, 0);
    ASSERT_TRUE(Start({}));
    EXPECT_EQ(Frame().GetWindowText(), "無題 - Gridwick / 盤面[ 100, 100 ] / 世代[ 0 ]");
}

TEST_F(AppTest, StartWithAFileOpensItWithoutAsking)
{
    const std::string path = WriteFile("glider.gwk", BoardBytes(12, 10, 3));
    ASSERT_TRUE(Start({path.c_str()}));

    // No "board size" entry: a file named at start-up sets the board size, and the file goes into
    // the recent list.
    EXPECT_EQ(m_log, (EventLog{"create", "show"}));
    EXPECT_EQ(Frame().GetWindowText(), "glider.gwk - Gridwick / 盤面[ 12, 10 ] / 世代[ 3 ]");
    EXPECT_EQ(m_app.GetRecentFiles(), (std::vector<std::string>{path}));
}

TEST_F(AppTest, StartWithAFileThatFailsEndsTheProgram)
{
    std::vector<char> truncated = BoardBytes(10, 10, 0);
    // Dropping the last cell byte leaves 120 of the 121 bytes.
    truncated.pop_back();
    const std::string damaged = WriteFile("damaged.gwk", truncated);
    // A magic that states 2^31 characters in a short file ends early too.
    const std::string hugeMagic = WriteFile("huge.gwk", {'\xFF', '\xFF', '\xFF', 0, 0, 0, '\x80', 'G'});
    const std::string missing = m_dir / "missing.gwk";

    // Each cause ends the start the same way: the frame is created then closed, with no document
    // and no main window left.
    for (const std::string& path : {damaged, hugeMagic, missing}) {
        SCOPED_TRACE(path);
        m_log.clear();
        EXPECT_FALSE(Start({path.c_str()}));
        EXPECT_EQ(m_log, (EventLog{"create", "close"}));
        EXPECT_EQ(m_app.GetDocTemplate()->GetDocument(), nullptr);
        EXPECT_EQ(m_app.m_pMainWnd, nullptr);
    }
    ASSERT_EQ(m_messages.m_messages.size(), 3u);
    EXPECT_EQ(m_messages.m_messages[0].text, kUnexpectedFormat);
    EXPECT_EQ(m_messages.m_messages[1].text, kUnexpectedFormat);
    // A failed start never falls back to asking for a board size.
    EXPECT_EQ(m_dialogs.GetDialogsRun(), 0);
}

TEST_F(AppTest, StartWithARejectedFileGoesOnWithAnUntitledBoard)
{
    // A wrong magic is a rejection, not a failure: start goes on with the default untitled board,
    // and the path stays out of the recent list.
    const std::string path = WriteFile("foreign.gwk", BoardBytes(10, 10, 5, "Gridwick0001"));
    ASSERT_TRUE(Start({path.c_str()}));

    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{kNotABoardFile}));
    EXPECT_EQ(Frame().GetWindowText(), "無題 - Gridwick / 盤面[ 100, 100 ] / 世代[ 0 ]");
    EXPECT_TRUE(m_app.GetRecentFiles().empty());
}

TEST_F(AppTest, PrintSwitchesPrintHiddenAndEnd)
{
    const std::string path = WriteFile("a.gwk", BoardBytes(10, 10, 0));
    const std::string missing = m_dir / "missing.gwk";
    const std::string pattern = WriteFile("glider.rle", {'b', 'o', '$', '2', 'b', 'o', '$', '3', 'o', '!'});
    struct Case {
        std::vector<const char*> args;
        std::vector<std::string> printed;
        std::size_t messages;
    };
    // Each case gives the switch, the expected print events and the message count. "nowhere" is
    // not among the fake's printers, so it selects nothing and prints nothing; a pattern file
    // prints like a board.
    const Case cases[] = {
        {{"-p", path.c_str()}, {"print direct on default"}, 0},
        {{"-pt", path.c_str(), "lp-office", "drv", "port"}, {"print direct on lp-office"}, 0},
        {{"-pt", path.c_str(), "nowhere", "drv", "port"}, {}, 1},
        {{"-p", missing.c_str()}, {}, 1},
        {{"-p", pattern.c_str()}, {"print direct on default"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1]);
        m_log.clear();
        m_messages.m_messages.clear();
        // A -pt case selects another printer, so the fake is reset for each case.
        m_printer.m_strPrinter = "default";
        EXPECT_FALSE(Start(c.args));
        std::vector<std::string> printed;
        std::copy_if(m_log.begin(), m_log.end(), std::back_inserter(printed),
            [](const std::string& e) { return e.rfind("print", 0) == 0; });
        EXPECT_EQ(printed, c.printed);
        EXPECT_FALSE(Contains("show"));
        EXPECT_EQ(m_messages.m_messages.size(), c.messages);
        // Ends the instance so the next case starts from scratch.
        m_app.ExitInstance();
    }
}

// "pt" prints on the printer it names: with no name there is no printer to print on, and the
// start says that printing could not start rather than naming an empty printer.
TEST_F(AppTest, PrintToWithoutAPrinterNamePrintsNothing)
{
    const std::string path = WriteFile("a.gwk", BoardBytes(10, 10, 0));
    EXPECT_FALSE(Start({"-pt", path.c_str()}));
    EXPECT_FALSE(Contains("print direct on default"));
    EXPECT_FALSE(Contains("show"));
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"印刷を開始できませんでした。"});
}

TEST_F(AppTest, DdeSwitchEndsWithoutAWindow)
{
    // No frame is created at all, so the log stays empty.
    EXPECT_FALSE(Start({"-dde"}));
    EXPECT_TRUE(m_log.empty());
}

// --- Registration at start-up ---------------------------------------------------------------

class RegistrationTest : public AppTest {
protected:
    bool Exists(HKEY root, const std::string& path) { return m_registry->KeyExists(root, path); }
    bool ShellEntries()
    {
        // Shell entries are the extension key and the open command under the registry type id from
        // the document string.
        return Exists(HKEY_CLASSES_ROOT, ".gwk")
            && Exists(HKEY_CLASSES_ROOT, "Gridwick.Document\\shell\\open\\command");
    }
    bool AutomationEntries() { return Exists(HKEY_CLASSES_ROOT, "CLSID\\" + std::string(kGridwickClsid)); }
};

TEST_F(RegistrationTest, EveryStartWritesShellAndAutomationEntries)
{
    // An ordinary start writes both sets of entries.
    StartNew();
    EXPECT_TRUE(ShellEntries());
    EXPECT_TRUE(AutomationEntries());
}

TEST_F(RegistrationTest, EmbeddedStartWritesShellEntriesOnlyAndEnds)
{
    for (const char* flag : {"-Embedding", "-automation"}) {
        SCOPED_TRACE(flag);
        // Both switches register the shell entries only, then end without creating a window.
        EXPECT_FALSE(Start({flag}));
        EXPECT_TRUE(ShellEntries());
        EXPECT_FALSE(AutomationEntries());
        EXPECT_TRUE(m_log.empty()) << "no window";
    }
}

TEST_F(RegistrationTest, UnregisterLeavesNothingOfOursBehind)
{
    // A recent file known to the profile, so that the end would have something to write.
    m_app.SetRegistryKey("SAVOKI.");
    // Under the key set on the previous line, this profile entry sits in HKEY_CURRENT_USER, which
    // is checked later.
    m_app.WriteProfileString("Recent File List", "File1", "/tmp/x.gwk");

    EXPECT_FALSE(Start({"-Unregister"}));
    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{LoadString(AFX_IDS_UNREGISTERED)}));
    // The end must not write the recent list back after unregistering; otherwise the user key
    // checked below would come back.
    m_app.ExitInstance();

    EXPECT_FALSE(Exists(HKEY_CLASSES_ROOT, ".gwk"));
    EXPECT_FALSE(Exists(HKEY_CLASSES_ROOT, "Gridwick.Document"));
    EXPECT_FALSE(AutomationEntries());
    EXPECT_FALSE(Exists(HKEY_CURRENT_USER, "Software\\SAVOKI."));
    EXPECT_TRUE(m_desktop->m_files.empty());
    EXPECT_TRUE(m_desktop->m_defaults.empty());
}

TEST_F(RegistrationTest, UnregisterThatCannotRemoveTheDesktopFilesSaysSo)
{
    // The desktop fake refuses removal, so the message changes while the registry is cleaned
    // anyway.
    m_desktop->m_bRefuseRemove = true;
    EXPECT_FALSE(Start({"-Unregister"}));
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"ｼｽﾃﾑ ﾚｼﾞｽﾄﾘ ｴﾝﾄﾘを削除できませんでした。"});
    EXPECT_FALSE(m_desktop->m_files.empty());
    // The registry's entries went all the same.
    EXPECT_FALSE(Exists(HKEY_CLASSES_ROOT, ".gwk"));
}

TEST_F(RegistrationTest, EmbeddingWithUnregisterTakesTheEmbeddedPath)
{
    // Embedding takes precedence: nothing is removed and no message is shown.
    EXPECT_FALSE(Start({"-Embedding", "-Unregister"}));
    EXPECT_TRUE(m_messages.m_messages.empty());
    EXPECT_TRUE(ShellEntries());
}

TEST_F(RegistrationTest, EndWritesTheRecentFileList)
{
    const std::string path = WriteFile("a.gwk", BoardBytes(10, 10, 0));
    ASSERT_TRUE(Start({path.c_str()}));
    m_app.ExitInstance();
    // The end stores the recent list, newest first, as File1 onward.
    EXPECT_EQ(m_app.GetProfileString("Recent File List", "File1"), path);
}

// --- Document life cycle --------------------------------------------------------------------

// Offer to save a modified board before New, Open and Exit: Yes saves (asking a name while
// untitled), No discards, Cancel keeps everything as it was.
struct SaveOfferCase {
    const char* name;
    unsigned command;
    int answer;
    // false for Cancel, where the board and frame are left as they were.
    bool goesOn; // the command carried on after the offer
    bool saved;
};

class SaveOfferTable : public AppTest, public testing::WithParamInterface<SaveOfferCase> { };

TEST_P(SaveOfferTable, ModifiedBoardIsOfferedForSaving)
{
    const SaveOfferCase& c = GetParam();
    StartNew();
    // Setting a cell marks the board modified, which triggers the offer.
    Doc().SetCell(1, 1, 1);
    const std::string other = WriteFile("other.gwk", BoardBytes(11, 11, 0));
    const std::string saveName = m_dir / "mine";
    m_files.m_openAnswers.push_back(other);
    // Both dialogs get an answer queued, and only the ones a case uses are taken.
    m_files.m_saveAnswers.push_back(saveName);
    m_messages.Answer(c.answer);
    // New asks for a size again once the offer lets it go on.
    if (c.goesOn && c.command == ID_FILE_NEW)
        ExpectBoardSize(40, 40);

    EXPECT_TRUE(Run(c.command));

    ASSERT_EQ(m_messages.m_messages.size(), 1u);
    // The low four bits of the message type hold its button set.
    EXPECT_EQ(m_messages.m_messages[0].type & 0x0F, MB_YESNOCANCEL);
    // Saved under the name given, with the extension appended.
    EXPECT_EQ(fs::exists(saveName + ".gwk"), c.saved);
    if (!c.goesOn) {
        EXPECT_TRUE(Doc().IsModified());
        EXPECT_EQ(Doc().m_nWidth, 30);
        EXPECT_EQ(m_host.m_nClosed, 0);
        return;
    }
    switch (c.command) {
    case ID_FILE_NEW:
        EXPECT_EQ(Frame().GetWindowText(), "無題 - Gridwick / 盤面[ 40, 40 ] / 世代[ 0 ]");
        break;
    case ID_FILE_OPEN:
        EXPECT_EQ(Frame().GetWindowText(), "other.gwk - Gridwick / 盤面[ 11, 11 ] / 世代[ 0 ]");
        break;
    case ID_APP_EXIT:
        EXPECT_EQ(m_host.m_nClosed, 1);
        break;
    }
}

const SaveOfferCase kSaveOfferCases[] = {
    {"NewYes", ID_FILE_NEW, IDYES, true, true},
    {"NewNo", ID_FILE_NEW, IDNO, true, false},
    {"NewCancel", ID_FILE_NEW, IDCANCEL, false, false},
    {"OpenYes", ID_FILE_OPEN, IDYES, true, true},
    {"OpenNo", ID_FILE_OPEN, IDNO, true, false},
    {"OpenCancel", ID_FILE_OPEN, IDCANCEL, false, false},
    {"ExitYes", ID_APP_EXIT, IDYES, true, true},
    {"ExitNo", ID_APP_EXIT, IDNO, true, false},
    {"ExitCancel", ID_APP_EXIT, IDCANCEL, false, false},
};

INSTANTIATE_TEST_SUITE_P(AppTest, SaveOfferTable, testing::ValuesIn(kSaveOfferCases),
    [](const testing::TestParamInfo<SaveOfferCase>& param) { return std::string(param.param.name); });

TEST_F(AppTest, OpenAsksWithTheBoardFilterAndReadsTheFile)
{
    StartNew();
    const std::string path = WriteFile("b.gwk", BoardBytes(15, 12, -4));
    m_files.m_openAnswers.push_back(path);

    EXPECT_TRUE(Run(ID_FILE_OPEN));

    // The filter name and pattern are the document string's filter fields.
    EXPECT_EQ(m_log.front(), "open dialog Gridwick ﾌｧｲﾙ (*.gwk) *.gwk");
    EXPECT_EQ(Frame().GetWindowText(), "b.gwk - Gridwick / 盤面[ 15, 12 ] / 世代[ -4 ]");
    EXPECT_EQ(m_app.GetRecentFiles().front(), path);
    // A freshly read file is not modified.
    EXPECT_FALSE(Doc().IsModified());
}

TEST_F(AppTest, RejectedOpenLeavesAnUntitledDefaultBoard)
{
    const std::string good = WriteFile("good.gwk", BoardBytes(20, 20, 9));
    ASSERT_TRUE(Start({good.c_str()}));
    std::vector<char> badSize = BoardBytes(10, 10, 0);
    // Byte 13 is the low byte of width, so the header says 9 x 10 while 100 cell bytes follow.
    badSize[13] = 9; // width 9
    const std::string bad = WriteFile("bad.gwk", badSize);

    // The open returns a document even though the read was rejected: an untitled default board,
    // with only the good file in the recent list.
    ASSERT_NE(m_app.OpenDocumentFile(bad), nullptr);

    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{kUnexpectedFormat}));
    EXPECT_EQ(Doc().GetPathName(), "");
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_EQ(Frame().GetWindowText(), "無題 - Gridwick / 盤面[ 100, 100 ] / 世代[ 0 ]");
    EXPECT_EQ(m_app.GetRecentFiles(), (std::vector<std::string>{good}));
}

TEST_F(AppTest, FailedReadStartsANewBoardWhileAMissingFileChangesNothing)
{
    StartNew();
    Doc().SetCell(2, 2, 1);
    Doc().SetModifiedFlag(false);
    std::vector<char> truncated = BoardBytes(10, 10, 0);
    // Keeps the length byte, the magic and the first width byte, and cuts the rest.
    truncated.resize(15);
    const std::string damaged = WriteFile("damaged.gwk", truncated);

    EXPECT_EQ(m_app.OpenDocumentFile(m_dir / "missing.gwk"), nullptr);
    EXPECT_EQ(Doc().m_nWidth, 30);
    EXPECT_TRUE(Doc().GetCell(2, 2));
    // Still 1, from StartNew: a missing file changes nothing and asks for no size.
    EXPECT_EQ(m_dialogs.GetDialogsRun(), 1) << "no board-size dialog";

    ExpectBoardSize(50, 60);
    // A failed read starts a new board, which asks for a size, and the frame stays open.
    EXPECT_EQ(m_app.OpenDocumentFile(damaged), nullptr);
    EXPECT_EQ(m_messages.m_messages.back().text, kUnexpectedFormat);
    EXPECT_EQ(Frame().GetWindowText(), "無題 - Gridwick / 盤面[ 50, 60 ] / 世代[ 0 ]");
    EXPECT_EQ(m_host.m_nClosed, 0);
}

TEST_F(AppTest, OpeningTheOpenFileAgainNeitherAsksNorReads)
{
    const std::string path = WriteFile("a.gwk", BoardBytes(10, 10, 0));
    ASSERT_TRUE(Start({path.c_str()}));
    Doc().SetCell(0, 0, 1);

    // The same path returns the open document as it is, so unsaved cells survive and no save
    // question is asked.
    EXPECT_EQ(m_app.OpenDocumentFile(path), &Doc());
    EXPECT_TRUE(m_messages.m_messages.empty());
    EXPECT_TRUE(Doc().GetCell(0, 0));
}

TEST_F(AppTest, RecentFileEntriesOpenAndLoseFilesThatNoLongerOpen)
{
    const std::string a = WriteFile("a.gwk", BoardBytes(10, 10, 1));
    const std::string b = WriteFile("b.gwk", BoardBytes(10, 10, 2));
    ASSERT_TRUE(Start({a.c_str()}));
    ASSERT_NE(m_app.OpenDocumentFile(b), nullptr);
    ASSERT_EQ(m_app.GetRecentFiles(), (std::vector<std::string>{b, a}));

    // The second entry is a; opening it moves it to the front.
    EXPECT_TRUE(Run(ID_FILE_MRU_FILE1 + 1));
    EXPECT_EQ(Frame().GetWindowText(), "a.gwk - Gridwick / 盤面[ 10, 10 ] / 世代[ 1 ]");
    EXPECT_EQ(m_app.GetRecentFiles(), (std::vector<std::string>{a, b}));

    fs::remove(b);
    // The second entry is now b, which is gone: it drops out of the list, and the entry it leaves
    // is greyed.
    EXPECT_TRUE(Run(ID_FILE_MRU_FILE1 + 1));
    EXPECT_EQ(m_app.GetRecentFiles(), (std::vector<std::string>{a}));
    EXPECT_FALSE(QueryCommandState(Frame(), ID_FILE_MRU_FILE1 + 1).m_bEnabled);
    EXPECT_FALSE(Run(ID_FILE_MRU_FILE1 + 1));

    // A file that has become foreign is rejected and leaves the list too.
    const std::string c = WriteFile("c.gwk", BoardBytes(10, 10, 3));
    ASSERT_NE(m_app.OpenDocumentFile(c), nullptr);
    // After c has been opened, a is the second entry again, now with a foreign magic.
    WriteFile("a.gwk", BoardBytes(10, 10, 1, "NotGridwick!"));
    EXPECT_TRUE(Run(ID_FILE_MRU_FILE1 + 1));
    EXPECT_EQ(m_messages.m_messages.back().text, kNotABoardFile);
    EXPECT_EQ(m_app.GetRecentFiles(), (std::vector<std::string>{c}));
}

TEST_F(AppTest, RecentFileListKeepsTheFourLatestFilesAndStoresFourAtTheEnd)
{
    std::vector<std::string> paths;
    for (int i = 1; i <= 6; ++i)
        paths.push_back(WriteFile("b" + std::to_string(i) + ".gwk", BoardBytes(10, 10, i)));
    ASSERT_TRUE(Start({paths[0].c_str()}));
    for (std::size_t i = 1; i < paths.size(); ++i)
        ASSERT_NE(m_app.OpenDocumentFile(paths[i]), nullptr) << paths[i];
    // Six opens leave only the four newest, newest first, so entry index 4 is greyed.
    EXPECT_EQ(m_app.GetRecentFiles(), (std::vector<std::string>{paths[5], paths[4], paths[3], paths[2]}));
    EXPECT_TRUE(QueryCommandState(Frame(), ID_FILE_MRU_FILE1 + 3).m_bEnabled);
    EXPECT_FALSE(QueryCommandState(Frame(), ID_FILE_MRU_FILE1 + 4).m_bEnabled);

    m_app.ExitInstance();
    EXPECT_EQ(m_app.GetProfileString("Recent File List", "File1"), paths[5]);
    EXPECT_EQ(m_app.GetProfileString("Recent File List", "File4"), paths[2]);
    // Only four entries are stored; File5 is absent and gives the default.
    EXPECT_EQ(m_app.GetProfileString("Recent File List", "File5", "none"), "none");
}

TEST_F(AppTest, RecentFilePlaceholderIsGreyedWhileTheListIsEmpty)
{
    StartNew();
    ASSERT_TRUE(m_app.GetRecentFiles().empty());
    const CCmdUI state = QueryCommandState(Frame(), ID_FILE_MRU_FILE1);
    EXPECT_FALSE(state.m_bEnabled);
    EXPECT_FALSE(Run(ID_FILE_MRU_FILE1));
}

TEST_F(AppTest, SaveAndSaveAsRecomposeTheTitle)
{
    StartNew();
    Doc().SetCell(0, 0, 1);
    // " *" after the name marks the board modified.
    ASSERT_EQ(Frame().GetWindowText(), "無題 * - Gridwick / 盤面[ 30, 20 ] / 世代[ 0 ]");
    m_files.m_saveAnswers.push_back(m_dir / "first");

    EXPECT_TRUE(Run(ID_FILE_SAVE));
    // The first save of an untitled board asks for a name and appends ".gwk".
    EXPECT_EQ(Frame().GetWindowText(), "first.gwk - Gridwick / 盤面[ 30, 20 ] / 世代[ 0 ]");

    Doc().SetCell(0, 0, 0);
    EXPECT_TRUE(Run(ID_FILE_SAVE));
    // Saving again keeps the name and clears the mark without asking.
    EXPECT_EQ(Frame().GetWindowText(), "first.gwk - Gridwick / 盤面[ 30, 20 ] / 世代[ 0 ]");

    m_files.m_saveAnswers.push_back(m_dir / "second.board");
    EXPECT_TRUE(Run(ID_FILE_SAVE_AS));
    // A name that already has an extension is kept as given, and the earlier file stays on disk.
    EXPECT_EQ(Frame().GetWindowText(), "second.board - Gridwick / 盤面[ 30, 20 ] / 世代[ 0 ]");
    EXPECT_TRUE(fs::exists(m_dir / "first.gwk"));
}

TEST_F(AppTest, ApplicationCommandsReachTheirServices)
{
    StartNew();
    EXPECT_TRUE(Run(ID_FILE_PRINT_SETUP));
    EXPECT_EQ(m_log, (EventLog{"print setup"}));

    // The About box is answered by the script, and the log entry shows it ran.
    m_dialogs.Expect(IDD_ABOUTBOX, [this](CDialog&, FakeDialogWindow& wnd) {
        m_log.push_back("about");
        wnd.PressOK();
    });
    EXPECT_TRUE(Run(ID_APP_ABOUT));
    EXPECT_EQ(m_log.back(), "about");
}

} // namespace

// --- Life patterns ----------------------------------------------------------------------------

namespace {

std::vector<char> Text(const std::string& text)
{
    // The characters without a terminator, as file bytes.
    return {text.begin(), text.end()};
}

const char kGliderRle[] = "#C A glider\nx = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n";

// The live cells of the document, as (x, y) pairs in row order.
std::vector<std::pair<int, int>> LiveCells(const CGridwickDoc& doc)
{
    std::vector<std::pair<int, int>> cells;
    // y is the outer loop, so pairs come sorted by row, then column.
    for (int y = 0; y < doc.m_nHeight; ++y)
        for (int x = 0; x < doc.m_nWidth; ++x)
            if (doc.GetCell(x, y))
                cells.emplace_back(x, y);
    return cells;
}

} // namespace

TEST_F(AppTest, OpenListsThePatternTypesAfterBoardFilesAndOpensAPatternAsANewUntitledBoard)
{
    StartNew();
    m_app.AddToRecentFileList(m_dir / "old.gwk");
    const std::string path = WriteFile("glider.rle", Text(kGliderRle));
    m_files.m_openAnswers.push_back(path);

    EXPECT_TRUE(Run(ID_FILE_OPEN));

    // The open dialog lists the board type first, then three pattern types.
    EXPECT_EQ(m_files.LastTypeNames(),
        (std::vector<std::string>{"Gridwick ﾌｧｲﾙ (*.gwk)", "RLE ﾊﾟﾀｰﾝ (*.rle)", "ﾌﾟﾚｰﾝﾃｷｽﾄ ﾊﾟﾀｰﾝ (*.cells)",
            "Life 1.06/1.05 ﾊﾟﾀｰﾝ (*.lif *.life)"}));
    // A 3 x 3 pattern gets a margin of 10 on each side: 23 x 23, the glider from (10, 10).
    EXPECT_EQ(Doc().m_nWidth, 23);
    EXPECT_EQ(Doc().m_nHeight, 23);
    // RLE rows "bo", "2bo", "3o" put cells at x 1, x 2 and x 0 to 2; a margin of 10 shifts them to
    // (11,10), (12,11) and (10..12,12).
    EXPECT_EQ(LiveCells(Doc()),
        (std::vector<std::pair<int, int>>{{11, 10}, {12, 11}, {10, 12}, {11, 12}, {12, 12}}));
    EXPECT_EQ(Doc().GetPathName(), "");
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_TRUE(m_messages.m_messages.empty());
    // A pattern is not a board file, so the recent list keeps only the earlier entry.
    EXPECT_EQ(m_app.GetRecentFiles(), (std::vector<std::string>{m_dir / "old.gwk"}));
    EXPECT_EQ(Frame().GetWindowText().substr(0, 6), "無題");

    // Save asks for a Gridwick name: the pattern file is never written over.
    m_log.clear();
    // The document has no path, so Save asks for a board-file name.
    EXPECT_TRUE(Run(ID_FILE_SAVE));
    ASSERT_FALSE(m_log.empty());
    EXPECT_EQ(m_log.front(), "save dialog Gridwick ﾌｧｲﾙ (*.gwk) *.gwk");
}

// An open composes the title once, when the board, its name and its modified mark are all in
// place, whichever way the file or the pattern comes.
TEST_F(AppTest, AnOpenRefreshesTheTitleOnce)
{
    StartNew();
    struct Case {
        const char* name;
        std::function<void()> open;
        const char* title;
    };
    const Case cases[] = {
        {"Open command",
            [this] {
                // ASSERT in a lambda only leaves the lambda, so the update count still gets
                // checked.
                m_files.m_openAnswers.push_back(WriteFile("a.gwk", BoardBytes(15, 12, -4)));
                ASSERT_TRUE(Run(ID_FILE_OPEN));
            },
            "a.gwk - Gridwick / 盤面[ 15, 12 ] / 世代[ -4 ]"},
        {"file named or dropped",
            [this] { ASSERT_NE(m_app.OpenDocumentFile(WriteFile("b.gwk", BoardBytes(11, 10, 3))), nullptr); },
            "b.gwk - Gridwick / 盤面[ 11, 10 ] / 世代[ 3 ]"},
        {"pattern file",
            [this] {
                ASSERT_NE(m_app.OpenDocumentFile(WriteFile("r.cells", Text(".OO\nOO.\n.O.\n"))), nullptr);
            },
            "無題 * - Gridwick / 盤面[ 23, 23 ] / 世代[ 0 ]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Frame().m_nUpdates = 0;
        Frame().m_titles.clear();
        c.open();
        // Exactly one UpdateTitle and one SetWindowText for each way of opening.
        EXPECT_EQ(Frame().m_nUpdates, 1);
        EXPECT_EQ(Frame().m_titles, std::vector<std::string>{c.title});
    }
}

TEST_F(AppTest, PatternsOpenFromTheCommandLineAndFromDroppedText)
{
    const std::string path = WriteFile("r.cells", Text("!Name: R-pentomino\n.OO\nOO.\n.O.\n"));
    ASSERT_TRUE(Start({path.c_str()}));
    EXPECT_EQ(m_dialogs.GetDialogsRun(), 0) << "no board-size dialog";
    // ".OO", "OO.", ".O." give (1,0), (2,0), (0,1), (1,1), (1,2); the margin adds 10 to each.
    EXPECT_EQ(LiveCells(Doc()),
        (std::vector<std::pair<int, int>>{{11, 10}, {12, 10}, {10, 11}, {11, 11}, {11, 12}}));

    // A pattern board is modified, so replacing it asks first; No discards it.
    m_messages.Answer(IDNO); // do not save the R-pentomino
    ASSERT_NE(m_app.OpenPatternText("#Life 1.06\n5 5\n6 6\n4 7\n5 7\n6 7\n"), nullptr);
    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{"無題 への変更を保存しますか?"}));
    // Life 1.06 cells spanning x 4..6 and y 5..7 are shifted so the smallest lands at 10: (5,5)
    // becomes (11,10).
    EXPECT_EQ(LiveCells(Doc()),
        (std::vector<std::pair<int, int>>{{11, 10}, {12, 11}, {10, 12}, {11, 12}, {12, 12}}));
}

TEST_F(AppTest, ARefusedPatternLeavesTheDocumentAsItWas)
{
    struct Case {
        const char* name;
        const char* contents; // a file, or dropped text when name is null
        std::string message;
    };
    const std::string broken = m_dir / "broken.rle";
    const std::string big = m_dir / "big.lif";
    const Case cases[] = {
        {"broken.rle", "x = 3, y = 3\nbo$2bo",
            "\"" + broken + "\" はﾊﾟﾀｰﾝとして壊れているため、開けません。"},
        {"big.lif", "#Life 1.06\n0 0\n5000 0\n",
            "\"" + big + "\" のﾊﾟﾀｰﾝは 2000 x 2000 ｾﾙより大きいため、開けません。"},
        {nullptr, "Here is a glider for you!", "ﾄﾞﾛｯﾌﾟされたﾃｷｽﾄ はﾗｲﾌｹﾞｰﾑのﾊﾟﾀｰﾝではありません。"},
        {nullptr, "x = 3, y = 3\n3o$", "ﾄﾞﾛｯﾌﾟされたﾃｷｽﾄ はﾊﾟﾀｰﾝとして壊れているため、開けません。"},
    };
    StartNew();
    Doc().SetCell(4, 5, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contents);
        m_messages.m_messages.clear();
        CDocument* opened = c.name != nullptr ? m_app.OpenDocumentFile(WriteFile(c.name, Text(c.contents)))
                                              : m_app.OpenPatternText(c.contents);
        // A refused pattern returns null, before any save offer.
        EXPECT_EQ(opened, nullptr);
        // No save question: nothing is replaced.
        EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{c.message}));
        EXPECT_EQ(Doc().m_nWidth, 30);
        EXPECT_EQ(LiveCells(Doc()), (std::vector<std::pair<int, int>>{{4, 5}}));
        // The board keeps its size, its one cell and its modified mark.
        EXPECT_TRUE(Doc().IsModified());
    }
}

TEST_F(AppTest, AnotherRuleIsToldAndTheCellsStillOpen)
{
    StartNew();
    const std::string path = WriteFile("highlife.rle", Text("x = 3, y = 3, rule = B36/S23\nbo$2bo$3o!\n"));

    ASSERT_NE(m_app.OpenDocumentFile(path), nullptr);

    ASSERT_EQ(m_messages.Texts().size(), 1u);
    EXPECT_EQ(m_messages.Texts()[0],
        "\"" + path
            + "\" のﾙｰﾙ B36/S23 はｺﾝｳｪｲのﾙｰﾙ (B3/S23) ではありません。Gridwick "
              "はｺﾝｳｪｲのﾙｰﾙで世代を進めます。");
    // The rule is only reported; all five cells of the glider are still read.
    EXPECT_EQ(LiveCells(Doc()).size(), 5u);
}

TEST_F(AppTest, SaveAsWritesPatternCopiesThatKeepTheDocumentAsItIs)
{
    const std::string board = WriteFile("board.gwk", BoardBytes(30, 20, 0));
    ASSERT_TRUE(Start({board.c_str()}));
    Doc().SetCell(1, 1, 1);
    Doc().SetCell(28, 18, 1);
    // The two lone cells die, leaving generation 1.
    Doc().NextGeneration(); // both die: generation 1
    Doc().SetCell(5, 6, 1);
    // Cells are stored by row: index 6 * 30 + 7 is (7, 6), given the value 3.
    Doc().m_pCells[6 * 30 + 7] = 3; // a live cell of another colour
    Doc().m_nGeneration = 12;
    m_log.clear();

    m_files.m_saveAnswers.push_back(m_dir / "copy");
    // Index 1 in the save list is RLE: 0 board, 1 RLE, 2 plaintext, 3 Life 1.06.
    m_files.m_saveTypes.push_back(1); // RLE
    EXPECT_TRUE(Run(ID_FILE_SAVE_AS));

    EXPECT_EQ(m_files.LastTypeNames(),
        (std::vector<std::string>{"Gridwick ﾌｧｲﾙ (*.gwk)", "RLE ﾊﾟﾀｰﾝ (*.rle)", "ﾌﾟﾚｰﾝﾃｷｽﾄ ﾊﾟﾀｰﾝ (*.cells)",
            "Life 1.06 ﾊﾟﾀｰﾝ (*.lif)"}));
    ASSERT_TRUE(fs::exists(m_dir / "copy.rle"));
    // A pattern copy is not the document's file: path and modified mark stay as they were.
    EXPECT_EQ(Doc().GetPathName(), board);
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_TRUE(m_messages.m_messages.empty());

    // Plaintext cannot keep the 3: it asks first, and Cancel writes nothing.
    m_files.m_saveAnswers.push_back(m_dir / "copy.cells");
    m_files.m_saveTypes.push_back(2);
    m_messages.Answer(IDCANCEL);
    Run(ID_FILE_SAVE_AS);
    ASSERT_EQ(m_messages.m_messages.size(), 1u);
    // Plaintext cannot hold the value 3, so the save warns first with OK and Cancel.
    EXPECT_EQ(m_messages.m_messages[0].type, MB_OKCANCEL | MB_ICONWARNING);
    EXPECT_FALSE(fs::exists(m_dir / "copy.cells"));

    // The RLE copy gives back exactly the board, its generation and the 3 included.
    m_messages.Answer(IDNO);
    ASSERT_NE(m_app.OpenDocumentFile(m_dir / "copy.rle"), nullptr);
    // Read back from the RLE copy, the board keeps its 30 x 20 size with no margin added.
    EXPECT_EQ(Doc().m_nWidth, 30);
    EXPECT_EQ(Doc().m_nHeight, 20);
    EXPECT_EQ(Doc().m_nGeneration, 12);
    EXPECT_EQ(LiveCells(Doc()), (std::vector<std::pair<int, int>>{{5, 6}, {7, 6}}));
    // The RLE copy keeps the cell value 3.
    EXPECT_EQ(Doc().m_pCells[6 * 30 + 7], 3);
    EXPECT_EQ(Doc().GetPathName(), "");
    // It opens as a new untitled board, modified like any pattern.
    EXPECT_TRUE(Doc().IsModified());
}
