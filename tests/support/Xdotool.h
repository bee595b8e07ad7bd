#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTest>

// One run of xdotool.
struct XdotoolRun {
    // It ran and exited with 0.
    bool ok = false;
    // Its standard output without the final line break, and its standard error.
    QString output;
    QString error;
};

// Runs xdotool with args on the X server that display names (":N"), or on the process's own
// DISPLAY when display is empty, for at most 10 s. The event loop turns meanwhile, so that the
// events it causes reach this process's own windows while it waits.
inline XdotoolRun Xdotool(const QStringList& args, const QString& display = QString())
{
    QProcess tool;
    if (!display.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        tool.setProcessEnvironment(env);
    }
    tool.start(QStringLiteral("xdotool"), args);
    const bool finished = QTest::qWaitFor([&] { return tool.state() == QProcess::NotRunning; }, 10000);
    if (!finished) {
        tool.kill();
        tool.waitForFinished(5000);
    }
    XdotoolRun run;
    run.ok = finished && tool.error() == QProcess::UnknownError && tool.exitStatus() == QProcess::NormalExit
        && tool.exitCode() == 0;
    run.output = QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
    run.error = QString::fromUtf8(tool.readAllStandardError());
    return run;
}
