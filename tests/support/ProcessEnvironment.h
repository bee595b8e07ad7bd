#pragma once

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>

// The test's environment without any display or platform named, so that a program started from
// it has no display unless the test names one.
inline QProcessEnvironment EnvironmentWithoutDisplay()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromUtf8(name));
    return env;
}

// An X display name that no server on this machine answers: no socket of that number exists.
inline QString UnusedXDisplay()
{
    for (int number = 271;; ++number) {
        if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number))
            && !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
            return QStringLiteral(":%1").arg(number);
    }
}
