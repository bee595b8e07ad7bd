#include "platform/posix/RecoveryFolder.h"

#include "platform/posix/Folders.h"
#include "platform/posix/UniqueDir.h"
#include "platform/posix/XdgDesktop.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kMark[8] = {'G', 'W', 'R', 'E', 'C', 'O', 'V', '1'};
constexpr std::size_t kTrailerSize = 4 + sizeof(kMark);
constexpr const char* kPrefix = "recovery-";
constexpr const char* kCopySuffix = ".gwk";
constexpr const char* kTempSuffix = ".tmp";

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The original path recorded at the end of an open copy; false when it carries no valid record.
bool ReadOriginalPath(int fd, std::uint64_t size, std::string* path)
{
    unsigned char trailer[kTrailerSize];
    if (size < kTrailerSize
        || ::pread(fd, trailer, kTrailerSize, static_cast<off_t>(size - kTrailerSize))
            != static_cast<ssize_t>(kTrailerSize)
        || std::memcmp(trailer + 4, kMark, sizeof(kMark)) != 0)
        return false;
    const std::uint32_t length = trailer[0] | (trailer[1] << 8) | (trailer[2] << 16)
        | (static_cast<std::uint32_t>(trailer[3]) << 24);
    if (length > size - kTrailerSize || length > 65536)
        return false;
    path->resize(length);
    return ::pread(fd, path->data(), length, static_cast<off_t>(size - kTrailerSize - length))
        == static_cast<ssize_t>(length);
}

void SyncFolder(const std::string& folder)
{
    const CUniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir)
        ::fsync(dir.Get());
}

} // namespace

CRecoveryFolder::CRecoveryFolder(std::string folder)
    : m_strFolder(std::move(folder))
{ }

CRecoveryFolder::~CRecoveryFolder() = default;

std::string CRecoveryFolder::DefaultFolder()
{
    return XdgStateHome() + "/gridwick";
}

bool CRecoveryFolder::IsCopyName(const std::string& name)
{
    return name.rfind(kPrefix, 0) == 0 && (EndsWith(name, kCopySuffix) || EndsWith(name, kTempSuffix));
}

int CRecoveryFolder::Keep(const std::string& originalPath, const std::vector<unsigned char>& content)
{
    if (const int error = MakeFolders(m_strFolder); error != 0)
        return error;
    std::string temp = m_strFolder + "/" + kPrefix + "XXXXXX" + kTempSuffix;
    CUniqueFd file(::mkostemps(temp.data(), static_cast<int>(std::strlen(kTempSuffix)), O_CLOEXEC));
    if (!file)
        return errno;
    // Locked before it takes the copy's name: nobody else lists it while this run lives.
    int error = ::flock(file.Get(), LOCK_EX | LOCK_NB) == 0 ? 0 : errno;

    std::vector<unsigned char> trailer(originalPath.begin(), originalPath.end());
    const auto length = static_cast<std::uint32_t>(originalPath.size());
    for (int shift = 0; shift < 32; shift += 8)
        trailer.push_back(static_cast<unsigned char>(length >> shift));
    trailer.insert(trailer.end(), kMark, kMark + sizeof(kMark));
    if (error == 0)
        error = WriteAll(file.Get(), content.data(), content.size());
    if (error == 0)
        error = WriteAll(file.Get(), trailer.data(), trailer.size());
    if (error == 0 && ::fsync(file.Get()) != 0)
        error = errno;

    std::string target = m_strOwnFile;
    if (target.empty()) {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        target = m_strFolder + "/" + kPrefix + std::to_string(::getpid()) + "-"
            + std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()) + kCopySuffix;
    }
    if (error == 0 && ::rename(temp.c_str(), target.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        return error;
    }
    SyncFolder(m_strFolder);
    m_strOwnFile = target;
    m_ownLock = std::move(file);
    return 0;
}

void CRecoveryFolder::Drop()
{
    if (m_strOwnFile.empty())
        return;
    ::unlink(m_strOwnFile.c_str());
    m_strOwnFile.clear();
    m_ownLock.Reset();
}

std::vector<CRecoveryCopy> CRecoveryFolder::Left()
{
    struct Found {
        CRecoveryCopy copy;
        std::int64_t time;
    };
    std::vector<Found> found;
    const CUniqueFd dirFd(::open(m_strFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    CUniqueFd listFd(dirFd ? ::dup(dirFd.Get()) : -1);
    const CUniqueDir dir = CUniqueDir::FromFd(listFd);
    if (!dir)
        return {};
    while (const dirent* entry = ::readdir(dir.Get())) {
        const std::string name = entry->d_name;
        const std::string path = m_strFolder + "/" + name;
        if (name.rfind(kPrefix, 0) != 0 || !EndsWith(name, kCopySuffix) || path == m_strOwnFile)
            continue;
        CUniqueFd file(::openat(dirFd.Get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat st { };
        struct stat now { };
        // Skipped: what is no regular file, a copy that a running program holds, and a copy
        // replaced between the open and the lock.
        if (!file || ::fstat(file.Get(), &st) != 0 || !S_ISREG(st.st_mode)
            || (m_listed.count(path) == 0 && ::flock(file.Get(), LOCK_EX | LOCK_NB) != 0)
            || ::fstatat(dirFd.Get(), name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0
            || now.st_ino != st.st_ino)
            continue;
        CRecoveryCopy copy{path, {}};
        if (!ReadOriginalPath(file.Get(), static_cast<std::uint64_t>(st.st_size), &copy.m_strOriginalPath))
            continue;
        found.push_back(
            {copy, static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec});
        if (m_listed.count(path) == 0)
            m_listed.emplace(path, std::move(file));
    }
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.time < b.time; });
    std::vector<CRecoveryCopy> copies;
    for (Found& f : found)
        copies.push_back(std::move(f.copy));
    return copies;
}

void CRecoveryFolder::Adopt(const CRecoveryCopy& copy)
{
    const auto it = m_listed.find(copy.m_strFile);
    if (it == m_listed.end())
        return;
    Drop();
    m_strOwnFile = copy.m_strFile;
    m_ownLock = std::move(it->second);
    m_listed.erase(it);
}

void CRecoveryFolder::Discard(const CRecoveryCopy& copy)
{
    const auto it = m_listed.find(copy.m_strFile);
    if (it == m_listed.end())
        return;
    ::unlink(copy.m_strFile.c_str());
    m_listed.erase(it);
}

bool CRecoveryFolder::RemoveAll()
{
    const CUniqueDir dir(::opendir(m_strFolder.c_str()));
    if (!dir)
        return errno == ENOENT || errno == ENOTDIR;
    bool removed = true;
    while (const dirent* entry = ::readdir(dir.Get())) {
        const std::string name = entry->d_name;
        if (IsCopyName(name) && ::unlinkat(::dirfd(dir.Get()), name.c_str(), 0) != 0 && errno != ENOENT)
            removed = false;
    }
    m_strOwnFile.clear();
    m_ownLock.Reset();
    m_listed.clear();
    // Only when empty: a folder that holds anything else stays.
    ::rmdir(m_strFolder.c_str());
    return removed;
}
