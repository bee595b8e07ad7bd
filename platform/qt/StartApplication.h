#pragma once

#include <QApplication>

#include <memory>
#include <string>

// Prints a program's one line for why no display can be used, given in a few words
// ("DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are unset", "the display \":99\" cannot be
// opened").
using NoDisplayReport = void (*)(const std::string& reason);

// Prints a program's one line for a desktop that Qt cannot show windows on because Qt's platform
// for it is not installed, naming the package that brings it ("qt6-wayland").
using MissingPlatformReport = void (*)(const std::string& package);

// Constructs the QApplication. Where there is no display to show it on, the process ends instead,
// with report's line on standard error and exitCode: when no display and no platform is named at
// all, and when Qt's platform cannot start (a display that is named but cannot be opened, an X11
// platform without a display, a platform that does not exist), where Qt itself would abort the
// process. What Qt says while it starts is held back, and passed on once it has started.
// On a Wayland desktop (WAYLAND_DISPLAY set, DISPLAY and QT_QPA_PLATFORM not) without Qt's
// Wayland platform, no platform can start either; with missing given, that case gets its line
// instead of report's. Qt's switches -platform and -display on the command line count as
// QT_QPA_PLATFORM and DISPLAY do, and over them, as for Qt. argc must outlive the application, as
// for QApplication. On Wayland the application widens its windows for their titles
// (CWaylandTitleRoom).
std::unique_ptr<QApplication> StartApplication(
    int& argc, char** argv, NoDisplayReport report, int exitCode, MissingPlatformReport missing = nullptr);
