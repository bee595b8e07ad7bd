#pragma once

#include "platform/posix/UniqueFd.h"
#include "platform/system/EndingSignals.h"

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// The signals by which a user's environment ends a program: a terminal's hang-up, interrupt
// and quit keys, kill's and the session's SIGTERM, the CPU-time limit's warning, a power
// failure, and every other signal whose default is to end the program, save those that report
// the program's own faults (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS) and
// SIGXFSZ (a write beyond the file-size limit is a write error). SIGKILL and SIGSTOP cannot be
// caught.
std::vector<int> EndingSignals();

// Installs one handler for all ending signals, which writes each signal's number to a pipe, and
// ignores SIGPIPE (a write to a closed pipe is a write error). Answers the pipe's read end, which
// becomes readable when a signal has arrived; -1 when the pipe or a handler cannot be set up.
int InstallEndingSignals();

// The number of a signal that has arrived at fd (from InstallEndingSignals), or 0 when none waits.
int TakeEndingSignal(int fd);

// The ending signals as the core sees them: Watch installs the handler (InstallEndingSignals)
// and a thread that waits at its pipe and calls onEnd with each signal's number. The thread ends
// when the object goes; the handler stays installed, and signals that arrive then wait unread.
class CPosixEndingSignals : public CEndingSignals {
public:
    CPosixEndingSignals() = default;
    ~CPosixEndingSignals() override;
    CPosixEndingSignals(const CPosixEndingSignals&) = delete;
    CPosixEndingSignals& operator=(const CPosixEndingSignals&) = delete;

    bool Watch(std::function<void(int ending)> onEnd) override;

private:
    void Wait(int signalFd);

    std::mutex m_mutex;
    std::function<void(int)> m_onEnd;
    // Written to when the object goes: the thread's end.
    CUniqueFd m_stopRead;
    CUniqueFd m_stopWrite;
    std::thread m_thread;
};
