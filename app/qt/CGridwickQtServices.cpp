/*
 * Creates the four Qt services, hands each to the framework's global setter for as long as this
 * object lives and clears them again on destruction. Until SetMainWindow is called the services
 * run without a parent window.
 */
#include "app/qt/CGridwickQtServices.h"

#include "app/qt/ResourceImages.h"
#include "platform/qt/CQtDialogWindow.h"
#include "res/Resource.h"
#include "res/Resources.h"

namespace {

QPixmap GridwickIcon(int id)
{
    // Only the 32-pixel image of an icon is taken; an id without one gives an empty pixmap.
    const PixelImage* image = FindIcon(id, 32);
    return image != nullptr ? QPixmap::fromImage(PixelImageToQImage(*image)) : QPixmap();
}

} // namespace

CGridwickQtServices::CGridwickQtServices(const std::string& appTitle)
    : m_messages(appTitle)
    , m_runner(FindDialogTemplate, GridwickIcon)
{
    // Message boxes speak in the dialogs' font.
    if (const DialogTemplate* about = FindDialogTemplate(IDD_ABOUTBOX))
        m_messages.SetFont([about] { return CQtDialogWindow::DialogFont(*about); });
    AfxSetMessageService(&m_messages);
    AfxSetFileDialogService(&m_fileDialogs);
    AfxSetDialogRunner(&m_runner);
    AfxSetPrintService(&m_printing);
}

CGridwickQtServices::~CGridwickQtServices()
{
    // Cleared so that the framework keeps no pointer to services that are being destroyed.
    AfxSetMessageService(nullptr);
    AfxSetFileDialogService(nullptr);
    AfxSetDialogRunner(nullptr);
    AfxSetPrintService(nullptr);
}

void CGridwickQtServices::SetMainWindow(QWidget* window)
{
    m_messages.SetMainWindow(window);
    m_fileDialogs.SetMainWindow(window);
    m_runner.SetMainWindow(window);
    m_printing.SetDialogParent(window);
}
