#pragma once

#include "articlelist/LoadRequest.h"
#include "core/items/OV_ArticleListItem.h"
#include "db/Orvelo_DB_Connection.h"

#include <QCache>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>

class OV_ArticleLoader;
class Orvelo_Artikel;

// The GUI-side owner of the article loader: makes the load requests of the
// article lists and queues them to the loader, forwards the list's field
// names, and keeps list rows by article id (cost 1 each, least recently
// used first out) for package rows that inherit from their base row.
// GUI thread only.
class OV_ArticleListItemCache : public QObject, public OV_ArticleListRowLookup
{
    Q_OBJECT
public:
    static constexpr int defaultMaxCost = 2000000;
    // Ends the loader thread on destruction: waits this long before it
    // waits for the running query without limit.
    static constexpr int loaderStopWaitMs = 3000;

    // The next request carries m_refresh (the worker rebuilds its lookup
    // tables), then the flag clears. GUI thread only.
    static bool m_refreshOnNextLoad;

    explicit OV_ArticleListItemCache(QObject *parent = nullptr);
    ~OV_ArticleListItemCache() override;

    // The loader, made and started on first use.
    OV_ArticleLoader *loader();
    bool hasLoader() const { return m_pLoader != nullptr; }

    // Runs on a new request before it is queued: connections made here see
    // every page, however fast the worker is.
    using RequestSetup = std::function<void(LoadRequest *)>;

    // A new request queued to the loader (the caller deletes it after its
    // finished()); null when the loader did not exist yet (it is made now).
    LoadRequest *loadAssortment(const QUuid &assortmentId, int pageLimit, const QString &sortField,
                                int sortOrder, const RequestSetup &setup = {});
    LoadRequest *loadByBaseArticleIds(const QList<QUuid> &ids, int pageLimit, const QString &sortField,
                                      int sortOrder, const RequestSetup &setup = {});
    void setFieldList(const QStringList &fieldNames);
    void setConnection(const Orvelo_DB_Connection &connection);
    void setPoolAssortmentId(const QUuid &id);
    QUuid poolAssortmentId() const { return m_poolAssortmentId; }

    OV_ArticleListItem *rowById(const QUuid &id) override;
    // A cached row of the article takes its values (OV_ArticleListItem::takeArticleValues).
    void updateRow(const Orvelo_Artikel &article, const QList<int> &fields);
    int rowCount() const { return int(m_rows.count()); }
    int maxCost() const { return int(m_rows.maxCost()); }
    void setMaxCost(int cost) { m_rows.setMaxCost(cost); }

public Q_SLOTS:
    void asyncArticleListItemLoaded(OV_ArticleListItem row);
    void asyncArticleListItemAssortmentLoaded(QList<OV_ArticleListItem> list);

Q_SIGNALS:
    void articelListItemLoaded(QUuid id);

private:
    LoadRequest *newRequest(int pageLimit, const QString &sortField, int sortOrder);
    // A new request, set up and handed to queue; none while the loader is missing.
    LoadRequest *queuedRequest(int pageLimit, const QString &sortField, int sortOrder, const RequestSetup &setup,
                               const std::function<void(LoadRequest *)> &queue);

    QCache<QUuid, OV_ArticleListItem> m_rows;
    OV_ArticleLoader *m_pLoader = nullptr;
    Orvelo_DB_Connection m_connection;
    QUuid m_poolAssortmentId;
};
