#pragma once

#include "platform/qt/CQtDialogRunner.h"
#include "platform/qt/CQtFileDialogService.h"
#include "platform/qt/CQtMessageService.h"
#include "platform/qt/CQtPrintService.h"

#include <string>

class QWidget;

// The Qt services Gridwick runs with: message boxes under the application's title, file dialogs,
// the dialog runner over Gridwick's templates and icons, and the one printer that print, preview
// and print setup share. They are installed while this object lives.
class CGridwickQtServices {
public:
    explicit CGridwickQtServices(const std::string& appTitle);
    ~CGridwickQtServices();
    CGridwickQtServices(const CGridwickQtServices&) = delete;
    CGridwickQtServices& operator=(const CGridwickQtServices&) = delete;

    // Dialogs opened while no other dialog runs belong to window (may be null).
    void SetMainWindow(QWidget* window);

    CQtMessageService m_messages;
    CQtFileDialogService m_fileDialogs;
    CQtDialogRunner m_runner;
    CQtPrintService m_printing;
};
