/*
 * Hands load requests from the GUI thread to a loader thread and keeps the rows that come back in
 * a cache keyed by article id. The loader is created on demand, and the connection and pool id set
 * earlier are passed to it before it starts. Its signals arrive through queued connections, so the
 * cache is changed only on the receiver's thread. Pointers to cached rows stay owned by the cache.
 */
#include "articlelist/OV_ArticleListItemCache.h"

#include "articlelist/OV_ArticleLoader.h"
#include "core/items/Orvelo_Artikel.h"

#include <QDebug>

bool OV_ArticleListItemCache::m_refreshOnNextLoad = false;

OV_ArticleListItemCache::OV_ArticleListItemCache(QObject *parent)
    : QObject(parent)
    , m_rows(defaultMaxCost)
{
    LoadRequest::registerMetaTypes();
}

// The thread has to be over before its object is deleted. quit only ends the event loop and cannot
// interrupt a running query, hence the second wait without a limit.
OV_ArticleListItemCache::~OV_ArticleListItemCache()
{
    if (m_pLoader) {
        if (m_pLoader->isRunning()) {
            m_pLoader->quit();
            if (!m_pLoader->wait(loaderStopWaitMs)) {
                // Still inside a query: it must not be deleted while it runs.
                qWarning() << "OV_ArticleListItemCache: the article loader is still busy; waiting for it";
                m_pLoader->wait();
            }
        }
        delete m_pLoader;
        m_pLoader = nullptr;
    }
    // Another cache may have been registered in the meantime; only an entry that points to this
    // object is cleared.
    if (OV_ArticleListItem::m_pArticleCache == this)
        OV_ArticleListItem::m_pArticleCache = nullptr;
}

OV_ArticleLoader *OV_ArticleListItemCache::loader()
{
    if (m_pLoader)
        return m_pLoader;
    m_pLoader = new OV_ArticleLoader;
    m_pLoader->setConnection(m_connection);
    m_pLoader->setPoolAssortmentId(m_poolAssortmentId);
    connect(m_pLoader, &OV_ArticleLoader::articleListItemLoaded, this,
            &OV_ArticleListItemCache::asyncArticleListItemLoaded, Qt::QueuedConnection);
    connect(m_pLoader, &OV_ArticleLoader::articleListItemAssortmentLoaded, this,
            &OV_ArticleListItemCache::asyncArticleListItemAssortmentLoaded, Qt::QueuedConnection);
    m_pLoader->start(QThread::InheritPriority);
    return m_pLoader;
}

LoadRequest *OV_ArticleListItemCache::newRequest(int pageLimit, const QString &sortField, int sortOrder)
{
    auto *request = new LoadRequest(pageLimit, sortField, sortOrder);
    // The flag is used up by the first request made after it was set, even if several lists load
    // one after another.
    request->m_refresh = m_refreshOnNextLoad;
    m_refreshOnNextLoad = false;
    return request;
}

LoadRequest *OV_ArticleListItemCache::loadAssortment(const QUuid &assortmentId, int pageLimit,
                                                     const QString &sortField, int sortOrder,
                                                     const RequestSetup &setup)
{
    return queuedRequest(pageLimit, sortField, sortOrder, setup,
                         [&](LoadRequest *request) { m_pLoader->queueAssortmentLoad(assortmentId, request); });
}

LoadRequest *OV_ArticleListItemCache::loadByBaseArticleIds(const QList<QUuid> &ids, int pageLimit,
                                                           const QString &sortField, int sortOrder,
                                                           const RequestSetup &setup)
{
    return queuedRequest(pageLimit, sortField, sortOrder, setup,
                         [&](LoadRequest *request) { m_pLoader->queueBaseArticleLoad(ids, request); });
}

LoadRequest *OV_ArticleListItemCache::queuedRequest(int pageLimit, const QString &sortField, int sortOrder,
                                                    const RequestSetup &setup,
                                                    const std::function<void(LoadRequest *)> &queue)
{
    // The first call only starts the loader and queues nothing, so the caller has to ask again.
    // From then on m_pLoader is set, which the queue functions rely on.
    if (!m_pLoader) {
        loader();
        return nullptr;
    }
    LoadRequest *request = newRequest(pageLimit, sortField, sortOrder);
    if (setup)
        setup(request);
    queue(request);
    return request;
}

// Creates the loader if there is none yet, unlike the load calls, so a load made after this one
// gets a request at once.
void OV_ArticleListItemCache::setFieldList(const QStringList &fieldNames)
{
    loader()->queueFieldList(fieldNames);
}

// Kept as a member as well, so that a loader made later starts with the same connection.
void OV_ArticleListItemCache::setConnection(const Orvelo_DB_Connection &connection)
{
    m_connection = connection;
    if (m_pLoader)
        m_pLoader->setConnection(connection);
}

void OV_ArticleListItemCache::setPoolAssortmentId(const QUuid &id)
{
    m_poolAssortmentId = id;
    if (m_pLoader)
        m_pLoader->setPoolAssortmentId(id);
}

// Null when the article is not cached. The lookup also marks the row as recently used. The pointer
// should not be held for long, since a later insert can push the row out and delete it.
OV_ArticleListItem *OV_ArticleListItemCache::rowById(const QUuid &id)
{
    return m_rows.object(id);
}

void OV_ArticleListItemCache::updateRow(const Orvelo_Artikel &article, const QList<int> &fields)
{
    if (OV_ArticleListItem *row = m_rows.object(article.id()))
        row->takeArticleValues(article, fields);
}

void OV_ArticleListItemCache::asyncArticleListItemLoaded(OV_ArticleListItem row)
{
    const QUuid id = row.id();
    // Replaces and deletes an earlier row of the same article. The signal carries the id and not
    // the pointer, because the cache may drop a row at any insert.
    m_rows.insert(id, new OV_ArticleListItem(row), 1);
    emit articelListItemLoaded(id);
}

void OV_ArticleListItemCache::asyncArticleListItemAssortmentLoaded(QList<OV_ArticleListItem> list)
{
    for (const OV_ArticleListItem &row : std::as_const(list)) {
        const QUuid id = row.id();
        // A row already cached is overwritten in place, so pointers to it stay valid. No signal is
        // sent for rows that arrive as a list.
        if (OV_ArticleListItem *cached = m_rows.object(id))
            *cached = row;
        else
            m_rows.insert(id, new OV_ArticleListItem(row), 1);
    }
}
