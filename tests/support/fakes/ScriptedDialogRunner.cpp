/*
 * Matches each RunModal against the front of the queue of expected dialogs, builds and attaches a
 * FakeDialogWindow, plays the start-up steps and then the script, and turns any errors into test
 * failures.
 */
#include "tests/support/fakes/ScriptedDialogRunner.h"

#include "platform/framework/AfxTypes.h"

#include <gtest/gtest.h>

ScriptedDialogRunner::ScriptedDialogRunner(TemplateLookup lookup)
    : m_lookup(std::move(lookup))
{ }

ScriptedDialogRunner::~ScriptedDialogRunner()
{
    for (const Expectation& expected : m_expected)
        ADD_FAILURE() << "expected dialog " << expected.templateId << " never appeared";
}

void ScriptedDialogRunner::Expect(int templateId, Script script)
{
    m_expected.push_back({templateId, std::move(script)});
}

int ScriptedDialogRunner::RunModal(CDialog& dlg)
{
    ++m_nDialogsRun;
    // A mismatch leaves the queue as it is, so the expected dialog can still come later; the
    // unexpected dialog gets IDCANCEL and none of its handlers run.
    if (m_expected.empty() || m_expected.front().templateId != dlg.m_nIDTemplate) {
        ADD_FAILURE() << "unexpected dialog " << dlg.m_nIDTemplate
                      << (m_expected.empty()
                                 ? std::string(" (none was expected)")
                                 : " (expected " + std::to_string(m_expected.front().templateId) + ")");
        return IDCANCEL;
    }
    Expectation expected = std::move(m_expected.front());
    m_expected.pop_front();

    const DialogTemplate* pTemplate = m_lookup ? m_lookup(dlg.m_nIDTemplate) : nullptr;
    // With a lookup, a missing template is a failure; without one, the window makes up controls as
    // they are used.
    if (m_lookup && pTemplate == nullptr) {
        ADD_FAILURE() << "dialog " << dlg.m_nIDTemplate << " has no template";
        return IDCANCEL;
    }
    auto wnd = std::make_unique<FakeDialogWindow>(pTemplate);
    wnd->Attach(&dlg);
    dlg.m_pDlgWnd = wnd.get();

    // A false OnInitDialog leaves the focus unset, and without a template there is no tab stop to
    // focus.
    if (dlg.OnInitDialog() && pTemplate != nullptr) {
        for (const ControlTemplate& ctl : pTemplate->controls) {
            if ((ctl.style & kTabStop) != 0) {
                wnd->GotoDlgCtrl(ctl.id);
                break;
            }
        }
    }
    if (pTemplate != nullptr) {
        for (const ControlTemplate& ctl : pTemplate->controls) {
            if (ctl.kind == ControlKind::Slider)
                dlg.OnControlNotify(ctl.id, CDialog::kSliderChanged);
        }
    }

    expected.script(dlg, *wnd);

    // Detaching in both directions means the dialog no longer reaches the window that is kept, and
    // that window's sliders no longer notify the dialog.
    dlg.m_pDlgWnd = nullptr;
    wnd->Attach(nullptr);
    for (const std::string& error : wnd->GetErrors())
        ADD_FAILURE() << "dialog " << dlg.m_nIDTemplate << ": " << error;
    int result = wnd->GetResult();
    if (!wnd->IsEnded()) {
        ADD_FAILURE() << "the script left dialog " << dlg.m_nIDTemplate << " open";
        result = IDCANCEL;
    }
    // The window is kept for inspection and replaces the previous dialog's window.
    m_lastWindow = std::move(wnd);
    return result;
}
