#pragma once

#include "platform/FileSystem.h"

// The file system of a POSIX system. Test doubles derive from it to make one call fail.
class CPosixFileSystem : public CFileSystem {
public:
    std::unique_ptr<CFile> OpenRead(const std::string& path, std::uint64_t* size, int* error) override;
    std::unique_ptr<CFile> OpenWrite(const std::string& path, int* error) override;
    std::unique_ptr<CFile> CreateUnique(const std::string& folder, const std::string& prefix,
        const std::string& suffix, unsigned mode, std::string* path, int* error) override;
    CFileStatus Status(const std::string& path) override;
    std::string ResolveLinks(const std::string& path, int* error) override;
    int Rename(const std::string& from, const std::string& to) override;
    int Remove(const std::string& path) override;
    unsigned NewFileMode() override;
    std::string CurrentFolder() override;
};
