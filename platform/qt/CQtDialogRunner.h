#pragma once

#include "platform/framework/CDialog.h"
#include "platform/framework/DialogTemplate.h"

#include <QPixmap>
#include <QPointer>

#include <functional>
#include <vector>

#include <QWidget>
class CQtDialogWindow;

// Runs dialogs modally as Qt dialogs built from the program's templates. A dialog opened while
// another runs is owned by it; otherwise by the main window, if one is set.
class CQtDialogRunner : public CDialogRunner {
public:
    using TemplateLookup = std::function<const DialogTemplate*(int id)>;
    using IconLookup = std::function<QPixmap(int id)>;

    explicit CQtDialogRunner(TemplateLookup templates, IconLookup icons = {});
    ~CQtDialogRunner() override = default;

    int RunModal(CDialog& dlg) override;

    // The window that owns dialogs opened while no other dialog runs; may be null.
    void SetMainWindow(QWidget* window) { m_mainWindow = window; }

    // The dialog being run now (the innermost one), or null.
    CQtDialogWindow* CurrentDialog() const { return m_running.empty() ? nullptr : m_running.back(); }

private:
    TemplateLookup m_templates;
    IconLookup m_icons;
    QPointer<QWidget> m_mainWindow;
    std::vector<CQtDialogWindow*> m_running;
};
