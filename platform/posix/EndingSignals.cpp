/*
 * Turns signals that would end the process into bytes on a non-blocking pipe, and runs a thread
 * that waits on that pipe and passes each signal to a callback. The handler only writes the signal
 * number as one byte. The thread reads it and calls the callback under the same mutex Watch uses
 * to replace it. A second pipe lets the destructor wake the thread and join it.
 */
#include "platform/posix/EndingSignals.h"

#include "platform/posix/UniqueFd.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

int g_signalPipe[2] = {-1, -1};

void OnEndingSignal(int signal)
{
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signal);
    // A full pipe already says that a signal waits.
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
    errno = savedErrno;
}

} // namespace

std::vector<int> EndingSignals()
{
    std::vector<int> signals = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGXCPU, SIGPWR, SIGUSR1, SIGUSR2, SIGALRM,
        SIGVTALRM, SIGPROF, SIGIO, SIGSTKFLT};
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal)
        signals.push_back(signal);
    return signals;
}

int InstallEndingSignals()
{
    // The pipe is made once; later calls reinstall the handlers and return the same read end.
    if (g_signalPipe[0] < 0 && ::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return -1;
    struct sigaction action = {};
    action.sa_handler = OnEndingSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : EndingSignals())
        if (::sigaction(signal, &action, nullptr) != 0)
            return -1;
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    if (::sigaction(SIGPIPE, &ignore, nullptr) != 0)
        return -1;
    return g_signalPipe[0];
}

int TakeEndingSignal(int fd)
{
    unsigned char byte = 0;
    const ssize_t got = RetryOnInterrupt([&] { return ::read(fd, &byte, 1); });
    // A result of 0 means no byte was read: the pipe is non-blocking, so an empty pipe fails the
    // read instead of waiting.
    return got == 1 ? byte : 0;
}

CPosixEndingSignals::~CPosixEndingSignals()
{
    if (!m_thread.joinable())
        return;
    const unsigned char byte = 0;
    [[maybe_unused]] const ssize_t written = ::write(m_stopWrite.Get(), &byte, 1);
    m_thread.join();
}

bool CPosixEndingSignals::Watch(std::function<void(int ending)> onEnd)
{
    {
        const std::lock_guard lock(m_mutex);
        m_onEnd = std::move(onEnd);
        // An empty callback, or a thread already running, ends here; a later Watch only swaps the
        // callback the running thread uses.
        if (!m_onEnd || m_thread.joinable())
            return true;
    }
    const int signalFd = InstallEndingSignals();
    int stop[2] = {-1, -1};
    if (signalFd < 0 || ::pipe2(stop, O_CLOEXEC) != 0)
        return false;
    m_stopRead.Reset(stop[0]);
    m_stopWrite.Reset(stop[1]);
    m_thread = std::thread([this, signalFd] { Wait(signalFd); });
    return true;
}

void CPosixEndingSignals::Wait(int signalFd)
{
    for (;;) {
        pollfd fds[2] = {{signalFd, POLLIN, 0}, {m_stopRead.Get(), POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // A byte on the stop pipe, written by the destructor, ends the loop before any pending
        // signal is handled.
        if (fds[1].revents != 0)
            return;
        if (const int signal = TakeEndingSignal(signalFd); signal != 0) {
            const std::lock_guard lock(m_mutex);
            if (m_onEnd)
                m_onEnd(signal);
        }
    }
}
