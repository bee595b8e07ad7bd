#pragma once

#include "platform/system/FileSystem.h"

// The file system of a POSIX system; files are replaced through CFileReplacer. Test doubles
// derive from it to make one call fail.
class CPosixFileSystem : public CFileSystem {
public:
    std::unique_ptr<CFile> OpenRead(const std::string& path, std::uint64_t* size, CFileError* error) override;
    CFileError Replace(const std::string& path, const CFileWriter& write) override;
    CFileStatus Status(const std::string& path) override;
    std::string CurrentFolder() override;
};

// What an errno value means to the user; 0 is CFileError::none.
CFileError FileErrorFromErrno(int error);
