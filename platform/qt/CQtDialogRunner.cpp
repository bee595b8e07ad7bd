#include "platform/qt/CQtDialogRunner.h"

#include "platform/qt/CQtDialogWindow.h"

CQtDialogRunner::CQtDialogRunner(TemplateLookup templates, IconLookup icons)
    : m_templates(std::move(templates))
    , m_icons(std::move(icons))
{ }

int CQtDialogRunner::RunModal(CDialog& dlg)
{
    const DialogTemplate* tmpl = m_templates ? m_templates(dlg.m_nIDTemplate) : nullptr;
    if (tmpl == nullptr)
        return IDCANCEL;

    QWidget* owner = m_running.empty() ? m_mainWindow.data() : m_running.back();
    CQtDialogWindow window(dlg, *tmpl, owner, m_icons);
    window.setModal(true);
    m_running.push_back(&window);
    dlg.m_pDlgWnd = &window;

    int result = IDCANCEL;
    const bool focusFirst = dlg.OnInitDialog();
    if (window.result() == 0) {
        if (focusFirst)
            window.FocusFirstTabStop();
        window.PlaceOverOwner();
        result = window.exec();
    } else {
        // The dialog ended itself while it was set up.
        result = window.result();
    }

    dlg.m_pDlgWnd = nullptr;
    m_running.pop_back();
    // A dialog closed by the window system without EndDialog counts as cancelled.
    return result == 0 ? IDCANCEL : result;
}
