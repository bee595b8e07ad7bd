#pragma once

#include "platform/posix/UniqueFd.h"

#include <dirent.h>
#include <utility>

// Owns one POSIX directory stream and closes it (with its descriptor) when it goes out of scope.
// Move-only.
class CUniqueDir {
public:
    // Takes ownership of dir; null holds nothing.
    explicit CUniqueDir(DIR* dir = nullptr) noexcept
        : m_pDir(dir)
    { }
    ~CUniqueDir() { Reset(); }
    CUniqueDir(const CUniqueDir&) = delete;
    CUniqueDir& operator=(const CUniqueDir&) = delete;
    CUniqueDir(CUniqueDir&& other) noexcept
        : m_pDir(std::exchange(other.m_pDir, nullptr))
    { }
    CUniqueDir& operator=(CUniqueDir&& other) noexcept
    {
        if (this != &other)
            Reset(std::exchange(other.m_pDir, nullptr));
        return *this;
    }

    // A stream over the folder that fd reads; the stream takes the descriptor over when it opens,
    // and fd keeps it (and closes it) when it does not.
    static CUniqueDir FromFd(CUniqueFd& fd) noexcept
    {
        DIR* dir = ::fdopendir(fd.Get());
        if (dir != nullptr)
            fd.Release();
        return CUniqueDir(dir);
    }

    DIR* Get() const noexcept { return m_pDir; }
    bool IsOpen() const noexcept { return m_pDir != nullptr; }
    explicit operator bool() const noexcept { return IsOpen(); }

    // Closes the stream held, if any, and takes dir instead.
    void Reset(DIR* dir = nullptr) noexcept
    {
        if (m_pDir != nullptr)
            ::closedir(m_pDir);
        m_pDir = dir;
    }

private:
    DIR* m_pDir;
};
