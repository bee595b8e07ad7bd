#include "platform/posix/PosixFileSystem.h"

#include "platform/posix/FileReplacer.h"
#include "platform/posix/UniqueFd.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

class CPosixFile : public CFile {
public:
    explicit CPosixFile(CUniqueFd fd)
        : m_fd(std::move(fd))
    { }

    CFileError Read(void* p, std::size_t size, std::size_t* got) override
    {
        const ssize_t n = RetryOnInterrupt([&] { return ::read(m_fd.Get(), p, size); });
        *got = n < 0 ? 0 : static_cast<std::size_t>(n);
        return n < 0 ? FileErrorFromErrno(errno) : CFileError::none;
    }

    CFileError Write(const void*, std::size_t) override { return CFileError::accessDenied; }

private:
    CUniqueFd m_fd;
};

// The new contents of a file being replaced, as the writer sees them.
class CReplacementFile : public CFile {
public:
    explicit CReplacementFile(CFileReplacer& replacer)
        : m_replacer(replacer)
    { }

    CFileError Read(void*, std::size_t, std::size_t* got) override
    {
        *got = 0;
        return CFileError::accessDenied;
    }

    CFileError Write(const void* p, std::size_t size) override
    {
        return FileErrorFromErrno(m_replacer.Write(p, size));
    }

private:
    CFileReplacer& m_replacer;
};

} // namespace

CFileError FileErrorFromErrno(int error)
{
    switch (error) {
    case 0:
        return CFileError::none;
    case ENOENT:
    case ENOTDIR:
        return CFileError::notFound;
    case EACCES:
    case EPERM:
        return CFileError::accessDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return CFileError::noRoom;
    case EROFS:
        return CFileError::readOnlyMedium;
    case ENAMETOOLONG:
        return CFileError::nameTooLong;
    case EISDIR:
        return CFileError::notRegular;
    default:
        return CFileError::other;
    }
}

// Opens a regular file for reading and tells its size; anything else (a folder, a FIFO, a device)
// is refused. O_NONBLOCK keeps a FIFO without a writer from blocking the open; fstat then refuses
// it, and the flag is cleared again for a regular file.
std::unique_ptr<CFile> CPosixFileSystem::OpenRead(
    const std::string& path, std::uint64_t* size, CFileError* error)
{
    CUniqueFd fd(RetryOnInterrupt([&] { return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); }));
    if (!fd) {
        *error = FileErrorFromErrno(errno);
        return nullptr;
    }
    struct stat st { };
    if (::fstat(fd.Get(), &st) != 0) {
        *error = FileErrorFromErrno(errno);
        return nullptr;
    }
    if (!S_ISREG(st.st_mode)) {
        *error = CFileError::notRegular;
        return nullptr;
    }
    ::fcntl(fd.Get(), F_SETFL, ::fcntl(fd.Get(), F_GETFL) & ~O_NONBLOCK);
    *size = static_cast<std::uint64_t>(st.st_size);
    return std::make_unique<CPosixFile>(std::move(fd));
}

CFileError CPosixFileSystem::Replace(const std::string& path, const CFileWriter& write)
{
    CFileReplacer replacer;
    if (const int error = replacer.Open(path))
        return FileErrorFromErrno(error);
    CReplacementFile file(replacer);
    if (const CFileError error = write(file); error != CFileError::none)
        return error;
    return FileErrorFromErrno(replacer.Commit());
}

CFileStatus CPosixFileSystem::Status(const std::string& path)
{
    CFileStatus status;
    struct stat st { };
    if (::stat(path.c_str(), &st) != 0)
        return status;
    status.exists = true;
    status.regular = S_ISREG(st.st_mode);
    status.folder = S_ISDIR(st.st_mode);
    // The system lets root write anything; a file without any write bit still counts as
    // read-only then.
    status.writable = (st.st_mode & 0222) != 0 && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
    return status;
}

std::string CPosixFileSystem::CurrentFolder()
{
    std::vector<char> buffer(PATH_MAX);
    if (::getcwd(buffer.data(), buffer.size()) == nullptr)
        return {};
    return buffer.data();
}
