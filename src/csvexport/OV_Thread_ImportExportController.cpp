/*
 * Keeps the parameters of one job from setJob, passes them to the controller's exportCsv when the
 * pool calls run, and turns the result into message signals; setJob has to come first, since run
 * reads the stored members without a lock.
 */
#include "csvexport/OV_Thread_ImportExportController.h"

#include "csvexport/OV_ImportExportController.h"

OV_Thread_ImportExportController::OV_Thread_ImportExportController(OV_ImportExportController *controller)
    : m_controller(controller)
{
    setAutoDelete(false);
}

void OV_Thread_ImportExportController::setJob(const QString &target, const QList<ORVMapEntry> &entries,
                                              const QUuid &assortmentId, const QString &encoding,
                                              int articleType, int articlePackagingType)
{
    m_target = target;
    m_entries = entries;
    m_assortmentId = assortmentId;
    m_encoding = encoding;
    m_articleType = articleType;
    m_articlePackagingType = articlePackagingType;
    if (!m_controller)
        return;
    // Queued, so that signals raised on the pool thread are delivered through this object's own
    // event loop. Each setJob call connects again; a second call on one runner would double the
    // progress signals.
    connect(m_controller, &OV_ImportExportController::setMaximum, this,
            &OV_Thread_ImportExportController::setMaximum, Qt::QueuedConnection);
    connect(m_controller, &OV_ImportExportController::setValue, this,
            &OV_Thread_ImportExportController::setValue, Qt::QueuedConnection);
    connect(m_controller, &OV_ImportExportController::setDialogText, this,
            &OV_Thread_ImportExportController::setDialogText, Qt::QueuedConnection);
}

void OV_Thread_ImportExportController::run()
{
    // The QPointer turns null once the controller is destroyed; that counts as a failed export.
    const bool ok = m_controller
        && m_controller->exportCsv(m_target, m_entries, m_assortmentId, m_encoding, m_articleType,
                                   m_articlePackagingType);
    if (ok) {
        Q_EMIT messageInformation(tr("Orvelo Itemvault - CSV Export"), tr("CSVs exported successfully"));
    } else {
        // A text from the controller goes out first as its own message, then the general one
        // follows.
        const QString own = m_controller ? m_controller->lastMessage() : QString();
        if (!own.isEmpty())
            Q_EMIT messageCritical(tr("Error"), own);
        Q_EMIT messageCritical(tr("Orvelo Itemvault - CSV Export Error"), tr("CSVs couldnt been exported"));
    }
    Q_EMIT finished();
}
