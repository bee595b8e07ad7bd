#pragma once

#include "app/qt/CGridwickQtServices.h"
#include "app/qt/CQtFrameHost.h"

#include <QTranslator>

#include <string>

class CCommandLineInfo;
class CGridwickApp;

// Gridwick on Qt as its main puts it together, for main and for everything that runs the program
// in a process of its own: the system's backends in the application object, Qt's own dialogs and
// buttons in Japanese, the services, and the frame host whose window owns the dialogs and message
// boxes and opens the files dropped on it through the application. Everything is installed while
// this object lives; it needs a QApplication.
class CGridwickQtProgram {
public:
    explicit CGridwickQtProgram(CGridwickApp& app);
    ~CGridwickQtProgram();
    CGridwickQtProgram(const CGridwickQtProgram&) = delete;
    CGridwickQtProgram& operator=(const CGridwickQtProgram&) = delete;

    // Start-up with the parsed command line; the application's InitInstance answer.
    bool Start(const CCommandLineInfo& info, const std::string& programPath);

    // Whether Qt's Japanese translation was found and is installed.
    bool IsTranslated() const { return m_bTranslated; }

    CGridwickApp& m_app;
    QTranslator m_translator;
    CGridwickQtServices m_services;
    CQtFrameHost m_host;

private:
    bool m_bTranslated = false;
};
