#include "platform/DesktopEntry.h"
#include "platform/posix/XdgDesktop.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(XdgDesktop, ExecArgumentsComeBackUnchangedThroughQuotingAndEscapes)
{
    struct Case {
        const char* path;
        const char* exec;
    };
    const Case cases[] = {
        {"/usr/bin/Gridwick", "/usr/bin/Gridwick"},
        {"/opt/Game of Life/Gridwick", "\"/opt/Game of Life/Gridwick\""},
        {"/opt/100%/Gridwick", "/opt/100%%/Gridwick"},
        {"/opt/a\"b/$HOME/`x`", "\"/opt/a\\\\\"b/\\\\$HOME/\\\\`x\\\\`\""},
        {"/opt/back\\slash", "\"/opt/back\\\\\\\\slash\""},
        {"/opt/it's/Gridwick", "\"/opt/it's/Gridwick\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(QuoteDesktopExecArgument(c.path), c.exec);
        EXPECT_EQ(DesktopExecProgram(QuoteDesktopExecArgument(c.path) + " %f"), c.path);
    }
    EXPECT_EQ(DesktopExecProgram("\"/opt/unclosed %f"), "");
    EXPECT_EQ(DesktopExecProgram("   "), "");
}

TEST(XdgDesktop, RemoveTakesOnlyOurEntryOffASharedDefaultAndOnlyTheFilesNamed)
{
    CTempDir dir;
    const std::string config = dir / "config";
    fs::create_directories(config);
    CXdgDesktop desktop(dir / "data", config, {dir / "system"});
    const CXdgAssociation ours{"org.example.Ours.desktop", "application/x-example"};
    std::ofstream(config + "/mimeapps.list")
        << "[Default Applications]\napplication/x-example=org.example.Ours.desktop;other.desktop;\n";

    EXPECT_TRUE(desktop.Install({{"applications/org.example.Ours.desktop", "[Desktop Entry]\n"},
                                    {"applications/org.example.Other.desktop", "[Desktop Entry]\n"}},
        ours));
    EXPECT_EQ(desktop.DefaultApplications("application/x-example"),
        (std::vector<std::string>{"org.example.Ours.desktop", "other.desktop"}));

    EXPECT_TRUE(desktop.Remove({"applications/org.example.Ours.desktop", "icons/never-written.png"}, ours));
    EXPECT_EQ(
        ReadAll(config + "/mimeapps.list"), "[Default Applications]\napplication/x-example=other.desktop;\n");
    EXPECT_FALSE(fs::exists(dir / "data/applications/org.example.Ours.desktop"));
    EXPECT_TRUE(fs::exists(dir / "data/applications/org.example.Other.desktop"));
    EXPECT_FALSE(desktop.IsAnyLeft({"applications/org.example.Ours.desktop"}, ours));
}

TEST(XdgDesktop, AFileThatCannotBeWrittenIsReportedAndTheOthersAreWritten)
{
    CTempDir dir;
    CXdgDesktop desktop(dir / "data", dir / "config", {});
    // A folder where the file should be: it cannot be replaced by a file.
    fs::create_directories(dir / "data/applications/blocked.desktop");

    EXPECT_FALSE(desktop.Install({{"applications/blocked.desktop", "x"}, {"mime/packages/a.xml", "<x/>"}},
        {"blocked.desktop", "application/x-example"}));
    EXPECT_EQ(ReadAll(dir / "data/mime/packages/a.xml"), "<x/>");
    EXPECT_TRUE(fs::is_directory(dir / "data/applications/blocked.desktop"));
}

} // namespace
