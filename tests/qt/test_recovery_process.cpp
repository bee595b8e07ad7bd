// The built program's recovery copies, under Xvfb with xdotool's keys and real signals: the copy
// follows a modified board while the program runs, every save ends it (the board brought back
// included), so that SIGKILL after a save leaves nothing older to offer; and SIGKILL while
// auto-update keeps 4 MB copies coming leaves every copy whole or absent. The copies' pace is
// shortened with GRIDWICK_RECOVERY_INTERVAL_MS, which only tests set.
#include "platform/posix/RecoveryFolder.h"
#include "tests/support/ProcessEnvironment.h"
#include "tests/support/Xdotool.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

namespace {

namespace fs = std::filesystem;

const char kProgram[] = GW_GRIDWICK_PROGRAM;

QString FindWindow(const QString& display, const QString& pattern)
{
    return Xdotool({QStringLiteral("search"), QStringLiteral("--name"), pattern}, display)
        .output.section(u'\n', 0, 0);
}

QString WaitForWindow(const QString& display, const QString& pattern, int ms = 30000)
{
    QString window;
    [[maybe_unused]] const bool found = QTest::qWaitFor(
        [&] {
            window = FindWindow(display, pattern);
            return !window.isEmpty();
        },
        ms);
    return window;
}

// Presses keys in window until done() says that they took effect.
bool PressUntil(
    const QString& display, const QString& window, const QString& keys, const std::function<bool()>& done)
{
    for (int attempt = 0; attempt < 10; ++attempt) {
        Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window}, display);
        QTest::qWait(200);
        Xdotool({QStringLiteral("key"), keys}, display);
        if (QTest::qWaitFor(done, 3000))
            return true;
    }
    return false;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A board file: side x side cells at generation 0, cells from fill.
std::string Board(
    int side, const std::function<char(int)>& fill = [](int) { return char(0); })
{
    std::string bytes = "\x0cGridwick0000";
    for (const int v : {side, side, 0, 0}) {
        bytes += static_cast<char>(v & 0xFF);
        bytes += static_cast<char>(v >> 8);
    }
    for (int i = 0; i < side * side; ++i)
        bytes += fill(i);
    return bytes;
}

class RecoveryProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            GTEST_SKIP() << "needs Xvfb and xdotool";
        // The server takes a display no one else holds and says which: no race with other tests.
        // Without -noreset it resets when its last client leaves, and refuses whoever connects
        // meanwhile: the next start of the program would find no display.
        m_xvfb.start(QStringLiteral("Xvfb"),
            {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-noreset"),
                QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        ASSERT_TRUE(m_xvfb.waitForStarted(5000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_xvfb.canReadLine(); }, 10000)) << "Xvfb named no display";
        m_display = QStringLiteral(":") + QString::fromLatin1(m_xvfb.readLine()).trimmed();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !Xdotool({QStringLiteral("getdisplaygeometry")}, m_display).output.isEmpty(); },
            10000));
    }

    void TearDown() override
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
        m_xvfb.terminate();
        m_xvfb.waitForFinished(10000);
    }

    void Launch(const QStringList& args, int copyIntervalMs)
    {
        QProcessEnvironment env = EnvironmentWithoutDisplay();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), m_display);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_STATE_HOME"), m_home.filePath(QStringLiteral("state")));
        env.insert(QStringLiteral("GRIDWICK_RECOVERY_INTERVAL_MS"), QString::number(copyIntervalMs));
        m_process.setProcessEnvironment(env);
        m_process.start(QString::fromUtf8(kProgram), args);
        ASSERT_TRUE(m_process.waitForStarted(5000));
    }

    void End(int signal)
    {
        const auto pid = static_cast<pid_t>(m_process.processId());
        ASSERT_GT(pid, 0);
        ::kill(pid, signal);
        ASSERT_TRUE(m_process.waitForFinished(20000));
    }

    std::string Folder() const { return m_home.filePath(QStringLiteral("state/gridwick")).toStdString(); }

    // The copies under their names (files being written have another name).
    std::vector<std::string> Copies() const
    {
        std::vector<std::string> files;
        std::error_code error;
        for (fs::directory_iterator it(Folder(), error), end; !error && it != end; it.increment(error))
            if (it->path().extension() == ".gwk")
                files.push_back(it->path().string());
        return files;
    }

    QString Title(const QString& window) const
    {
        return Xdotool({QStringLiteral("getwindowname"), window}, m_display).output;
    }

    QTemporaryDir m_home;
    QString m_display;
    QProcess m_xvfb;
    QProcess m_process;
};

} // namespace

// Found by a hostile test: open a board, step, SIGTERM; start, answer Yes, Ctrl+S; step three
// times, Ctrl+S; SIGKILL. The next start must offer nothing: the older board must never go over
// the newer file.
TEST_F(RecoveryProcess, AfterASaveAKilledRunLeavesNoOlderCopyToOffer)
{
    const std::string board = m_home.filePath(QStringLiteral("glider.gwk")).toStdString();
    std::ofstream(board, std::ios::binary)
        << Board(10, [](int i) { return char(i == 12 || i == 23 || (i >= 31 && i <= 33)); });

    Launch({QString::fromStdString(board)}, 200);
    QString window = WaitForWindow(m_display, QStringLiteral("glider"));
    ASSERT_FALSE(window.isEmpty()) << m_process.readAllStandardError().toStdString();
    ASSERT_TRUE(PressUntil(m_display, window, QStringLiteral("F5"),
        [&] { return Title(window).contains(QStringLiteral("世代[ 1 ]")); }));
    // The copy follows the modified board while the program runs.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Copies().size() == 1; }, 5000));
    End(SIGTERM);
    ASSERT_EQ(Copies().size(), 1u);

    Launch({}, 200);
    const QString question = WaitForWindow(m_display, QStringLiteral("^Gridwick$"));
    ASSERT_FALSE(question.isEmpty()) << m_process.readAllStandardError().toStdString();
    ASSERT_TRUE(PressUntil(m_display, question, QStringLiteral("Return"), [&] {
        window = FindWindow(m_display, QStringLiteral("glider"));
        return !window.isEmpty();
    }));
    ASSERT_TRUE(Title(window).contains(QStringLiteral("世代[ 1 ]")));
    ASSERT_TRUE(PressUntil(m_display, window, QStringLiteral("ctrl+s"),
        [&] { return ReadFile(board).substr(17, 4) == std::string("\x01\x00\x00\x00", 4); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Copies().empty(); }, 2000))
        << "the restored copy outlived its save";

    for (int generation = 2; generation <= 4; ++generation)
        ASSERT_TRUE(PressUntil(m_display, window, QStringLiteral("F5"),
            [&] { return Title(window).contains(QStringLiteral("世代[ %1 ]").arg(generation)); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Copies().size() == 1; }, 5000));
    ASSERT_TRUE(PressUntil(m_display, window, QStringLiteral("ctrl+s"),
        [&] { return ReadFile(board).substr(17, 4) == std::string("\x04\x00\x00\x00", 4); }));
    // Several turns of the copies' timer: none comes back for the saved board.
    QTest::qWait(1000);
    End(SIGKILL);
    EXPECT_TRUE(Copies().empty());
    EXPECT_EQ(ReadFile(board).substr(17, 4), std::string("\x04\x00\x00\x00", 4));
}

// SIGKILL at any moment while auto-update runs on a 2000 x 2000 board and a 4 MB copy is written
// every 100 ms: a copy left under its name is always whole and names its board.
TEST_F(RecoveryProcess, ACopyIsWholeOrAbsentWhenTheProgramIsKilled)
{
    const std::string board = m_home.filePath(QStringLiteral("large.gwk")).toStdString();
    std::ofstream(board, std::ios::binary)
        << Board(2000, [](int i) { return char((i * 2654435761u >> 7) & 1); });
    const std::size_t whole = 21 + 2000u * 2000u + board.size() + 12;
    int kept = 0;
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        fs::remove_all(Folder());
        Launch({QString::fromStdString(board)}, 100);
        const QString window = WaitForWindow(m_display, QStringLiteral("large"));
        ASSERT_FALSE(window.isEmpty());
        ASSERT_TRUE(PressUntil(m_display, window, QStringLiteral("F6"),
            [&] { return !Title(window).contains(QStringLiteral("世代[ 0 ]")); }));
        QTest::qWait(300 + 250 * round);
        End(SIGKILL);
        for (const std::string& copy : Copies()) {
            const std::string bytes = ReadFile(copy);
            ASSERT_EQ(bytes.size(), whole);
            EXPECT_EQ(bytes.substr(bytes.size() - 8), "GWRECOV1");
            EXPECT_EQ(bytes.substr(21 + 2000u * 2000u, board.size()), board);
            ++kept;
        }
        // What the next start lists is whole too; a copy being written when the process died is
        // never listed.
        CRecoveryFolder later(Folder());
        EXPECT_EQ(later.Left().size(), Copies().size());
    }
    // Copies were being written all along: most rounds leave one.
    EXPECT_GE(kept, 3);
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
