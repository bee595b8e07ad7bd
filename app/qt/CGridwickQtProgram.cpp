#include "app/qt/CGridwickQtProgram.h"

#include "app/CGridwickApp.h"
#include "app/qt/CQtMainWindow.h"
#include "platform/SystemServices.h"

#include <QCoreApplication>
#include <QLibraryInfo>

CGridwickQtProgram::CGridwickQtProgram(CGridwickApp& app)
    : m_app(app)
    , m_services(app.m_pszAppName)
{
    // The system's files, registry and desktop; whoever runs the program in a process of its own
    // may replace one after this (a registry in memory, say) before Start.
    m_app.SetSystemServices(CreateSystemServices());
    // Qt's own dialogs and buttons speak Japanese, like the rest of the program, whatever the
    // user's locale.
    m_bTranslated
        = m_translator.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        && QCoreApplication::installTranslator(&m_translator);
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
