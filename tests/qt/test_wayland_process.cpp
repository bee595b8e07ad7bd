// The built program on Wayland: started under a headless Weston of its own on Qt's wayland
// platform, it shows its board-size dialog under the desktop entry's app id, and SIGTERM ends it
// cleanly. Skipped, saying why, only where Weston itself cannot start. And the line for a Wayland
// desktop without Qt's Wayland platform.
#include "tests/support/ProcessEnvironment.h"
#include "tests/support/ScopedMount.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <utility>

namespace {

const char kProgram[] = GW_GRIDWICK_PROGRAM;
const QString kSocket = QStringLiteral("gridwick-test");

class WaylandProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_runtime.isValid());
        ASSERT_TRUE(m_home.isValid());
        // The compositor and its clients insist on a runtime folder that only its owner may enter.
        ASSERT_TRUE(
            QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QString weston = QStandardPaths::findExecutable(QStringLiteral("weston"));
        if (weston.isEmpty())
            GTEST_SKIP() << "weston is not installed (scripts/setup installs it)";
        QProcessEnvironment env = EnvironmentWithoutDisplay();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        m_weston.setProcessEnvironment(env);
        m_weston.setProcessChannelMode(QProcess::MergedChannels);
        m_weston.start(weston,
            {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--socket=") + kSocket,
                QStringLiteral("--idle-time=0")});
        const QString socket = m_runtime.filePath(kSocket);
        if (!m_weston.waitForStarted(5000)
            || !QTest::qWaitFor(
                [&] { return QFile::exists(socket) || m_weston.state() != QProcess::Running; }, 10000)
            || !QFile::exists(socket)) {
            const QString said = QString::fromUtf8(m_weston.readAll());
            GTEST_SKIP() << "weston cannot start here: " << said.right(400).toStdString();
        }
    }

    void TearDown() override
    {
        if (m_gridwick.state() != QProcess::NotRunning) {
            m_gridwick.kill();
            m_gridwick.waitForFinished(5000);
        }
        if (m_weston.state() != QProcess::NotRunning) {
            m_weston.terminate();
            if (!m_weston.waitForFinished(5000)) {
                m_weston.kill();
                m_weston.waitForFinished(5000);
            }
        }
    }

    QTemporaryDir m_runtime;
    QTemporaryDir m_home;
    QProcess m_weston;
    QProcess m_gridwick;
};

TEST_F(WaylandProcess, ShowsTheBoardSizeDialogUnderTheDesktopEntrysAppIdAndEndsOnSigterm)
{
    QProcessEnvironment env = EnvironmentWithoutDisplay();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), kSocket);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    env.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
    // Qt's Wayland plugin leaves some of libwayland's objects to the end of the process and is
    // unloaded before the leak check runs, which then cannot tell whose they are. The program's
    // own leaks are checked on the offscreen platform.
    QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    env.insert(QStringLiteral("ASAN_OPTIONS"),
        asan + (asan.isEmpty() ? "" : ":") + QStringLiteral("detect_leaks=0"));
    env.insert(QStringLiteral("HOME"), m_home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
    m_gridwick.setProcessEnvironment(env);
    m_gridwick.start(QString::fromUtf8(kProgram), {});
    ASSERT_TRUE(m_gridwick.waitForStarted(5000));

    // The protocol log on standard error: the dialog's toplevel gets its title and the app id,
    // and the compositor configures it, which it does for a window that is being shown.
    QByteArray log;
    const QByteArray title = QStringLiteral("set_title(\"盤面ｻｲｽﾞの入力\")").toUtf8();
    const QByteArray appId = QByteArrayLiteral("set_app_id(\"io.github.gridwick.Gridwick\")");
    auto shown = [&] {
        log += m_gridwick.readAllStandardError();
        const qsizetype at = log.indexOf(title);
        return at >= 0 && log.indexOf(appId, at) >= 0 && log.indexOf(".configure(", at) >= 0;
    };
    EXPECT_TRUE(QTest::qWaitFor(shown, 30000)) << log.right(2000).toStdString();
    EXPECT_FALSE(log.contains("set_app_id(\"Gridwick\")"));
    // Qt's title bar offers maximize here whatever the dialog's flags say: the dialog sets no
    // maximum size, so that the size the compositor configures for the maximized state can be
    // taken (a fixed size there is a protocol error that ends the program).
    EXPECT_TRUE(log.contains("set_max_size(0, 0)")) << log.right(2000).toStdString();

    ASSERT_EQ(m_gridwick.state(), QProcess::Running) << log.right(2000).toStdString();
    ::kill(static_cast<pid_t>(m_gridwick.processId()), SIGTERM);
    ASSERT_TRUE(m_gridwick.waitForFinished(20000));
    log += m_gridwick.readAllStandardError();
    EXPECT_EQ(m_gridwick.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_gridwick.exitCode(), 0) << log.right(3000).toStdString();
    // Its windows went away through the protocol, not with a broken connection.
    EXPECT_TRUE(log.contains("xdg_toplevel@") && log.contains(".destroy()")) << log.right(2000).toStdString();
    EXPECT_FALSE(log.contains("wl_display@1.error(")) << log.right(2000).toStdString();
}

// Without Qt's Wayland platform (here: every platform plugin hidden under an empty folder, in a
// mount namespace of the test's own), a Wayland desktop, or Wayland asked for by name, gets one
// line naming the package that brings it, not the advice to run the program on a desktop.
TEST(WaylandWithoutItsPlatform, TheOneLineNamesTheMissingPackage)
{
    const std::string platforms
        = (QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms")).toStdString();
    const CScopedMount hidden = CScopedMount::Tmpfs(platforms);
    if (!hidden.IsMounted())
        GTEST_SKIP() << "cannot hide Qt's platform plugins: " << hidden.Error();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const std::pair<const char*, const char*> cases[] = {
        {"WAYLAND_DISPLAY", "wayland-0"}, {"QT_QPA_PLATFORM", "wayland"}, {"QT_QPA_PLATFORM", "wayland-egl"}};
    for (const auto& [name, value] : cases) {
        SCOPED_TRACE(std::string(name) + "=" + value);
        QProcessEnvironment env = EnvironmentWithoutDisplay();
        env.insert(QString::fromUtf8(name), QString::fromUtf8(value));
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
        QProcess gridwick;
        gridwick.setProcessEnvironment(env);
        gridwick.start(QString::fromUtf8(kProgram), {});
        ASSERT_TRUE(gridwick.waitForFinished(20000));
        EXPECT_EQ(gridwick.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(gridwick.exitCode(), 1);
        const QString said = QString::fromUtf8(gridwick.readAllStandardError());
        EXPECT_TRUE(said.startsWith(QStringLiteral("Gridwick: "))) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("qt6-wayland"))) << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("no display"))) << said.toStdString();
        EXPECT_EQ(said.count(u'\n'), 1) << said.toStdString();
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
