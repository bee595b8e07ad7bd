// The built program run as a process on the offscreen platform: what it leaves in the registry
// after a start with a file, a damaged file and "-Unregister", and the missing-display message.
// A running program is ended with SIGTERM, which ends it as closing its window does, and so does
// every other signal that ends a program; a board left by an ended run waits for its answer.
#include "platform/posix/FolderRegistry.h"
#include "platform/posix/RecoveryFolder.h"
#include "tests/support/ProcessEnvironment.h"
#include "tests/support/Xdotool.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sys/resource.h>

namespace {

const char kProgram[] = GW_GRIDWICK_PROGRAM;
const char kProfile[] = "Software\\SAVOKI.\\Gridwick";

class GridwickProcess : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_home.isValid()); }

    QProcessEnvironment Environment(bool withDisplay = true) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        if (withDisplay)
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.path());
        env.insert(QStringLiteral("XDG_STATE_HOME"), m_home.filePath(QStringLiteral("state")));
        return env;
    }

    void Launch(const QStringList& args)
    {
        m_process.setProcessEnvironment(Environment());
        m_process.start(QString::fromUtf8(kProgram), args);
        ASSERT_TRUE(m_process.waitForStarted(5000));
    }

    // Waits until start-up has written the shell registration, then a little for what follows.
    void WaitForStartUp()
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return Registry().KeyExists(HKEY_CLASSES_ROOT, ".gwk"); }, 10000));
        QTest::qWait(500);
    }

    // Ends the running program with signal; its exit code.
    int Terminate(int signal = SIGTERM)
    {
        // A program that has ended has no process id: kill(0) would end this test's whole group.
        const auto pid = static_cast<pid_t>(m_process.processId());
        EXPECT_EQ(m_process.state(), QProcess::Running);
        if (pid > 0)
            ::kill(pid, signal);
        EXPECT_TRUE(m_process.waitForFinished(10000));
        EXPECT_EQ(m_process.exitStatus(), QProcess::NormalExit);
        return m_process.exitCode();
    }

    CFolderRegistry Registry() const
    {
        return CFolderRegistry(m_home.filePath(QStringLiteral("gridwick/registry")).toStdString());
    }

    std::optional<std::string> RecentFile(int number) const
    {
        CFolderRegistry registry = Registry();
        HKEY key = 0;
        if (registry.OpenKey(HKEY_CURRENT_USER, std::string(kProfile) + "\\Recent File List", &key)
            != ERROR_SUCCESS)
            return std::nullopt;
        std::string value;
        const LONG result = registry.QueryStringValue(key, "File" + std::to_string(number), &value);
        registry.CloseKey(key);
        return result == ERROR_SUCCESS ? std::optional<std::string>(value) : std::nullopt;
    }

    QString WriteBoardFile(const char* name, const QByteArray& bytes) const
    {
        const QString path = m_home.filePath(QString::fromUtf8(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Where the program keeps boards for a later start.
    std::string RecoveryFolder() const
    {
        return m_home.filePath(QStringLiteral("state/gridwick")).toStdString();
    }

    std::vector<std::string> RecoveryFiles() const
    {
        std::vector<std::string> files;
        std::error_code error;
        for (std::filesystem::directory_iterator it(RecoveryFolder(), error), end; !error && it != end;
             it.increment(error))
            files.push_back(it->path().string());
        return files;
    }

    QTemporaryDir m_home;
    QProcess m_process;
};

// A 10 x 10 board at generation 0 without its last cell byte.
QByteArray TruncatedBoard()
{
    QByteArray bytes;
    bytes.append(char(12));
    bytes.append("Gridwick0000");
    bytes.append("\x0a\x00\x0a\x00\x00\x00\x00\x00", 8);
    bytes.append(QByteArray(99, '\0'));
    return bytes;
}

} // namespace

TEST_F(GridwickProcess, AnEmptyFileOpensAndEntersTheRecentFilesAtTheEnd)
{
    const QString path = WriteBoardFile("empty.gwk", QByteArray());
    Launch({path});
    WaitForStartUp();
    EXPECT_EQ(Terminate(), 0);
    EXPECT_EQ(RecentFile(1), path.toStdString());
    CFolderRegistry registry = Registry();
    EXPECT_TRUE(registry.KeyExists(HKEY_CLASSES_ROOT, "Gridwick.Document\\shell\\open\\command"));
    EXPECT_TRUE(registry.KeyExists(HKEY_CURRENT_USER, std::string(kProfile) + "\\Config"));
}

TEST_F(GridwickProcess, ADamagedFileIsReportedAndNeverOpened)
{
    const QString path = WriteBoardFile("short.gwk", TruncatedBoard());
    Launch({path});
    WaitForStartUp();
    // The report waits for its answer: the program is still there.
    EXPECT_EQ(m_process.state(), QProcess::Running);
    EXPECT_EQ(Terminate(), 0);
    EXPECT_EQ(RecentFile(1), std::nullopt);
}

TEST_F(GridwickProcess, UnregisterRemovesTheRegistrationAndTheProfile)
{
    const QString path = WriteBoardFile("empty.gwk", QByteArray());
    Launch({path});
    WaitForStartUp();
    ASSERT_EQ(Terminate(), 0);
    ASSERT_TRUE(Registry().KeyExists(HKEY_CURRENT_USER, kProfile));

    Launch({QStringLiteral("-Unregister")});
    // The registration goes, then the program waits on its message.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !Registry().KeyExists(HKEY_CURRENT_USER, "Software\\SAVOKI."); }, 10000));
    QTest::qWait(300);
    EXPECT_EQ(Terminate(), 0);
    CFolderRegistry registry = Registry();
    for (const char* key : {".gwk", "Gridwick.Document"})
        EXPECT_FALSE(registry.KeyExists(HKEY_CLASSES_ROOT, key)) << key;
    // Nothing is written on the way out after unregistering.
    EXPECT_FALSE(registry.KeyExists(HKEY_CURRENT_USER, "Software\\SAVOKI."));
}

// Under a low file-size limit the program starts, runs and ends as ever: the files that do not
// fit (the larger icons) are not written, and no temporary file is left behind.
TEST_F(GridwickProcess, ALowFileSizeLimitNeverEndsTheProgram)
{
    const QString path = WriteBoardFile("empty.gwk", QByteArray());
    const QString data = m_home.filePath(QStringLiteral("data"));
    QProcessEnvironment env = Environment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), data);
    m_process.setProcessEnvironment(env);
    m_process.setChildProcessModifier([] {
        struct rlimit limit { };
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 2048;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    m_process.start(QString::fromUtf8(kProgram), {path});
    ASSERT_TRUE(m_process.waitForStarted(5000));
    WaitForStartUp();
    // The desktop files follow the registry's keys; a loaded machine may take a while.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return QFileInfo::exists(
                data + QStringLiteral("/applications/io.github.gridwick.Gridwick.Local.desktop"));
        },
        10000));
    EXPECT_EQ(Terminate(), 0);
    EXPECT_EQ(RecentFile(1), path.toStdString());
    QStringList written;
    QDirIterator files(data, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (files.hasNext())
        written << QFileInfo(files.next()).fileName();
    EXPECT_TRUE(written.contains(QStringLiteral("io.github.gridwick.Gridwick.Local.desktop")))
        << written.join(u' ').toStdString();
    EXPECT_TRUE(written.filter(QStringLiteral(".tmp")).isEmpty()) << written.join(u' ').toStdString();
}

TEST_F(GridwickProcess, WithoutADisplayItSaysHowToRunIt)
{
    m_process.setProcessEnvironment(Environment(false));
    m_process.start(QString::fromUtf8(kProgram), {});
    ASSERT_TRUE(m_process.waitForFinished(10000));
    EXPECT_EQ(m_process.exitCode(), 1);
    const QString said = QString::fromUtf8(m_process.readAllStandardError());
    EXPECT_TRUE(said.contains(QStringLiteral("QT_QPA_PLATFORM=vnc"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("xvfb-run"))) << said.toStdString();
    EXPECT_EQ(said.count(u'\n'), 1);
}

// A display that is named but cannot be opened, or a platform that cannot start, gets the same
// one line as no display at all, not an abort.
TEST_F(GridwickProcess, WithADisplayThatCannotBeOpenedItSaysSoInOneLine)
{
    const std::pair<const char*, QString> kCases[] = {
        {"DISPLAY", UnusedXDisplay()},
        {"QT_QPA_PLATFORM", QStringLiteral("no-such-platform")},
    };
    for (const auto& [name, value] : kCases) {
        QProcessEnvironment env = Environment(false);
        env.insert(QString::fromUtf8(name), value);
        m_process.setProcessEnvironment(env);
        m_process.start(QString::fromUtf8(kProgram), {});
        ASSERT_TRUE(m_process.waitForFinished(20000)) << name;
        EXPECT_EQ(m_process.exitStatus(), QProcess::NormalExit) << name;
        EXPECT_EQ(m_process.exitCode(), 1) << name;
        const QString said = QString::fromUtf8(m_process.readAllStandardError());
        EXPECT_TRUE(said.startsWith(QStringLiteral("Gridwick: "))) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("xvfb-run"))) << said.toStdString();
        EXPECT_EQ(said.count(u'\n'), 1) << said.toStdString();
        EXPECT_FALSE(Registry().KeyExists(HKEY_CLASSES_ROOT, ".gwk")) << name;
    }
}

// Qt's switch -platform chooses the platform as QT_QPA_PLATFORM does, and over it: with it no
// display variable is needed, and the platform it names is the one reported when it cannot start.
TEST_F(GridwickProcess, QtsPlatformSwitchCountsAsTheVariableDoes)
{
    m_process.setProcessEnvironment(Environment(false));
    m_process.start(QString::fromUtf8(kProgram),
        {QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("-Embedding")});
    ASSERT_TRUE(m_process.waitForFinished(20000));
    EXPECT_EQ(m_process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_process.exitCode(), 0);
    QString said = QString::fromUtf8(m_process.readAllStandardError());
    EXPECT_FALSE(said.contains(QStringLiteral("no display"))) << said.toStdString();
    EXPECT_TRUE(Registry().KeyExists(HKEY_CLASSES_ROOT, ".gwk"));

    m_process.setProcessEnvironment(Environment(true));
    m_process.start(QString::fromUtf8(kProgram),
        {QStringLiteral("--platform"), QStringLiteral("xcb"), QStringLiteral("-Embedding")});
    ASSERT_TRUE(m_process.waitForFinished(20000));
    EXPECT_EQ(m_process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_process.exitCode(), 1);
    said = QString::fromUtf8(m_process.readAllStandardError());
    EXPECT_TRUE(
        said.contains(QStringLiteral("no display (the platform \"xcb\" needs DISPLAY, which is unset)")))
        << said.toStdString();
    EXPECT_EQ(said.count(u'\n'), 1) << said.toStdString();
}

TEST_F(GridwickProcess, HelpAndVersionAnswerOnStandardOutputWithoutAnyDisplay)
{
    m_process.setProcessEnvironment(Environment(false));
    m_process.start(QString::fromUtf8(kProgram), {QStringLiteral("--help")});
    ASSERT_TRUE(m_process.waitForFinished(10000));
    EXPECT_EQ(m_process.exitCode(), 0);
    const QString usage = QString::fromUtf8(m_process.readAllStandardOutput());
    EXPECT_TRUE(usage.startsWith(QStringLiteral("Usage: Gridwick"))) << usage.toStdString();
    EXPECT_TRUE(usage.contains(QStringLiteral("GRIDWICK_LANG=en"))) << usage.toStdString();
    EXPECT_TRUE(m_process.readAllStandardError().isEmpty());

    m_process.start(QString::fromUtf8(kProgram), {QStringLiteral("--version")});
    ASSERT_TRUE(m_process.waitForFinished(10000));
    EXPECT_EQ(m_process.exitCode(), 0);
    const std::string version = m_process.readAllStandardOutput().toStdString();
    EXPECT_TRUE(version.starts_with("Gridwick 1.0.0\nCopyright (C) ")) << version;
    EXPECT_NE(version.find("\nLicense GPLv3+: GNU GPL version 3 or later"), std::string::npos) << version;
    EXPECT_TRUE(m_process.readAllStandardError().isEmpty());
    EXPECT_FALSE(Registry().KeyExists(HKEY_CLASSES_ROOT, ".gwk"));
}

TEST_F(GridwickProcess, HelpAndVersionThatCannotBeWrittenEndWithOne)
{
    for (const char* option : {"--help", "--version"}) {
        SCOPED_TRACE(option);
        QProcess process;
        process.setProcessEnvironment(Environment(false));
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
        process.start(QString::fromUtf8(kProgram), {QString::fromLatin1(option)});
        ASSERT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 1);
        EXPECT_EQ(
            process.readAllStandardError().toStdString(), "Gridwick: write error: No space left on device\n");
    }
}

// Each signal by which the environment ends a program ends Gridwick as closing its window does
// (exit code 0, the recent-file list written), not by the signal; an unmodified board leaves no
// copy behind.
TEST_F(GridwickProcess, EveryEndingSignalEndsItAsClosingItsWindowDoes)
{
    const QString path = WriteBoardFile("board.gwk", QByteArray());
    for (const int signal :
        {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGXCPU, SIGPWR, SIGUSR1, SIGUSR2, SIGALRM, SIGRTMIN}) {
        SCOPED_TRACE(signal);
        std::filesystem::remove_all(m_home.filePath(QStringLiteral("gridwick/registry")).toStdString());
        Launch({path});
        WaitForStartUp();
        EXPECT_EQ(Terminate(signal), 0);
        EXPECT_EQ(RecentFile(1), path.toStdString());
        EXPECT_TRUE(RecoveryFiles().empty());
    }
}

// A board that an ended run left is asked about before anything else; a signal while the question
// waits ends the program and leaves the board for the next start.
TEST_F(GridwickProcess, ABoardLeftBehindStaysWhenTheRunEndsBeforeItsAnswer)
{
    const std::vector<unsigned char> board(121, 0);
    ASSERT_TRUE(CRecoveryFolder(RecoveryFolder()).Keep("/boards/glider.gwk", board));
    ASSERT_EQ(RecoveryFiles().size(), 1u);
    const std::string file = RecoveryFiles()[0];
    std::ifstream in(file, std::ios::binary);
    const std::string before(std::istreambuf_iterator<char>(in), {});
    Launch({});
    WaitForStartUp();
    EXPECT_EQ(Terminate(), 0);
    ASSERT_EQ(RecoveryFiles(), std::vector<std::string>{file});
    std::ifstream again(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), before);
}

namespace {

// The first window on display whose name matches pattern, once there is one within ms.
QString WaitForWindow(const QString& display, const QString& pattern, int ms = 20000)
{
    QString window;
    [[maybe_unused]] const bool found = QTest::qWaitFor(
        [&] {
            window = Xdotool({QStringLiteral("search"), QStringLiteral("--name"), pattern}, display)
                         .output.section(u'\n', 0, 0);
            return !window.isEmpty();
        },
        ms);
    return window;
}

// Presses key in window until done() says that it took effect (a window manager would have
// given the window the focus; here it is given by hand, and the first key may come before the
// program has seen the focus arrive).
bool PressUntil(
    const QString& display, const QString& window, const QString& key, const std::function<bool()>& done)
{
    for (int attempt = 0; attempt < 10; ++attempt) {
        Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window}, display);
        QTest::qWait(200);
        Xdotool({QStringLiteral("key"), key}, display);
        if (QTest::qWaitFor(done, 2000))
            return true;
    }
    return false;
}

} // namespace

// The end of an X session without a session manager: the X server goes, Qt ends the program
// with exit(), and the modified board is kept as on a signal.
TEST_F(GridwickProcess, LosingTheDisplayKeepsTheModifiedBoard)
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "needs Xvfb and xdotool";
    const QString display = UnusedXDisplay();
    QProcess xvfb;
    // Ended as a server is, so that it leaves no lock file behind, also when the test fails.
    const std::unique_ptr<QProcess, void (*)(QProcess*)> stopXvfb(&xvfb, [](QProcess* server) {
        server->terminate();
        server->waitForFinished(10000);
    });
    xvfb.start(QStringLiteral("Xvfb"),
        {display, QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("800x600x24"),
            QStringLiteral("-noreset"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    ASSERT_TRUE(xvfb.waitForStarted(5000));
    // Ready once a client can ask it for its size.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !Xdotool({QStringLiteral("getdisplaygeometry")}, display).output.isEmpty(); }, 10000));

    // A board that an ended run left; brought back, it is modified, and F5 steps it once.
    std::vector<unsigned char> board(121, 0);
    const char header[] = "\x0cGridwick0000\x0a\x00\x0a\x00";
    std::copy(header, header + 17, board.begin());
    const QString path
        = WriteBoardFile("glider.gwk", QByteArray(reinterpret_cast<const char*>(board.data()), 121));
    ASSERT_TRUE(CRecoveryFolder(RecoveryFolder()).Keep(path.toStdString(), board));

    QProcessEnvironment env = Environment(false);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), display);
    m_process.setProcessEnvironment(env);
    m_process.start(QString::fromUtf8(kProgram), {});
    ASSERT_TRUE(m_process.waitForStarted(5000));
    const QString question = WaitForWindow(display, QStringLiteral("^Gridwick$"));
    ASSERT_FALSE(question.isEmpty()) << m_process.readAllStandardError().toStdString();
    QString window;
    ASSERT_TRUE(PressUntil(display, question, QStringLiteral("Return"), [&] {
        window = WaitForWindow(display, QStringLiteral("glider"), 0);
        return !window.isEmpty();
    }));
    ASSERT_TRUE(PressUntil(display, window, QStringLiteral("F5"), [&] {
        return Xdotool({QStringLiteral("getwindowname"), window}, display)
            .output.contains(QStringLiteral("世代[ 1 ]"));
    }));

    xvfb.terminate();
    ASSERT_TRUE(xvfb.waitForFinished(10000));
    ASSERT_TRUE(m_process.waitForFinished(10000));
    EXPECT_EQ(m_process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_process.exitCode(), 1);
    // The copy holds the board as it was at the end: one generation on, and its path.
    ASSERT_EQ(RecoveryFiles().size(), 1u);
    std::ifstream in(RecoveryFiles()[0], std::ios::binary);
    const std::string copy(std::istreambuf_iterator<char>(in), {});
    ASSERT_GE(copy.size(), 121u + path.size());
    EXPECT_EQ(copy.substr(17, 4), std::string("\x01\x00\x00\x00", 4));
    EXPECT_EQ(copy.substr(121, static_cast<std::size_t>(path.size())), path.toStdString());
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
