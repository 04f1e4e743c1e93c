/*
 * Holds loaded articles in a QCache and answers lookups by id or EAN, going to the database on a
 * miss. An EAN lookup leads from a text key through m_eanIndex to an id and on to the cached
 * article; m_keysOfArticle is the reverse index, and index() and dropIndexOf() change both
 * together. Eviction and clear() leave index entries behind, so an index hit counts only while its
 * id is still cached. One instance can be installed as the process-wide source of base articles,
 * which answers only on its own thread.
 */
#include "articlelist/OV_ArticleCache.h"

#include "db/ORV_Db_Controller.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"

#include <QAtomicPointer>
#include <QSet>
#include <QThread>
#include <QVariantList>

namespace {

// Atomic because the base article callback may run on another thread than the one that installs
// the cache. It does not own the cache.
QAtomicPointer<OV_ArticleCache> s_articleCacheProcessCache;

// The index key of an EAN within an assortment: the text alone is not
// enough, two assortments may be asked for under the same (empty) text.
QString articleCacheEanKey(const QString &ean, const QString &assortment, const QUuid &assortmentId)
{
    // Keeps the parts from running together: without it, assortment "A1" with EAN "23" and
    // assortment "A12" with EAN "3" would share the key "A123" when no id is given.
    const QChar separator(0x1f);
    return assortment + separator + (assortmentId.isNull() ? QString() : assortmentId.toString(QUuid::WithoutBraces))
        + separator + ean;
}

} // namespace

OV_ArticleCache::OV_ArticleCache(QObject *parent)
    : QObject(parent)
    , m_articles(defaultMaxCost)
{
}

OV_ArticleCache::~OV_ArticleCache()
{
    // Uninstalls the callback before the pointer dangles; destroying an instance that is not the
    // installed one leaves the installed one in place.
    if (s_articleCacheProcessCache.loadAcquire() == this)
        setProcessCache(nullptr);
}

void OV_ArticleCache::setTableObjects(Orvelo_Artikel_Db_Object *articles, Orvelo_Assortment_Db_Object *assortments)
{
    m_articleTable = articles;
    m_assortmentTable = assortments;
}

Orvelo_Artikel_Db_Object *OV_ArticleCache::articleTable() const
{
    return m_articleTable ? m_articleTable : Orvelo_Artikel_Db_Object::instance();
}

Orvelo_Assortment_Db_Object *OV_ArticleCache::assortmentTable() const
{
    return m_assortmentTable ? m_assortmentTable : Orvelo_Assortment_Db_Object::instance();
}

void OV_ArticleCache::insert(const QUuid &id, Orvelo_Artikel *article)
{
    // At one unit per article the cost limit is a count. QCache deletes the object at once when
    // the limit is below one, so a caller that still needs the article fetches it again with
    // object().
    m_articles.insert(id, article, 1);
}

void OV_ArticleCache::index(const QString &key, const QUuid &id)
{
    const auto old = m_eanIndex.constFind(key);
    // Takes the key away from the article it named before; otherwise a later dropIndexOf() for
    // that article would delete a key that now belongs to another. Indexing the same pair again
    // also leaves just one entry in the multi-hash.
    if (old != m_eanIndex.constEnd())
        m_keysOfArticle.remove(old.value(), key);
    m_eanIndex.insert(key, id);
    m_keysOfArticle.insert(id, key);
}

void OV_ArticleCache::dropIndexOf(const QUuid &id)
{
    const QList<QString> keys = m_keysOfArticle.values(id);
    for (const QString &key : keys)
        m_eanIndex.remove(key);
    m_keysOfArticle.remove(id);
}

Orvelo_Artikel *OV_ArticleCache::article(const QUuid &id)
{
    // Callers may have written into the empty article; hand it out empty.
    m_emptyArticle = Orvelo_Artikel();
    if (id.isNull())
        return &m_emptyArticle;
    if (Orvelo_Artikel *cached = m_articles.object(id))
        return cached;
    const QList<Orvelo_Artikel> rows = articleTable()->select(QVariantList{QVariant(id)}, -1);
    if (rows.isEmpty())
        return &m_emptyArticle;
    Orvelo_Artikel *loaded = loadArticle(rows.first());
    if (!loaded)
        return &m_emptyArticle;
    insert(id, loaded);
    // A limit below one entry keeps nothing.
    Orvelo_Artikel *cached = m_articles.object(id);
    return cached ? cached : &m_emptyArticle;
}

QUuid OV_ArticleCache::resolveAssortment(const QString &assortment) const
{
    if (assortment.isEmpty())
        return QUuid();
    Orvelo_Assortment_Db_Object *table = assortmentTable();
    const QUuid clientId = ORV_Db_Controller::instance()->clientId();
    QList<Orvelo_Assortment> rows;
    if (!clientId.isNull())
        rows = table->select(QVariantList{QVariant(clientId), assortment},
                             Orvelo_Assortment_Db_Object::ByClientAndAssortmentId);
    else
        rows = table->select(QVariantList{assortment}, Orvelo_Assortment_Db_Object::ByAssortmentId);
    // Without a client the code must name one assortment.
    if (rows.size() != 1)
        return QUuid();
    return rows.first().id();
}

Orvelo_Artikel *OV_ArticleCache::articleByEan(const QString &ean, const QString &assortment, QUuid &assortmentId)
{
    m_emptyArticle = Orvelo_Artikel();
    // Built from the id as passed in, before it is resolved. The same article asked for once by
    // text and once by id therefore gets two keys, which is why one id can have several in
    // m_keysOfArticle.
    const QString key = articleCacheEanKey(ean, assortment, assortmentId);
    const auto hit = m_eanIndex.constFind(key);
    if (hit != m_eanIndex.constEnd()) {
        const QUuid id = hit.value();
        Orvelo_Artikel *cached = m_articles.object(id);
        // An article whose EAN changed since it was indexed is looked up again.
        if (cached && cached->ean() == ean)
            return cached;
        if (cached)
            dropIndexOf(id);
    }
    if (assortmentId.isNull()) {
        const QUuid resolved = resolveAssortment(assortment);
        if (resolved.isNull())
            return &m_emptyArticle;
        assortmentId = resolved;
    }
    const QList<Orvelo_Artikel> rows = articleTable()->select(
        QVariantList{QVariant(assortmentId), ean}, Orvelo_Artikel_Db_Object::WhereAssortmentEan);
    if (rows.isEmpty())
        return &m_emptyArticle;
    const QUuid id = rows.first().id();
    // Already cached under another key or by id: the cached object is kept, so pointers handed out
    // stay valid and the detail lists are not read again.
    if (Orvelo_Artikel *cached = m_articles.object(id)) {
        index(key, id);
        return cached;
    }
    Orvelo_Artikel *loaded = loadArticle(rows.first());
    if (!loaded)
        return nullptr;
    insert(id, loaded);
    Orvelo_Artikel *cached = m_articles.object(id);
    if (cached)
        index(key, id);
    return cached;
}

Orvelo_Artikel *OV_ArticleCache::loadArticle(const Orvelo_Artikel &article)
{
    Orvelo_Artikel_Db_Object *table = articleTable();
    QList<Orvelo_Artikel> list{article};
    if (!table->loadDynamicArticleData(list)) {
        Q_EMIT error(QStringLiteral("OV_ArticleCache::loadArticle error : ") + table->lastError(), 0);
        return nullptr;
    }
    return new Orvelo_Artikel(list.first());
}

void OV_ArticleCache::removeArticles(const QList<QUuid> &ids)
{
    QSet<QUuid> removed;
    QList<QUuid> order;
    for (const QUuid &id : ids) {
        if (id.isNull())
            continue;
        dropIndexOf(id);
        m_articles.remove(id);
        if (!removed.contains(id)) {
            removed.insert(id);
            order.append(id);
        }
    }
    // Emitted once, after all ids are gone from the cache. Repeated ids appear once, in the order
    // given, whether or not they were cached.
    if (!order.isEmpty())
        Q_EMIT articlesRemoved(order);
}

void OV_ArticleCache::clear()
{
    m_articles.clear();
}

void OV_ArticleCache::preload(const QList<Orvelo_Artikel> &articles)
{
    m_articles.clear();
    // The limit never drops below the default here: 500 articles give 10000, 12000 give 12002, so
    // no article is evicted while the list is being inserted.
    m_articles.setMaxCost(qMax<qsizetype>(defaultMaxCost, articles.size() + 2));
    for (const Orvelo_Artikel &item : articles)
        insert(item.id(), new Orvelo_Artikel(item));
}

void OV_ArticleCache::dbMessage(const QString &action, const QJsonObject &data)
{
    if (action != QLatin1String("loadArticle"))
        return;
    auto *item = new Orvelo_Artikel;
    item->fromJson(data);
    const QUuid id = item->id();
    if (id.isNull()) {
        delete item;
        return;
    }
    insert(id, item);
}

void OV_ArticleCache::asyncArticleLoaded(const Orvelo_Artikel &artikel)
{
    const QUuid id = artikel.id();
    insert(id, new Orvelo_Artikel(artikel));
    Q_EMIT articelLoaded(id);
}

void OV_ArticleCache::setProcessCache(OV_ArticleCache *cache)
{
    s_articleCacheProcessCache.storeRelease(cache);
    if (!cache) {
        Orvelo_Artikel::setBaseArticleSource({});
        return;
    }
    Orvelo_Artikel::setBaseArticleSource([](const QUuid &id) -> Orvelo_Artikel * {
        // Looked up on each call instead of captured, so the callback follows a later change of
        // the installed cache.
        OV_ArticleCache *current = s_articleCacheProcessCache.loadAcquire();
        // The cache belongs to its thread: other threads read packagings
        // without their base rather than race on it.
        if (!current || current->thread() != QThread::currentThread())
            return nullptr;
        return current->article(id);
    });
}

OV_ArticleCache *OV_ArticleCache::processCache()
{
    return s_articleCacheProcessCache.loadAcquire();
}
