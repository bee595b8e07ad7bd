// uninst_gridwick: asks for confirmation, removes what Gridwick stores per user and reports
// the outcome. The exit code is always 0.

#include "CUninstConfirmDlg.h"
#include "UninstTemplates.h"
#include "platform/posix/FolderRegistry.h"
#include "platform/qt/CQtDialogRunner.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include <cstdio>
#include <cstdlib>

namespace {

bool HasDisplay()
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0')
            return true;
    }
    return false;
}

// A red diagonal cross on black.
QPixmap CrossIcon(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::black);
    QPainter painter(&pixmap);
    painter.setPen(QPen(QColor(255, 0, 0), size / 8.0, Qt::SolidLine, Qt::SquareCap));
    const int inset = size / 5;
    painter.drawLine(inset, inset, size - 1 - inset, size - 1 - inset);
    painter.drawLine(size - 1 - inset, inset, inset, size - 1 - inset);
    return pixmap;
}

} // namespace

int main(int argc, char* argv[])
{
    if (!HasDisplay()) {
        std::fputs("uninst_gridwick: no display (DISPLAY and WAYLAND_DISPLAY are unset); nothing was "
                   "deleted. Run it with QT_QPA_PLATFORM=vnc or under xvfb-run.\n",
            stderr);
        return 0;
    }
    QApplication app(argc, argv);
    QIcon icon;
    icon.addPixmap(CrossIcon(32));
    icon.addPixmap(CrossIcon(16));
    QApplication::setWindowIcon(icon);

    CQtDialogRunner runner(FindUninstDialogTemplate);
    AfxSetDialogRunner(&runner);
    CFolderRegistry registry(CFolderRegistry::DefaultRootFolder());
    CUninstConfirmDlg dlg(registry);
    dlg.DoModal();
    AfxSetDialogRunner(nullptr);
    return 0;
}
