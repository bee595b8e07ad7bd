// A fixed-size dialog on Wayland, maximized with a real click: Weston's X11 backend nested in
// Xvfb takes xdotool's pointer, Weston's debug protocol (weston-debug scene-graph) tells where
// its shell placed the dialog, and the click lands on the maximize button of Qt's title bar.
// Gridwick goes on running (no protocol error) and ends cleanly on SIGTERM.
#include "tests/support/ProcessEnvironment.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

namespace {

const char kProgram[] = GW_GRIDWICK_PROGRAM;
const QString kSocket = QStringLiteral("wayland-recovery-1");

// Qt's title bar (bradient): margins 3, 30, 3, 3; buttons 18 wide, 5 apart, 8 from the right
// edge: maximize is the second from the right, centred in the top margin.
constexpr int kMaximizeFromRight = 3 + 8 + 18 + 5 + 9;
constexpr int kButtonRow = 15;

QString RunTool(const QString& program, const QStringList& args, const QProcessEnvironment& env)
{
    QProcess tool;
    tool.setProcessEnvironment(env);
    tool.start(program, args);
    if (!tool.waitForFinished(10000))
        tool.kill();
    return QString::fromUtf8(tool.readAllStandardOutput());
}

class WaylandMaximize : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* tool : {"Xvfb", "xdotool", "weston", "weston-debug"})
            if (QStandardPaths::findExecutable(QString::fromUtf8(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed";
        ASSERT_TRUE(m_runtime.isValid());
        ASSERT_TRUE(
            QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // The server takes a display no one else holds and says which: no race with other tests.
        m_xvfb.start(QStringLiteral("Xvfb"),
            {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-noreset"),
                QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        ASSERT_TRUE(m_xvfb.waitForStarted(5000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_xvfb.canReadLine(); }, 10000)) << "Xvfb named no display";
        m_display = QStringLiteral(":") + QString::fromLatin1(m_xvfb.readLine()).trimmed();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return !RunTool(QStringLiteral("xdotool"), {QStringLiteral("getdisplaygeometry")}, X())
                            .isEmpty();
            },
            10000));

        // Weston's output window is the X server's only window, at its top left: the pointer's
        // place on the X screen is its place on Weston's output.
        m_weston.setProcessEnvironment(Compositor());
        m_weston.setProcessChannelMode(QProcess::MergedChannels);
        m_weston.start(QStringLiteral("weston"),
            {QStringLiteral("--backend=x11-backend.so"), QStringLiteral("--width=800"),
                QStringLiteral("--height=600"), QStringLiteral("--socket=") + kSocket,
                QStringLiteral("--idle-time=0"), QStringLiteral("--debug")});
        const QString socket = m_runtime.filePath(kSocket);
        if (!m_weston.waitForStarted(5000)
            || !QTest::qWaitFor(
                [&] { return QFile::exists(socket) || m_weston.state() != QProcess::Running; }, 15000)
            || !QFile::exists(socket))
            GTEST_SKIP() << "weston cannot start here: " << m_weston.readAll().right(400).toStdString();
    }

    void TearDown() override
    {
        for (QProcess* process : {&m_gridwick, &m_weston, &m_xvfb}) {
            if (process->state() == QProcess::NotRunning)
                continue;
            process->terminate();
            if (!process->waitForFinished(5000)) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
    }

    QProcessEnvironment X() const
    {
        QProcessEnvironment env = EnvironmentWithoutDisplay();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        return env;
    }

    QProcessEnvironment Compositor() const
    {
        QProcessEnvironment env = X();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        return env;
    }

    // The place of the toplevel whose title is title on Weston's output: left, top, right, bottom.
    QList<int> Placed(const QString& title) const
    {
        QProcessEnvironment env = Compositor();
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), kSocket);
        const QString graph = RunTool(QStringLiteral("timeout"),
            {QStringLiteral("3"), QStringLiteral("weston-debug"), QStringLiteral("scene-graph")}, env);
        const qsizetype at = graph.indexOf(QStringLiteral("top-level window '") + title + u'\'');
        if (at < 0)
            return {};
        const QRegularExpressionMatch place = QRegularExpression(
            QStringLiteral("position: \\((-?\\d+), (-?\\d+)\\) -> \\((-?\\d+), (-?\\d+)\\)"))
                                                  .match(graph, at);
        if (!place.hasMatch())
            return {};
        return {place.captured(1).toInt(), place.captured(2).toInt(), place.captured(3).toInt(),
            place.captured(4).toInt()};
    }

    QTemporaryDir m_runtime;
    QTemporaryDir m_home;
    QString m_display;
    QProcess m_xvfb;
    QProcess m_weston;
    QProcess m_gridwick;
};

} // namespace

TEST_F(WaylandMaximize, MaximizingTheBoardSizeDialogLeavesGridwickRunning)
{
    QProcessEnvironment env = Compositor();
    env.remove(QStringLiteral("DISPLAY"));
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), kSocket);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    env.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
    // As in the other Wayland tests: libwayland's objects outlive Qt's plugin.
    const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    env.insert(QStringLiteral("ASAN_OPTIONS"),
        asan + (asan.isEmpty() ? "" : ":") + QStringLiteral("detect_leaks=0"));
    env.insert(QStringLiteral("HOME"), m_home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_STATE_HOME"), m_home.filePath(QStringLiteral("state")));
    m_gridwick.setProcessEnvironment(env);
    m_gridwick.start(QString::fromUtf8(kProgram), {});
    ASSERT_TRUE(m_gridwick.waitForStarted(5000));

    const QString title = QStringLiteral("盤面ｻｲｽﾞの入力");
    QList<int> placed;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            placed = Placed(title);
            return !placed.isEmpty();
        },
        30000))
        << m_gridwick.readAllStandardError().right(2000).toStdString();
    // Drawn and shown: the view has its full size.
    QTest::qWait(1000);
    placed = Placed(title);
    ASSERT_EQ(placed.size(), 4);
    const int x = placed[2] - kMaximizeFromRight;
    const int y = placed[1] + kButtonRow;
    RunTool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(x), QString::number(y)},
        X());
    QTest::qWait(300);
    RunTool(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")}, X());

    QByteArray log;
    const auto maximized = [&] {
        log += m_gridwick.readAllStandardError();
        return log.contains("set_maximized()") || m_gridwick.state() != QProcess::Running;
    };
    EXPECT_TRUE(QTest::qWaitFor(maximized, 10000)) << "the click did not reach maximize: " << x << "," << y;
    // The compositor's maximized size is taken: the dialog fills the output below the panel.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QList<int> now = Placed(title);
            return now.size() == 4 && now[2] - now[0] == 800;
        },
        10000));
    QTest::qWait(1000);
    log += m_gridwick.readAllStandardError();
    ASSERT_EQ(m_gridwick.state(), QProcess::Running) << log.right(3000).toStdString();
    EXPECT_FALSE(log.contains("error(")) << log.right(3000).toStdString();

    ::kill(static_cast<pid_t>(m_gridwick.processId()), SIGTERM);
    ASSERT_TRUE(m_gridwick.waitForFinished(20000));
    EXPECT_EQ(m_gridwick.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_gridwick.exitCode(), 0);
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
