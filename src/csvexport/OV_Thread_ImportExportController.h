#pragma once

#include "core/items/ORVMapEntry.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRunnable>
#include <QString>
#include <QUuid>

class OV_ImportExportController;

// Runs one CSV export of an assortment on the global thread pool. The
// controller's progress, emitted on the pool thread, is re-emitted here on
// the runner's thread; the outcome comes as messageInformation or
// messageCritical, then finished. The pool does not delete the runner: its
// creator deletes it once finished has arrived.
class OV_Thread_ImportExportController : public QObject, public QRunnable
{
    Q_OBJECT
public:
    explicit OV_Thread_ImportExportController(OV_ImportExportController *controller);

    void setJob(const QString &target, const QList<ORVMapEntry> &entries, const QUuid &assortmentId,
                const QString &encoding, int articleType, int articlePackagingType);
    void run() override;

    QString target() const { return m_target; }
    QUuid assortmentId() const { return m_assortmentId; }
    QString encoding() const { return m_encoding; }

Q_SIGNALS:
    void setMaximum(int max);
    void setValue(int value);
    void setDialogText(const QString &text);
    void messageInformation(const QString &title, const QString &text);
    void messageCritical(const QString &title, const QString &text);
    void finished();

private:
    QPointer<OV_ImportExportController> m_controller;
    QString m_target;
    QList<ORVMapEntry> m_entries;
    QUuid m_assortmentId;
    QString m_encoding;
    int m_articleType = 100;
    int m_articlePackagingType = 1000;
};
