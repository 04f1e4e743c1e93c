#pragma once

#include "core/items/OV_Result.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

// One message of a translation file. Messages with equal context, source
// and comment are the same message.
struct OV_TranslationMessage
{
    QString source;
    QString context;
    QString comment;
    QString translation;
    QString translationType;
    QList<std::pair<QString, QString>> locations; // file name, line

    QString key() const { return context + source + comment; }
};

// Collects messages (source, context, comment) and writes them as a Qt
// Linguist translation file ("TS" 2.1, language de_DE, UTF-8): contexts
// sorted by name, messages in the order collected, each with an empty
// "unfinished" translation. A file that exists keeps its messages (and
// their translations); only the messages it lacks are added.
class OV_TranslationCreator
{
public:
    using Message = OV_TranslationMessage;
    using Contexts = QMap<QString, QList<Message>>;

    OV_TranslationCreator() = default;

    // A message already collected with the same context, source and comment
    // is not added again.
    void addMessage(const QString &source, const QString &context, const QString &comment);
    Contexts contexts() const { return m_contexts; }

    // Writes the file (replacing it only once the new content is complete);
    // the error when it cannot be read back or written.
    OV_Result<> saveFile(const QString &path);
    // Reads the contexts and messages of a translation file; the error when
    // the file cannot be read or is no translation file.
    static OV_Result<Contexts> readContexts(const QString &path);
    // Writes the contexts as a translation file in one step (the old file
    // stays until the new one is complete).
    static OV_Result<> writeContexts(const QString &path, const Contexts &contexts);

    // saveFile(), readContexts() and writeContexts() as a success flag.
    bool writeTsFile(const QString &path) { return saveFile(path).ok(); }
    static bool readTsFile(const QString &path, Contexts *contexts);
    static bool writeTs(const QString &path, const Contexts &contexts) { return writeContexts(path, contexts).ok(); }

private:
    Contexts m_contexts;
    QSet<QString> m_messages; // keys
};
