#include "CGridwickQtProgram.h"

#include "app/CGridwickApp.h"
#include "app/qt/CQtMainWindow.h"

#include <QCoreApplication>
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
    m_host.m_onWindow = [this](CQtMainWindow* window) { m_services.SetMainWindow(window); };
    m_host.m_onDropFile = [this](const std::string& path) { m_app.OpenDocumentFile(path); };
    m_host.m_onDropText = [this](const std::string& text) { m_app.OpenPatternText(text); };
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
