#pragma once
// Replaces a piece of text inside one text column of one table, in the rows
// that meet equality conditions and belong to one client's articles. Table
// and column names come only from the registered table definitions and must
// be plain identifiers; every value is bound. The update is one transaction.

#include <QList>
#include <QString>
#include <QUuid>
#include <QVariant>

class Orvelo_DB_Connection;
class OV_TableDef;

class OV_TextReplace
{
public:
    struct Condition
    {
        QString column;
        QVariant value; // a text, or a QDateTime for a date-time column
    };
    enum class Failure { None, Refused, Prepare, Execute };

    OV_TextReplace(Orvelo_DB_Connection &connection, const QUuid &clientId);

    // The column is a text column of the table's registered definition and
    // the table's rows can be tied to a client's articles.
    static bool offers(const QString &table, const QString &column);

    // Rows of the client meeting every condition; -1 on a failure.
    int count(const QString &table, const QList<Condition> &conditions);
    // One UPDATE setting the column to REPLACE(column, search, replacement)
    // in those rows; false on a failure (nothing changed).
    bool replace(const QString &table, const QString &column, const QList<Condition> &conditions,
                 const QString &search, const QString &replacement);

    Failure failure() const { return m_failure; }
    QString error() const { return m_error; }

private:
    // " FROM t WHERE ..." with its bound values; empty (failure set) when a
    // name is refused.
    QString fromWhere(const QString &table, const QList<Condition> &conditions, QVariantList &values);
    bool fail(Failure failure, const QString &error);

    Orvelo_DB_Connection &m_connection;
    QUuid m_clientId;
    Failure m_failure = Failure::None;
    QString m_error;
};
