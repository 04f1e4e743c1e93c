#pragma once

#include "core/items/Orvelo_Artikel.h"

#include <QCache>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMultiHash>
#include <QObject>
#include <QString>
#include <QUuid>

class Orvelo_Artikel_Db_Object;
class Orvelo_Assortment_Db_Object;

// Full articles (with their detail lists) by id, cost-limited with
// least-recently-used eviction (one cost unit per article). A miss reads the
// article from the database. Articles are also found by EAN within an
// assortment through an index of the keys asked for.
//
// Pointers handed out point into the cache (or to the empty article) and stay
// valid until the article is evicted, removed or the cache is cleared.
// Not thread-safe: an instance belongs to the thread that uses it.
class OV_ArticleCache : public QObject
{
    Q_OBJECT
public:
    static constexpr int defaultMaxCost = 10000;

    explicit OV_ArticleCache(QObject *parent = nullptr);
    ~OV_ArticleCache() override;

    // The article; the empty article (null id) when it does not exist or
    // could not be loaded. Never null.
    Orvelo_Artikel *article(const QUuid &id);
    // The article with this EAN in the assortment. A null assortment id is
    // resolved from the assortment text (the assortment's "AssortmentID" of
    // the current client) and written back. The empty article when nothing
    // matches; null when the article was found but could not be loaded.
    Orvelo_Artikel *articleByEan(const QString &ean, const QString &assortment, QUuid &assortmentId);
    // A new article with its detail lists read; null on failure (error is
    // emitted). The caller owns the result.
    Orvelo_Artikel *loadArticle(const Orvelo_Artikel &article);
    // Forgets the articles and their index entries; emits articlesRemoved
    // with every non-null id given.
    void removeArticles(const QList<QUuid> &ids);
    // Deletes every cached article; the EAN index stays.
    void clear();
    // Replaces the cached articles by these (the limit grows to fit them).
    void preload(const QList<Orvelo_Artikel> &articles);

    bool contains(const QUuid &id) const { return m_articles.contains(id); }
    int count() const { return int(m_articles.count()); }
    int maxCost() const { return int(m_articles.maxCost()); }
    void setMaxCost(int cost) { m_articles.setMaxCost(cost); }
    const Orvelo_Artikel *emptyArticle() const { return &m_emptyArticle; }

    // The table objects the cache reads through; null (the default) means
    // the process-wide ones. Not owned.
    void setTableObjects(Orvelo_Artikel_Db_Object *articles, Orvelo_Assortment_Db_Object *assortments);

    // The process-wide cache: packagings read their base article through it.
    // Null uninstalls it.
    static void setProcessCache(OV_ArticleCache *cache);
    static OV_ArticleCache *processCache();

public Q_SLOTS:
    void dbMessage(const QString &action, const QJsonObject &data);
    void asyncArticleLoaded(const Orvelo_Artikel &artikel);

Q_SIGNALS:
    void articelLoaded(QUuid id);
    void articlesRemoved(QList<QUuid> articleIds);
    void error(QString error, int errorId);

private:
    Orvelo_Artikel_Db_Object *articleTable() const;
    Orvelo_Assortment_Db_Object *assortmentTable() const;
    // Takes ownership; replaces an article under the same id.
    void insert(const QUuid &id, Orvelo_Artikel *article);
    void index(const QString &key, const QUuid &id);
    void dropIndexOf(const QUuid &id);
    QUuid resolveAssortment(const QString &assortment) const;

    QCache<QUuid, Orvelo_Artikel> m_articles;
    QHash<QString, QUuid> m_eanIndex;
    QMultiHash<QUuid, QString> m_keysOfArticle;
    Orvelo_Artikel m_emptyArticle;
    Orvelo_Artikel_Db_Object *m_articleTable = nullptr;
    Orvelo_Assortment_Db_Object *m_assortmentTable = nullptr;
};
