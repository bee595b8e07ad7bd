#pragma once

#include "platform/framework/CDialog.h"
#include "platform/framework/DialogTemplate.h"
#include "tests/support/TempDir.h"
#include "tests/support/fakes/FakeDialogWindow.h"

#include <deque>
#include <functional>
#include <memory>

// Answers modal dialogs in core tests. Each expected dialog is a template id and a script that
// plays the user on a FakeDialogWindow; dialogs must appear in the order they were expected.
// While it lives it is the installed dialog runner (the previous one comes back afterwards).
//
// Running a dialog: a window is built (from the template when a lookup is given), attached, the
// dialog's OnInitDialog runs (true focuses the first tab stop), each slider of the template
// reports a change once, in creation order, as the host does when the dialog is first shown,
// and then the script runs. A dialog nobody expected, a script that leaves its dialog open, an
// access to a control the template lacks, and an expected dialog that never appeared each fail
// the running test.
class ScriptedDialogRunner : public CDialogRunner {
public:
    using Script = std::function<void(CDialog& dlg, FakeDialogWindow& wnd)>;
    using TemplateLookup = std::function<const DialogTemplate*(int id)>;

    explicit ScriptedDialogRunner(TemplateLookup lookup = {});
    ~ScriptedDialogRunner() override;
    ScriptedDialogRunner(const ScriptedDialogRunner&) = delete;
    ScriptedDialogRunner& operator=(const ScriptedDialogRunner&) = delete;

    // The next dialog to appear is on templateId; script answers it.
    void Expect(int templateId, Script script);

    int RunModal(CDialog& dlg) override;

    // The window of the dialog that ran last, kept for inspection; null before the first.
    const FakeDialogWindow* GetLastWindow() const { return m_lastWindow.get(); }
    // Dialogs shown so far, expected or not.
    int GetDialogsRun() const { return m_nDialogsRun; }
    bool AllExpectedRan() const { return m_expected.empty(); }

private:
    struct Expectation {
        int templateId;
        Script script;
    };

    TemplateLookup m_lookup;
    std::deque<Expectation> m_expected;
    std::unique_ptr<FakeDialogWindow> m_lastWindow;
    int m_nDialogsRun = 0;
    CScopedHook<CDialogRunner*> m_installed{AfxGetDialogRunner, AfxSetDialogRunner, this};
};
