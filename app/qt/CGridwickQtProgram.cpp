#include "CGridwickQtProgram.h"

#include "app/CGridwickApp.h"
#include "app/DesktopRegistration.h"
#include "app/qt/CQtMainWindow.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>

CGridwickQtProgram::CGridwickQtProgram(CGridwickApp& app)
    : m_app(app)
    , m_services(app.m_pszAppName)
{
    // Qt's own dialogs and buttons speak Japanese, like the rest of the program, whatever the
    // user's locale.
    m_bTranslated
        = m_translator.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        && QCoreApplication::installTranslator(&m_translator);
    // The window's app id on Wayland (its WM_CLASS on X11) names the desktop entry, so that a
    // dock or task bar finds the entry's name and icon for it.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kGridwickDesktopId).chopped(8));
    m_host.m_onWindow = [this](CQtMainWindow* window) { m_services.SetMainWindow(window); };
    m_host.m_onDropFile = [this](const std::string& path) { m_app.OpenDocumentFile(path); };
}

CGridwickQtProgram::~CGridwickQtProgram()
{
    if (m_bTranslated)
        QCoreApplication::removeTranslator(&m_translator);
}

bool CGridwickQtProgram::Start(const CCommandLineInfo& info, const std::string& programPath)
{
    return m_app.InitInstance(info, m_host, programPath);
}
