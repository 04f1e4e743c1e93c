/*
 * Loads articles over two separate routes. Queued calls pass through queueCall to the worker on
 * the loader thread, while the s_ slots query at once on the calling thread and answer by signal.
 * m_lock guards what both threads touch: the worker pointer, the held calls, the connection and
 * the pool id. Each route works on its own clone of the connection, as Qt ties an SQL connection
 * to the thread that made it.
 */
#include "articlelist/OV_ArticleLoader.h"

#include "articlelist/OV_ArticleLoaderWorker.h"
#include "db/tables/OV_ArticleList_Db_Object.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"

#include <QMetaObject>
#include <QMutexLocker>
#include <QSqlDatabase>

OV_ArticleLoader::OV_ArticleLoader(QObject *parent)
    : QThread(parent)
{
    LoadRequest::registerMetaTypes();
}

OV_ArticleLoader::~OV_ArticleLoader()
{
    // run() still uses m_lock and m_pWorker after its event loop ends, so the thread must be
    // finished before these members are destroyed.
    if (isRunning()) {
        quit();
        wait();
    }
    dropDirectConnection();
}

void OV_ArticleLoader::dropDirectConnection()
{
    // The tables hold handles of the clone: they go first.
    m_pArticleTable.reset();
    m_pListTable.reset();
    const QString name = m_directCloneName;
    m_directCloneName.clear();
    // The handle is let go before removeDatabase, because Qt wants no user of a connection left
    // when it is removed. An empty name means no clone was made.
    m_directConnection = Orvelo_DB_Connection();
    if (!name.isEmpty())
        QSqlDatabase::removeDatabase(name);
}

void OV_ArticleLoader::setConnection(const Orvelo_DB_Connection &connection)
{
    dropDirectConnection();
    QMutexLocker lock(&m_lock);
    m_connection = connection;
    // Without a worker, storing the handle is enough, as run() reads it when publishing one. With
    // a worker, the change queues behind earlier calls, so a load queued before it still runs on
    // the previous handle.
    if (m_pWorker) {
        OV_ArticleLoaderWorker *worker = m_pWorker;
        const Orvelo_DB_Connection handle = connection;
        QMetaObject::invokeMethod(worker, [worker, handle]() { worker->setConnection(handle); },
                                  Qt::QueuedConnection);
    }
}

void OV_ArticleLoader::setPoolAssortmentId(const QUuid &id)
{
    QMutexLocker lock(&m_lock);
    m_poolAssortmentId = id;
    if (m_pWorker) {
        OV_ArticleLoaderWorker *worker = m_pWorker;
        QMetaObject::invokeMethod(worker, [worker, id]() { worker->setPoolAssortmentId(id); },
                                  Qt::QueuedConnection);
    }
}

void OV_ArticleLoader::ensureRunning()
{
    if (!isRunning())
        start(QThread::InheritPriority);
}

void OV_ArticleLoader::queueCall(const std::function<void(OV_ArticleLoaderWorker *)> &fn)
{
    ensureRunning();
    QMutexLocker lock(&m_lock);
    // run() publishes the worker under this same lock, so a call is either held or posted, never
    // lost between the two. If A comes before the worker exists and B after, run() has already
    // posted A when B is posted behind it.
    if (!m_pWorker) {
        m_held.append(fn);
        return;
    }
    OV_ArticleLoaderWorker *worker = m_pWorker;
    QMetaObject::invokeMethod(worker, [worker, fn]() { fn(worker); }, Qt::QueuedConnection);
}

void OV_ArticleLoader::queueAssortmentLoad(const QUuid &internalAssortmentId, LoadRequest *request)
{
    // The id is copied, but request travels as a plain pointer: it must stay valid until the
    // worker has run the call.
    queueCall([internalAssortmentId, request](OV_ArticleLoaderWorker *worker) {
        worker->s_loadArticleListItemAssortment_II(internalAssortmentId, request);
    });
}

void OV_ArticleLoader::queueBaseArticleLoad(const QList<QUuid> &articleIds, LoadRequest *request)
{
    queueCall([articleIds, request](OV_ArticleLoaderWorker *worker) {
        worker->loadArticlesByBaseArticleIds(articleIds, request);
    });
}

void OV_ArticleLoader::queueFieldList(const QStringList &fields)
{
    queueCall([fields](OV_ArticleLoaderWorker *worker) { worker->setFieldList(fields); });
}

void OV_ArticleLoader::queueSearchDef(const ExpertSearchDef &searchDef)
{
    queueCall([searchDef](OV_ArticleLoaderWorker *worker) { worker->setSearchDef(searchDef); });
}

void OV_ArticleLoader::run()
{
    auto worker = std::make_unique<OV_ArticleLoaderWorker>();
    Orvelo_DB_Connection connection;
    QUuid poolId;
    {
        // Handle and id read together with publishing the worker: a later
        // setConnection reaches the worker as a queued call.
        QMutexLocker lock(&m_lock);
        connection = m_connection;
        poolId = m_poolAssortmentId;
        m_pWorker = worker.get();
        OV_ArticleLoaderWorker *w = worker.get();
        for (const auto &fn : std::as_const(m_held))
            QMetaObject::invokeMethod(w, [w, fn]() { fn(w); }, Qt::QueuedConnection);
        m_held.clear();
    }
    // The clone is made here, on the thread that runs its statements, before
    // any queued call runs.
    worker->setConnection(connection);
    worker->setPoolAssortmentId(poolId);
    exec();
    {
        QMutexLocker lock(&m_lock);
        // Cleared under the lock before the worker is deleted, so that no other thread can post to
        // a destroyed object.
        m_pWorker = nullptr;
    }
    worker.reset();
}

const Orvelo_DB_Connection &OV_ArticleLoader::directConnection()
{
    if (m_directCloneName.isEmpty()) {
        {
            QMutexLocker lock(&m_lock);
            // Only the copy is made under the lock; cloning follows outside it, so the loader
            // thread is not held up meanwhile.
            m_directConnection = m_connection;
        }
        m_directCloneName = m_directConnection.cloneConnection();
    }
    return m_directConnection;
}

OV_ArticleList_Db_Object *OV_ArticleLoader::directListTable()
{
    if (!m_pListTable) {
        m_pListTable = std::make_unique<OV_ArticleList_Db_Object>();
        m_pListTable->setConnection(directConnection());
    }
    return m_pListTable.get();
}

Orvelo_Artikel_Db_Object *OV_ArticleLoader::directArticleTable()
{
    if (!m_pArticleTable) {
        m_pArticleTable = std::make_unique<Orvelo_Artikel_Db_Object>();
        m_pArticleTable->setConnection(directConnection());
    }
    return m_pArticleTable.get();
}

void OV_ArticleLoader::s_loadArticle(QUuid id)
{
    const QList<Orvelo_Artikel> found = directArticleTable()->select({id});
    if (!found.isEmpty())
        emit articleLoaded(found.first());
}

void OV_ArticleLoader::s_loadArticleListItem(QUuid id)
{
    const QList<OV_ArticleListItem> rows
        = directListTable()->select({id}, OV_ArticleList_Db_Object::WhereById);
    if (!rows.isEmpty())
        emit articleListItemLoaded(rows.first());
}

void OV_ArticleLoader::s_loadArticleListItemAssortment(QUuid internalAssortmentId)
{
    // Emitted even when the list is empty, unlike the two single loads above, which stay silent
    // when nothing is found.
    emit articleListItemAssortmentLoaded(directListTable()->select({internalAssortmentId}));
}
