#include "platform/posix/PosixFileSystem.h"

#include "platform/posix/UniqueFd.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace {

// An error in the terms of the interface, the standard's errno values: a full quota is no room.
int StandardError(int error)
{
    return error == EDQUOT ? ENOSPC : error;
}

class CPosixFile : public CFile {
public:
    explicit CPosixFile(CUniqueFd fd)
        : m_fd(std::move(fd))
    { }

    std::int64_t Read(void* p, std::size_t size) override
    {
        const ssize_t got = RetryOnInterrupt([&] { return ::read(m_fd.Get(), p, size); });
        return got < 0 ? -static_cast<std::int64_t>(StandardError(errno)) : static_cast<std::int64_t>(got);
    }

    int Write(const void* p, std::size_t size) override
    {
        const auto* in = static_cast<const unsigned char*>(p);
        while (size > 0) {
            const ssize_t put = RetryOnInterrupt([&] { return ::write(m_fd.Get(), in, size); });
            if (put < 0)
                return StandardError(errno);
            if (put == 0)
                return EIO;
            in += put;
            size -= static_cast<std::size_t>(put);
        }
        return 0;
    }

    int Reserve(std::uint64_t size) override
    {
        if (size == 0)
            return 0;
        int error;
        do
            error = ::posix_fallocate(m_fd.Get(), 0, static_cast<off_t>(size));
        while (error == EINTR);
        if (error == 0)
            return 0;
        if (error != EOPNOTSUPP && error != EINVAL)
            return StandardError(error);
        // The file system cannot reserve: compare the growth with its free room instead.
        struct stat st { };
        struct statvfs vfs { };
        if (::fstat(m_fd.Get(), &st) != 0 || ::fstatvfs(m_fd.Get(), &vfs) != 0)
            return StandardError(errno);
        const std::uint64_t current = static_cast<std::uint64_t>(st.st_size);
        const std::uint64_t free = static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
        return size > current && size - current > free ? ENOSPC : 0;
    }

    int Truncate(std::uint64_t size) override
    {
        return RetryOnInterrupt([&] { return ::ftruncate(m_fd.Get(), static_cast<off_t>(size)); }) == 0
            ? 0
            : StandardError(errno);
    }

    int Sync() override { return ::fsync(m_fd.Get()) == 0 ? 0 : StandardError(errno); }

    int Close() override
    {
        if (!m_fd)
            return EBADF;
        // The descriptor is gone after close whatever it answers; an EINTR is not retried.
        const int result = ::close(m_fd.Release());
        return result == 0 || errno == EINTR ? 0 : StandardError(errno);
    }

private:
    CUniqueFd m_fd;
};

// Opens a regular file with the given access and tells its size; anything else (a folder, a
// FIFO, a device) is refused with error 0. O_NONBLOCK keeps a FIFO without a writer from blocking
// the open; fstat then refuses it, and the flag is cleared again for a regular file.
std::unique_ptr<CFile> OpenRegular(const std::string& path, int access, std::uint64_t* size, int* error)
{
    CUniqueFd fd(RetryOnInterrupt([&] { return ::open(path.c_str(), access | O_NONBLOCK | O_CLOEXEC); }));
    if (!fd) {
        *error = StandardError(errno);
        return nullptr;
    }
    struct stat st { };
    if (::fstat(fd.Get(), &st) != 0) {
        *error = StandardError(errno);
        return nullptr;
    }
    if (!S_ISREG(st.st_mode)) {
        *error = 0;
        return nullptr;
    }
    ::fcntl(fd.Get(), F_SETFL, ::fcntl(fd.Get(), F_GETFL) & ~O_NONBLOCK);
    *size = static_cast<std::uint64_t>(st.st_size);
    return std::make_unique<CPosixFile>(std::move(fd));
}

} // namespace

std::unique_ptr<CFile> CPosixFileSystem::OpenRead(const std::string& path, std::uint64_t* size, int* error)
{
    return OpenRegular(path, O_RDONLY, size, error);
}

std::unique_ptr<CFile> CPosixFileSystem::OpenWrite(const std::string& path, int* error)
{
    std::uint64_t size = 0;
    return OpenRegular(path, O_WRONLY, &size, error);
}

std::unique_ptr<CFile> CPosixFileSystem::CreateUnique(const std::string& folder, const std::string& prefix,
    const std::string& suffix, unsigned mode, std::string* path, int* error)
{
    std::string name = folder;
    if (!name.empty() && name.back() != '/')
        name += '/';
    name += prefix + "XXXXXX" + suffix;
    CUniqueFd fd(::mkostemps(name.data(), static_cast<int>(suffix.size()), O_CLOEXEC));
    if (!fd) {
        *error = StandardError(errno);
        return nullptr;
    }
    if (::fchmod(fd.Get(), static_cast<mode_t>(mode)) != 0) {
        *error = StandardError(errno);
        ::unlink(name.c_str());
        return nullptr;
    }
    *path = name;
    return std::make_unique<CPosixFile>(std::move(fd));
}

CFileStatus CPosixFileSystem::Status(const std::string& path)
{
    CFileStatus status;
    struct stat st { };
    if (::stat(path.c_str(), &st) != 0)
        return status;
    status.kind = S_ISREG(st.st_mode) ? CFileStatus::Kind::regular : CFileStatus::Kind::other;
    status.size = static_cast<std::uint64_t>(st.st_size);
    status.mode = st.st_mode & 07777;
    status.links = st.st_nlink;
    status.ownedByUser = st.st_uid == ::geteuid();
    // The system lets root write anything; a file without any write bit still counts as
    // read-only then.
    status.writable = (st.st_mode & 0222) != 0 && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
    return status;
}

std::string CPosixFileSystem::ResolveLinks(const std::string& path, int* error)
{
    std::string current = path;
    // As many links as the system itself follows in one path.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st { };
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        std::vector<char> buffer(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
        const ssize_t n = ::readlink(current.c_str(), buffer.data(), buffer.size());
        if (n < 0 || static_cast<std::size_t>(n) >= buffer.size())
            return current;
        std::string next(buffer.data(), static_cast<std::size_t>(n));
        if (next.empty() || next.front() != '/') {
            const std::size_t slash = current.find_last_of('/');
            if (slash != std::string::npos)
                next = current.substr(0, slash + 1) + next;
        }
        current = next;
    }
    *error = ELOOP;
    return {};
}

int CPosixFileSystem::Rename(const std::string& from, const std::string& to)
{
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : StandardError(errno);
}

int CPosixFileSystem::Remove(const std::string& path)
{
    return ::unlink(path.c_str()) == 0 ? 0 : StandardError(errno);
}

unsigned CPosixFileSystem::NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

std::string CPosixFileSystem::CurrentFolder()
{
    std::vector<char> buffer(PATH_MAX);
    if (::getcwd(buffer.data(), buffer.size()) == nullptr)
        return {};
    return buffer.data();
}
