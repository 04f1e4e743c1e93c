#pragma once
// The actions of the console program, one registration each. A word that
// is not registered is an unknown action: the run connects and checks the
// database as for any action and then ends with exit code 1.
//
// An action's start() runs once the database is connected, checked and
// prepared. It must end the run exactly once through
// OV_CmdController::finish(code), before it returns or later (from a queued
// signal of a worker thread). Errors it writes through
// OV_CmdController::jobError(), or that its services send to the
// controller's error slots while it runs, turn an exit code of 0 into 2.
// An action that starts threads stops them before it finishes. A new action
// is a file of its own in src/console with a registration function that
// registerProgramActions() calls.

#include "console/OV_CmdJob.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class OV_CmdController;

struct OV_CmdAction
{
    // Lower-case action word.
    QString word;
    // The word as the help text writes it ("exportXML"); empty: the word.
    QString helpWord;
    // First names of the options the action reads ("s", "report"); the
    // help text shows such an option only while an action reading it is
    // registered.
    QStringList options;
    // False: the second positional argument is the database profile.
    bool takesProfileName = true;
    // Checks of the options after the positional ones; a non-empty result
    // is the error line (exit code 1, help text). May complete the job.
    std::function<QString(OV_CmdJob &job)> check;
    std::function<void(OV_CmdController &controller)> start;
    // SIGINT and SIGTERM cancel the job (its start() sets the controller's
    // cancel hook and reports a stop through jobCancelled()); else they end
    // the program at once.
    bool cancellable = false;
};

namespace OV_CmdActions {

// Adds an action; one of the same word is replaced.
void add(const OV_CmdAction &action);
void remove(const QString &word);
// The action of the word (any case); null when none is registered.
const OV_CmdAction *find(const QString &word);
QStringList words();
// The registered actions in the order of registration.
QList<OV_CmdAction> all();
// Registers the program's own actions; the console's main calls it once.
void registerProgramActions();

} // namespace OV_CmdActions
