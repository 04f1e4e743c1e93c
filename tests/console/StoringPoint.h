#pragma once
// Runs the console program with the storing-point shim preloaded (see
// shim/commit_shim.cc): a SIGTERM while a chosen COMMIT or rename runs, or
// a SIGKILL right after it.

#include "ConsoleHome.h"

#include <QProcess>

struct StoringPoint
{
    // Text of the statement that arms the point; the next COMMIT is it.
    QString armStatement;
    // Or: a rename to a name holding this text.
    QString renameTarget;
    // "term", "kill" (after the step), "killbefore" (instead of it) or
    // "pause" (4 s before the step).
    QString action = QStringLiteral("term");
    // A path part whose files find the disk full (shim/full_disk_shim.cc).
    QString fullDisk;
};

struct StoringRun
{
    bool finished = false;
    bool killed = false;
    int exitCode = -1;
    QString out;
    QString err;
};

// The environment of a run with the shims preloaded for the point.
inline QProcessEnvironment storingEnvironment(const ConsoleHome &home, const StoringPoint &point)
{
    QProcessEnvironment env = home.environment();
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(IV_COMMIT_SHIM " " IV_FULL_DISK_SHIM));
    env.insert(QStringLiteral("IV_SHIM_FULL"), point.fullDisk);
    env.insert(QStringLiteral("IV_SHIM_ARM"), point.armStatement);
    env.insert(QStringLiteral("IV_SHIM_RENAME"), point.renameTarget);
    env.insert(QStringLiteral("IV_SHIM_DO"), point.action);
    return env;
}

inline StoringRun runAtStoringPoint(const ConsoleHome &home, const QStringList &arguments, const StoringPoint &point)
{
    QProcess child;
    child.setProcessEnvironment(storingEnvironment(home, point));
    child.setWorkingDirectory(home.path());
    child.start(QStringLiteral(IV_CMD_PROGRAM), arguments);
    StoringRun run;
    run.finished = child.waitForStarted() && child.waitForFinished(60000);
    if (!run.finished) {
        child.kill();
        child.waitForFinished();
    }
    run.killed = child.exitStatus() == QProcess::CrashExit;
    run.exitCode = child.exitCode();
    run.out = QString::fromLocal8Bit(child.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(child.readAllStandardError());
    return run;
}
