// Recovery copies through the application, over a real recovery folder: the copy kept current
// while the board is modified, ended by every save, many copies answered with a question or
// two, a folder that cannot be written said once; outside texts shown bounded.
#include "tests/app/AppTestSupport.h"

#include "app/CGridwickApp.h"
#include "board/CGridwickDoc.h"
#include "platform/framework/CSingleDocTemplate.h"
#include "platform/posix/RecoveryFolder.h"
#include "platform/system/MemoryRegistry.h"
#include "res/Resource.h"
#include "res/Resources.h"
#include "tests/support/ScopedMount.h"
#include "tests/support/TempDir.h"
#include "tests/support/fakes/FakeDesktopIntegration.h"
#include "tests/support/fakes/FakeMessageService.h"
#include "tests/support/fakes/ScriptedDialogRunner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/mount.h>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char kSaveQuestion[] = "board.gwk への変更を保存しますか?";

std::string Question(const std::string& name)
{
    return "前回の終了時に保存されなかった " + name
        + " への変更が残っています。\n復元しますか?\n\n"
          "(いいえ: 変更を破棄します。キャンセル: 次回の起動時にもう一度確認します。)";
}

std::vector<char> BoardBytes(int side)
{
    std::vector<char> bytes{12};
    const char magic[] = "Gridwick0000";
    bytes.insert(bytes.end(), magic, magic + 12);
    for (const int v : {side, side, 0, 0}) {
        bytes.push_back(static_cast<char>(v & 0xFF));
        bytes.push_back(static_cast<char>(v >> 8));
    }
    bytes.resize(bytes.size() + static_cast<std::size_t>(side * side), 0);
    return bytes;
}

// One run of the program: the application over the shared registry and the real recovery folder.
struct ProgramRun {
    ProgramRun(const std::shared_ptr<CMemoryRegistry>& registry, const std::string& state)
        : m_store(std::make_shared<CRecoveryFolder>(state))
    {
        m_app.SetSystemServices({.m_pRegistry = registry,
            .m_pDesktop = std::make_shared<FakeDesktopIntegration>(),
            .m_pRecovery = m_store});
    }

    // Starts with args; without any, a board-size dialog is expected (and cancelled) unless a
    // copy is to be brought back.
    bool Start(std::vector<const char*> args = {}, bool restores = false)
    {
        if (args.empty() && !restores)
            m_dialogs.Expect(IDD_BOARD_SIZE, [](CDialog&, FakeDialogWindow& wnd) { wnd.PressCancel(); });
        args.insert(args.begin(), "Gridwick");
        CCommandLineInfo info;
        ParseCommandLine(static_cast<int>(args.size()), args.data(), info);
        return m_app.InitInstance(info, m_host, "/opt/gridwick/bin/Gridwick");
    }

    CGridwickDoc& Doc() { return *dynamic_cast<CGridwickDoc*>(m_app.GetDocTemplate()->GetDocument()); }
    bool Command(unsigned id) { return RunCommand(*m_app.GetDocTemplate()->GetFrame(), id); }
    // A turn of the program's recovery timer, and the worker's write finished.
    void Tick()
    {
        m_app.KeepRecoveryCopyCurrent();
        m_store->WaitForWorker();
    }

    EventLog m_log;
    std::shared_ptr<CRecoveryFolder> m_store;
    FakeMessageService m_messages;
    ScriptedDialogRunner m_dialogs{FindDialogTemplate};
    FakeFileDialogService m_files{m_log};
    FakePrintService m_printer{m_log};
    FakeFrameHost m_host{m_log};
    CGridwickApp m_app;
};

class AppRecovery : public testing::Test {
protected:
    std::vector<std::string> Copies() const
    {
        std::vector<std::string> names;
        std::error_code error;
        for (fs::directory_iterator it(m_state, error), end; !error && it != end; it.increment(error))
            names.push_back(it->path().filename().string());
        return names;
    }

    // A run on the board that ends by a signal after setting cell (x, 0): its copy stays.
    void EndBySignal(int x)
    {
        ProgramRun run(m_registry, m_state);
        ASSERT_TRUE(run.Start({m_board.c_str()}));
        run.Doc().SetCell(x, 0, 1);
        ASSERT_TRUE(run.m_app.OnEndingSignal());
        run.m_app.ExitInstance();
    }

    CTempDir m_dir{"gw_apprecovery"};
    const std::string m_state = m_dir / "state/gridwick";
    const std::string m_board = m_dir / "board.gwk";
    std::shared_ptr<CMemoryRegistry> m_registry = std::make_shared<CMemoryRegistry>();

    void SetUp() override
    {
        const std::vector<char> bytes = BoardBytes(10);
        std::ofstream(m_board, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
};

} // namespace

// While the board is modified its copy follows it, one write per change; unmodified, nothing is
// written, and the copy is gone once the board is saved.
TEST_F(AppRecovery, TheCopyFollowsAModifiedBoardAndGoesWithItsSave)
{
    ProgramRun run(m_registry, m_state);
    ASSERT_TRUE(run.Start({m_board.c_str()}));
    run.Tick();
    EXPECT_TRUE(Copies().empty());

    run.Doc().SetCell(1, 1, 1);
    run.Tick();
    ASSERT_EQ(Copies().size(), 1u);
    const fs::path copy = fs::path(m_state) / Copies()[0];
    const auto written = fs::last_write_time(copy);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    run.Tick();
    EXPECT_EQ(fs::last_write_time(copy), written) << "no change, no write";

    run.Doc().SetCell(2, 2, 1);
    run.Tick();
    ASSERT_EQ(Copies().size(), 1u);
    {
        CRecoveryFolder other(m_state + "/../other");
        std::ifstream in(copy, std::ios::binary);
        const std::string bytes(std::istreambuf_iterator<char>(in), {});
        // The board as it is now: both cells set.
        ASSERT_GE(bytes.size(), 121u);
        EXPECT_EQ(bytes[21 + 1 * 10 + 1], 1);
        EXPECT_EQ(bytes[21 + 2 * 10 + 2], 1);
    }
    // A save while the worker may still be writing: nothing is left either way.
    run.Doc().SetCell(3, 3, 1);
    run.m_app.KeepRecoveryCopyCurrent();
    ASSERT_TRUE(run.Command(ID_FILE_SAVE));
    run.m_store->WaitForWorker();
    EXPECT_TRUE(Copies().empty());
    run.Tick();
    EXPECT_TRUE(Copies().empty());
}

// Found by a hostile test: a board brought back and saved, changed and saved again, then the
// process killed. No copy may be left to write the older board over the newer file, whichever
// save it was.
TEST_F(AppRecovery, AfterEverySaveNoOlderCopyIsLeftToOffer)
{
    const std::string renamed = m_dir / "renamed.gwk";
    for (const unsigned save : {ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_APP_EXIT}) {
        SCOPED_TRACE(save);
        EndBySignal(5);
        ASSERT_EQ(Copies().size(), 1u);
        {
            ProgramRun run(m_registry, m_state);
            run.m_messages.Answer(IDYES);
            ASSERT_TRUE(run.Start({}, true));
            EXPECT_EQ(run.m_messages.Texts(), std::vector<std::string>{Question("board.gwk")});
            EXPECT_TRUE(run.Doc().GetCell(5, 0));
            // Brought back: the copy never enters the recent-file list.
            for (const std::string& recent : run.m_app.GetRecentFiles())
                EXPECT_EQ(recent.find(m_state), std::string::npos) << recent;
            ASSERT_TRUE(run.Command(ID_FILE_SAVE));
            EXPECT_TRUE(Copies().empty()) << "the restored copy is gone once saved";

            for (int i = 0; i < 3; ++i)
                run.Doc().SetCell(i, 9, 1);
            run.Tick();
            ASSERT_EQ(Copies().size(), 1u);
            if (save == ID_FILE_SAVE_AS)
                run.m_files.m_saveAnswers.push_back(renamed);
            if (save == ID_APP_EXIT)
                run.m_messages.Answer(IDYES);
            ASSERT_TRUE(run.Command(save));
            // Killed here: no ExitInstance.
            EXPECT_TRUE(Copies().empty());
        }
        ProgramRun next(m_registry, m_state);
        ASSERT_TRUE(next.Start());
        EXPECT_TRUE(next.m_messages.Texts().empty());
        next.m_app.ExitInstance();
    }
}

// A copy of another run older than the file saved since is not offered: it is discarded unasked.
TEST_F(AppRecovery, ACopyOlderThanTheSavedFileIsNotOffered)
{
    EndBySignal(5);
    ASSERT_EQ(Copies().size(), 1u);
    fs::last_write_time(m_board, fs::file_time_type::clock::now() + std::chrono::seconds(5));
    ProgramRun run(m_registry, m_state);
    ASSERT_TRUE(run.Start());
    EXPECT_TRUE(run.m_messages.Texts().empty());
    EXPECT_TRUE(Copies().empty());
}

// Many copies: the newest is offered first with the count of the others, and one more answer
// discards all that are left, or keeps them for a later start.
TEST_F(AppRecovery, TheNewestIsOfferedFirstAndOneAnswerDiscardsTheRest)
{
    struct Case {
        int first; // the answer for the newest
        int rest; // the answer for the others
        std::size_t left;
        bool restored;
    };
    const Case cases[] = {
        {IDNO, IDYES, 0, false},
        // The restored copy is this run's own until it ends.
        {IDYES, IDNO, 4, true},
        {IDYES, IDYES, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first * 10 + c.rest);
        fs::remove_all(m_state);
        for (int x = 1; x <= 4; ++x) {
            EndBySignal(x);
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
        ASSERT_EQ(Copies().size(), 4u);
        ProgramRun run(m_registry, m_state);
        run.m_messages.Answer(c.first);
        run.m_messages.Answer(c.rest);
        ASSERT_TRUE(run.Start({}, c.restored));
        ASSERT_EQ(run.m_messages.Texts().size(), 2u);
        EXPECT_EQ(run.m_messages.Texts()[0],
            Question("board.gwk") + "\n\nほかにも、保存されなかった変更が 3 件残っています。");
        EXPECT_EQ(run.m_messages.Texts()[1],
            "終了時に保存されなかった変更が、ほかに 3 件残っています。\nすべて破棄しますか?\n\n"
            "(いいえ: 次回の起動時にもう一度確認します。)");
        // The newest is the one with cell (4, 0).
        EXPECT_EQ(run.Doc().GetCell(4, 0), c.restored);
        EXPECT_EQ(Copies().size(), c.left);
        run.m_app.OnEndingSignal();
        run.m_app.ExitInstance();
    }
}

// Cancel keeps them all, and asks nothing more.
TEST_F(AppRecovery, CancelKeepsEveryCopyForALaterStart)
{
    EndBySignal(1);
    EndBySignal(2);
    ProgramRun run(m_registry, m_state);
    run.m_messages.Answer(IDCANCEL);
    ASSERT_TRUE(run.Start());
    EXPECT_EQ(run.m_messages.Texts().size(), 1u);
    EXPECT_EQ(Copies().size(), 2u);
}

// A state folder that cannot be written (a read-only mount): No says once that the copy could
// not be discarded, and later starts do not offer it again.
TEST_F(AppRecovery, ACopyThatCannotBeDiscardedIsSaidOnceAndNotOfferedAgain)
{
    EndBySignal(1);
    if (!CScopedMount::EnterOwnMountNamespace())
        GTEST_SKIP() << "needs root for a read-only mount";
    const CScopedMount bound = CScopedMount::Bind(m_state, m_state);
    ASSERT_TRUE(bound.IsMounted()) << bound.Error();
    ASSERT_EQ(::mount(nullptr, m_state.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr), 0);
    {
        ProgramRun run(m_registry, m_state);
        run.m_messages.Answer(IDNO);
        ASSERT_TRUE(run.Start());
        ASSERT_EQ(run.m_messages.Texts().size(), 2u);
        EXPECT_EQ(run.m_messages.Texts()[1],
            "保存されなかった変更 1 件を破棄できませんでした。ﾌｫﾙﾀﾞ " + m_state
                + " に書き込めません。\n次回からは確認しません。");
        run.m_app.ExitInstance();
    }
    ProgramRun again(m_registry, m_state);
    ASSERT_TRUE(again.Start());
    EXPECT_TRUE(again.m_messages.Texts().empty());
    EXPECT_EQ(Copies().size(), 1u);
}

// Outside text reaches a message bounded: a rule of megabytes, a dropped text beyond the 64 MiB
// a pattern file may hold.
TEST_F(AppRecovery, OutsideTextsReachMessagesBounded)
{
    ProgramRun run(m_registry, m_state);
    ASSERT_TRUE(run.Start({m_board.c_str()}));
    const std::string rule(4u << 20, 'B');
    ASSERT_NE(run.m_app.OpenPatternText("x = 3, y = 3, rule = " + rule + "\nbo$2bo$3o!\n"), nullptr);
    ASSERT_EQ(run.m_messages.Texts().size(), 1u);
    EXPECT_LT(run.m_messages.Texts()[0].size(), 400u);
    EXPECT_NE(run.m_messages.Texts()[0].find("BBBB…BBBB"), std::string::npos);

    run.m_messages.m_messages.clear();
    EXPECT_EQ(run.m_app.OpenPatternText(std::string((64u << 20) + 1, '.')), nullptr);
    EXPECT_EQ(run.m_messages.Texts(),
        std::vector<std::string>{"ﾄﾞﾛｯﾌﾟされたﾃｷｽﾄ はﾊﾟﾀｰﾝとして大きすぎるため、開けません。"});
}
