#pragma once

#include "core/items/OV_Error.h"
#include "core/items/OV_ValidationError.h"
#include "db/Orvelo_DB_Connection.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QUuid>

#include <memory>

class OV_ValidationWorkerThread;

class QWidget;

// Runs one validation of an assortment by one profile on the global thread
// pool behind a modal progress window with a working Cancel, writing the
// report. The runner lives until both the pool has run it and this object is
// gone, so a late click on Cancel never reaches a deleted runner.
class OV_ValidationRunProgress : public QObject
{
    Q_OBJECT
public:
    explicit OV_ValidationRunProgress(QWidget *parent);
    ~OV_ValidationRunProgress() override;

    // Blocks in the progress window's event loop until the run is done.
    void run(const Orvelo_DB_Connection &connection, const QUuid &assortmentId, const QUuid &profileId);

    QList<OV_ValidationError> findings() const;
    QList<OV_Error> errors() const { return m_errors; }
    bool wasCanceled() const { return m_canceled; }
    // The progress window while a run is shown (for the owner's tests).
    QProgressDialog *progressDialog() const { return m_progress; }

Q_SIGNALS:
    void started();
    void errorReported(const OV_Error &error);

private:
    QWidget *m_parent;
    std::shared_ptr<OV_ValidationWorkerThread> m_runner;
    QPointer<QProgressDialog> m_progress;
    QList<OV_ValidationError> m_findings;
    QList<OV_Error> m_errors;
    bool m_canceled = false;
};
