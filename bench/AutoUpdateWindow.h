#pragma once

#include "app/CGridwickApp.h"
#include "app/qt/CGridwickQtProgram.h"
#include "app/qt/CQtFrameHost.h"
#include "app/qt/CQtMainWindow.h"
#include "board/CGridwickDoc.h"
#include "platform/framework/CCommandLineInfo.h"
#include "platform/framework/CSingleDocTemplate.h"
#include "platform/qt/CViewWidget.h"
#include "view/CGridwickView.h"

#include <QCoreApplication>
#include <QSize>

#include <optional>
#include <string>

// The program's own pieces on a board file, as a user runs auto-update: the main window with its
// title, tool bar and status bar, the view widget and the document.
struct CAutoUpdateWindow {
    CGridwickDoc* doc = nullptr;
    CGridwickView* view = nullptr;
    CQtMainWindow* window = nullptr;
};

// Starts program as main does on boardPath, with the settings for auto-update at intervalMs at
// pitch (grid lines or none) in app's registry, and shows its window so that the view's client
// area is 1600 x 1200. Nothing when it did not start or shows no 2000 x 2000 board.
inline std::optional<CAutoUpdateWindow> StartAutoUpdateWindow(CGridwickApp& app, CGridwickQtProgram& program,
    const std::string& boardPath, int intervalMs, int pitch, bool gridLines)
{
    app.SetRegistryKey("SAVOKI.");
    app.WriteProfileInt("Config", "DevMinPitW", pitch);
    app.WriteProfileInt("Config", "DevMinPitH", pitch);
    app.WriteProfileInt("Config", "AutoUpdateTime", intervalMs);
    app.WriteProfileInt("Config", "DrawCellLine", gridLines ? 1 : 0);
    app.WriteProfileInt("Config", "ForceAutoUpdate", 1);
    const char* argv[] = {"Gridwick", boardPath.c_str()};
    CCommandLineInfo info;
    ParseCommandLine(2, argv, info);
    if (!program.Start(info, "/usr/local/bin/Gridwick"))
        return std::nullopt;
    CSingleDocTemplate* docTemplate = app.GetDocTemplate();
    CAutoUpdateWindow shown;
    shown.doc = dynamic_cast<CGridwickDoc*>(docTemplate->GetDocument());
    shown.view = dynamic_cast<CGridwickView*>(docTemplate->GetView());
    shown.window = CQtFrameHost::WindowOf(*docTemplate->GetFrame());
    if (shown.doc == nullptr || shown.view == nullptr || shown.window == nullptr
        || shown.doc->m_nWidth != 2000)
        return std::nullopt;
    // The view's client area 1600 x 1200: the window around it is that much larger.
    shown.window->show();
    QCoreApplication::processEvents();
    const QSize client = shown.window->ViewWidget()->viewport()->size();
    shown.window->resize(shown.window->size() + QSize(1600, 1200) - client);
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    return shown;
}
