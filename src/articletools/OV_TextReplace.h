#pragma once
// Replaces a piece of text inside one text column of one table, in the rows
// that meet equality conditions and belong to one client's articles. Table
// and column names come only from the registered table definitions and must
// be plain identifiers; every value is bound. The update is one transaction.

#include "core/items/OV_Result.h"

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
    enum class Failure { Refused = 1, Prepare, Execute };

    OV_TextReplace(Orvelo_DB_Connection &connection, const QUuid &clientId);

    // The column is a text column of the table's registered definition and
    // the table's rows can be tied to a client's articles.
    static bool offers(const QString &table, const QString &column);

    // Rows of the client meeting every condition.
    OV_Result<int> count(const QString &table, const QList<Condition> &conditions);
    // One UPDATE setting the column to REPLACE(column, search, replacement)
    // in those rows; on a failure nothing changed.
    OV_Result<> replace(const QString &table, const QString &column, const QList<Condition> &conditions,
                        const QString &search, const QString &replacement);

    // What kind of failure an error of count or replace is.
    static Failure failureOf(const OV_Error &error) { return Failure(error.code()); }

private:
    // " FROM t WHERE ..." with its bound values; a refusal when a name is
    // refused.
    OV_Result<QString> fromWhere(const QString &table, const QList<Condition> &conditions, QVariantList &values);
    static OV_Error fail(Failure failure, const QString &error);

    Orvelo_DB_Connection &m_connection;
    QUuid m_clientId;
};
