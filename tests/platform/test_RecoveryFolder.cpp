// The recovery folder: one copy per run, replaced in one step and written by a worker; copies of
// running programs are not listed; a file without the record is not offered; thousands of copies
// under a low open-file limit; whole or absent under SIGKILL; a folder that cannot be written.
#include "platform/posix/RecoveryFolder.h"
#include "tests/support/ScopedMount.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::vector<unsigned char> Bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(RecoveryFolder, ARunKeepsOneCopyThatOthersListOnlyOnceTheRunHasEnded)
{
    const CTempDir dir{"gw_recovery"};
    const std::string folder = dir / "state/gridwick";
    auto first = std::make_unique<CRecoveryFolder>(folder);
    ASSERT_TRUE(first->Keep("/boards/a.gwk", Bytes("one")));
    ASSERT_TRUE(first->Keep("/boards/a.gwk", Bytes("two")));
    ASSERT_EQ(Names(folder).size(), 1u);
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);

    CRecoveryFolder second(folder);
    EXPECT_TRUE(second.Left().empty());
    first.reset();
    // A later run's copy comes after it.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(CRecoveryFolder(folder).Keep("", Bytes("three")));

    // Newest first.
    const std::vector<CRecoveryCopy> left = second.Left();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].m_strOriginalPath, "");
    EXPECT_EQ(left[1].m_strOriginalPath, "/boards/a.gwk");
    std::ifstream in(left[1].m_strFile, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}).substr(0, 3), "two");
    // A claimed copy is offered by no other run; the others are.
    ASSERT_TRUE(second.Claim(left[0]));
    CRecoveryFolder third(folder);
    EXPECT_FALSE(third.Claim(left[0]));
    ASSERT_EQ(third.Left().size(), 1u);
    EXPECT_EQ(third.Left()[0].m_strFile, left[1].m_strFile);

    EXPECT_TRUE(second.Discard(left[1]));
    second.Adopt(left[0]);
    EXPECT_EQ(Names(folder).size(), 1u);
    EXPECT_TRUE(third.Left().empty());
    second.Drop();
    EXPECT_TRUE(Names(folder).empty());
}

// The worker writes what KeepLater hands it; a Drop, a Keep or the store's end that comes before
// the write is done leaves no older copy in place.
TEST(RecoveryFolder, TheWorkersCopyIsReplacedOrDroppedByWhatComesAfterIt)
{
    const CTempDir dir{"gw_recovery"};
    const std::string folder = dir / "state";
    {
        CRecoveryFolder store(folder);
        store.KeepLater("/boards/a.gwk", Bytes("later"));
        store.WaitForWorker();
        ASSERT_EQ(Names(folder).size(), 1u);
        // A large copy handed over, then dropped at once: nothing is left, whenever the worker was.
        store.KeepLater("/boards/a.gwk", std::vector<unsigned char>(32u << 20, 'x'));
        store.Drop();
        store.WaitForWorker();
        EXPECT_TRUE(Names(folder).empty());
        store.KeepLater("/boards/a.gwk", std::vector<unsigned char>(32u << 20, 'y'));
        ASSERT_TRUE(store.Keep("/boards/a.gwk", Bytes("now")));
        store.WaitForWorker();
        ASSERT_EQ(Names(folder).size(), 1u);
        std::ifstream in(folder + "/" + Names(folder)[0], std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}).substr(0, 3), "now");
    }
    CRecoveryFolder later(folder);
    ASSERT_EQ(later.Left().size(), 1u);
}

// A copy older than its original file (saved after the copy was written) is marked as such.
TEST(RecoveryFolder, ACopyOlderThanItsFileIsMarkedSuperseded)
{
    const CTempDir dir{"gw_recovery"};
    const std::string board = dir / "board.gwk";
    std::ofstream(board) << "saved";
    ASSERT_TRUE(CRecoveryFolder(dir / "state").Keep(board, Bytes("copy")));
    ASSERT_TRUE(CRecoveryFolder(dir / "state").Keep(dir / "other.gwk", Bytes("copy")));
    CRecoveryFolder store(dir / "state");
    ASSERT_EQ(store.Left().size(), 2u);
    EXPECT_FALSE(store.Left()[0].m_bSuperseded);
    EXPECT_FALSE(store.Left()[1].m_bSuperseded);
    fs::last_write_time(board, fs::file_time_type::clock::now() + std::chrono::seconds(5));
    const std::vector<CRecoveryCopy> left = store.Left();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].m_bSuperseded, left[0].m_strOriginalPath == board);
    EXPECT_EQ(left[1].m_bSuperseded, left[1].m_strOriginalPath == board);
}

// Thousands of copies left behind, listed under a limit of 64 open files (set with setrlimit in a
// process of its own): listing holds none open, and each one can still be claimed, adopted and
// discarded.
TEST(RecoveryFolder, ThousandsOfCopiesAreListedAndDiscardedUnderALowOpenFileLimit)
{
    const CTempDir dir{"gw_recovery"};
    const std::string folder = dir / "state";
    ASSERT_TRUE(CRecoveryFolder(folder).Keep("/boards/a.gwk", Bytes("board")));
    const std::string first = folder + "/" + Names(folder)[0];
    for (int i = 0; i < 1500; ++i)
        fs::copy_file(first, folder + "/recovery-1-" + std::to_string(i) + ".gwk");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit limit{64, 64};
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
            ::_exit(10);
        CRecoveryFolder store(folder);
        std::vector<CRecoveryCopy> left = store.Left();
        if (left.size() != 1501)
            ::_exit(11);
        if (!store.Claim(left[0]))
            ::_exit(12);
        store.Adopt(left[0]);
        for (std::size_t i = 1; i < left.size(); ++i)
            if (!store.Discard(left[i]))
                ::_exit(13);
        // Its own copy is written as ever.
        if (!store.Keep("/boards/a.gwk", Bytes("kept")))
            ::_exit(14);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Names(folder).size(), 1u);
}

// SIGKILL while the worker writes large copies, again and again: what is left under a copy's
// name is always a whole copy, and what a killed write left behind is cleared by the next list.
TEST(RecoveryFolder, ACopyIsWholeOrAbsentWhenTheProcessIsKilledWhileWriting)
{
    const CTempDir dir{"gw_recovery"};
    const std::string folder = dir / "state";
    constexpr std::size_t kSize = 24u << 20;
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            CRecoveryFolder store(folder);
            for (unsigned char letter = 'a';; letter = letter == 'z' ? 'a' : letter + 1) {
                store.KeepLater("/boards/big.gwk", std::vector<unsigned char>(kSize, letter));
                store.WaitForWorker();
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(150 + 97 * round));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        CRecoveryFolder store(folder);
        const std::vector<CRecoveryCopy> left = store.Left();
        ASSERT_LE(left.size(), 1u);
        for (const std::string& name : Names(folder))
            EXPECT_TRUE(name.ends_with(".gwk")) << name;
        for (const CRecoveryCopy& copy : left) {
            std::ifstream in(copy.m_strFile, std::ios::binary);
            const std::string bytes(std::istreambuf_iterator<char>(in), {});
            ASSERT_EQ(bytes.size(), kSize + copy.m_strOriginalPath.size() + 12);
            EXPECT_EQ(bytes.find_first_not_of(bytes[0]), kSize);
            EXPECT_EQ(copy.m_strOriginalPath, "/boards/big.gwk");
            EXPECT_TRUE(store.Discard(copy));
        }
    }
}

// A copy in a state folder that cannot be written (a read-only mount) cannot be discarded: the
// store says so instead of pretending.
TEST(RecoveryFolder, DiscardInAFolderThatCannotBeWrittenSaysSo)
{
    const CTempDir dir{"gw_recovery"};
    const std::string folder = dir / "state";
    ASSERT_TRUE(CRecoveryFolder(folder).Keep("/boards/a.gwk", Bytes("board")));
    if (!CScopedMount::EnterOwnMountNamespace())
        GTEST_SKIP() << "needs root for a read-only mount";
    const CScopedMount bound = CScopedMount::Bind(folder, folder);
    ASSERT_TRUE(bound.IsMounted()) << bound.Error();
    ASSERT_EQ(::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr), 0);
    CRecoveryFolder store(folder);
    const std::vector<CRecoveryCopy> left = store.Left();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_FALSE(store.Discard(left[0]));
    EXPECT_EQ(store.Left().size(), 1u);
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
