#pragma once

#include "db/dialect/OV_SqlDriver.h"

#include <QList>
#include <QMetaType>
#include <QSqlQuery>
#include <QString>
#include <QUuid>
#include <QVariant>
#include <QVariantList>

#include <functional>

class Orvelo_DB_BaseObject;

// Hand-written statements of a table object on its own connection: every
// value bound by position in the form of the connection's dialect and
// driver (whatever the caller hands in passes the driver's binding rule), identifiers quoted by the dialect, id lists split so that no
// statement binds more values than the dialect allows and none carries an
// empty IN list. Failures are recorded in the owner's error (prefix, driver
// text, " sql: ", statement).
class OV_ArticleStatements
{
public:
    explicit OV_ArticleStatements(Orvelo_DB_BaseObject &owner);

    // The identifier quoted by the dialect.
    QString quote(const QString &identifier) const;
    // A value to bind: uuids in the dialect's form, dates to whole seconds,
    // nulls as nulls of the given type.
    QVariant value(const QVariant &value, int type = QMetaType::UnknownType) const;
    QVariant uuid(const QUuid &id) const { return value(QVariant(id), QMetaType::QUuid); }
    QVariant flag(bool on) const { return value(QVariant(on), QMetaType::Bool); }
    QVariant time(const QDateTime &time) const;

    // Ids one statement binds beside otherValues further values.
    int idsPerStatement(int otherValues) const;
    // "?,?,..." for count markers.
    static QString markers(int count);

    // Prepares, binds and executes sql; false with the error recorded.
    bool run(const QString &prefix, const QString &sql, const QVariantList &values);
    // sqlTemplate's "%1" replaced by the markers of each chunk of ids; binds
    // before, the chunk's ids, after. No statement for no ids.
    bool runForIds(const QString &prefix, const QString &sqlTemplate, const QVariantList &before,
                   const QList<QUuid> &ids, const QVariantList &after = {});
    // Runs a SELECT and hands each row to onRow; false with the error recorded.
    bool select(const QString &prefix, const QString &sql, const QVariantList &values,
                const std::function<void(const QSqlQuery &)> &onRow);
    // select over chunks of ids, like runForIds.
    bool selectForIds(const QString &prefix, const QString &sqlTemplate, const QVariantList &before,
                      const QList<QUuid> &ids, const std::function<void(const QSqlQuery &)> &onRow);

    // The chunks of a list of at most perChunk entries each.
    template <class T>
    static QList<QList<T>> chunks(const QList<T> &list, int perChunk)
    {
        QList<QList<T>> result;
        for (qsizetype first = 0; first < list.size(); first += perChunk)
            result.append(list.mid(first, perChunk));
        return result;
    }

    // Binds values by position to the prepared query and executes it;
    // false with the error recorded.
    bool bindAndExec(QSqlQuery &query, const QString &prefix, const QVariantList &values);

private:
    bool exec(QSqlQuery &query, const QString &prefix, const QString &sql, const QVariantList &values);
    QVariantList idValues(const QList<QUuid> &ids) const;

    Orvelo_DB_BaseObject &m_owner;
    const OV_SqlDriver m_driver;   // the connection's, once for every value bound
};
