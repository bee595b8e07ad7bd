#include "CGridwickQtProgram.h"

#include "app/CGridwickApp.h"
#include "app/qt/CQtMainWindow.h"

CGridwickQtProgram::CGridwickQtProgram(CGridwickApp& app)
    : m_app(app)
    , m_services(app.m_pszAppName)
{
    m_host.m_onWindow = [this](CQtMainWindow* window) { m_services.SetMainWindow(window); };
    m_host.m_onDropFile = [this](const std::string& path) { m_app.OpenDocumentFile(path); };
}

CGridwickQtProgram::~CGridwickQtProgram() = default;

bool CGridwickQtProgram::Start(const CCommandLineInfo& info, const std::string& programPath)
{
    return m_app.InitInstance(info, m_host, programPath);
}
