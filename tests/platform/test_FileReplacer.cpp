// The one replacer of files: limits, identity, links and leftovers, tried on the real file system
// with a real file-size limit (set in a child process, where SIGXFSZ keeps its default action of
// ending the process), real owners, groups, extended attributes and ACLs.
#include "platform/posix/FileReplacer.h"

#include "platform/posix/FolderRegistry.h"
#include "platform/posix/PosixFileSystem.h"
#include "platform/posix/XdgDesktop.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <iterator>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> Listing(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct stat Stat(const std::string& path)
{
    struct stat st { };
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st;
}

// How a child process ended: its exit code, or 1000 + the signal that ended it.
int RunInChild(const std::function<int()>& body)
{
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(body());
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
}

// In a child: lets no file grow past bytes, with SIGXFSZ at its default action, which ends the
// process; then runs body. The child's exit code is what body answers.
int RunUnderFileSizeLimit(rlim_t bytes, const std::function<int()>& body)
{
    return RunInChild([&] {
        std::signal(SIGXFSZ, SIG_DFL);
        struct rlimit limit { };
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = bytes;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 99;
        return body();
    });
}

// In a child: runs body as the user nobody, whose only group is nogroup.
int RunAsNobody(const std::function<int()>& body)
{
    return RunInChild([&] {
        const gid_t groups[] = {kNoGroup};
        if (::setgroups(1, groups) != 0 || ::setgid(kNoGroup) != 0 || ::setuid(kNobody) != 0)
            return 99;
        return body();
    });
}

int Replace(const std::string& path, const std::string& content)
{
    return ReplaceFileContent(path, content);
}

// A folder that the user nobody may use too.
class ReplacerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(::chmod(m_dir.c_str(), 0777), 0); }

    CTempDir m_tempDir{"gw_replacer"};
    const std::string m_dir = m_tempDir.Str();
};

// Under a file-size limit the write fails with EFBIG and the process lives on; the file is the
// old one (a hard-linked file, written in place, is checked before its first byte) and no
// temporary file is left.
TEST_F(ReplacerTest, AWritePastTheFileSizeLimitFailsAndLeavesTheOldFile)
{
    struct Case {
        const char* name;
        bool exists;
        bool hardLinked;
    };
    const Case cases[] = {
        {"replaced by a rename", true, false},
        {"written in place", true, true},
        {"new file", false, false},
    };
    const std::string old(3000, 'o');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = m_dir + "/board.gwk";
        if (c.exists)
            WriteAll(path, old);
        if (c.hardLinked) {
            ASSERT_EQ(::link(path.c_str(), (m_dir + "/other.gwk").c_str()), 0);
        }
        const std::vector<std::string> before = Listing(m_dir);

        EXPECT_EQ(
            RunUnderFileSizeLimit(4096, [&] { return Replace(path, std::string(100000, 'n')); }), EFBIG);
        EXPECT_EQ(Listing(m_dir), before);
        if (c.exists) {
            EXPECT_EQ(ReadAll(path), old);
        }
        // Within the limit the same file takes new contents, in place as well.
        EXPECT_EQ(RunUnderFileSizeLimit(4096, [&] { return Replace(path, std::string(4000, 'n')); }), 0);
        EXPECT_EQ(ReadAll(path), std::string(4000, 'n'));
        if (c.hardLinked) {
            EXPECT_EQ(ReadAll(m_dir + "/other.gwk"), std::string(4000, 'n'));
        }
        EXPECT_EQ(Listing(m_dir), c.exists ? before : std::vector<std::string>{"board.gwk"});
        fs::remove_all(m_dir + "/board.gwk");
        fs::remove_all(m_dir + "/other.gwk");
    }
}

// The registry's values files and the desktop's files obey the same limit.
TEST_F(ReplacerTest, RegistryAndDesktopFilesPastTheLimitFailAndLeaveNothingBehind)
{
    const std::string root = m_dir + "/registry";
    {
        CFolderRegistry registry(root);
        HKEY key = 0;
        ASSERT_EQ(registry.CreateKey(HKEY_CURRENT_USER, "Software\\Test", &key), ERROR_SUCCESS);
        ASSERT_EQ(registry.SetStringValue(key, "small", "kept"), ERROR_SUCCESS);
        registry.CloseKey(key);
    }
    const std::string keyFolder = root + "/HKEY_CURRENT_USER/Software/Test";
    const std::vector<std::string> keyBefore = Listing(keyFolder);
    const std::string valuesBefore = ReadAll(keyFolder + "/" + CRegistry::kValuesFileName);
    const int registryEnd = RunUnderFileSizeLimit(4096, [&] {
        CFolderRegistry registry(root);
        HKEY key = 0;
        if (registry.OpenKey(HKEY_CURRENT_USER, "Software\\Test", &key) != ERROR_SUCCESS)
            return 98;
        return registry.SetStringValue(key, "big", std::string(10000, 'b')) == ERROR_CANTWRITE ? 0 : 97;
    });
    EXPECT_EQ(registryEnd, 0);
    EXPECT_EQ(Listing(keyFolder), keyBefore);
    EXPECT_EQ(ReadAll(keyFolder + "/" + CRegistry::kValuesFileName), valuesBefore);

    const std::string data = m_dir + "/data";
    fs::create_directories(data + "/applications");
    const int desktopEnd = RunUnderFileSizeLimit(4096, [&] {
        CXdgDesktop desktop(data, m_dir + "/config", {});
        std::vector<std::string> created;
        const bool installed = desktop.Install({{"applications/big.desktop", std::string(10000, 'd')}},
            {"big.desktop", "application/x-example", ""}, created);
        return installed ? 97 : 0;
    });
    EXPECT_EQ(desktopEnd, 0);
    EXPECT_TRUE(Listing(data + "/applications").empty());
}

// A rename keeps owner, group, mode, extended attributes and ACLs.
TEST_F(ReplacerTest, ANewFileTakesTheOldOnesOwnerGroupModeAttributesAndAcl)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving files to other users and groups needs root";
    const std::string path = m_dir + "/shared.gwk";
    WriteAll(path, "old");
    ASSERT_EQ(::chown(path.c_str(), 12345, 4), 0);
    ASSERT_EQ(::chmod(path.c_str(), 02664), 0);
    if (::setxattr(path.c_str(), "user.gridwick.test", "kept", 4, 0) != 0)
        GTEST_SKIP() << "this file system takes no user attributes: " << std::strerror(errno);
    if (std::system(("setfacl -m u:daemon:rw,g:adm:r " + path).c_str()) != 0)
        GTEST_SKIP() << "setfacl failed: ACLs are not supported here";
    const auto attributes = [&] {
        const std::string out = m_dir + "/attributes.txt";
        std::system(("cd " + m_dir + " && getfattr -d -m - shared.gwk > " + out).c_str());
        std::string text = ReadAll(out);
        fs::remove(out);
        return text;
    };
    const std::string attributesBefore = attributes();
    ASSERT_NE(attributesBefore.find("system.posix_acl_access"), std::string::npos);
    const struct stat before = Stat(path);

    ASSERT_EQ(Replace(path, "new"), 0);
    const struct stat after = Stat(path);
    EXPECT_EQ(ReadAll(path), "new");
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, 12345u);
    EXPECT_EQ(after.st_gid, 4u);
    EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
    EXPECT_EQ(attributes(), attributesBefore);
    EXPECT_EQ(Listing(m_dir), std::vector<std::string>{"shared.gwk"});
}

// Where a new file could not carry the old one's group (the user is not in it) or owner, the file
// is written in place: it stays the same file, with its group and owner.
TEST_F(ReplacerTest, AFileWhoseGroupOrOwnerTheUserCannotGiveIsWrittenInPlace)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving files to other users and groups needs root";
    struct Case {
        const char* name;
        uid_t owner;
        gid_t group;
    };
    const Case cases[] = {
        {"the user's file in a group the user is not in", kNobody, 4},
        {"another user's file the user may write", 12345, kNoGroup},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = m_dir + "/group.gwk";
        WriteAll(path, "the old contents");
        ASSERT_EQ(::chown(path.c_str(), c.owner, c.group), 0);
        ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
        const ino_t inode = Stat(path).st_ino;
        EXPECT_EQ(RunAsNobody([&] { return Replace(path, "new"); }), 0);
        const struct stat after = Stat(path);
        EXPECT_EQ(ReadAll(path), "new");
        EXPECT_EQ(after.st_ino, inode);
        EXPECT_EQ(after.st_uid, c.owner);
        EXPECT_EQ(after.st_gid, c.group);
        EXPECT_EQ(after.st_mode & 07777, 0666u);
        EXPECT_EQ(Listing(m_dir), std::vector<std::string>{"group.gwk"});
        fs::remove(path);
    }
}

// The inode flags a user sets with chattr (+d no-dump, +A no-atime) stay with the file through
// a save, by the user who owns it and by root; so do trusted.* attributes, which root can read.
TEST_F(ReplacerTest, InodeFlagsAndTrustedAttributesStayWithTheFile)
{
    const auto flagsOf = [](const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        int flags = -1;
        if (fd < 0 || ::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0)
            flags = -1;
        if (fd >= 0)
            ::close(fd);
        return flags;
    };
    const std::string path = m_dir + "/flags.gwk";
    WriteAll(path, "the old contents");
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    int flags = 0;
    const bool set = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0
        && (flags |= FS_NODUMP_FL | FS_NOATIME_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
    ::close(fd);
    if (!set)
        GTEST_SKIP() << "this file system takes no inode flags: " << std::strerror(errno);
    const bool trusted = ::setxattr(path.c_str(), "trusted.gridwick.test", "kept", 4, 0) == 0;

    ASSERT_EQ(Replace(path, "new"), 0);
    EXPECT_EQ(ReadAll(path), "new");
    EXPECT_EQ(flagsOf(path) & (FS_NODUMP_FL | FS_NOATIME_FL), FS_NODUMP_FL | FS_NOATIME_FL);
    if (trusted) {
        char value[8] = {};
        EXPECT_EQ(::getxattr(path.c_str(), "trusted.gridwick.test", value, sizeof(value)), 4);
        EXPECT_STREQ(value, "kept");
    }
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(path.c_str(), kNobody, kNoGroup), 0);
        EXPECT_EQ(RunAsNobody([&] { return Replace(path, "newer"); }), 0);
        EXPECT_EQ(ReadAll(path), "newer");
        EXPECT_EQ(flagsOf(path) & (FS_NODUMP_FL | FS_NOATIME_FL), FS_NODUMP_FL | FS_NOATIME_FL);
    }
    EXPECT_EQ(Listing(m_dir), std::vector<std::string>{"flags.gwk"});
}

// A save that was killed while it wrote leaves its temporary file; the next save into that folder
// removes it, and leaves alone a temporary file that a live save still holds, and names that
// merely look alike.
TEST_F(ReplacerTest, TheNextSaveRemovesTheTemporaryFileOfAKilledSaveOnly)
{
    const std::string path = m_dir + "/board.gwk";
    WriteAll(path, "old");

    // A save that is killed in the middle of its write.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        CFileReplacer replacer;
        if (replacer.Open(path) == 0 && replacer.Write("half", 4) == 0) {
            [[maybe_unused]] const ssize_t put = ::write(ready[1], "x", 1);
            ::pause();
        }
        ::_exit(1);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    std::vector<std::string> names = Listing(m_dir);
    ASSERT_EQ(names.size(), 2u);
    const std::string leftover = names[0] == "board.gwk" ? names[1] : names[0];
    // Hidden, short, and never taken for a board's name.
    EXPECT_TRUE(leftover.starts_with(".gridwick-") && leftover.ends_with(".tmp")) << leftover;
    EXPECT_EQ(leftover.size(), 20u) << leftover;
    EXPECT_EQ(ReadAll(path), "old");

    // A live save's file, held locked, and names that are not the replacer's.
    const std::string live = m_dir + "/.gridwick-LiveOn.tmp";
    WriteAll(live, "busy");
    const int liveFd = ::open(live.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(liveFd, LOCK_EX), 0);
    WriteAll(m_dir + "/.gridwick-toolong.tmp", "");
    WriteAll(m_dir + "/gridwick-XXXXXX.tmp", "");
    fs::create_symlink("board.gwk", m_dir + "/.gridwick-Linked.tmp");

    ASSERT_EQ(Replace(path, "new"), 0);
    ::close(liveFd);
    EXPECT_EQ(ReadAll(path), "new");
    EXPECT_EQ(Listing(m_dir),
        (std::vector<std::string>{".gridwick-Linked.tmp", ".gridwick-LiveOn.tmp", ".gridwick-toolong.tmp",
            "board.gwk", "gridwick-XXXXXX.tmp"}));
}

// A link is written through and stays a link, in a chain too; a loop is refused.
TEST_F(ReplacerTest, LinksAreWrittenThroughAndStayLinks)
{
    fs::create_directory(m_dir + "/dotfiles");
    WriteAll(m_dir + "/dotfiles/real", "old");
    ASSERT_EQ(::chmod((m_dir + "/dotfiles/real").c_str(), 0600), 0);
    fs::create_symlink("dotfiles/real", m_dir + "/first");
    fs::create_symlink(m_dir + "/first", m_dir + "/second");
    ASSERT_EQ(Replace(m_dir + "/second", "new"), 0);
    EXPECT_TRUE(fs::is_symlink(m_dir + "/first"));
    EXPECT_TRUE(fs::is_symlink(m_dir + "/second"));
    EXPECT_EQ(ReadAll(m_dir + "/dotfiles/real"), "new");
    EXPECT_EQ(Stat(m_dir + "/dotfiles/real").st_mode & 07777, 0600u);
    EXPECT_EQ(Listing(m_dir + "/dotfiles"), std::vector<std::string>{"real"});

    fs::create_symlink("loop-b", m_dir + "/loop-a");
    fs::create_symlink("loop-a", m_dir + "/loop-b");
    EXPECT_EQ(Replace(m_dir + "/loop-a", "x"), ELOOP);
    EXPECT_EQ(Replace(m_dir + "/dotfiles", "x"), EISDIR);
}

// The file system's outcomes are the ones the messages tell apart.
TEST(PosixFileSystem, ErrorsComeBackInTheProgramsTerms)
{
    CTempDir dir;
    CPosixFileSystem files;
    const auto write = [](const std::string& text) {
        return [text](CFile& file) { return file.Write(text.data(), text.size()); };
    };
    EXPECT_EQ(files.Replace(dir / "no/such.gwk", write("x")), CFileError::notFound);
    EXPECT_EQ(files.Replace(dir.Str(), write("x")), CFileError::notRegular);
    EXPECT_EQ(files.Replace(dir / std::string(256, 'n'), write("x")), CFileError::nameTooLong);
    // The writer's own error is answered as it is, and nothing is left.
    EXPECT_EQ(files.Replace(dir / "a.gwk", [](CFile&) { return CFileError::other; }), CFileError::other);
    EXPECT_TRUE(Listing(dir.Str()).empty());
    ASSERT_EQ(files.Replace(dir / "a.gwk", write("board")), CFileError::none);

    std::uint64_t size = 0;
    CFileError error = CFileError::none;
    EXPECT_EQ(files.OpenRead(dir / "missing", &size, &error), nullptr);
    EXPECT_EQ(error, CFileError::notFound);
    EXPECT_EQ(files.OpenRead(dir.Str(), &size, &error), nullptr);
    EXPECT_EQ(error, CFileError::notRegular);
    const auto file = files.OpenRead(dir / "a.gwk", &size, &error);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(size, 5u);

    const CFileStatus status = files.Status(dir / "a.gwk");
    EXPECT_TRUE(status.exists && status.regular && status.writable);
    EXPECT_FALSE(files.Status(dir / "missing").exists);
    ASSERT_EQ(::chmod((dir / "a.gwk").c_str(), 0444), 0);
    EXPECT_FALSE(files.Status(dir / "a.gwk").writable);
    EXPECT_FALSE(files.Status(dir.Str()).regular);

    // A folder that takes no new file, over a file that may not be written (by nobody: root may
    // write anything).
    if (::geteuid() != 0)
        GTEST_SKIP() << "the rest runs as the user nobody, which needs root";
    fs::create_directory(dir / "locked");
    WriteAll(dir / "locked/a.gwk", "old");
    ASSERT_EQ(::chmod(dir.Str().c_str(), 0755), 0);
    const int denied = RunAsNobody([&] {
        CPosixFileSystem childFiles;
        return static_cast<int>(childFiles.Replace(dir / "locked/a.gwk", write("x")));
    });
    EXPECT_EQ(denied, static_cast<int>(CFileError::accessDenied));
    EXPECT_EQ(ReadAll(dir / "locked/a.gwk"), "old");
}

} // namespace
