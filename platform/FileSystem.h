#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// The files the document life cycle reads and writes, behind one small interface so that the
// life cycle keeps only its rules. Errors are the errno numbers of <cerrno> that the C++ standard
// names (a full quota, say, is ENOSPC); 0 is success.

// An open file. Reads and writes go on from the current position, which starts at 0.
class CFile {
public:
    virtual ~CFile() = default;
    // Reads up to size bytes; answers how many were read, 0 at the end of the file, or the
    // negated error. An interrupted call is retried.
    virtual std::int64_t Read(void* p, std::size_t size) = 0;
    // Writes all size bytes, or answers the error that stopped it.
    virtual int Write(const void* p, std::size_t size) = 0;
    // Makes sure the file system holds room for a file of size bytes, without changing what the
    // file holds; the file may grow. ENOSPC when there is none.
    virtual int Reserve(std::uint64_t size) = 0;
    // Cuts or extends the file to size bytes.
    virtual int Truncate(std::uint64_t size) = 0;
    // Waits until the contents are on the storage.
    virtual int Sync() = 0;
    // Closes the file and answers the error the close reported; later calls fail with EBADF.
    virtual int Close() = 0;
};

// What a path names, links followed.
struct CFileStatus {
    enum class Kind { missing, regular, other };
    Kind kind = Kind::missing;
    std::uint64_t size = 0;
    // Permission bits (07777).
    unsigned mode = 0;
    std::uint64_t links = 0;
    // Whether a file this process creates would have the same owner.
    bool ownedByUser = true;
    // Whether the user may write the file: the system grants it and some write bit is set.
    bool writable = false;
};

class CFileSystem {
public:
    virtual ~CFileSystem() = default;

    // Opens an existing regular file for reading, never blocking (a pipe without a writer is
    // refused, not waited for); *size gets its size. Null on failure with *error set, 0 for
    // something that is no regular file.
    virtual std::unique_ptr<CFile> OpenRead(const std::string& path, std::uint64_t* size, int* error) = 0;
    // Opens an existing regular file for writing, neither creating nor truncating it.
    virtual std::unique_ptr<CFile> OpenWrite(const std::string& path, int* error) = 0;
    // Creates a new file in folder, named prefix + a few random characters + suffix and given
    // exactly mode; *path gets its full path.
    virtual std::unique_ptr<CFile> CreateUnique(const std::string& folder, const std::string& prefix,
        const std::string& suffix, unsigned mode, std::string* path, int* error)
        = 0;
    // What path names; a dangling link is missing.
    virtual CFileStatus Status(const std::string& path) = 0;
    // The path that the chain of symbolic links starting at path ends in, whether that exists or
    // not; path itself when it is no link. Empty with *error set (ELOOP) for a loop.
    virtual std::string ResolveLinks(const std::string& path, int* error) = 0;
    // Replaces to by from in one step.
    virtual int Rename(const std::string& from, const std::string& to) = 0;
    virtual int Remove(const std::string& path) = 0;
    // The mode a new file gets: 0666 less the process's mask.
    virtual unsigned NewFileMode() = 0;
    // The process's working folder.
    virtual std::string CurrentFolder() = 0;
};

// The file system the life cycle uses: the one in AfxFileSystemHook, else the one installed in
// the application object (CWinApp::SetSystemServices).
CFileSystem& AfxGetFileSystem();
// Null, or a file system that replaces the application's: for tests, and for code that runs
// without an application object.
CFileSystem*& AfxFileSystemHook();
