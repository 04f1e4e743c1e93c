#pragma once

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

    OV_TranslationCreator() = default;

    // A message already collected with the same context, source and comment
    // is not added again.
    void addMessage(const QString &source, const QString &context, const QString &comment);
    QMap<QString, QList<Message>> contexts() const { return m_contexts; }

    // Writes the file (replacing it only once the new content is complete);
    // false when it cannot be read back or written.
    bool writeTsFile(const QString &path);
    QString errorText() const { return m_error; }

    // Reads the contexts and messages of a translation file; false when the
    // file cannot be read or is no translation file.
    static bool readTsFile(const QString &path, QMap<QString, QList<Message>> *contexts, QString *error);
    // Writes the contexts as a translation file in one step (the old file
    // stays until the new one is complete).
    static bool writeTs(const QString &path, const QMap<QString, QList<Message>> &contexts, QString *error);

private:
    QMap<QString, QList<Message>> m_contexts;
    QSet<QString> m_messages; // keys
    QString m_error;
};
