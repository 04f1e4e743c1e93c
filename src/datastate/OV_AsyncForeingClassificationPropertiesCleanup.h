#pragma once
// The foreign classification properties clean-up as a job of the global
// thread pool: runs an OV_AsyncPropertiesCleanupWorker on connections cloned
// in the pool thread and passes its signals on. Deleted by the pool after
// the run.

#include "db/Orvelo_DB_Connection.h"

#include <QList>
#include <QObject>
#include <QRunnable>
#include <QString>
#include <QUuid>

class OV_AsyncForeingClassificationPropertiesCleanup : public QObject, public QRunnable
{
    Q_OBJECT
public:
    // connection: the handle the run's own connections are cloned from.
    explicit OV_AsyncForeingClassificationPropertiesCleanup(const Orvelo_DB_Connection &connection);

    // The assortment whose articles are cleaned up.
    void setAssortmentId(const QUuid &assortmentId) { m_assortmentId = assortmentId; }

    void run() override;

Q_SIGNALS:
    void setMax(uint max);
    void setLabel(QString text);
    void progress(uint current);
    void finished(QList<QString> success, QList<QString> errors);
    void error(QString message);

private:
    Orvelo_DB_Connection m_connection;
    QUuid m_assortmentId;
};
