#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The files the document life cycle reads and writes, behind one small interface so that the
// life cycle keeps only its rules, in the terms its messages use.

// Why a file operation failed: the few cases that a message tells apart.
enum class CFileError {
    none,
    notFound, // the file, or the folder it was to go into, does not exist
    accessDenied, // the system refuses the user
    noRoom, // the disk, the user's quota or the file-size limit is exhausted
    readOnlyMedium, // the file system takes no writes
    nameTooLong,
    notRegular, // a folder, a pipe, a device: no file that holds a board
    other,
};

// An open file. Reads and writes go on from the current position, which starts at 0.
class CFile {
public:
    virtual ~CFile() = default;
    // Reads up to size bytes into p; *got gets how many were read, 0 at the end of the file.
    virtual CFileError Read(void* p, std::size_t size, std::size_t* got) = 0;
    // Writes all size bytes, or answers what stopped it.
    virtual CFileError Write(const void* p, std::size_t size) = 0;
};

// What a path names, links followed.
struct CFileStatus {
    // Something is there (a dangling link is nothing).
    bool exists = false;
    // It is a regular file.
    bool regular = false;
    // It is a folder.
    bool folder = false;
    // The user may write it: the system grants it and the file has some write bit.
    bool writable = false;
};

// Writes new contents into the file it is given; answers CFileError::none when it wrote them all.
using CFileWriter = std::function<CFileError(CFile& file)>;

class CFileSystem {
public:
    virtual ~CFileSystem() = default;

    // Opens an existing regular file for reading, never blocking (a pipe without a writer is
    // refused, not waited for); *size gets its size. Null on failure with *error set.
    virtual std::unique_ptr<CFile> OpenRead(const std::string& path, std::uint64_t* size, CFileError* error)
        = 0;
    // Gives the file at path (through links, which stay links) the contents that write writes,
    // so that the file is either what it was or holds all of them, never a mix, whatever fails
    // and whatever limits the system sets. The file keeps what it carries besides its bytes:
    // mode, owner and group, extended attributes; a new file gets the mode of new files.
    // Nothing is left behind on failure; the writer's own error is answered as it is.
    virtual CFileError Replace(const std::string& path, const CFileWriter& write) = 0;
    // What path names.
    virtual CFileStatus Status(const std::string& path) = 0;
    // The process's working folder.
    virtual std::string CurrentFolder() = 0;
};

// The file system the life cycle uses: the one in AfxFileSystemHook, else the one installed in
// the application object (CWinApp::SetSystemServices). Both are the application framework's,
// defined with the application object.
CFileSystem& AfxGetFileSystem();
// Null, or a file system that replaces the application's: for tests, and for code that runs
// without an application object.
CFileSystem*& AfxFileSystemHook();
