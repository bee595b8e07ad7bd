#pragma once

#include "platform/posix/UniqueFd.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

// The one way Gridwick replaces a file: the board files, the registry's values files and the
// desktop's files all go through it. A file is always either the old one or the new one:
//
// - The new contents go into a temporary file beside the target (".gridwick-" + six characters
//   + ".tmp", locked with flock while it is written), which is synced and renamed over the target
//   on Commit and removed on every failure. It first takes what the old file carried: owner and
//   group (as far as the system lets this user give them), mode, extended attributes (and so POSIX
//   ACLs, which are the attribute system.posix_acl_access) and the inode flags a user sets with
//   chattr (no-dump, no-atime, compression, no copy-on-write, ...); a new file gets the mode it is
//   given.
// - Where a rename would change what the file is (it has other hard links, or its owner, group,
//   attributes or inode flags cannot be given to a new file) or the folder takes no new file, the
//   file itself is written on Commit: after the file-size limit (RLIMIT_FSIZE) and the room on the disk were
//   checked for its new size, and with its old bytes put back if the write fails after all.
// - No write goes past the file-size limit, so the limit is an error (EFBIG), never a signal.
// - Before it makes its own temporary file, it removes the ones in that folder that a killed
//   replacement left behind: those of its own name whose lock nobody holds any more.
//
// Errors are errno values; 0 is success. Owned by one thread.
class CFileReplacer {
public:
    static constexpr std::string_view kTempPrefix = ".gridwick-";
    static constexpr std::string_view kTempSuffix = ".tmp";
    // The mode of new files: 0666 less the process's mask.
    static constexpr int kUmaskMode = -1;

    // newFileMode: the permission bits a file that did not exist gets, or kUmaskMode.
    explicit CFileReplacer(int newFileMode = kUmaskMode);
    // Removes an uncommitted temporary file; a file written in place is untouched until Commit.
    ~CFileReplacer();
    CFileReplacer(const CFileReplacer&) = delete;
    CFileReplacer& operator=(const CFileReplacer&) = delete;

    // Prepares to replace the file at path. A symbolic link, or a chain of them, is followed to
    // the file it names, which need not exist: that file is replaced and the links stay links.
    // ELOOP for a loop; EISDIR when path names something other than a regular file.
    int Open(const std::string& path);
    // Prepares to replace the entry name of the folder that folder is a descriptor of (O_PATH will
    // do; it must stay open until Commit) with a file of the program's own: whatever is there
    // (a link, a pipe, a file with other links) is renamed over and keeps nothing, and the new
    // file gets the new-file mode. The limit, the clean-up and the temporary file's rules hold.
    int Open(int folder, const std::string& name);
    // Appends to the new contents. EFBIG when they would go past the file-size limit.
    int Write(const void* p, std::size_t size);
    // Makes the new contents the file's. After a failure the file is what it was.
    int Commit();

private:
    void Begin(int folder, const std::string& name);
    // Open of a path once its links are followed: name in folder, no link.
    int OpenIn(int folder, const std::string& name);
    // Makes the temporary file and gives it the old file's identity (or the new-file mode);
    // false with *error set when that cannot be done.
    bool CreateTemporary(const struct stat* old, int* error);
    int CommitInPlace();
    void Discard();

    int m_nNewFileMode;
    CUniqueFd m_ownFolder;
    int m_nFolder = -1;
    std::string m_strName;
    std::string m_strTemp;
    CUniqueFd m_fd;
    bool m_bInPlace = false;
    std::uint64_t m_nLimit = 0;
    std::uint64_t m_nWritten = 0;
    std::uint64_t m_nOldSize = 0;
    // In place: the new contents, held until Commit knows their size.
    std::vector<unsigned char> m_pending;
};

// Replaces the file at path (links followed) with content. 0 or the errno.
int ReplaceFileContent(
    const std::string& path, std::string_view content, int newFileMode = CFileReplacer::kUmaskMode);
// Replaces the entry name of folder with content, a file of the program's own. 0 or the errno.
int ReplaceFileContent(int folder, const std::string& name, std::string_view content, int newFileMode);
// The path that the chain of symbolic links starting at path ends in, whether that exists or not;
// path itself when it is no link. Empty with *error = ELOOP for a loop.
std::string ResolveLinkChain(const std::string& path, int* error);
