#pragma once

#include "app/qt/CGridwickQtServices.h"
#include "app/qt/CQtFrameHost.h"
#include "app/qt/CQtJapaneseTexts.h"

#include <QLocale>
#include <QMetaObject>
#include <QObject>
#include <QTimer>

#include <memory>
#include <string>

class CCommandLineInfo;
class CGridwickApp;

// Gridwick on Qt as its main puts it together, for main and for everything that runs the program
// in a process of its own: the system's backends in the application object, Qt's own dialogs and
// buttons in the chosen language (platform/framework/StringTable.h), the services, and the frame host whose
// window owns the dialogs and message boxes and opens the files dropped on it through the application.
// Everything is installed while this object lives; it needs a QApplication.
class CGridwickQtProgram {
public:
    explicit CGridwickQtProgram(CGridwickApp& app);
    ~CGridwickQtProgram();
    CGridwickQtProgram(const CGridwickQtProgram&) = delete;
    CGridwickQtProgram& operator=(const CGridwickQtProgram&) = delete;

    // Start-up with the parsed command line; the application's InitInstance answer.
    bool Start(const CCommandLineInfo& info, const std::string& programPath);

    // Whether Qt's Japanese translation was found and is installed.
    bool IsTranslated() const { return m_pJapanese != nullptr && m_pJapanese->IsQtsInstalled(); }
    // Whether the program's own texts for Qt's dialogs are installed.
    bool IsOwnTranslationInstalled() const { return m_pJapanese != nullptr && m_pJapanese->IsOwnInstalled(); }

    // Ends the run when one of the system's ending signals arrives: the application keeps a
    // modified board for a later start, then every event loop is left (a dialog's too) and the
    // run ends as after its window closed. When the board cannot be kept, the run goes on. False
    // (with a message on the standard error) when the signals cannot be watched.
    bool WatchEndingSignals();
    // Whether a signal has ended the run; the message loop is not to start then.
    bool IsEnded() const { return m_bEnded; }

    CGridwickApp& m_app;
    // Qt's default locale before, given back at the end.
    QLocale m_previousLocale;
    // Before the services: what Qt names while they are set up (the printer's paper) is named in
    // the chosen language already. Japanese: Qt's Japanese texts; none in English, Qt's own.
    std::unique_ptr<CQtJapaneseTexts> m_pJapanese;
    CGridwickQtServices m_services;
    CQtFrameHost m_host;

    // How often the recovery copy is brought up to date: 30 seconds, or the milliseconds in
    // GRIDWICK_RECOVERY_INTERVAL_MS, which only tests set.
    static int RecoveryInterval();

private:
    // An ending signal, in the main thread.
    void OnEndingSignal(int signal);

    bool m_bEnded = false;
    // Receives the ending signals' calls in the main thread; goes with the program.
    QObject m_signalTarget;
    QTimer m_recoveryTimer;
    // The application's answer to the desktop session's end.
    QMetaObject::Connection m_sessionEnd;
};
