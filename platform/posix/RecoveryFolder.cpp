/*
 * Keeps this run's recovery copy as a file in one folder and finds the copies that ended runs left
 * behind. A copy is first written to a temporary file that is locked with flock and synced, then
 * renamed onto this run's copy name under m_mutex. KeepLater hands the same work to one worker
 * thread, which only ever writes the newest pending job. m_nEpoch is raised by Keep, Drop, Adopt,
 * RemoveAll and the destructor; the worker installs its copy only when the epoch it started under
 * still holds, so a later call always wins. Left lists unlocked copies of other runs, Claim locks
 * one, and Adopt or Discard then takes it over or deletes it.
 */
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
#include <utility>

namespace {

constexpr char kMark[8] = {'G', 'W', 'R', 'E', 'C', 'O', 'V', '1'};
// The trailer is the 4 length bytes, least significant first, then the 8 mark bytes: 12 bytes in
// all.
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
    // For a 1000-byte copy the trailer is read from offset 988; a file shorter than 12 bytes, a
    // short read or a wrong mark means no record.
    if (size < kTrailerSize
        || ::pread(fd, trailer, kTrailerSize, static_cast<off_t>(size - kTrailerSize))
            != static_cast<ssize_t>(kTrailerSize)
        || std::memcmp(trailer + 4, kMark, sizeof(kMark)) != 0)
        return false;
    const std::uint32_t length = trailer[0] | (trailer[1] << 8) | (trailer[2] << 16)
        | (static_cast<std::uint32_t>(trailer[3]) << 24);
    // The path must fit before the trailer and be at most 65536 bytes, so a damaged length cannot
    // ask for a huge string; with size 1000 and length 20 the path is read from offset 968.
    if (length > size - kTrailerSize || length > 65536)
        return false;
    path->resize(length);
    return ::pread(fd, path->data(), length, static_cast<off_t>(size - kTrailerSize - length))
        == static_cast<ssize_t>(length);
}

// A file's modification time in nanoseconds.
std::int64_t ModifiedAt(const struct stat& st)
{
    // For example 2 s and 5 ns give 2000000005.
    return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

void SyncFolder(const std::string& folder)
{
    // Syncing the folder makes a rename in it durable; a folder that cannot be opened is simply
    // not synced.
    const CUniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir)
        ::fsync(dir.Get());
}

} // namespace

CRecoveryFolder::CRecoveryFolder(std::string folder)
    : m_strFolder(std::move(folder))
{ }

CRecoveryFolder::~CRecoveryFolder()
{
    {
        // Raising the epoch under the lock makes a write in progress be unlinked rather than
        // installed; the worker is woken and joined outside the lock so it can take the mutex and
        // leave.
        const std::lock_guard lock(m_mutex);
        m_bStop = true;
        m_pending.reset();
        ++m_nEpoch;
    }
    m_wake.notify_all();
    if (m_worker.joinable())
        m_worker.join();
}

std::string CRecoveryFolder::DefaultFolder()
{
    return XdgStateHome() + "/gridwick";
}

bool CRecoveryFolder::IsCopyName(const std::string& name)
{
    // rfind at position 0 is a prefix test; finished copies and temporary files both count.
    return name.rfind(kPrefix, 0) == 0 && (EndsWith(name, kCopySuffix) || EndsWith(name, kTempSuffix));
}

int CRecoveryFolder::WriteTemp(
    const std::string& originalPath, const std::vector<unsigned char>& content, Written* written)
{
    if (const int error = MakeFolders(m_strFolder); error != 0)
        return error;
    std::string temp = m_strFolder + "/" + kPrefix + "XXXXXX" + kTempSuffix;
    // mkostemps replaces the six X characters and keeps the 4-character suffix in place.
    CUniqueFd file(::mkostemps(temp.data(), static_cast<int>(std::strlen(kTempSuffix)), O_CLOEXEC));
    if (!file)
        return errno;
    // Locked before it takes the copy's name: nobody else lists it while this run lives.
    int error = ::flock(file.Get(), LOCK_EX | LOCK_NB) == 0 ? 0 : errno;

    // The path bytes, then its length low byte first, then the mark: "/a/b" gives the length bytes
    // 04 00 00 00.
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
    // Any failed step, the lock included, removes the temporary file; its descriptor closes with
    // file.
    if (error != 0) {
        ::unlink(temp.c_str());
        return error;
    }
    written->temp = std::move(temp);
    written->file = std::move(file);
    return 0;
}

int CRecoveryFolder::Install(Written& written)
{
    // Reusing the existing name makes the rename replace the previous copy in one step; the first
    // copy gets a name from the process id and the time in nanoseconds. Both callers hold m_mutex
    // here.
    std::string target = m_strOwnFile;
    if (target.empty()) {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        target = m_strFolder + "/" + kPrefix + std::to_string(::getpid()) + "-"
            + std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()) + kCopySuffix;
    }
    if (::rename(written.temp.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(written.temp.c_str());
        return error;
    }
    m_strOwnFile = target;
    // The descriptor from WriteTemp now refers to the renamed copy, so its lock carries over; the
    // move closes the descriptor of the copy just replaced.
    m_ownLock = std::move(written.file);
    return 0;
}

bool CRecoveryFolder::Keep(const std::string& originalPath, const std::vector<unsigned char>& content)
{
    {
        // What the worker holds or is writing is older than this.
        const std::lock_guard lock(m_mutex);
        // Raised before writing, so that a worker that is writing an older content at the same
        // time throws its result away.
        m_pending.reset();
        ++m_nEpoch;
    }
    Written written;
    if (WriteTemp(originalPath, content, &written) != 0)
        return false;
    {
        const std::lock_guard lock(m_mutex);
        if (Install(written) != 0)
            return false;
    }
    SyncFolder(m_strFolder);
    return true;
}

void CRecoveryFolder::KeepLater(std::string originalPath, std::vector<unsigned char> content)
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_bStop)
            return;
        // Only the newest job is kept; a job not yet taken is replaced. The worker starts with the
        // first call.
        m_pending = Job{std::move(originalPath), std::move(content)};
        if (!m_worker.joinable())
            m_worker = std::thread([this] { Work(); });
    }
    m_wake.notify_one();
}

void CRecoveryFolder::Work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_bStop || m_pending.has_value(); });
        if (m_bStop)
            break;
        Job job = std::move(*m_pending);
        m_pending.reset();
        // The epoch is read together with the job, so any later Keep, Drop, Adopt or RemoveAll
        // makes this write stale.
        const std::uint64_t epoch = m_nEpoch;
        m_bWorking = true;
        lock.unlock();

        Written written;
        const int error = WriteTemp(job.originalPath, job.content, &written);
        // Frees the content before the mutex is taken again.
        job = Job();

        lock.lock();
        // A Keep, a Drop or the end came in between: this content is stale.
        bool installed = false;
        // When the write failed there is no temporary file left; when Install fails it has already
        // unlinked it.
        if (error == 0 && epoch == m_nEpoch && !m_bStop)
            installed = Install(written) == 0;
        else if (error == 0)
            ::unlink(written.temp.c_str());
        if (installed) {
            // The folder is synced without the mutex so that other calls are not held up by the
            // disk.
            lock.unlock();
            SyncFolder(m_strFolder);
            lock.lock();
        }
        m_bWorking = false;
        // Lets WaitForWorker see that the write has ended.
        m_idle.notify_all();
    }
    m_bWorking = false;
    m_idle.notify_all();
}

void CRecoveryFolder::WaitForWorker()
{
    std::unique_lock lock(m_mutex);
    // Returns at once when no job was ever queued; otherwise once the queued job is written or
    // dropped.
    m_idle.wait(lock, [this] { return !m_pending.has_value() && !m_bWorking; });
}

void CRecoveryFolder::Drop()
{
    const std::lock_guard lock(m_mutex);
    m_pending.reset();
    // Stops a pending or running write from bringing the copy back after it is deleted.
    ++m_nEpoch;
    if (m_strOwnFile.empty())
        return;
    ::unlink(m_strOwnFile.c_str());
    m_strOwnFile.clear();
    m_ownLock.Reset();
}

std::vector<CRecoveryCopy> CRecoveryFolder::Left()
{
    std::string own;
    {
        const std::lock_guard lock(m_mutex);
        own = m_strOwnFile;
        // Any earlier claim is released before the listing.
        m_strClaimed.clear();
        m_claimLock.Reset();
    }
    struct Found {
        CRecoveryCopy copy;
        std::int64_t time;
    };
    std::vector<Found> found;
    const CUniqueDir dir(::opendir(m_strFolder.c_str()));
    if (!dir)
        return {};
    const int dirFd = ::dirfd(dir.Get());
    while (const dirent* entry = ::readdir(dir.Get())) {
        const std::string name = entry->d_name;
        const std::string path = m_strFolder + "/" + name;
        // This run's own copy is never listed.
        if (name.rfind(kPrefix, 0) != 0 || path == own)
            continue;
        const bool temp = EndsWith(name, kTempSuffix);
        if (!temp && !EndsWith(name, kCopySuffix))
            continue;
        // Open only while it is looked at: a folder of thousands of copies holds no descriptor
        // for any of them.
        const CUniqueFd file(::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        // A non-blocking flock fails while another run holds the copy; the inode comparison
        // catches a rename between the open and the lock. The lock lasts only until file closes at
        // the end of this pass.
        struct stat st { };
        struct stat now { };
        // Skipped: what is no regular file, a copy that a running program holds, and a copy
        // replaced between the open and the lock.
        if (!file || ::fstat(file.Get(), &st) != 0 || !S_ISREG(st.st_mode)
            || ::flock(file.Get(), LOCK_EX | LOCK_NB) != 0
            || ::fstatat(dirFd, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 || now.st_ino != st.st_ino)
            continue;
        if (temp) {
            // A copy that an ended run was still writing: never whole, never offered.
            ::unlinkat(dirFd, name.c_str(), 0);
            continue;
        }
        CRecoveryCopy copy{path, {}, false};
        // A copy without a valid trailer is neither listed nor deleted.
        if (!ReadOriginalPath(file.Get(), static_cast<std::uint64_t>(st.st_size), &copy.m_strOriginalPath))
            continue;
        struct stat original { };
        // A copy counts as superseded when its original was modified after it; an empty path or a
        // missing original never does.
        copy.m_bSuperseded = !copy.m_strOriginalPath.empty()
            && ::stat(copy.m_strOriginalPath.c_str(), &original) == 0
            && ModifiedAt(original) > ModifiedAt(st);
        found.push_back({std::move(copy), ModifiedAt(st)});
    }
    // The newest copy comes first.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.time > b.time; });
    std::vector<CRecoveryCopy> copies;
    for (Found& f : found)
        copies.push_back(std::move(f.copy));
    return copies;
}

bool CRecoveryFolder::Claim(const CRecoveryCopy& copy)
{
    const std::lock_guard lock(m_mutex);
    m_strClaimed.clear();
    m_claimLock.Reset();
    CUniqueFd file(::open(copy.m_strFile.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st { };
    struct stat now { };
    // The lock is kept in m_claimLock until the next Claim, Left, Adopt, Discard or RemoveAll.
    if (!file || ::flock(file.Get(), LOCK_EX | LOCK_NB) != 0 || ::fstat(file.Get(), &st) != 0
        || ::lstat(copy.m_strFile.c_str(), &now) != 0 || now.st_ino != st.st_ino)
        return false;
    m_strClaimed = copy.m_strFile;
    m_claimLock = std::move(file);
    return true;
}

void CRecoveryFolder::Adopt(const CRecoveryCopy& copy)
{
    const std::lock_guard lock(m_mutex);
    // Only the copy that was claimed last can be adopted; anything else is ignored.
    if (m_strClaimed.empty() || m_strClaimed != copy.m_strFile)
        return;
    m_pending.reset();
    ++m_nEpoch;
    // This run's previous copy is deleted; taking the claim's lock closes the old lock.
    if (!m_strOwnFile.empty())
        ::unlink(m_strOwnFile.c_str());
    m_strOwnFile = std::exchange(m_strClaimed, {});
    m_ownLock = std::move(m_claimLock);
}

bool CRecoveryFolder::Discard(const CRecoveryCopy& copy)
{
    CUniqueFd lockFd;
    {
        const std::lock_guard lock(m_mutex);
        // This run's own copy is never discarded here.
        if (copy.m_strFile == m_strOwnFile)
            return false;
        if (!m_strClaimed.empty() && m_strClaimed == copy.m_strFile) {
            m_strClaimed.clear();
            lockFd = std::move(m_claimLock);
        }
    }
    if (!lockFd) {
        lockFd = CUniqueFd(::open(copy.m_strFile.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        // A copy that is already gone counts as discarded.
        if (!lockFd)
            return errno == ENOENT;
        if (::flock(lockFd.Get(), LOCK_EX | LOCK_NB) != 0)
            return false;
    }
    // The lock is still held here, so no other run claims the copy while it is unlinked.
    return ::unlink(copy.m_strFile.c_str()) == 0 || errno == ENOENT;
}

bool CRecoveryFolder::RemoveAll()
{
    const CUniqueDir dir(::opendir(m_strFolder.c_str()));
    // A folder that does not exist counts as emptied.
    if (!dir)
        return errno == ENOENT || errno == ENOTDIR;
    const std::lock_guard lock(m_mutex);
    m_pending.reset();
    ++m_nEpoch;
    bool removed = true;
    while (const dirent* entry = ::readdir(dir.Get())) {
        const std::string name = entry->d_name;
        // Removes every name that IsCopyName accepts, this run's copy included; a file that is
        // already gone counts as removed.
        if (IsCopyName(name) && ::unlinkat(::dirfd(dir.Get()), name.c_str(), 0) != 0 && errno != ENOENT)
            removed = false;
    }
    m_strOwnFile.clear();
    m_ownLock.Reset();
    m_strClaimed.clear();
    m_claimLock.Reset();
    // Only when empty: a folder that holds anything else stays.
    ::rmdir(m_strFolder.c_str());
    return removed;
}
