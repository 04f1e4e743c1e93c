#pragma once

#include "core/items/OV_ArticleListItem.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QRecursiveMutex>
#include <QString>

#include <atomic>

// One article-list load: made on the main thread by the list-row cache,
// served by the loader's worker, deleted by the requester after finished().
// The worker emits itemsLoaded once per page and finished exactly once,
// through the emit* calls; only the cancel mark is written after the request
// was queued.
class LoadRequest : public QObject
{
    Q_OBJECT
public:
    LoadRequest(int pageLimit, const QString &sortField, int sortOrder, QObject *parent = nullptr);
    ~LoadRequest() override;

    // "LoadRequest*" and QList<QUuid> for queued calls; idempotent.
    static void registerMetaTypes();

    // Emissions of the serving thread. A receiver on another thread may
    // delete the request as soon as a queued finished reaches it, while the
    // emission still walks the request's connections: the destructor waits
    // for a running emission to return.
    void emitItemsLoaded(const QList<OV_ArticleListItem> &list);
    void emitFinished();
    void emitError(const QString &text, const QString &errorDetails, int errorId);
    // The number of top-level rows the load will deliver, when known
    // before the pages (at most once, before the first page).
    void emitRowCount(int rows);

    void cancel() { m_cancelled.store(true); }
    bool isCancelled() const { return m_cancelled.load(); }

    // Set by the requester when the load is no longer wanted; read by the worker.
    std::atomic<bool> m_cancelled {false};
    // The worker rebuilds its base-article table and spare-part set first.
    bool m_refresh = false;
    // Most rows per query; below 1: one query without paging.
    int m_pageLimit = 0;
    // Column the rows are ordered by (empty: by Id alone).
    QString m_sortField;
    // Qt::SortOrder: 0 ascending, 1 descending.
    int m_sortOrder = 0;

private:
    QRecursiveMutex m_emitLock;

Q_SIGNALS:
    void finished();
    void itemsLoaded(QList<OV_ArticleListItem> list);
    void error(QString error, QString errorDetails, int errorId);
    void rowCountKnown(int rows);
};

Q_DECLARE_METATYPE(LoadRequest *)
