#include "platform/posix/FileReplacer.h"

#include "platform/posix/UniqueDir.h"
#include "platform/system/PathName.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <limits>
#include <new>
#include <random>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// As many links as the system itself follows in one path.
constexpr int kMaxLinkHops = 40;
constexpr int kTempAttempts = 100;
constexpr std::size_t kRandomChars = 6;

int AsErrno(int result)
{
    return result == 0 ? 0 : errno;
}

// The largest size the process may give a file.
std::uint64_t FileSizeLimit()
{
    struct rlimit limit { };
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(limit.rlim_cur);
}

int WriteAllAt(int fd, const unsigned char* p, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t put
            = RetryOnInterrupt([&] { return ::pwrite(fd, p + done, size - done, static_cast<off_t>(done)); });
        if (put < 0)
            return errno;
        if (put == 0)
            return EIO;
        done += static_cast<std::size_t>(put);
    }
    return 0;
}

int ReadAllAt(int fd, std::vector<unsigned char>* bytes)
{
    std::size_t done = 0;
    while (done < bytes->size()) {
        const ssize_t got = RetryOnInterrupt([&] {
            return ::pread(fd, bytes->data() + done, bytes->size() - done, static_cast<off_t>(done));
        });
        if (got < 0)
            return errno;
        if (got == 0)
            return EIO; // the file shrank under us
        done += static_cast<std::size_t>(got);
    }
    return 0;
}

int Truncate(int fd, std::uint64_t size)
{
    return AsErrno(RetryOnInterrupt([&] { return ::ftruncate(fd, static_cast<off_t>(size)); }));
}

// Makes sure the file system holds room for size bytes of the file without changing what it
// holds (the file may grow). ENOSPC or EDQUOT when there is none.
int Reserve(int fd, std::uint64_t size)
{
    if (size == 0)
        return 0;
    int error;
    do
        error = ::posix_fallocate(fd, 0, static_cast<off_t>(size));
    while (error == EINTR);
    if (error != EOPNOTSUPP && error != EINVAL)
        return error;
    // The file system cannot reserve: compare the growth with its free room instead.
    struct stat st { };
    struct statvfs vfs { };
    if (::fstat(fd, &st) != 0 || ::fstatvfs(fd, &vfs) != 0)
        return errno;
    const std::uint64_t current = static_cast<std::uint64_t>(st.st_size);
    const std::uint64_t free = static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
    return size > current && size - current > free ? ENOSPC : 0;
}

// The names of a file's extended attributes, each ending in a zero byte; false with errno set.
bool ListAttributes(int fd, std::vector<char>* names)
{
    for (;;) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0) {
            // A file system without attributes: there are none to keep.
            if (errno == ENOTSUP) {
                names->clear();
                return true;
            }
            return false;
        }
        names->resize(static_cast<std::size_t>(size));
        const ssize_t got = size == 0 ? 0 : ::flistxattr(fd, names->data(), names->size());
        if (got >= 0) {
            names->resize(static_cast<std::size_t>(got));
            return true;
        }
        if (errno != ERANGE)
            return false;
    }
}

bool GetAttribute(int fd, const char* name, std::vector<char>* value)
{
    for (;;) {
        const ssize_t size = ::fgetxattr(fd, name, nullptr, 0);
        if (size < 0)
            return false;
        value->resize(static_cast<std::size_t>(size));
        const ssize_t got = size == 0 ? 0 : ::fgetxattr(fd, name, value->data(), value->size());
        if (got >= 0) {
            value->resize(static_cast<std::size_t>(got));
            return true;
        }
        if (errno != ERANGE)
            return false;
    }
}

std::vector<std::string> SplitNames(const std::vector<char>& names)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < names.size();) {
        const std::string name(names.data() + i);
        i += name.size() + 1;
        if (!name.empty())
            out.push_back(name);
    }
    return out;
}

// Gives the new file to what the old one carried: its extended attributes exactly, none added
// (a folder's default ACL would otherwise give the new file an ACL the old one lacked).
bool CopyAttributes(int from, int to)
{
    std::vector<char> list;
    if (!ListAttributes(from, &list))
        return false;
    const std::vector<std::string> names = SplitNames(list);
    std::vector<char> value;
    for (const std::string& name : names) {
        if (!GetAttribute(from, name.c_str(), &value))
            return false;
        if (::fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0)
            return false;
    }
    if (!ListAttributes(to, &list))
        return false;
    for (const std::string& name : SplitNames(list))
        if (std::find(names.begin(), names.end(), name) == names.end()
            && ::fremovexattr(to, name.c_str()) != 0)
            return false;
    return true;
}

bool IsTemporaryName(std::string_view name)
{
    return name.size() == CFileReplacer::kTempPrefix.size() + kRandomChars + CFileReplacer::kTempSuffix.size()
        && name.starts_with(CFileReplacer::kTempPrefix) && name.ends_with(CFileReplacer::kTempSuffix);
}

// Removes the temporary files in folder that replacements left behind when they were killed: a
// replacement holds its file's lock until it is renamed or removed, so a lock that can be had
// belongs to nobody any more.
void RemoveLeftovers(int folder)
{
    CUniqueFd fd(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd)
        return;
    CUniqueDir dir = CUniqueDir::FromFd(fd);
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir.Get())) {
        if (!IsTemporaryName(entry->d_name) || (entry->d_type != DT_REG && entry->d_type != DT_UNKNOWN))
            continue;
        CUniqueFd file(
            ::openat(::dirfd(dir.Get()), entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat st { };
        if (!file || ::fstat(file.Get(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (::flock(file.Get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        // The name may have gone to another file since it was opened.
        struct stat now { };
        if (::fstatat(::dirfd(dir.Get()), entry->d_name, &now, AT_SYMLINK_NOFOLLOW) == 0
            && now.st_dev == st.st_dev && now.st_ino == st.st_ino)
            ::unlinkat(::dirfd(dir.Get()), entry->d_name, 0);
    }
}

std::string RandomChars()
{
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937_64 s_random(std::random_device{}() ^ static_cast<std::uint64_t>(::getpid()));
    std::string text;
    for (std::size_t i = 0; i < kRandomChars; ++i)
        text += kChars[s_random() % (sizeof kChars - 1)];
    return text;
}

unsigned UmaskMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

std::string ResolveLinkChain(const std::string& path, int* error)
{
    std::string current = path;
    for (int hops = 0; hops < kMaxLinkHops; ++hops) {
        struct stat st { };
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        std::vector<char> buffer(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
        const ssize_t n = ::readlink(current.c_str(), buffer.data(), buffer.size());
        if (n < 0 || static_cast<std::size_t>(n) >= buffer.size())
            return current;
        // A relative target is relative to the link's folder.
        current = JoinPath(FolderOfPath(current), std::string(buffer.data(), static_cast<std::size_t>(n)));
    }
    *error = ELOOP;
    return {};
}

CFileReplacer::CFileReplacer(int newFileMode)
    : m_nNewFileMode(newFileMode)
{ }

CFileReplacer::~CFileReplacer()
{
    Discard();
}

void CFileReplacer::Discard()
{
    if (!m_strTemp.empty()) {
        ::unlinkat(m_nFolder, m_strTemp.c_str(), 0);
        m_strTemp.clear();
    }
    m_fd.Reset();
    m_pending.clear();
    m_pending.shrink_to_fit();
}

int CFileReplacer::Open(const std::string& path)
{
    Discard();
    int error = 0;
    const std::string target = ResolveLinkChain(path, &error);
    if (target.empty())
        return error;
    const std::string name = NameOfPath(target);
    if (name.empty())
        return EISDIR;
    const std::string folder = FolderOfPath(target);
    m_ownFolder.Reset(::open(folder.empty() ? "." : folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!m_ownFolder)
        return errno;
    return OpenIn(m_ownFolder.Get(), name);
}

int CFileReplacer::Open(int folder, const std::string& name)
{
    Discard();
    m_ownFolder.Reset();
    Begin(folder, name);
    RemoveLeftovers(folder);
    int error = 0;
    return CreateTemporary(nullptr, &error) ? 0 : error;
}

void CFileReplacer::Begin(int folder, const std::string& name)
{
    m_nFolder = folder;
    m_strName = name;
    m_bInPlace = false;
    m_nWritten = 0;
    m_nLimit = FileSizeLimit();
}

int CFileReplacer::OpenIn(int folder, const std::string& name)
{
    Begin(folder, name);
    struct stat old { };
    bool exists = false;
    if (::fstatat(folder, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0) {
        // A link here is one that changed since the chain was followed.
        if (S_ISLNK(old.st_mode))
            return ELOOP;
        if (!S_ISREG(old.st_mode))
            return EISDIR;
        exists = true;
    } else if (errno != ENOENT) {
        return errno;
    }

    RemoveLeftovers(folder);
    int error = 0;
    // A rename would leave other links with the old contents.
    if (!(exists && old.st_nlink > 1)) {
        if (CreateTemporary(exists ? &old : nullptr, &error))
            return 0;
        // Without a new file beside it, a file that exists can still be written itself.
        if (!exists)
            return error;
    }

    m_fd.Reset(RetryOnInterrupt(
        [&] { return ::openat(folder, name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC); }));
    if (!m_fd)
        return errno == ELOOP ? EISDIR : errno;
    struct stat st { };
    if (::fstat(m_fd.Get(), &st) != 0)
        return errno;
    if (!S_ISREG(st.st_mode))
        return EISDIR;
    ::fcntl(m_fd.Get(), F_SETFL, ::fcntl(m_fd.Get(), F_GETFL) & ~O_NONBLOCK);
    m_nOldSize = static_cast<std::uint64_t>(st.st_size);
    m_bInPlace = true;
    return 0;
}

bool CFileReplacer::CreateTemporary(const struct stat* old, int* error)
{
    for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
        const std::string name = std::string(kTempPrefix) + RandomChars() + std::string(kTempSuffix);
        CUniqueFd fd(
            ::openat(m_nFolder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!fd) {
            if (errno == EEXIST)
                continue;
            *error = errno;
            return false;
        }
        // Another save may have taken the file for a leftover before the lock was ours.
        struct stat st { };
        if (RetryOnInterrupt([&] { return ::flock(fd.Get(), LOCK_EX); }) != 0 || ::fstat(fd.Get(), &st) != 0
            || st.st_nlink == 0)
            continue;
        m_strTemp = name;
        m_fd = std::move(fd);
        break;
    }
    if (m_strTemp.empty()) {
        *error = EEXIST;
        return false;
    }

    bool kept = true;
    if (old == nullptr) {
        kept = ::fchmod(m_fd.Get(),
                   m_nNewFileMode == kUmaskMode ? UmaskMode() : static_cast<mode_t>(m_nNewFileMode))
            == 0;
    } else {
        CUniqueFd original(
            ::openat(m_nFolder, m_strName.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat st { };
        kept = original && ::fstat(m_fd.Get(), &st) == 0;
        // Owner and group first: a change of owner clears the set-id bits of the mode.
        if (kept && (st.st_uid != old->st_uid || st.st_gid != old->st_gid))
            kept = ::fchown(m_fd.Get(), old->st_uid, old->st_gid) == 0;
        kept = kept && ::fchmod(m_fd.Get(), old->st_mode & 07777) == 0;
        kept = kept && CopyAttributes(original.Get(), m_fd.Get());
    }
    if (!kept) {
        *error = errno;
        Discard();
    }
    return kept;
}

int CFileReplacer::Write(const void* p, std::size_t size)
{
    if (!m_fd)
        return EBADF;
    if (size > m_nLimit - m_nWritten)
        return EFBIG;
    if (m_bInPlace) {
        try {
            const auto* in = static_cast<const unsigned char*>(p);
            m_pending.insert(m_pending.end(), in, in + size);
        } catch (const std::bad_alloc&) {
            return ENOMEM;
        }
    } else if (const int error = WriteAll(m_fd.Get(), p, size)) {
        return error;
    }
    m_nWritten += size;
    return 0;
}

int CFileReplacer::Commit()
{
    if (!m_fd)
        return EBADF;
    int error = m_bInPlace ? CommitInPlace() : AsErrno(::fsync(m_fd.Get()));
    if (error == 0 && !m_bInPlace)
        error = AsErrno(::renameat(m_nFolder, m_strTemp.c_str(), m_nFolder, m_strName.c_str()));
    if (error == 0)
        m_strTemp.clear();
    // The lock goes with the descriptor, after the rename: until then the file is not a leftover.
    const int closeError = m_fd.Close();
    if (error == 0)
        error = closeError;
    Discard();
    return error;
}

int CFileReplacer::CommitInPlace()
{
    const int fd = m_fd.Get();
    const std::uint64_t newSize = m_pending.size();
    // The limit as it is now: the first byte written must not be one of a write that cannot end.
    if (newSize > FileSizeLimit())
        return EFBIG;
    std::vector<unsigned char> old;
    try {
        old.resize(static_cast<std::size_t>(m_nOldSize));
    } catch (const std::bad_alloc&) {
        return ENOMEM;
    }
    if (const int error = ReadAllAt(fd, &old))
        return error;
    if (const int error = Reserve(fd, newSize)) {
        // The reservation may have grown the file before it ran out of room.
        Truncate(fd, m_nOldSize);
        return error;
    }
    int error = WriteAllAt(fd, m_pending.data(), m_pending.size());
    if (error == 0)
        error = Truncate(fd, newSize);
    if (error == 0)
        error = AsErrno(::fsync(fd));
    if (error != 0) {
        // The room for the old bytes is still theirs: the new ones were written over them.
        WriteAllAt(fd, old.data(), old.size());
        Truncate(fd, m_nOldSize);
        ::fsync(fd);
    }
    return error;
}

int ReplaceFileContent(const std::string& path, std::string_view content, int newFileMode)
{
    CFileReplacer replacer(newFileMode);
    int error = replacer.Open(path);
    if (error == 0)
        error = replacer.Write(content.data(), content.size());
    return error == 0 ? replacer.Commit() : error;
}

int ReplaceFileContent(int folder, const std::string& name, std::string_view content, int newFileMode)
{
    CFileReplacer replacer(newFileMode);
    int error = replacer.Open(folder, name);
    if (error == 0)
        error = replacer.Write(content.data(), content.size());
    return error == 0 ? replacer.Commit() : error;
}
