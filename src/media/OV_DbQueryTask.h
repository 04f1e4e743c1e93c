#pragma once
// One statement with positional "?" values on the global thread pool, on a
// clone of the database controller's main connection made in the pool
// thread and removed before the task ends. The rows arrive in one
// rowsLoaded, then taskFinished.

#include "media/OV_WorkerTask.h"

#include <QList>
#include <QString>
#include <QVariant>

class OV_DbQueryTask : public OV_WorkerTask
{
    Q_OBJECT
public:
    // values are bound in order, already in the back end's form.
    OV_DbQueryTask(const QString &sql, const QVariantList &bindValues, QObject *parent = nullptr);

Q_SIGNALS:
    void rowsLoaded(const QList<QVariantList> &rows);

protected:
    bool execute(QString &error) override;

private:
    QString m_sql;
    QVariantList m_bindValues;
};
