#pragma once

#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// The seconds that clock shows now.
inline double ClockSeconds(clockid_t clock)
{
    timespec t = {};
    ::clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Runs prepare and then, timed by clock, work in a new process (a fork of this one), as the first
// save or open after a start is: the seconds that work took there, or a negative number when it
// failed.
inline double SecondsInFreshProcess(
    const std::function<void()>& prepare, const std::function<bool()>& work, clockid_t clock)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return -1;
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        prepare();
        const double start = ClockSeconds(clock);
        const bool ok = work();
        const double seconds = ClockSeconds(clock) - start;
        const double answer = ok ? seconds : -1;
        const bool sent = ::write(fds[1], &answer, sizeof answer) == static_cast<ssize_t>(sizeof answer);
        ::_exit(sent ? 0 : 1);
    }
    ::close(fds[1]);
    double seconds = -1;
    if (::read(fds[0], &seconds, sizeof seconds) != static_cast<ssize_t>(sizeof seconds))
        seconds = -1;
    ::close(fds[0]);
    ::waitpid(pid, nullptr, 0);
    return seconds;
}

// Writes bytes to a new file at path in one write and syncs it: the reference of the first save.
inline bool WriteNewFileAndSync(const std::string& path, const void* data, std::size_t bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    const bool ok = fd >= 0 && ::write(fd, data, bytes) == static_cast<ssize_t>(bytes) && ::fsync(fd) == 0;
    return fd >= 0 && ::close(fd) == 0 && ok;
}
