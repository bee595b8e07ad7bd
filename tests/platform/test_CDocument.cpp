#include "platform/CDocument.h"

#include "platform/AfxRes.h"
#include "platform/AfxTypes.h"
#include "platform/CArchive.h"
#include "platform/CWinApp.h"
#include "platform/MemoryRegistry.h"
#include "platform/Services.h"
#include "platform/fakes/FakeMessageService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A document whose contents are one string, written raw.
class TextDoc : public CDocument {
public:
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar.Write(m_text.data(), m_text.size());
            ++m_nStores;
        } else {
            m_text.resize(static_cast<std::size_t>(ar.GetRemaining()));
            ar.Read(m_text.data(), m_text.size());
            ++m_nLoads;
        }
    }
    void DeleteContents() override
    {
        m_text.clear();
        ++m_nDeletes;
    }

    std::string m_text;
    int m_nStores = 0;
    int m_nLoads = 0;
    int m_nDeletes = 0;
};

// Answers the save dialog with a fixed name, or cancels; records what it was asked.
class FakeFileDialogs : public CFileDialogService {
public:
    FakeFileDialogs() { AfxSetFileDialogService(this); }
    ~FakeFileDialogs() override { AfxSetFileDialogService(nullptr); }

    std::optional<std::string> GetOpenFileName(const std::string&, const std::string&) override { return {}; }
    std::optional<std::string> GetSaveFileName(
        const std::string& suggestedPath, const std::string& filterName, const std::string& pattern) override
    {
        m_asked.push_back(suggestedPath + "|" + filterName + "|" + pattern);
        return m_answer;
    }

    std::optional<std::string> m_answer;
    std::vector<std::string> m_asked;
};

class DocumentTest : public ::testing::Test {
protected:
    DocumentTest()
    {
        std::string pattern = (fs::temp_directory_path() / "gw_document_XXXXXX").string();
        m_dir = ::mkdtemp(pattern.data());
        m_app.SetRegistry(std::make_shared<CMemoryRegistry>());
        m_app.LoadStdProfileSettings(4);
    }
    ~DocumentTest() override { fs::remove_all(m_dir); }

    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = m_dir + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    static std::string ReadAll(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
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

    std::string m_dir;
    CWinApp m_app;
    FakeMessageService m_messages;
    FakeFileDialogs m_dialogs;
    TextDoc m_doc;
};

TEST_F(DocumentTest, OpenReadsTheFileAndTakesItsName)
{
    const std::string path = Write("a.gwk", "hello");
    m_doc.m_text = "old";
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
    EXPECT_TRUE(m_app.GetRecentFiles().empty());
}

TEST_F(DocumentTest, SaveReplacesTheFileKeepingItsMode)
{
    const std::string path = Write("keep.gwk", "before");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    m_doc.m_text = "after";
    m_doc.SetModifiedFlag(true);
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
    struct rlimit old { };
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = m_doc.DoFileSave();
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previousHandler);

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
    ASSERT_TRUE(RunCommand(m_doc, ID_FILE_SAVE_AS));
    EXPECT_EQ(m_dialogs.m_asked, std::vector<std::string>{"無題.gwk|Gridwick ﾌｧｲﾙ (*.gwk)|*.gwk"});
    EXPECT_EQ(m_doc.GetPathName(), m_dir + "/chosen.gwk");
    EXPECT_EQ(ReadAll(m_dir + "/chosen.gwk"), "board");
    EXPECT_FALSE(m_doc.IsModified());

    // Save keeps the name without asking; a name with an extension keeps it.
    m_doc.m_text = "again";
    ASSERT_TRUE(RunCommand(m_doc, ID_FILE_SAVE));
    EXPECT_EQ(m_dialogs.m_asked.size(), 1u);
    EXPECT_EQ(ReadAll(m_dir + "/chosen.gwk"), "again");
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
    const Case cases[] = {{IDCANCEL, false, "disk"}, {IDNO, true, "disk"}, {IDYES, true, "memory"}};
    for (const Case& c : cases) {
        m_messages.m_messages.clear();
        m_doc.SetModifiedFlag(true);
        m_messages.Answer(c.answer);
        EXPECT_EQ(m_doc.SaveModified(), c.result) << c.answer;
        ASSERT_EQ(m_messages.m_messages.size(), 1u);
        EXPECT_EQ(m_messages.m_messages[0].text, "offer.gwk への変更を保存しますか?");
        EXPECT_EQ(m_messages.m_messages[0].type & 0x0F, MB_YESNOCANCEL);
        EXPECT_EQ(ReadAll(path), c.onDisk);
        EXPECT_EQ(m_doc.IsModified(), c.answer != IDYES);
    }
}

TEST_F(DocumentTest, SaveModifiedOfAnUntitledDocumentStopsWhenTheNameIsNotGiven)
{
    m_doc.SetModifiedFlag(true);
    m_messages.Answer(IDYES);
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

} // namespace
