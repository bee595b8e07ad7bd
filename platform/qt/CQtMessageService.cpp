/*
 * Shows a modal QMessageBox for an MB_ flag word and turns the pressed button back into an ID
 * answer. The low four bits pick the buttons and the next four pick the icon. The font comes from
 * the source given to SetFont on the first box and is kept for every later box.
 */
#include "platform/qt/CQtMessageService.h"

#include "platform/framework/AfxTypes.h"
#include "platform/qt/QtText.h"

#include <QApplication>
#include <QMessageBox>

namespace {

QMessageBox::Icon IconOf(unsigned type)
{
    // Only the bits in 0xF0 carry the icon; any value there that is not one of the four known
    // icons shows no icon.
    switch (type & 0xF0) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

int CQtMessageService::MessageBox(const std::string& text, unsigned type)
{
    // A box opened while a dialog is modal goes over that dialog, so the dialog cannot cover it;
    // otherwise it goes over the main window, or has no owner once that window is gone.
    QWidget* owner = QApplication::activeModalWidget();
    if (owner == nullptr)
        owner = m_mainWindow.data();
    QMessageBox box(IconOf(type), ToQt(m_strTitle), ToQt(text), QMessageBox::NoButton, owner);
    box.setTextFormat(Qt::PlainText);
    // m_font stays empty until a source exists, so a box shown before SetFont uses the
    // application's font and asks again next time.
    if (!m_font && m_fontSource)
        m_font = m_fontSource();
    if (m_font)
        box.setFont(*m_font);
    switch (type & 0x0F) {
    case MB_OKCANCEL:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        break;
    case MB_YESNOCANCEL:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    case MB_YESNO:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    default:
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Ok:
        return IDOK;
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    default:
        // Any result that is not Ok, Yes or No lands here, such as a box closed without a button.
        return (type & 0x0F) == MB_OK ? IDOK : IDCANCEL;
    }
}
