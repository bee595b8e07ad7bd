// uninst_gridwick: asks for confirmation, removes what Gridwick stores per user and reports
// the outcome. The exit code is always 0.

#include "platform/framework/CCommandLineInfo.h"
#include "platform/framework/StringTable.h"
#include "platform/qt/CQtDialogRunner.h"
#include "platform/qt/StartApplication.h"
#include "platform/system/SystemServices.h"
#include "uninstall/CUninstConfirmDlg.h"
#include "uninstall/UninstTemplates.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const char kUsage[]
    = "Usage: uninst_gridwick [--help | --version]\n"
      "Asks for confirmation, then removes what Gridwick keeps per user: its registry data, its\n"
      "desktop files and the boards it kept for a later start.\n"
      "Its texts are Japanese whatever the locale; GRIDWICK_LANG=en in the environment shows them in\n"
      "English.\n";

void ReportNoDisplay(const std::string& reason)
{
    std::fprintf(stderr,
        "uninst_gridwick: no display (%s); nothing was deleted. Run it with QT_QPA_PLATFORM=vnc or under "
        "xvfb-run.\n",
        reason.c_str());
}

void ReportMissingPlatform(const std::string& package)
{
    std::fprintf(stderr,
        "uninst_gridwick: this desktop runs Wayland, and Qt's Wayland platform is not installed; nothing "
        "was deleted. Install the package %s, or set DISPLAY to run it through X11.\n",
        package.c_str());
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
    // A write past the file-size limit is then an error that the file layer reports, not the end.
    std::signal(SIGXFSZ, SIG_IGN);
    SetLanguage(LanguageFromSetting(std::getenv("GRIDWICK_LANG")));
    if (int exitCode = 0;
        AnswerHelpOrVersion(argc, argv, kUsage, "uninst_gridwick " GRIDWICK_VERSION, exitCode))
        return exitCode;
    const std::unique_ptr<QApplication> app
        = StartApplication(argc, argv, ReportNoDisplay, 0, ReportMissingPlatform);
    QIcon icon;
    icon.addPixmap(CrossIcon(32));
    icon.addPixmap(CrossIcon(16));
    QApplication::setWindowIcon(icon);

    CQtDialogRunner runner(FindUninstDialogTemplate);
    AfxSetDialogRunner(&runner);
    // The system's registry and desktop, and the boards kept for a later start, where the user's
    // environment places them.
    const CSystemServices system = CreateSystemServices();
    CUninstConfirmDlg dlg(*system.m_pRegistry, *system.m_pDesktop, *system.m_pRecovery);
    dlg.DoModal();
    AfxSetDialogRunner(nullptr);
    return 0;
}
