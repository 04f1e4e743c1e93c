#pragma once

#include "articlelist/LoadRequest.h"
#include "core/items/ExpertSearchDef.h"
#include "core/items/OV_ArticleListItem.h"
#include "core/items/Orvelo_Artikel.h"
#include "db/Orvelo_DB_Connection.h"

#include <QList>
#include <QMutex>
#include <QStringList>
#include <QThread>
#include <QUuid>

#include <functional>
#include <memory>

class OV_ArticleList_Db_Object;
class OV_ArticleLoaderWorker;
class Orvelo_Artikel_Db_Object;

// The long-lived thread of the article-list loads. Its worker is made on the
// thread when it starts and serves queued calls one at a time in the order
// they were queued; calls queued before the worker exists are held and
// delivered once it does. The loader object itself lives on the thread that
// made it (the main thread).
class OV_ArticleLoader : public QThread
{
    Q_OBJECT
public:
    explicit OV_ArticleLoader(QObject *parent = nullptr);
    // Ends the thread (the running call finishes first) and waits for it.
    ~OV_ArticleLoader() override;

    // The worker clones the handle on the loader thread; the caller's
    // connection is not touched. The direct loads' clone of the previous
    // handle is closed and removed; their next call clones this one.
    void setConnection(const Orvelo_DB_Connection &connection);
    void setPoolAssortmentId(const QUuid &id);

    // Start the thread when needed, then queue the worker's call.
    void queueAssortmentLoad(const QUuid &internalAssortmentId, LoadRequest *request);
    void queueBaseArticleLoad(const QList<QUuid> &articleIds, LoadRequest *request);
    void queueFieldList(const QStringList &fields);
    void queueSearchDef(const ExpertSearchDef &searchDef);

    // Runs fn with the worker on the loader thread, after every call queued
    // before it.
    void queueCall(const std::function<void(OV_ArticleLoaderWorker *)> &fn);

Q_SIGNALS:
    void articleLoaded(Orvelo_Artikel article);
    void articleListItemLoaded(OV_ArticleListItem artikcleListItem);
    void articleListItemAssortmentLoaded(QList<OV_ArticleListItem> list);

public Q_SLOTS:
    // Direct loads on the calling (main) thread over a clone of their own.
    void s_loadArticle(QUuid id);
    void s_loadArticleListItem(QUuid id);
    void s_loadArticleListItemAssortment(QUuid internalAssortmentId);

protected:
    void run() override;

private:
    void ensureRunning();
    // The direct loads' clone of the current handle, made on first use.
    const Orvelo_DB_Connection &directConnection();
    OV_ArticleList_Db_Object *directListTable();
    Orvelo_Artikel_Db_Object *directArticleTable();
    void dropDirectConnection();

    QMutex m_lock;
    OV_ArticleLoaderWorker *m_pWorker = nullptr; // guarded by m_lock; lives on the thread
    QList<std::function<void(OV_ArticleLoaderWorker *)>> m_held; // guarded by m_lock
    Orvelo_DB_Connection m_connection;            // guarded by m_lock
    QUuid m_poolAssortmentId;                     // guarded by m_lock

    // Direct loads (main thread).
    Orvelo_DB_Connection m_directConnection;
    QString m_directCloneName;
    std::unique_ptr<Orvelo_Artikel_Db_Object> m_pArticleTable;
    std::unique_ptr<OV_ArticleList_Db_Object> m_pListTable;
};
