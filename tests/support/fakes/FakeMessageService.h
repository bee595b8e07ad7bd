#pragma once

#include "platform/framework/Services.h"
#include "tests/support/TempDir.h"

#include <deque>
#include <string>
#include <vector>

// Records every message box and answers from a queue. While it lives it is the installed
// message service (the previous one comes back afterwards).
class FakeMessageService : public CMessageService {
public:
    struct Message {
        std::string text;
        unsigned type;
    };

    FakeMessageService() = default;
    FakeMessageService(const FakeMessageService&) = delete;
    FakeMessageService& operator=(const FakeMessageService&) = delete;

    // Answers the next queued answer; with none left, IDOK for a box whose only button is OK
    // and IDCANCEL otherwise.
    int MessageBox(const std::string& text, unsigned type) override;

    // Queues the answer to a later message box.
    void Answer(int result) { m_answers.push_back(result); }
    // Texts shown so far, in order.
    std::vector<std::string> Texts() const;

    std::vector<Message> m_messages;

private:
    std::deque<int> m_answers;
    CScopedHook<CMessageService*> m_installed{AfxGetMessageService, AfxSetMessageService, this};
};
