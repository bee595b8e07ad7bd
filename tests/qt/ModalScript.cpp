/*
 * Answers modal dialogs in order from a timer that fires every 20 ms from construction on. Poll
 * compares the active modal widget with the next step's title; on a match it records the step and
 * posts the action with a zero-delay single shot, guarded by a QPointer. A widget counts again
 * only after another modal has been active in between. Each step has its own time limit; after a
 * failure, every modal widget that appears is closed.
 */
#include "tests/qt/ModalScript.h"
#include "platform/qt/QtText.h"

#include <QApplication>
#include <QDialog>

#include <gtest/gtest.h>

namespace {
constexpr int kPollMs = 20;
}

ModalScript::ModalScript(int stepTimeoutMs)
    : m_nTimeoutMs(stepTimeoutMs)
{
    m_timer.setInterval(kPollMs);
    connect(&m_timer, &QTimer::timeout, this, &ModalScript::Poll);
    m_timer.start();
}

ModalScript::~ModalScript()
{
    m_timer.stop();
    // Reports the missing step only if Poll has not already failed, so it is never reported twice.
    if (!m_bFailed && !Done())
        ADD_FAILURE() << "expected dialog \"" << m_steps[m_next].title << "\" never appeared";
}

ModalScript& ModalScript::Expect(const std::string& title, Action action)
{
    m_steps.push_back(Step{title, std::move(action)});
    return *this;
}

void ModalScript::Poll()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (m_bFailed) {
        if (modal != nullptr)
            modal->close();
        return;
    }
    if (Done())
        return;
    // Once a different modal is active, the widget handled last can match again when it reappears.
    if (modal != m_lastHandled)
        m_bLastLeft = true;
    const Step& step = m_steps[m_next];
    const bool fresh = modal != m_lastHandled || m_bLastLeft;
    if (modal != nullptr && modal->isVisible() && fresh && modal->windowTitle() == ToQt(step.title)) {
        m_lastHandled = modal;
        m_bLastLeft = false;
        m_nWaitedMs = 0;
        ++m_next;
        m_answered.push_back(step.title);
        // The action may open a further modal loop: run it outside this timer's slot, or the
        // timer could not fire in that loop.
        QPointer<QWidget> target = modal;
        Action action = step.action;
        // The QPointer becomes null if the dialog is deleted before the posted call runs, and the
        // action is then skipped.
        QTimer::singleShot(0, this, [target, action] {
            if (target != nullptr)
                action(target);
        });
        return;
    }
    // Waiting is counted in polls and reset on each match, so the default 5000 ms is 250 polls per
    // step.
    m_nWaitedMs += kPollMs;
    if (m_nWaitedMs >= m_nTimeoutMs) {
        m_bFailed = true;
        ADD_FAILURE() << "expected dialog \"" << step.title << "\" never appeared"
                      << (modal != nullptr
                                 ? " (the open one is \"" + modal->windowTitle().toStdString() + "\")"
                                 : std::string());
        if (modal != nullptr)
            modal->close();
    }
}

QWidget* DialogControl(QWidget* dialog, int id)
{
    // For example, id 1001 looks for the child named "ctl1001"; the result is null if there is
    // none.
    return dialog->findChild<QWidget*>(QStringLiteral("ctl%1").arg(id));
}
