#pragma once
// Runs the process-wide consistency check on a thread of its own, on a
// connection cloned for that thread, and drives a progress receiver (a
// QProgressDialog: setMaximum, setValue, setLabelText) through queued calls.

#include "db/Orvelo_DB_Connection.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QThread>
#include <QUuid>

class OV_ConsistencyCheck_Thread : public QThread
{
    Q_OBJECT
public:
    // progressReceiver: not the parent; it may be gone before the run ends.
    explicit OV_ConsistencyCheck_Thread(QObject *progressReceiver);

    // The connection the run's own connection is cloned from; the program's
    // main connection unless set (before start()).
    void setConnection(const Orvelo_DB_Connection &connection) { m_connection = connection; }

    QUuid poolAssortmentId;
    QHash<QUuid, QString> assortments;

Q_SIGNALS:
    void setMaximum(int maximum);
    void setValue(int value);
    void setLabelText(QString text);
    void canceled();

protected:
    void run() override;

private:
    QPointer<QObject> m_receiver;
    Orvelo_DB_Connection m_connection;
};
