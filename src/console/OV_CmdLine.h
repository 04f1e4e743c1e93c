#pragma once
// The console program's command line: the action word, the profile name
// (not for actions that take none) and the stored database profile, with
// options anywhere. parse() never ends the process: it says what to print
// and with which code to end.

#include "console/OV_CmdJob.h"

#include <QString>
#include <QStringList>

namespace OV_CmdLine {

struct Result
{
    // False: the run ends with exitCode after the messages and the output.
    bool run = false;
    int exitCode = 0;
    OV_CmdJob job;
    // Message lines for the console (standard error), already formatted.
    QStringList messages;
    // Text for the standard output (help or version).
    QString output;
    // Server environment from "env": 1 stage, 2 production.
    int environment = 2;
};

// arguments as QCoreApplication::arguments() gives them (program first).
Result parse(const QStringList &arguments, const QStringList &storedProfiles);

} // namespace OV_CmdLine
