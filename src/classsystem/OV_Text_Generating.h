#pragma once

#include "core/items/OV_Result.h"
#include "db/Orvelo_DB_Connection.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <atomic>

class Orvelo_Artikel;

// Generates one text type in one language for a list of articles and writes
// the texts into "Texts" (group "MEDIENTEXTE", state "AutoCreated") in one
// transaction. Texts written or edited by a user are kept unless overwriting
// is allowed. generateTexts() may run on a worker thread; cancel() from any.
class OV_Text_Generating : public QObject
{
    Q_OBJECT
public:
    explicit OV_Text_Generating(QObject *parent = nullptr);

    // The main connection; a worker thread reads and writes through a clone
    // of it. Without one, that of the process-wide text table object.
    void setConnection(const Orvelo_DB_Connection &connection);

    void generateTexts(const QList<Orvelo_Artikel> &articles, bool overwrite, const QString &classSystemName,
                       int languageId, const QString &textTypeName);
    // Stops before the next article; nothing is written then.
    void cancel() { m_cancelled = true; }

    // Article id -> skip flag, article id -> stored headline, in article order.
    struct ExistingTexts
    {
        QList<QUuid> order;
        QHash<QUuid, bool> skip;
        QHash<QUuid, QString> headlines;
    };
    ExistingTexts collectExistingTexts(const QList<Orvelo_Artikel> &articles, bool overwrite) const;

    int textTypeId() const { return m_textTypeId; }
    int textGroupId() const { return m_textGroupId; }

Q_SIGNALS:
    // The number of articles, then each article done.
    void max_Value(int count);
    void progress_Value(int done);
    // Success; else why nothing was written.
    void done(bool ok, const QString &error);

private:
    OV_Result<> run(Orvelo_DB_Connection &connection, const QList<Orvelo_Artikel> &articles, bool overwrite);

    Orvelo_DB_Connection m_connection;
    bool m_ownConnection = false;
    std::atomic<bool> m_cancelled{false};
    QString m_textTypeName;
    int m_textTypeId = 0;
    int m_languageId = 0;
    int m_headlineTypeId = 0;
    int m_textGroupId = 0;
    QString m_classSystemName;
};
