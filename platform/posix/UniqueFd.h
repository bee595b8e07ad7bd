#pragma once

#include <cerrno>
#include <cstddef>
#include <unistd.h>
#include <utility>

// Owns one POSIX file descriptor and closes it when it goes out of scope. Move-only.
class CUniqueFd {
public:
    // Takes ownership of fd; -1 holds nothing.
    explicit CUniqueFd(int fd = -1) noexcept
        : m_nFd(fd)
    { }
    ~CUniqueFd() { Reset(); }
    CUniqueFd(const CUniqueFd&) = delete;
    CUniqueFd& operator=(const CUniqueFd&) = delete;
    CUniqueFd(CUniqueFd&& other) noexcept
        : m_nFd(other.Release())
    { }
    CUniqueFd& operator=(CUniqueFd&& other) noexcept
    {
        if (this != &other)
            Reset(other.Release());
        return *this;
    }

    int Get() const noexcept { return m_nFd; }
    bool IsOpen() const noexcept { return m_nFd >= 0; }
    explicit operator bool() const noexcept { return IsOpen(); }

    // Gives the descriptor up without closing it.
    int Release() noexcept { return std::exchange(m_nFd, -1); }

    // Closes the descriptor held and answers 0 or the errno that the close reported (where a write
    // that was cached may first be refused); EBADF when nothing is held. The descriptor is gone
    // afterwards whatever the answer, so an interrupted close counts as done, not to be retried.
    int Close() noexcept
    {
        if (m_nFd < 0)
            return EBADF;
        const int result = ::close(std::exchange(m_nFd, -1));
        return result == 0 || errno == EINTR ? 0 : errno;
    }

    // Closes the descriptor held, if any, and takes fd instead.
    void Reset(int fd = -1) noexcept
    {
        if (m_nFd >= 0)
            ::close(m_nFd);
        m_nFd = fd;
    }

private:
    int m_nFd;
};

// Calls a system function again for as long as it fails with EINTR; returns its last result.
template <typename Call> auto RetryOnInterrupt(Call call) -> decltype(call())
{
    decltype(call()) result;
    do
        result = call();
    while (result == -1 && errno == EINTR);
    return result;
}

// Writes all size bytes at p to fd from its current position; 0, or the errno that stopped it
// (EIO for a write that takes nothing).
inline int WriteAll(int fd, const void* p, std::size_t size)
{
    const auto* in = static_cast<const unsigned char*>(p);
    while (size > 0) {
        const ssize_t put = RetryOnInterrupt([&] { return ::write(fd, in, size); });
        if (put < 0)
            return errno;
        if (put == 0)
            return EIO;
        in += put;
        size -= static_cast<std::size_t>(put);
    }
    return 0;
}
