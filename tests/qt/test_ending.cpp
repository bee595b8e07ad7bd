// Ending without the user's answer: the signals that end a program and the end of the desktop
// session keep a modified board, and the next start offers it before anything else.
#include "app/qt/CQtMainWindow.h"
#include "board/CGridwickDoc.h"
#include "platform/framework/AfxRes.h"
#include "platform/framework/CCmdTarget.h"
#include "platform/framework/CFrameWnd.h"
#include "platform/posix/EndingSignals.h"
#include "platform/posix/RecoveryFolder.h"
#include "platform/qt/QtText.h"
#include "tests/qt/GridwickHarness.h"
#include "tests/qt/ModalScript.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

const char kBoardSizeTitle[] = "盤面ｻｲｽﾞの入力";

// A 10 x 10 board at generation 0, all dead but cell (2, 3) when asked.
std::string Board(bool withCell)
{
    std::string bytes("\x0cGridwick0000\x0a\x00\x0a\x00\x00\x00\x00\x00", 21);
    bytes += std::string(100, '\0');
    if (withCell)
        bytes[21 + 3 * 10 + 2] = 1;
    return bytes;
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Answers the recovery question for the board named name with button.
ModalScript::Action AnswerRecovery(const std::string& name, QMessageBox::StandardButton button)
{
    return [name, button](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(FromQt(box->text()),
            "前回の終了時に保存されなかった " + name
                + " への変更が残っています。\n復元しますか?\n\n(いいえ: 変更を破棄します。ｷｬﾝｾﾙ: "
                  "次回の起動時にもう一度確認します。)");
        box->button(button)->click();
    };
}

void PressEscape(QWidget* dialog)
{
    QTest::keyClick(dialog, Qt::Key_Escape);
}

// Fails the test, and closes the box, when a modal window opens while it lives.
class NoQuestion {
public:
    NoQuestion()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                ADD_FAILURE() << "unexpected \"" << FromQt(modal->windowTitle()) << "\"";
                modal->close();
            }
        });
        m_timer.start(20);
    }

private:
    QTimer m_timer;
};

class EndingTest : public ::testing::Test {
protected:
    void SetUp() override { WriteFile(m_board, Board(false)); }

    std::vector<std::string> Copies() const
    {
        std::vector<std::string> files;
        std::error_code error;
        for (fs::directory_iterator it(m_state, error), end; !error && it != end; it.increment(error))
            files.push_back(it->path().string());
        return files;
    }

    // Starts with the board file and sets cell (2, 3).
    void StartModified(GridwickHarness& gw)
    {
        gw.UseRecoveryFolder(m_state);
        ASSERT_TRUE(gw.Start({m_board}));
        gw.Doc()->SetCell(2, 3, 1);
        ASSERT_TRUE(gw.Doc()->IsModified());
    }

    // Runs gw with the board modified until signal has ended it.
    void RunUntilSignal(GridwickHarness& gw, int signal)
    {
        const int fd = InstallEndingSignals();
        ASSERT_GE(fd, 0);
        StartModified(gw);
        gw.m_program.WatchEndingSignals(fd, TakeEndingSignal);
        ASSERT_EQ(::raise(signal), 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return gw.m_program.IsEnded(); }, 5000));
    }

    // The end of a run ended by signal, as main has it; afterwards the event loops of this
    // process run again. (The signal's end leaves every loop, and every loop that starts later
    // ends at once, until the main loop has run.)
    void EndBySignal(int signal)
    {
        {
            GridwickHarness gw;
            RunUntilSignal(gw, signal);
        }
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }

    CTempDir m_dir{"gw_ending"};
    const std::string m_state = m_dir / "state/gridwick";
    const std::string m_board = m_dir / "glider.gwk";
};

} // namespace

TEST_F(EndingTest, EachEndingSignalKeepsTheModifiedBoardAndLeavesItsFileAlone)
{
    for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGXCPU, SIGPWR, SIGUSR1, SIGRTMIN}) {
        SCOPED_TRACE(signal);
        EndBySignal(signal);
        const std::vector<std::string> copies = Copies();
        ASSERT_EQ(copies.size(), 1u);
        // The copy is a board file, with the board's path recorded after the cells.
        const std::string copy = ReadFile(copies[0]);
        EXPECT_EQ(copy.substr(0, 121), Board(true));
        EXPECT_EQ(copy.substr(121, m_board.size()), m_board);
        EXPECT_EQ(fs::status(copies[0]).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(ReadFile(m_board), Board(false));
        fs::remove(copies[0]);
    }
}

// Where the board cannot be kept (here a file stands where the folder would be), a signal does
// not end the program: the board can still be saved.
TEST_F(EndingTest, ABoardThatCannotBeKeptKeepsTheProgramRunning)
{
    WriteFile(m_dir / "state", "in the way");
    const int fd = InstallEndingSignals();
    ASSERT_GE(fd, 0);
    GridwickHarness gw;
    StartModified(gw);
    gw.m_program.WatchEndingSignals(fd, TakeEndingSignal);
    ASSERT_EQ(::raise(SIGTERM), 0);
    // The signal is taken at the next turn of the loop.
    QTest::qWait(300);
    EXPECT_FALSE(gw.m_program.IsEnded());
    EXPECT_TRUE(gw.Doc()->IsModified());
    EXPECT_TRUE(gw.Window()->isVisible());
}

TEST_F(EndingTest, TheNextStartOffersTheBoardUnderItsOwnNameAndOnlySaveWritesItsFile)
{
    EndBySignal(SIGTERM);
    {
        GridwickHarness gw;
        gw.UseRecoveryFolder(m_state);
        ModalScript script;
        script.Expect("Gridwick", AnswerRecovery("glider.gwk", QMessageBox::Yes));
        ASSERT_TRUE(gw.Start());
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(gw.Doc()->GetPathName(), m_board);
        EXPECT_TRUE(gw.Doc()->IsModified());
        EXPECT_TRUE(gw.Doc()->GetCell(2, 3));
        EXPECT_EQ(gw.Title(), "glider.gwk * - Gridwick / 盤面[ 10, 10 ] / 世代[ 0 ]");
        EXPECT_TRUE(gw.m_app.GetRecentFiles().empty());
        EXPECT_EQ(ReadFile(m_board), Board(false));

        ASSERT_TRUE(RunCommand(*gw.Frame(), ID_FILE_SAVE));
        EXPECT_EQ(ReadFile(m_board), Board(true));
        EXPECT_FALSE(gw.Doc()->IsModified());
    }
    // The run ended with the user's answer: nothing is left to offer.
    EXPECT_TRUE(Copies().empty());
}

// Started with another file, the board brought back is offered for saving before that file opens;
// when the user cancels, the program runs on with the board brought back.
TEST_F(EndingTest, AFileNamedAtTheStartOpensOnlyOnceTheBoardBroughtBackIsAnsweredFor)
{
    EndBySignal(SIGTERM);
    const std::string other = m_dir / "other.gwk";
    WriteFile(other, Board(false));
    GridwickHarness gw;
    gw.UseRecoveryFolder(m_state);
    ModalScript script;
    script.Expect("Gridwick", AnswerRecovery("glider.gwk", QMessageBox::Yes))
        .Expect("Gridwick", [](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(FromQt(box->text()), "glider.gwk への変更を保存しますか?");
            box->button(QMessageBox::Cancel)->click();
        });
    ASSERT_TRUE(gw.Start({other}));
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(gw.Doc()->GetPathName(), m_board);
    EXPECT_TRUE(gw.Doc()->IsModified());
    EXPECT_TRUE(gw.Doc()->GetCell(2, 3));
}

TEST_F(EndingTest, NoDiscardsTheBoardAndCancelKeepsItForALaterStart)
{
    EndBySignal(SIGHUP);
    for (const auto answer : {QMessageBox::Cancel, QMessageBox::No}) {
        {
            GridwickHarness gw;
            gw.UseRecoveryFolder(m_state);
            ModalScript script;
            script.Expect("Gridwick", AnswerRecovery("glider.gwk", answer))
                .Expect(kBoardSizeTitle, PressEscape);
            ASSERT_TRUE(gw.Start());
            EXPECT_TRUE(script.Done());
            EXPECT_EQ(gw.Doc()->GetPathName(), "");
            EXPECT_FALSE(gw.Doc()->IsModified());
        }
        EXPECT_EQ(Copies().size(), answer == QMessageBox::Cancel ? 1u : 0u);
    }
    EXPECT_EQ(ReadFile(m_board), Board(false));
}

// A running program's copy is its own: another start does not offer it until that run is over.
TEST_F(EndingTest, ACopyIsOfferedOnlyOnceItsRunHasEnded)
{
    auto running = std::make_unique<CRecoveryFolder>(m_state);
    const std::string board = Board(true);
    ASSERT_EQ(running->Keep("", std::vector<unsigned char>(board.begin(), board.end())), 0);
    {
        GridwickHarness gw;
        gw.UseRecoveryFolder(m_state);
        ModalScript script;
        script.Expect(kBoardSizeTitle, PressEscape);
        ASSERT_TRUE(gw.Start());
    }
    running.reset();
    GridwickHarness gw;
    gw.UseRecoveryFolder(m_state);
    ModalScript script;
    script.Expect("Gridwick", AnswerRecovery("無題", QMessageBox::Yes));
    ASSERT_TRUE(gw.Start());
    EXPECT_EQ(gw.Doc()->GetPathName(), "");
    EXPECT_TRUE(gw.Doc()->IsModified());
    EXPECT_TRUE(gw.Doc()->GetCell(2, 3));
    EXPECT_EQ(gw.Title(), "無題 * - Gridwick / 盤面[ 10, 10 ] / 世代[ 0 ]");
}

TEST_F(EndingTest, TheSessionsEndAsksAsTheCloseBoxDoesWhereItMayAndElseKeepsTheBoard)
{
    {
        GridwickHarness gw;
        StartModified(gw);
        for (const auto answer : {QMessageBox::Cancel, QMessageBox::No}) {
            ModalScript script;
            script.Expect("Gridwick", [answer](QWidget* w) {
                auto* box = qobject_cast<QMessageBox*>(w);
                ASSERT_NE(box, nullptr);
                EXPECT_EQ(FromQt(box->text()), "glider.gwk への変更を保存しますか?");
                box->button(answer)->click();
            });
            // Cancel refuses the end; No lets it go on.
            EXPECT_EQ(gw.m_app.OnEndSession(true), answer == QMessageBox::No);
        }
        // The exit that follows does not ask again, and nothing was saved or kept.
        NoQuestion none;
        EXPECT_TRUE(RunCommand(*gw.Frame(), ID_APP_EXIT));
        EXPECT_EQ(ReadFile(m_board), Board(false));
        EXPECT_TRUE(Copies().empty());
    }
    {
        GridwickHarness gw;
        StartModified(gw);
        NoQuestion none;
        EXPECT_TRUE(gw.m_app.OnEndSession(false));
        EXPECT_EQ(Copies().size(), 1u);
        EXPECT_TRUE(RunCommand(*gw.Frame(), ID_APP_EXIT));
    }
    // Without interaction the board stays for the next start.
    ASSERT_EQ(Copies().size(), 1u);
    EXPECT_EQ(ReadFile(Copies()[0]).substr(0, 121), Board(true));
    EXPECT_EQ(ReadFile(m_board), Board(false));
}

// After the session's end was answered, a change to the board makes the exit ask again.
TEST_F(EndingTest, AChangeAfterTheSessionsEndWasAnsweredIsAskedAbout)
{
    GridwickHarness gw;
    StartModified(gw);
    EXPECT_TRUE(gw.m_app.OnEndSession(false));
    gw.Doc()->SetCell(4, 4, 1);
    ModalScript script;
    script.Expect(
        "Gridwick", [](QWidget* w) { qobject_cast<QMessageBox*>(w)->button(QMessageBox::Cancel)->click(); });
    EXPECT_TRUE(RunCommand(*gw.Frame(), ID_APP_EXIT));
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(gw.Window()->isVisible());
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
