/*
 * Tests opening and saving a CDocument with real files in a temporary folder. They cover which
 * files are read or refused, how a save replaces a file or rewrites it in place, the message shown
 * for each failure, the Save, Save As and save-changes prompts, and the folder each file dialog
 * starts in. DocumentTest sets up a CWinApp with an in-memory registry, a CSingleDocTemplate whose
 * frames are never made, and a TextDoc bound to that template. FakeFileDialogs answers the file
 * dialogs and FakeMessageService collects the messages. A full disk is imitated with
 * CScopedFileSizeLimit, and one case forks a child that saves under another user id.
 */
#include "platform/framework/CDocument.h"

#include "platform/framework/AfxRes.h"
#include "platform/framework/AfxTypes.h"
#include "platform/framework/CArchive.h"
#include "platform/framework/CFrameHost.h"
#include "platform/framework/CFrameWnd.h"
#include "platform/framework/CSingleDocTemplate.h"
#include "platform/framework/CView.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/DialogFolder.h"
#include "platform/framework/Services.h"
#include "platform/system/MemoryRegistry.h"
#include "tests/support/TempDir.h"
#include "tests/support/fakes/FakeMessageService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// For the rest of the scope the kernel refuses every write that would take a file past `bytes`,
// as a full disk would, and SIGXFSZ is ignored, so that the write fails rather than the process.
// Both come back when the object goes out of scope, also when an assertion ends the test early.
// IsSet() tells whether the limit took.
class CScopedFileSizeLimit {
public:
    // If getrlimit fails, nothing is changed and the destructor restores nothing. SIGXFSZ is
    // ignored before the limit is lowered, so a write that crosses the limit fails with EFBIG
    // instead of killing the process. Only the soft limit is lowered and the hard limit is kept,
    // so the old soft limit can be restored later.
    explicit CScopedFileSizeLimit(rlim_t bytes)
    {
        m_bSaved = ::getrlimit(RLIMIT_FSIZE, &m_old) == 0;
        if (!m_bSaved)
            return;
        m_pfnOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = m_old;
        small.rlim_cur = bytes;
        // Stays false if setrlimit refuses, for example when the number of bytes is above the hard
        // limit; the tests assert on it before they write.
        m_bSet = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    // The old limit is restored before the handler, so no write made between the two steps can be
    // killed by SIGXFSZ while the small limit still holds.
    ~CScopedFileSizeLimit()
    {
        if (!m_bSaved)
            return;
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_pfnOldHandler);
    }
    CScopedFileSizeLimit(const CScopedFileSizeLimit&) = delete;
    CScopedFileSizeLimit& operator=(const CScopedFileSizeLimit&) = delete;

    bool IsSet() const { return m_bSet; }

private:
    struct rlimit m_old { };
    void (*m_pfnOldHandler)(int) = nullptr;
    bool m_bSaved = false;
    bool m_bSet = false;
};

// A document whose contents are one string, written raw.
class TextDoc : public CDocument {
public:
    // Storing writes m_text raw with no length prefix. Loading sizes the string to what the
    // archive has left, so the whole file becomes the text. m_bFailAllocation throws before
    // anything is read, which drives the failed-open path.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar.Write(m_text.data(), m_text.size());
            ++m_nStores;
        } else {
            if (m_bFailAllocation)
                throw std::bad_alloc();
            m_text.resize(static_cast<std::size_t>(ar.GetRemaining()));
            ar.Read(m_text.data(), m_text.size());
            ++m_nLoads;
        }
    }
    // The tests use m_nDeletes to tell an open that emptied the document before reading (1) from
    // one refused before the document was touched (0).
    void DeleteContents() override
    {
        m_text.clear();
        ++m_nDeletes;
    }

    std::string m_text;
    bool m_bFailAllocation = false;
    int m_nStores = 0;
    int m_nLoads = 0;
    int m_nDeletes = 0;
};

// Answers the dialogs with a fixed name, or cancels; records what they were asked.
class FakeFileDialogs : public CFileDialogService {
public:
    // Both methods return the same m_answer, and an empty optional acts as a cancelled dialog.
    // Entries for the open dialog start with "open ", so m_asked shows which dialog ran and what
    // folder or suggested path, filter name and pattern it was given.
    std::optional<std::string> GetOpenFileName(
        const std::string& folder, const std::string& filterName, const std::string& pattern) override
    {
        m_asked.push_back("open " + folder + "|" + filterName + "|" + pattern);
        return m_answer;
    }
    std::optional<std::string> GetSaveFileName(
        const std::string& suggestedPath, const std::string& filterName, const std::string& pattern) override
    {
        m_asked.push_back(suggestedPath + "|" + filterName + "|" + pattern);
        return m_answer;
    }

    std::optional<std::string> m_answer;
    std::vector<std::string> m_asked;
    // Built from the service's getter and setter and this object; the tests depend on the
    // document's file dialogs reaching this object.
    CScopedHook<CFileDialogService*> m_installed{AfxGetFileDialogService, AfxSetFileDialogService, this};
};

// A frame host for a template whose frames are never made.
class NoFrameHost : public CFrameHost {
public:
    // No frame is ever made; the tests call the document directly.
    std::unique_ptr<CFrameWnd> CreateFrame(CDocument&, CView&) override { return nullptr; }
    void ShowFrame(CFrameWnd&, bool) override { }
    void CloseFrame(CFrameWnd&) override { }
};

class DocumentTest : public ::testing::Test {
protected:
    // The registry is set before LoadStdProfileSettings(4), so the settings load against the
    // in-memory registry. The dialog folders are reset to m_startDir, so no folder chosen in an
    // earlier test carries over.
    DocumentTest()
    {
        m_app.SetSystemServices({.m_pRegistry = std::make_shared<CMemoryRegistry>()});
        m_app.LoadStdProfileSettings(4);
        m_doc.SetDocTemplate(&m_template);
        AfxResetDialogFolders(m_startDir.Str());
    }

    // The stream is a temporary, so the file is flushed and closed by the end of the statement,
    // before the path is returned.
    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = m_dir + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    static std::string ReadAll(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        // A file that cannot be opened gives an empty string.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Names of the files in the folder, so that no temporary file is left behind.
    std::vector<std::string> Listing() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_dir))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Gives 0 when stat fails.
    static ino_t Inode(const std::string& path)
    {
        struct stat st { };
        return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
    }

    // Members are initialised in the order they are declared. m_tempDir must come before m_dir,
    // which is copied from it, and m_host before m_template, which holds a reference to it.
    CTempDir m_tempDir{"gw_document"};
    // Where the program was started.
    CTempDir m_startDir{"gw_start"};
    const std::string m_dir = m_tempDir.Str();
    CWinApp m_app;
    FakeMessageService m_messages;
    FakeFileDialogs m_dialogs;
    NoFrameHost m_host;
    // Fields are separated by newlines. The filter name given to the dialogs is the fourth field,
    // and the pattern *.gwk and the extension added to names without one come from the fifth. Both
    // factories return null.
    CSingleDocTemplate m_template{
        "Gridwick\n\nGridwick\nGridwick ﾌｧｲﾙ (*.gwk)\n.gwk\nGridwick.Document\nGridwick Document",
        [] { return nullptr; }, [] { return nullptr; }, m_host};
    TextDoc m_doc;
};

TEST_F(DocumentTest, OpenReadsTheFileAndTakesItsName)
{
    const std::string path = Write("a.gwk", "hello");
    m_doc.m_text = "old";
    // The open empties the document once, reads the file, clears the modified flag, takes the path
    // and its file name as the title, and adds the path to the recent files.
    ASSERT_EQ(m_doc.OnOpenDocument(path), CDocument::OpenResult::Opened);
    EXPECT_EQ(m_doc.m_text, "hello");
    EXPECT_EQ(m_doc.m_nDeletes, 1);
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_EQ(m_doc.GetPathName(), path);
    EXPECT_EQ(m_doc.GetTitle(), "a.gwk");
    EXPECT_EQ(m_app.GetRecentFiles(), std::vector<std::string>{path});
    EXPECT_TRUE(m_messages.m_messages.empty());
}

TEST_F(DocumentTest, EmptyFileIsNotRead)
{
    const std::string path = Write("empty.gwk", "");
    // A zero-length file is opened without calling Serialize: the document is emptied and takes
    // the name, but m_nLoads stays 0.
    ASSERT_EQ(m_doc.OnOpenDocument(path), CDocument::OpenResult::Opened);
    EXPECT_EQ(m_doc.m_nLoads, 0);
    EXPECT_EQ(m_doc.m_nDeletes, 1);
    EXPECT_EQ(m_doc.GetPathName(), path);
}

TEST_F(DocumentTest, WhatIsNoRegularFileIsRefusedWithoutTouchingTheDocument)
{
    const std::string folder = m_dir + "/folder.gwk";
    fs::create_directory(folder);
    const std::string fifo = m_dir + "/fifo.gwk";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        std::string message;
    };
    const Case cases[] = {
        {folder, "\"" + folder + "\" は通常のﾌｧｲﾙではありません。"},
        {fifo, "\"" + fifo + "\" は通常のﾌｧｲﾙではありません。"},
        {"/dev/null", "\"/dev/null\" は通常のﾌｧｲﾙではありません。"},
        {m_dir + "/missing.gwk", "\"" + m_dir + "/missing.gwk\" が見つかりません。"},
    };
    // Text, modified flag and path are set again for each case, so each refusal is checked against
    // a known state.
    for (const Case& c : cases) {
        m_messages.m_messages.clear();
        m_doc.m_text = "kept";
        m_doc.SetModifiedFlag(true);
        m_doc.SetPathName(m_dir + "/mine.gwk", false);
        EXPECT_EQ(m_doc.OnOpenDocument(c.path), CDocument::OpenResult::NotOpened) << c.path;
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(m_doc.m_text, "kept");
        EXPECT_EQ(m_doc.m_nDeletes, 0);
        EXPECT_TRUE(m_doc.IsModified());
        EXPECT_EQ(m_doc.GetPathName(), m_dir + "/mine.gwk");
    }
    // No refused path is added to the recent files.
    EXPECT_TRUE(m_app.GetRecentFiles().empty());
}

TEST_F(DocumentTest, SaveReplacesTheFileKeepingItsMode)
{
    const std::string path = Write("keep.gwk", "before");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    m_doc.m_text = "after";
    m_doc.SetModifiedFlag(true);
    // DoSave with a path writes there directly. Mode 0640 survives the save, and the listing shows
    // no temporary file left behind.
    ASSERT_TRUE(m_doc.DoSave(path));
    EXPECT_EQ(ReadAll(path), "after");
    struct stat st { };
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_EQ(m_doc.GetPathName(), path);
    EXPECT_EQ(m_app.GetRecentFiles(), std::vector<std::string>{path});
    EXPECT_EQ(Listing(), std::vector<std::string>{"keep.gwk"});
}

TEST_F(DocumentTest, FailedWriteLeavesTheFileIntactAndTheDocumentModified)
{
    const std::string path = Write("intact.gwk", "the original contents");
    m_doc.SetPathName(path, false);
    m_doc.m_text = std::string(100000, 'x');
    m_doc.SetModifiedFlag(true);
    // Let the kernel refuse every write beyond 4 KiB, as a full disk would.
    bool saved = true;
    {
        // 100000 bytes against a 4096-byte limit makes the write fail partway. The block lifts the
        // limit before the checks and before the fixture is torn down.
        const CScopedFileSizeLimit limit(4096);
        ASSERT_TRUE(limit.IsSet());
        saved = m_doc.DoFileSave();
    }

    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadAll(path), "the original contents");
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(Listing(), std::vector<std::string>{"intact.gwk"});
    ASSERT_EQ(m_messages.m_messages.size(), 1u);
    EXPECT_EQ(
        m_messages.m_messages[0].text, "ﾃﾞｨｽｸの空き容量が足りないため、\"" + path + "\" に書き込めません。");
}

TEST_F(DocumentTest, SaveIntoAMissingFolderOrOverAFolderFails)
{
    m_doc.m_text = "x";
    m_doc.SetModifiedFlag(true);
    const std::string missing = m_dir + "/no/such.gwk";
    // A missing parent folder and a target that is a folder give different messages. Neither save
    // takes the path.
    EXPECT_FALSE(m_doc.OnSaveDocument(missing));
    fs::create_directory(m_dir + "/sub");
    EXPECT_FALSE(m_doc.OnSaveDocument(m_dir + "/sub"));
    EXPECT_EQ(m_messages.Texts(),
        (std::vector<std::string>{"\"" + missing + "\" の保存先のﾌｫﾙﾀﾞが見つかりません。",
            "\"" + m_dir + "/sub\" は通常のﾌｧｲﾙではありません。"}));
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(m_doc.GetPathName(), "");
}

TEST_F(DocumentTest, SaveAsAsksForANameAndAddsTheExtension)
{
    m_doc.m_text = "board";
    m_doc.SetModifiedFlag(true);
    m_dialogs.m_answer = m_dir + "/chosen";
    // For an untitled document, Save As suggests the untitled name with the template's extension
    // in the start folder. The answer has no extension, so .gwk is added.
    ASSERT_TRUE(RunCommand(m_doc, ID_FILE_SAVE_AS));
    EXPECT_EQ(m_dialogs.m_asked,
        std::vector<std::string>{m_startDir.Str() + "/無題.gwk|Gridwick ﾌｧｲﾙ (*.gwk)|*.gwk"});
    EXPECT_EQ(m_doc.GetPathName(), m_dir + "/chosen.gwk");
    EXPECT_EQ(ReadAll(m_dir + "/chosen.gwk"), "board");
    EXPECT_FALSE(m_doc.IsModified());

    // Save keeps the name without asking; a name with an extension keeps it.
    m_doc.m_text = "again";
    ASSERT_TRUE(RunCommand(m_doc, ID_FILE_SAVE));
    EXPECT_EQ(m_dialogs.m_asked.size(), 1u);
    EXPECT_EQ(ReadAll(m_dir + "/chosen.gwk"), "again");
    // DoSave({}) runs Save As and suggests the current path. The answer already ends in .life, so
    // no extension is added.
    m_dialogs.m_answer = m_dir + "/other.life";
    ASSERT_TRUE(m_doc.DoSave({}));
    EXPECT_EQ(m_dialogs.m_asked.back(), m_dir + "/chosen.gwk|Gridwick ﾌｧｲﾙ (*.gwk)|*.gwk");
    EXPECT_EQ(m_doc.GetPathName(), m_dir + "/other.life");
}

TEST_F(DocumentTest, SaveModifiedOffersYesNoCancel)
{
    const std::string path = Write("offer.gwk", "disk");
    m_doc.SetPathName(path, false);
    m_doc.m_text = "memory";

    // Not modified: nothing is asked.
    EXPECT_TRUE(m_doc.SaveModified());
    EXPECT_TRUE(m_messages.m_messages.empty());

    struct Case {
        int answer;
        bool result;
        std::string onDisk;
    };
    // SaveModified returns whether the caller may go on. Cancel gives false and saves nothing; No
    // gives true without saving and keeps the flag; Yes saves and clears the flag.
    const Case cases[] = {{IDCANCEL, false, "disk"}, {IDNO, true, "disk"}, {IDYES, true, "memory"}};
    for (const Case& c : cases) {
        m_messages.m_messages.clear();
        m_doc.SetModifiedFlag(true);
        m_messages.Answer(c.answer);
        EXPECT_EQ(m_doc.SaveModified(), c.result) << c.answer;
        ASSERT_EQ(m_messages.m_messages.size(), 1u);
        EXPECT_EQ(m_messages.m_messages[0].text, "offer.gwk への変更を保存しますか?");
        // The low four bits of the message type hold the set of buttons.
        EXPECT_EQ(m_messages.m_messages[0].type & 0x0F, MB_YESNOCANCEL);
        EXPECT_EQ(ReadAll(path), c.onDisk);
        EXPECT_EQ(m_doc.IsModified(), c.answer != IDYES);
    }
}

TEST_F(DocumentTest, SaveModifiedOfAnUntitledDocumentStopsWhenTheNameIsNotGiven)
{
    m_doc.SetModifiedFlag(true);
    m_messages.Answer(IDYES);
    // Yes on an untitled document runs Save As. Its dialog is cancelled because m_answer is empty,
    // so SaveModified gives false and the document stays modified.
    EXPECT_FALSE(m_doc.SaveModified());
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"無題 への変更を保存しますか?"});
    EXPECT_EQ(m_dialogs.m_asked.size(), 1u);
    EXPECT_TRUE(m_doc.IsModified());
}

TEST_F(DocumentTest, NewDocumentEmptiesAndForgetsThePath)
{
    m_doc.SetPathName(m_dir + "/x.gwk", false);
    m_doc.SetModifiedFlag(true);
    m_doc.m_text = "x";
    ASSERT_TRUE(m_doc.OnNewDocument());
    EXPECT_EQ(m_doc.m_text, "");
    EXPECT_EQ(m_doc.GetPathName(), "");
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(DocumentTest, AllocationFailureWhileReadingFailsTheOpenWithTheMemoryMessage)
{
    const std::string path = Write("a.gwk", "hello");
    m_doc.m_bFailAllocation = true;
    // A std::bad_alloc thrown by Serialize turns into OpenResult::Failed with a single message,
    // and the path is not taken.
    EXPECT_EQ(m_doc.OnOpenDocument(path), CDocument::OpenResult::Failed);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"ﾄﾞｷｭﾒﾝﾄを開くことに失敗しました。"});
    EXPECT_EQ(m_doc.GetPathName(), "");
}

// Save over a file that is read-only or gone runs Save As instead; Save As onto a read-only file
// is refused.
TEST_F(DocumentTest, ReadOnlyOrMissingFileIsNotSavedOver)
{
    struct Case {
        const char* name;
        unsigned mode; // 0: the file is removed after it was opened
    };
    // The last two cases both use mode 0, so the removed case is recognised by its name and not by
    // its mode.
    for (const Case& c : {Case{"no write bit", 0444}, Case{"no bits at all", 0}, Case{"removed", 0}}) {
        SCOPED_TRACE(c.name);
        const bool removed = std::string(c.name) == "removed";
        const std::string path = Write("ro.gwk", "disk");
        m_doc.SetPathName(path, false);
        m_doc.m_text = "memory";
        m_doc.SetModifiedFlag(true);
        if (removed)
            fs::remove(path);
        else
            ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        m_dialogs.m_asked.clear();
        m_messages.m_messages.clear();
        // The Save As dialog is cancelled.
        EXPECT_FALSE(m_doc.DoFileSave());
        EXPECT_EQ(m_dialogs.m_asked, std::vector<std::string>{path + "|Gridwick ﾌｧｲﾙ (*.gwk)|*.gwk"});
        EXPECT_TRUE(m_messages.m_messages.empty());
        EXPECT_TRUE(m_doc.IsModified());
        if (removed) {
            EXPECT_FALSE(fs::exists(path));
            continue;
        }
        EXPECT_EQ(ReadAll(path), "disk");
        // Chosen by name, the file is refused as one that may not be written.
        EXPECT_FALSE(m_doc.OnSaveDocument(path));
        EXPECT_EQ(
            m_messages.Texts(), std::vector<std::string>{"\"" + path + "\" へのｱｸｾｽが拒否されました。"});
        EXPECT_EQ(ReadAll(path), "disk");
        fs::remove(path);
    }
}

// Where a new file beside it cannot be made, or a rename would split its hard links, the file is
// written in place: the same file, with every link.
TEST_F(DocumentTest, FileIsWrittenInPlaceWhereARenameCannotOrMustNotBeUsed)
{
    // The user nobody may write the file but not its folder.
    ASSERT_EQ(::chmod(m_dir.c_str(), 0755), 0);
    struct Case {
        const char* name;
        bool asNobody;
        bool secondLink;
    };
    const Case cases[] = {
        {"folder takes no new file", true, false},
        {"second hard link", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write("inplace.gwk", "a longer old board text");
        const std::string link = m_dir + "/link.gwk";
        if (c.secondLink) {
            ASSERT_EQ(::link(path.c_str(), link.c_str()), 0);
        }
        const ino_t before = Inode(path);
        m_doc.m_text = "new";
        m_doc.SetModifiedFlag(true);
        if (c.asNobody) {
            // chown succeeds only for a privileged process; the assertion stops the case
            // otherwise.
            ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
            // stdio buffers are flushed before fork, so the child cannot write out the parent's
            // pending output a second time.
            std::fflush(nullptr);
            const pid_t pid = ::fork();
            if (pid == 0) {
                // The group is dropped before the user, because after setuid to an unprivileged id
                // the setgid call would be refused. The child reports through its exit status, and
                // _exit skips the exit handlers and destructors it copied from the parent.
                const bool dropped = ::setgid(65534) == 0 && ::setuid(65534) == 0;
                ::_exit(dropped && m_doc.OnSaveDocument(path) && m_messages.m_messages.empty() ? 0 : 1);
            }
            int status = -1;
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            EXPECT_EQ(status, 0);
        } else {
            EXPECT_TRUE(m_doc.OnSaveDocument(path));
            EXPECT_FALSE(m_doc.IsModified());
        }
        EXPECT_EQ(ReadAll(path), "new");
        // The same inode shows that the file was rewritten in place and not replaced by a rename.
        EXPECT_EQ(Inode(path), before);
        if (c.secondLink) {
            EXPECT_EQ(ReadAll(link), "new");
        }
        EXPECT_TRUE(m_messages.m_messages.empty());
        fs::remove(link);
        fs::remove(path);
    }
    // An empty folder shows that neither case left a temporary file.
    EXPECT_TRUE(Listing().empty());
}

// In place, a write that does not fit is refused before the file is touched.
TEST_F(DocumentTest, InPlaceWriteWithoutRoomLeavesTheFileAsItWas)
{
    const std::string path = Write("full.gwk", "the original contents");
    // The second link means a rename must not be used, so the save takes the in-place path against
    // the 4096-byte limit.
    ASSERT_EQ(::link(path.c_str(), (m_dir + "/link.gwk").c_str()), 0);
    m_doc.m_text = std::string(100000, 'x');
    m_doc.SetModifiedFlag(true);
    bool saved = true;
    {
        const CScopedFileSizeLimit limit(4096);
        ASSERT_TRUE(limit.IsSet());
        saved = m_doc.OnSaveDocument(path);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadAll(path), "the original contents");
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(m_messages.Texts(),
        std::vector<std::string>{"ﾃﾞｨｽｸの空き容量が足りないため、\"" + path + "\" に書き込めません。"});
    // Both names remain and no other file was made.
    EXPECT_EQ(Listing(), (std::vector<std::string>{"full.gwk", "link.gwk"}));
}

// Long names and links.
TEST_F(DocumentTest, SaveThroughLinksAndUnderTheLongestNames)
{
    m_doc.m_text = "board";
    // A name of 255 bytes, the longest a folder entry takes.
    const std::string longName = m_dir + "/" + std::string(251, 'n') + ".gwk";
    EXPECT_TRUE(m_doc.OnSaveDocument(longName));
    EXPECT_EQ(ReadAll(longName), "board");
    // A dangling link: the file it names is made, the link stays a link.
    const std::string dangling = m_dir + "/dangling.gwk";
    // The relative target resolves against the link's own folder, so made.gwk is created in m_dir.
    fs::create_symlink("made.gwk", dangling);
    EXPECT_TRUE(m_doc.OnSaveDocument(dangling));
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_EQ(ReadAll(m_dir + "/made.gwk"), "board");
    // A link to a link to a file.
    fs::create_symlink("dangling.gwk", m_dir + "/chain.gwk");
    m_doc.m_text = "again";
    EXPECT_TRUE(m_doc.OnSaveDocument(m_dir + "/chain.gwk"));
    EXPECT_EQ(ReadAll(m_dir + "/made.gwk"), "again");
    EXPECT_TRUE(m_messages.m_messages.empty());
    std::vector<std::string> expected{
        std::string(251, 'n') + ".gwk", "chain.gwk", "dangling.gwk", "made.gwk"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Listing(), expected);
}

// The dialogs start in the board's folder, else in the one chosen last, else where the program
// started.
TEST_F(DocumentTest, DialogsStartInTheBoardsFolderElseTheLastElseTheStartFolder)
{
    m_doc.m_text = "x";
    // Every dialog here is cancelled except the second open, yet each one records where it
    // started. The expected entries are: Save As in the start folder, the cancelled open in the
    // start folder, the answered open in the start folder (which makes sub the last folder), Save
    // As in sub while the document has no path, and then the document's own path.
    EXPECT_FALSE(m_doc.DoSave({}));
    EXPECT_FALSE(m_template.PromptOpenFileName());
    m_dialogs.m_answer = m_dir + "/sub/chosen.gwk";
    fs::create_directory(m_dir + "/sub");
    EXPECT_TRUE(m_template.PromptOpenFileName());
    // The document has no path yet: the last chosen folder.
    m_dialogs.m_answer.reset();
    EXPECT_FALSE(m_doc.DoSave({}));
    m_doc.SetPathName(m_dir + "/mine.gwk", false);
    EXPECT_FALSE(m_doc.DoSave({}));
    EXPECT_EQ(m_dialogs.m_asked,
        (std::vector<std::string>{m_startDir.Str() + "/無題.gwk|Gridwick ﾌｧｲﾙ (*.gwk)|*.gwk",
            "open " + m_startDir.Str() + "|Gridwick ﾌｧｲﾙ (*.gwk)|*.gwk",
            "open " + m_startDir.Str() + "|Gridwick ﾌｧｲﾙ (*.gwk)|*.gwk",
            m_dir + "/sub/無題.gwk|Gridwick ﾌｧｲﾙ (*.gwk)|*.gwk",
            m_dir + "/mine.gwk|Gridwick ﾌｧｲﾙ (*.gwk)|*.gwk"}));
}

// A folder that is gone, or whose name is not text (Shift-JIS bytes), cannot be shown: the
// dialog starts in the nearest folder above it that exists and can.
TEST_F(DocumentTest, SaveAsProposesTheNearestFolderThatExistsAndShowsAsText)
{
    // The first case falls back from the missing folders to m_dir. The second passes both non-text
    // levels and also lands on m_dir. The third falls back to kept, and the fourth uses kept as it
    // is. A board at the root gives an empty folder, so the suggestion is just "/b.gwk".
    fs::create_directories(m_dir + "/\x8c\x8e/\x93\xfa");
    fs::create_directories(m_dir + "/kept/\x8c\x8e");
    const struct {
        std::string board;
        std::string folder;
    } cases[] = {
        {m_dir + "/gone/deeper/b.gwk", m_dir},
        {m_dir + "/\x8c\x8e/\x93\xfa/b.gwk", m_dir},
        {m_dir + "/kept/\x8c\x8e/b.gwk", m_dir + "/kept"},
        {m_dir + "/kept/b.gwk", m_dir + "/kept"},
        {"/b.gwk", ""},
    };
    for (const auto& c : cases) {
        m_dialogs.m_asked.clear();
        m_doc.SetPathName(c.board, false);
        EXPECT_FALSE(m_doc.DoSave({}));
        EXPECT_EQ(
            m_dialogs.m_asked, std::vector<std::string>{c.folder + "/b.gwk|Gridwick ﾌｧｲﾙ (*.gwk)|*.gwk"});
    }
}

} // namespace
