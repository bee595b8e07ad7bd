// uninst_gridwick: asks for confirmation, removes what Gridwick stores per user and reports
// the outcome. The exit code is always 0.

#include "platform/CCommandLineInfo.h"
#include "platform/SystemServices.h"
#include "platform/qt/CQtDialogRunner.h"
#include "platform/qt/StartApplication.h"
#include "uninstall/CUninstConfirmDlg.h"
#include "uninstall/UninstTemplates.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

const char kUsage[]
    = "Usage: uninst_gridwick [--help | --version]\n"
      "Asks for confirmation, then removes what Gridwick keeps per user: its registry data and its\n"
      "desktop files.\n";

void ReportNoDisplay(const std::string& reason)
{
    std::fprintf(stderr,
        "uninst_gridwick: no display (%s); nothing was deleted. Run it with QT_QPA_PLATFORM=vnc or under "
        "xvfb-run.\n",
        reason.c_str());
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
    if (AnswerHelpOrVersion(argc, argv, kUsage, "uninst_gridwick " GRIDWICK_VERSION))
        return 0;
    const std::unique_ptr<QApplication> app = StartApplication(argc, argv, ReportNoDisplay, 0);
    QIcon icon;
    icon.addPixmap(CrossIcon(32));
    icon.addPixmap(CrossIcon(16));
    QApplication::setWindowIcon(icon);

    CQtDialogRunner runner(FindUninstDialogTemplate);
    AfxSetDialogRunner(&runner);
    // The system's registry and desktop, where the user's environment places them.
    const CSystemServices system = CreateSystemServices();
    CUninstConfirmDlg dlg(*system.m_pRegistry, *system.m_pDesktop);
    dlg.DoModal();
    AfxSetDialogRunner(nullptr);
    return 0;
}
