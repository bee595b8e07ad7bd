// The recovery folder: one copy per run, replaced in one step; copies of running programs are not
// listed; a file without the record is not offered.
#include "platform/posix/RecoveryFolder.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

namespace fs = std::filesystem;

namespace {

std::vector<unsigned char> Bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(RecoveryFolder, ARunKeepsOneCopyThatOthersListOnlyOnceTheRunHasEnded)
{
    const CTempDir dir{"gw_recovery"};
    const std::string folder = dir / "state/gridwick";
    auto first = std::make_unique<CRecoveryFolder>(folder);
    ASSERT_EQ(first->Keep("/boards/a.gwk", Bytes("one")), 0);
    ASSERT_EQ(first->Keep("/boards/a.gwk", Bytes("two")), 0);
    ASSERT_EQ(Names(folder).size(), 1u);
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);

    CRecoveryFolder second(folder);
    EXPECT_TRUE(second.Left().empty());
    first.reset();
    // A later run's copy comes after it.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(CRecoveryFolder(folder).Keep("", Bytes("three")), 0);

    const std::vector<CRecoveryCopy> left = second.Left();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].m_strOriginalPath, "/boards/a.gwk");
    EXPECT_EQ(left[1].m_strOriginalPath, "");
    std::ifstream in(left[0].m_strFile, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}).substr(0, 3), "two");
    // Listed here, they are listed to no other run.
    EXPECT_TRUE(CRecoveryFolder(folder).Left().empty());

    second.Discard(left[0]);
    second.Adopt(left[1]);
    EXPECT_EQ(Names(folder).size(), 1u);
    second.Drop();
    EXPECT_TRUE(Names(folder).empty());
}

TEST(RecoveryFolder, AFileWithoutTheRecordIsNotListedAndTheCleanupTakesOnlyCopyNames)
{
    const CTempDir dir{"gw_recovery"};
    const std::string folder = dir.Str();
    std::ofstream(folder + "/notes.txt") << "mine";
    std::ofstream(folder + "/recovery-1-1.gwk") << "no mark at the end";
    fs::create_directory(folder + "/recovery-2-2.gwk");
    CRecoveryFolder recovery(folder);
    EXPECT_TRUE(recovery.Left().empty());
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"notes.txt", "recovery-1-1.gwk", "recovery-2-2.gwk"}));

    // The uninstaller's cleanup takes every file under a copy's name; a folder there stays and
    // is reported, and so does the folder with the user's file in it.
    EXPECT_FALSE(recovery.RemoveAll());
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"notes.txt", "recovery-2-2.gwk"}));
}

} // namespace
