#pragma once

#include <QList>
#include <QMap>
#include <QString>

// Collects messages (source, context, comment) and writes them as a Qt
// Linguist translation file ("TS" 2.1, language de_DE, UTF-8): contexts
// sorted by name, messages in the order collected, each with an empty
// "unfinished" translation. A file that exists keeps its messages (and
// their translations); only the messages it lacks are added.
class OV_TranslationCreator
{
public:
    struct Message
    {
        QString source;
        QString comment;
        QString translation;
        QString translationType;
        QList<std::pair<QString, QString>> locations; // file name, line
    };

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

private:
    static bool contains(const QList<Message> &messages, const Message &message);

    QMap<QString, QList<Message>> m_contexts;
    QString m_error;
};
