#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A hook that is a variable, and one behind a getter and its setter, as the platform's are.
int g_nLimit = 100;
int* g_pService = nullptr;
int* GetService()
{
    return g_pService;
}
void SetService(int* service)
{
    g_pService = service;
}

// What the failing test saw while its guards were in place.
struct Seen {
    int limit = 0;
    int* service = nullptr;
    std::string folder;
    std::string variable;
};
Seen g_seen;
int g_nInstalled = 0;

// Installs both hooks, sets an environment variable that was unset and makes a temporary folder with a link
// to a file outside it, then fails the way an ASSERT does, leaving the function at once.
void InstallThenFailAnAssertion(const std::string& outside)
{
    const CTempDir dir("gw_support");
    fs::create_directory(dir / "inner");
    fs::create_symlink(outside, dir / "inner/link");
    const CScopedHook limit(g_nLimit, 7);
    const CScopedHook service(GetService, SetService, &g_nInstalled);
    const CScopedEnv variable("GW_TEST_SUPPORT_VARIABLE", "set");
    g_seen = {g_nLimit, GetService(), dir.Str(), std::getenv("GW_TEST_SUPPORT_VARIABLE")};
    FAIL() << "an assertion that ends the test early";
}

TEST(TestSupport, AFailedAssertionLeavesHooksAndEnvironmentAsTheyWereAndNoFolderBehind)
{
    const CTempDir outsideDir("gw_support_outside");
    // Static: the check for a fatal failure sees no local of the test.
    static std::string outside;
    outside = outsideDir / "kept.txt";
    std::ofstream(outside) << "kept";
    ASSERT_EQ(std::getenv("GW_TEST_SUPPORT_VARIABLE"), nullptr);
    int previous = 0;
    const CScopedHook installedBefore(GetService, SetService, &previous);

    EXPECT_FATAL_FAILURE(InstallThenFailAnAssertion(outside), "ends the test early");

    EXPECT_EQ(g_seen.limit, 7);
    EXPECT_EQ(g_seen.service, &g_nInstalled);
    EXPECT_EQ(g_nLimit, 100);
    EXPECT_EQ(GetService(), &previous);
    EXPECT_EQ(g_seen.variable, "set");
    EXPECT_EQ(std::getenv("GW_TEST_SUPPORT_VARIABLE"), nullptr);
    ASSERT_FALSE(g_seen.folder.empty());
    EXPECT_FALSE(fs::exists(g_seen.folder));
    // The link went, the file it named did not.
    EXPECT_TRUE(fs::exists(outside));
}

} // namespace
