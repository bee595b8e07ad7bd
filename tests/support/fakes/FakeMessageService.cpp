/*
 * Logs each message box with its type and hands out the queued answers in order, falling back on a
 * default answer once the queue is empty.
 */
#include "tests/support/fakes/FakeMessageService.h"

#include "platform/framework/AfxTypes.h"

int FakeMessageService::MessageBox(const std::string& text, unsigned type)
{
    m_messages.push_back({text, type});
    if (!m_answers.empty()) {
        const int answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    return (type & 0x0F) == MB_OK ? IDOK : IDCANCEL;
}

std::vector<std::string> FakeMessageService::Texts() const
{
    std::vector<std::string> texts;
    for (const Message& m : m_messages)
        texts.push_back(m.text);
    return texts;
}
