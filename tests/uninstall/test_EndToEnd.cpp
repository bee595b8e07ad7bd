// Gridwick writes its registration and settings into the folder registry as it does at start-up
// and exit; the uninstaller's cleanup then leaves nothing of them.
#include "tests/app/AppTestSupport.h"

#include "app/CGridwickApp.h"
#include "platform/posix/FolderRegistry.h"
#include "platform/system/SystemServices.h"
#include "res/Resource.h"
#include "res/Resources.h"
#include "tests/support/TempDir.h"
#include "tests/support/fakes/FakeMessageService.h"
#include "tests/support/fakes/ScriptedDialogRunner.h"
#include "uninstall/RemoveRegistryData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Every folder below the registry root, relative to it.
std::vector<std::string> Folders(const fs::path& root)
{
    // Only directories count, so .values files don't appear in the list.
    std::vector<std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_directory())
            out.push_back(fs::relative(entry.path(), root).string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST(UninstEndToEnd, CleanupRemovesWhatAStartAndExitOfGridwickWrote)
{
    const CTempDir home("gw_e2e");
    const fs::path root = home / "registry";
    const std::string board = home / "glider.gwk";
    {
        // A board file to open, so that the recent-file list has an entry.
        std::vector<char> bytes{12};
        for (char c : std::string("Gridwick0000"))
            bytes.push_back(c);
        for (char c : {10, 0, 10, 0, 0, 0, 0, 0})
            bytes.push_back(c);
        bytes.resize(bytes.size() + 100, 0);
        std::ofstream(board, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    {
        EventLog log;
        FakeMessageService messages;
        ScriptedDialogRunner dialogs{FindDialogTemplate};
        FakeFrameHost host{log};
        CGridwickApp app;
        app.SetSystemServices(CreateSystemServices());
        // Here the app owns the registry, which lives only through the run.
        app.SetRegistry(std::make_shared<CFolderRegistry>(root.string()));
        const char* argv[] = {"Gridwick", board.c_str()};
        CCommandLineInfo info;
        ParseCommandLine(2, argv, info);
        ASSERT_TRUE(app.InitInstance(info, host, "/opt/gridwick/bin/Gridwick"));
        app.ExitInstance();
    }
    // A new registry object on the same root reads what the app wrote to disk.
    CFolderRegistry registry(root.string());
    ASSERT_TRUE(registry.KeyExists(HKEY_CLASSES_ROOT, ".gwk"));
    ASSERT_TRUE(registry.KeyExists(HKEY_CURRENT_USER, "Software\\SAVOKI.\\Gridwick\\Config"));
    ASSERT_TRUE(registry.KeyExists(HKEY_CURRENT_USER, "Software\\SAVOKI.\\Gridwick\\Recent File List"));

    RemoveRegistryData(registry);

    EXPECT_FALSE(IsRegistryDataLeft(registry));
    // Only the four shared folders stay; everything the app added is gone.
    const std::vector<std::string> left{
        "HKEY_CLASSES_ROOT", "HKEY_CLASSES_ROOT/CLSID", "HKEY_CURRENT_USER", "HKEY_CURRENT_USER/Software"};
    EXPECT_EQ(Folders(root), left);
}

} // namespace
