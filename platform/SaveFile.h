#pragma once

#include "FileSystem.h"

#include <cstdint>
#include <memory>
#include <string>

// New contents for a file, written the way that keeps the file what it was when the write fails:
// into a temporary file beside it that replaces it on Commit and is removed when the object goes
// out of scope uncommitted. Where a replacement would change what the file is, or cannot be made,
// the file itself is written instead, after the file system reserved room for its new size: the
// folder takes no new file, the file has other hard links, or it has another owner.
class CSaveFile {
public:
    // Temporary files are named ".gridwick-" + six characters + ".tmp": short, hidden, and never
    // taken for a board file.
    static constexpr const char* kTempPrefix = ".gridwick-";
    static constexpr const char* kTempSuffix = ".tmp";

    explicit CSaveFile(CFileSystem& fs);
    // Removes an uncommitted temporary file.
    ~CSaveFile();
    CSaveFile(const CSaveFile&) = delete;
    CSaveFile& operator=(const CSaveFile&) = delete;

    // Prepares to write size bytes as the contents of target, a path that is no symbolic link.
    // A new file gets the mode of new files, an existing one keeps its mode. Answers 0 or the
    // error.
    int Open(const std::string& target, std::uint64_t size);
    // Appends to the new contents.
    int Write(const void* p, std::size_t size);
    // Makes the new contents the file's: synced, then renamed over the target or cut to the
    // written size. After a failure the temporary file is gone.
    int Commit();

    // Whether Open chose to write the file itself.
    bool IsInPlace() const { return m_bInPlace; }

private:
    // Removes the temporary file, if one is left.
    void Discard();

    CFileSystem& m_fs;
    std::unique_ptr<CFile> m_pFile;
    std::string m_strTarget;
    std::string m_strTemp;
    bool m_bInPlace = false;
    std::uint64_t m_nOldSize = 0;
    std::uint64_t m_nWritten = 0;
};
