#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

// Answers a chain of modal dialogs in a Qt test. Each expected step names the dialog (its
// window title) and what the user does in it. A timer polls the active modal widget; a step
// whose dialog does not appear within the time limit fails the running test, and from then on
// every modal widget is closed so that the test ends instead of hanging.
class ModalScript : public QObject {
public:
    using Action = std::function<void(QWidget* dialog)>;

    explicit ModalScript(int stepTimeoutMs = 5000);
    ~ModalScript() override;

    // The next modal widget whose window title is title gets action.
    ModalScript& Expect(const std::string& title, Action action);

    // Whether every expected step has been answered.
    bool Done() const { return m_next == m_steps.size(); }
    // Titles of the steps answered so far, in order.
    const std::vector<std::string>& Answered() const { return m_answered; }

private:
    struct Step {
        std::string title;
        Action action;
    };

    void Poll();

    std::vector<Step> m_steps;
    std::vector<std::string> m_answered;
    std::size_t m_next = 0;
    QTimer m_timer;
    int m_nTimeoutMs;
    int m_nWaitedMs = 0;
    bool m_bFailed = false;
    QPointer<QWidget> m_lastHandled;
    bool m_bLastLeft = true;
};

// Text of the widget of a dialog control by id (object name "ctl<id>").
QWidget* DialogControl(QWidget* dialog, int id);
