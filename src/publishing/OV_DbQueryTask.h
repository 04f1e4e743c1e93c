#pragma once
// One read-only statement on the global thread pool, on a clone of the
// given connection made in the pool thread. The rows arrive in one
// rowsLoaded, then taskFinished tells whether the statement ran (connect
// both queued).

#include "db/Orvelo_DB_Connection.h"

#include <QList>
#include <QObject>
#include <QRunnable>
#include <QString>
#include <QVariant>

class OV_DbQueryTask : public QObject, public QRunnable
{
    Q_OBJECT
public:
    // values are bound in order, already in the back end's form.
    OV_DbQueryTask(const Orvelo_DB_Connection &connection, const QString &sql, const QVariantList &values);

    void run() override;

Q_SIGNALS:
    void rowsLoaded(const QList<QVariantList> &rows);
    void taskFinished(bool bOk, const QString &sError);

private:
    Orvelo_DB_Connection m_connection;
    QString m_sql;
    QVariantList m_values;
};
