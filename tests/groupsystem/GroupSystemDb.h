#pragma once
// A test database on the run's back end with the whole schema, the object
// manager's tables on its connection, and helpers that write and read the
// rows of group systems, their entries, texts, documents and group maps.

#include "BackendFixture.h"
#include "TableTestSupport.h"
#include "db/Orvelo_DB_Connection.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>

class Orvelo_DB_BaseObject;

class GroupSystemDb
{
public:
    using Values = TableTestSupport::RowValues;

    // Error or empty.
    QString setUp(const QString &prefix);
    void tearDown();
    // Removes every group-system, group-map and language-independent row the
    // tests write.
    void clear();

    QString insert(const QString &table, const Values &values);
    int count(const QString &table, const QString &where = QString(), const QVariantList &values = {});
    QVariant scalar(const QString &sql, const QVariantList &values = {});
    // "SELECT <columns> FROM <table> WHERE <where> ORDER BY <order>" as rows
    // of texts joined by "|".
    QStringList rows(const QString &table, const QString &columns, const QString &where, const QVariantList &values,
                     const QString &order);
    QString q(const QString &name) const;

    // A group system with its root entry "1"; its id.
    QUuid addSystem(const QString &name);
    // An entry; its id. deleted: the Deleted column.
    QUuid addEntry(const QUuid &system, const QString &groupId, const QString &parent, const QString &type,
                   const QString &sequence, int deleted = 0, const QString &name = QString());
    // The entry id of a GroupId in a system (null when none).
    QUuid entryId(const QUuid &system, const QString &groupId);
    void addText(const QUuid &entryId, int languageId, int textType, const QString &text);
    void addDocument(const QUuid &entryId, int sequence, const QString &kind, const QString &source,
                     const QString &type = QString(), const QString &description = QString());
    // A group map of the system, made on first use per system; its id.
    QUuid mapOf(const QUuid &system);
    // A group-map row of the entry; its id.
    QUuid addMapRow(const QUuid &system, const QUuid &entryId, const QString &group, const QString &ean, int deleted = 0,
                    const QUuid &articleId = QUuid());
    // An article row with its deleted flag; its id.
    QUuid addArticle(const QString &ean, bool deleted);
    // One field of the entry's row, as text.
    QString entryValue(const QUuid &system, const QString &groupId, const QString &column);

    QStringList errors;
    BackendFixture fixture;
    Orvelo_DB_Connection connection;
    QList<Orvelo_DB_BaseObject *> tables;
    int germanId = -1;
    int englishId = -1;

private:
    QList<std::pair<QUuid, QUuid>> m_maps;
    QUuid m_assortment;
};
