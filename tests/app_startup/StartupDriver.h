#pragma once
// The child side: drives one start of the desktop program. Every window that
// shows is reported on stdout as one line ("EVENT <kind> <text>") and, with
// a shots folder, written as PNG; the scenario decides which button to press.

#include <QString>
#include <QStringList>

struct StartupScenario
{
    QString name;          // "connect", "cancel"; after the load "price" or "validation" (then quit)
    QString shotsFolder;   // empty: no pictures
    QStringList signIn;    // "signin": user name and password per attempt
};

// Installs the driver; call before mainApp.
void installStartupDriver(const StartupScenario &scenario);
