/*
 * Keeps the process-wide table of console actions, looked up by lower-case word. Adding, removing
 * and finding all lower the word first, so its case on the command line does not matter.
 * registerProgramActions() fills the table and has to run before a job's word is looked up.
 */
#include "console/OV_CmdActions.h"

#include "console/OV_CmdProgramActions.h"

#include <QList>

#include <memory>

namespace {
namespace cmdactions {

// Stable addresses: find() hands out pointers.
QList<std::shared_ptr<OV_CmdAction>> &table()
{
    static QList<std::shared_ptr<OV_CmdAction>> actions;
    return actions;
}

} // namespace cmdactions
} // namespace

void OV_CmdActions::add(const OV_CmdAction &action)
{
    OV_CmdAction entry = action;
    // Taken before the word is lowered: "exportXML" keeps its capitals in the help text while the
    // lookup word becomes "exportxml".
    if (entry.helpWord.isEmpty())
        entry.helpWord = entry.word;
    entry.word = entry.word.toLower();
    // Replacing frees the old entry and puts the new one last, so a pointer from find() must not
    // be kept across an add() or remove() of its word.
    remove(entry.word);
    cmdactions::table().append(std::make_shared<OV_CmdAction>(entry));
}

void OV_CmdActions::remove(const QString &word)
{
    const QString key = word.toLower();
    cmdactions::table().removeIf([&key](const std::shared_ptr<OV_CmdAction> &a) { return a->word == key; });
}

const OV_CmdAction *OV_CmdActions::find(const QString &word)
{
    const QString key = word.toLower();
    for (const auto &action : std::as_const(cmdactions::table())) {
        if (action->word == key)
            return action.get();
    }
    return nullptr;
}

QStringList OV_CmdActions::words()
{
    QStringList list;
    for (const auto &action : std::as_const(cmdactions::table()))
        list << action->word;
    return list;
}

QList<OV_CmdAction> OV_CmdActions::all()
{
    QList<OV_CmdAction> list;
    for (const auto &action : std::as_const(cmdactions::table()))
        list << *action;
    return list;
}

void OV_CmdActions::registerProgramActions()
{
    registerImportAction();
    registerExportAction();
    registerValidateAction();
    registerCheckMediaAction();
}
