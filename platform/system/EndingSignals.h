#pragma once

#include <functional>

// The ways a user's environment ends a program that the program can still answer (on POSIX the
// hang-up, interrupt and termination signals and their kin). Ends that nothing can answer
// (SIGKILL, a crash, a power cut) are the recovery store's to outlive.
class CEndingSignals {
public:
    virtual ~CEndingSignals() = default;

    // From now on, calls onEnd with the ending's number (a signal's number) for each ending that
    // arrives, on a thread of the backend's own: the caller hands it to its own thread. An empty
    // onEnd stops the calls; once Watch returns, the earlier onEnd is not called any more. False
    // when the endings cannot be watched.
    virtual bool Watch(std::function<void(int ending)> onEnd) = 0;
};
