/*
 * Emits the signals of an article-list load under one lock, which the destructor also takes, so
 * that the request is not freed while another thread is still emitting.
 */
#include "articlelist/LoadRequest.h"

#include <QMutexLocker>
#include <QUuid>

LoadRequest::LoadRequest(int pageLimit, const QString &sortField, int sortOrder, QObject *parent)
    : QObject(parent)
    , m_pageLimit(pageLimit)
    , m_sortField(sortField)
    , m_sortOrder(sortOrder)
{
}

LoadRequest::~LoadRequest()
{
    QMutexLocker lock(&m_emitLock);
}

void LoadRequest::emitItemsLoaded(const QList<OV_ArticleListItem> &list)
{
    // The lock is recursive, so a directly connected slot may emit again on the same thread
    // without blocking itself.
    QMutexLocker lock(&m_emitLock);
    Q_EMIT itemsLoaded(list);
}

void LoadRequest::emitFinished()
{
    QMutexLocker lock(&m_emitLock);
    Q_EMIT finished();
}

void LoadRequest::emitError(const QString &text, const QString &errorDetails, int errorId)
{
    QMutexLocker lock(&m_emitLock);
    Q_EMIT error(text, errorDetails, errorId);
}

void LoadRequest::emitRowCount(int rows)
{
    QMutexLocker lock(&m_emitLock);
    Q_EMIT rowCountKnown(rows);
}

void LoadRequest::registerMetaTypes()
{
    // The names must match the type names in the signatures that queued calls look up.
    qRegisterMetaType<LoadRequest *>("LoadRequest*");
    qRegisterMetaType<QList<QUuid>>("QList<QUuid>");
    qRegisterMetaType<OV_ArticleListItem>("OV_ArticleListItem");
    qRegisterMetaType<QList<OV_ArticleListItem>>("QList<OV_ArticleListItem>");
}
