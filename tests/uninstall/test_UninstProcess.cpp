// The built uninstaller run as a process: where no display can be opened it says so in one line,
// deletes nothing and ends with 0; --help and --version answer without any display, and end
// with 1 when their answer cannot be written.
#include "platform/posix/FolderRegistry.h"
#include "tests/support/ProcessEnvironment.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The test starts the built uninstaller itself, located through the build-directory macro, instead
// of calling its code in this process.
const char kProgram[] = GW_BINARY_DIR "/uninstall/uninst_gridwick";
// Profile key that SetUp creates under HKEY_CURRENT_USER and that NothingDeleted checks; the
// backslashes separate the levels of the key path.
const char kProfile[] = "Software\\SAVOKI.\\Gridwick\\Config";

// Each test gets a fresh temporary directory. The registry folder and the child's HOME and
// XDG_CONFIG_HOME all lie inside it, so keys made here are the ones the tested run could reach.
class UninstProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every path below is derived from m_home, so the test stops here if the directory could
        // not be created.
        ASSERT_TRUE(m_home.isValid());
        HKEY key = 0;
        // These two keys, a profile key and a file-extension key under the classes root, are the
        // markers NothingDeleted looks for after a run.
        ASSERT_EQ(m_registry.CreateKey(HKEY_CURRENT_USER, kProfile, &key), ERROR_SUCCESS);
        // Only the key's existence matters, so the handle is closed at once.
        m_registry.CloseKey(key);
        ASSERT_EQ(m_registry.CreateKey(HKEY_CLASSES_ROOT, ".gwk", &key), ERROR_SUCCESS);
        m_registry.CloseKey(key);
    }

    // Runs the uninstaller to its end with these variables added to an environment without a
    // display; false when it did not end by itself.
    bool Run(const std::vector<std::pair<const char*, QString>>& variables, const QStringList& args = {})
    {
        QProcessEnvironment env = EnvironmentWithoutDisplay();
        // These inserts come after the base environment, so they override it. The caller's
        // variables are inserted last, so a case can override them in turn, because insert
        // replaces an existing name.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.path());
        env.insert(QStringLiteral("HOME"), m_home.path());
        for (const auto& [name, value] : variables)
            env.insert(QString::fromUtf8(name), value);
        m_process.setProcessEnvironment(env);
        m_process.start(QString::fromUtf8(kProgram), args);
        // On a timeout the child is killed and reaped before returning false, so the callers'
        // ASSERT stops the test and no running process is left behind.
        if (!m_process.waitForFinished(20000)) {
            m_process.kill();
            m_process.waitForFinished();
            return false;
        }
        // Both streams are read only once the child has ended and are kept as std::string, so the
        // tests can use starts_with and find on them.
        m_out = QString::fromUtf8(m_process.readAllStandardOutput()).toStdString();
        m_err = QString::fromUtf8(m_process.readAllStandardError()).toStdString();
        return true;
    }

    // Answers true only when both marker keys from SetUp still exist.
    bool NothingDeleted()
    {
        return m_registry.KeyExists(HKEY_CURRENT_USER, kProfile)
            && m_registry.KeyExists(HKEY_CLASSES_ROOT, ".gwk");
    }

    QTemporaryDir m_home;
    // Declared after m_home, so it is built after m_home and its path comes from an existing
    // temporary directory.
    CFolderRegistry m_registry{m_home.filePath(QStringLiteral("gridwick/registry")).toStdString()};
    QProcess m_process;
    std::string m_out;
    std::string m_err;
};

struct NoDisplayCase {
    // Used as the gtest parameter name, so it must hold only letters, digits and underscores.
    const char* name;
    std::vector<std::pair<const char*, QString>> variables;
};

class UninstWithoutDisplay : public UninstProcess, public ::testing::WithParamInterface<NoDisplayCase> { };

TEST_P(UninstWithoutDisplay, SaysSoInOneLineDeletesNothingAndEndsWithZero)
{
    // ASSERT, so a run that hung does not go on to check exit codes of a killed process.
    ASSERT_TRUE(Run(GetParam().variables));
    EXPECT_EQ(m_process.exitStatus(), QProcess::NormalExit) << "ended by a signal: " << m_err;
    EXPECT_EQ(m_process.exitCode(), 0);
    // Exactly one newline in standard error means the message is a single line.
    EXPECT_EQ(std::count(m_err.begin(), m_err.end(), '\n'), 1) << m_err;
    EXPECT_TRUE(m_err.starts_with("uninst_gridwick: ")) << m_err;
    EXPECT_NE(m_err.find("nothing was deleted"), std::string::npos) << m_err;
    EXPECT_NE(m_err.find("xvfb-run"), std::string::npos) << m_err;
    EXPECT_EQ(m_out, "");
    EXPECT_TRUE(NothingDeleted());
}

// Four ways of having no usable display: nothing set, an X display nobody serves, the X11 platform
// with no display, and an unknown Qt platform.
INSTANTIATE_TEST_SUITE_P(Cases, UninstWithoutDisplay,
    ::testing::Values(NoDisplayCase{"NoneNamed", {}},
        NoDisplayCase{"DisplayThatCannotBeOpened", {{"DISPLAY", UnusedXDisplay()}}},
        NoDisplayCase{"X11PlatformWithoutDisplay", {{"QT_QPA_PLATFORM", QStringLiteral("xcb")}}},
        NoDisplayCase{"PlatformThatDoesNotExist", {{"QT_QPA_PLATFORM", QStringLiteral("no-such-platform")}}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(UninstProcess, HelpAndVersionAnswerOnStandardOutputWithoutAnyDisplay)
{
    // Each Run overwrites m_out and m_err, so each pair of checks sees only its own run.
    ASSERT_TRUE(Run({}, {QStringLiteral("--help")}));
    EXPECT_EQ(m_process.exitCode(), 0);
    EXPECT_TRUE(m_out.starts_with("Usage: uninst_gridwick")) << m_out;
    EXPECT_NE(m_out.find("GRIDWICK_LANG=en"), std::string::npos) << m_out;
    EXPECT_EQ(m_err, "");

    ASSERT_TRUE(Run({}, {QStringLiteral("--version")}));
    EXPECT_EQ(m_process.exitCode(), 0);
    EXPECT_TRUE(m_out.starts_with("uninst_gridwick 1.0.0\nCopyright (C) ")) << m_out;
    EXPECT_NE(m_out.find("\nLicense GPLv3+: GNU GPL version 3 or later"), std::string::npos) << m_out;
    EXPECT_EQ(m_err, "");
    EXPECT_TRUE(NothingDeleted());
}

TEST_F(UninstProcess, HelpAndVersionThatCannotBeWrittenEndWithOne)
{
    // This test uses its own QProcess without the fixture's HOME override. The markers are still
    // checked, so neither option may delete them.
    for (const char* option : {"--help", "--version"}) {
        SCOPED_TRACE(option);
        QProcess process;
        process.setProcessEnvironment(EnvironmentWithoutDisplay());
        // Every write to /dev/full fails with ENOSPC, whose message text is what standard error is
        // expected to carry.
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
        process.start(QString::fromUtf8(kProgram), {QString::fromLatin1(option)});
        ASSERT_TRUE(process.waitForFinished(20000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 1);
        EXPECT_EQ(process.readAllStandardError().toStdString(),
            "uninst_gridwick: write error: No space left on device\n");
        EXPECT_TRUE(NothingDeleted());
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The Qt application object is created before any test starts a QProcess.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
