/*
 * Creates articles in two ways. addArticle() puts one with a given GTIN and vendor code into the
 * pool assortment and, when the target is a different assortment, adds a second one there that is
 * based on the first. referenceArticles() creates articles in a target assortment for articles
 * that exist in the pool. Both first ask existingEans() which EANs are taken and build their rows
 * with creationNewArticle(); addArticle() also needs m_poolId to be set beforehand. New ids are
 * reported only when the write succeeded.
 */
#include "articlelist/OV_ArticleCreation.h"

#include "core/OV_EanCheck.h"
#include "core/items/Orvelo_Artikel.h"
#include "db/OV_TableFailure.h"
#include "db/OV_TransactionScope.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"

#include <QCoreApplication>
#include <QSet>

namespace {

using Articles = Orvelo_Artikel_Db_Object;

QString creationTr(const char *text)
{
    return QCoreApplication::translate("OV_ArticleCreation", text);
}

// Gives the article a fresh id and the same time for creation and last change. With a null baseId
// the base field is not set at all.
Orvelo_Artikel creationNewArticle(const QUuid &assortmentId, const QString &ean, const QUuid &baseId,
                                  const QDateTime &now)
{
    Orvelo_Artikel article;
    article.setValue(int(Articles::FieldId), QUuid::createUuid());
    article.setValue(int(Articles::FieldAssortmentId), assortmentId);
    if (!baseId.isNull())
        article.setValue(int(Articles::FieldBaseArticleId), baseId);
    article.setValue(int(Articles::FieldEan), ean);
    article.setValue(int(Articles::FieldCreateDate), now);
    article.setValue(int(Articles::FieldLastChanged), now);
    article.setState(OrveloItem::StateNew, false);
    return article;
}

} // namespace

OV_ArticleCreation::OV_ArticleCreation(Orvelo_Artikel_Db_Object *articles)
    : m_articles(articles ? articles : Orvelo_Artikel_Db_Object::instance())
{
}

QUuid OV_ArticleCreation::findPoolAssortmentId()
{
    // Reads the process-wide assortment table, whatever article table the constructor was given.
    // The id is only returned; m_poolId stays as it is.
    return Orvelo_Assortment_Db_Object::instance()->poolAssortmentId();
}

OV_Result<> OV_ArticleCreation::checkGtin(const QString &gtin)
{
    QList<OV_ImportError> findings;
    const QMap<bool, QString> reason = checkEanWithReason(findings, gtin);
    // The map is keyed by the verdict: an entry under false carries the reason for the refusal,
    // and without one the GTIN passes. The collected findings are not handed on.
    if (reason.contains(false))
        return OV_ResultError(reason.value(false));
    return {};
}

OV_Result<QSet<QString>> OV_ArticleCreation::existingEans(const QStringList &eans, const QUuid &assortmentId)
{
    QList<Orvelo_Artikel> rows;
    // An error text counts as failure even when the call returned true, since an incomplete read
    // would make a taken EAN look free.
    if (!m_articles->selectByEans(eans, rows, assortmentId, false) || !m_articles->lastError().isEmpty())
        return OV_TableFailure(*m_articles);
    // The server narrows by EAN; the exact comparison stays here, whatever
    // the column's collation.
    const QSet<QString> wanted(eans.cbegin(), eans.cend());
    QSet<QString> found;
    for (const Orvelo_Artikel &row : std::as_const(rows)) {
        if (wanted.contains(row.ean()))
            found.insert(row.ean());
    }
    return found;
}

OV_ArticleOpResult OV_ArticleCreation::addArticle(const QString &gtin, const QString &vendorCode,
                                                  const QUuid &targetAssortmentId, const QDateTime &now)
{
    if (gtin.isEmpty() || vendorCode.isEmpty())
        return OV_ArticleOpResult::failure(creationTr("GTIN and Vendor Code can't be empty."));
    QList<OV_ImportError> findings;
    if (!checkEan(findings, gtin))
        return OV_ArticleOpResult::failure(creationTr("GTIN length invalid."));
    if (m_poolId.isNull())
        return OV_ArticleOpResult::failure(creationTr("The article pool is not known."));
    const OV_Result<QSet<QString>> existing = existingEans({gtin}, m_poolId);
    if (!existing)
        return OV_ArticleOpResult::failure(existing.error().message(), existing.error().detail());
    if (!existing->isEmpty())
        return OV_ArticleOpResult::failure(creationTr("GTIN already exists."));
    const QDateTime when = now.isNull() ? QDateTime::currentDateTime() : now;
    Orvelo_Artikel poolArticle = creationNewArticle(m_poolId, gtin, QUuid(), when);
    poolArticle.setValue(QStringLiteral("ARTIKELNUMMERHST"), vendorCode);
    // No target and the pool as target mean the same: one article is created. Any other target
    // yields two, and result.ids then lists the pool article first and the target article second.
    const bool toPool = targetAssortmentId.isNull() || targetAssortmentId == m_poolId;
    // Spans both inserts, so when the second one fails the pool article is not left behind alone.
    OV_TransactionScope scope(m_articles->connection());
    if (!m_articles->insertItem(poolArticle)) {
        scope.fail();
        scope.end();
        return OV_ArticleOpResult::failure(creationTr("Product couldn't be added to pool"), m_articles->lastError());
    }
    OV_ArticleOpResult result;
    result.ids.append(poolArticle.id());
    if (!toPool) {
        // The same values, in the target and based on the pool article.
        Orvelo_Artikel assortmentArticle = poolArticle;
        // The copy needs its own id, or it would carry that of the pool article. EAN, vendor code
        // and both times are kept from the copy; the base id links it to the row inserted just
        // before.
        assortmentArticle.setValue(int(Articles::FieldId), QUuid::createUuid());
        assortmentArticle.setValue(int(Articles::FieldAssortmentId), targetAssortmentId);
        assortmentArticle.setValue(int(Articles::FieldBaseArticleId), poolArticle.id());
        if (!m_articles->insertItem(assortmentArticle)) {
            scope.fail();
            scope.end();
            return OV_ArticleOpResult::failure(creationTr("Product couldn't be added to assortment"),
                                               m_articles->lastError());
        }
        result.ids.append(assortmentArticle.id());
    }
    if (!scope.end())
        return OV_ArticleOpResult::failure(QStringLiteral("transaction failed: ") + scope.lastError());
    result.ok = true;
    result.message = toPool ? creationTr("Product successfully added to pool.") : creationTr("Product added successfully.");
    return result;
}

OV_ArticleOpResult OV_ArticleCreation::referenceArticles(const QHash<QUuid, QString> &poolArticles,
                                                         const QUuid &targetAssortmentId,
                                                         const QString &referenceText, const QDateTime &now)
{
    const QString title = creationTr("articles couldn't be added. Articles already exists in the chosen assormtent.");
    if (targetAssortmentId.isNull())
        return OV_ArticleOpResult::failure(title);
    // Iterating a QHash yields its values, so this list holds the EANs and not the pool article
    // ids.
    const OV_Result<QSet<QString>> existing
        = existingEans(QStringList(poolArticles.cbegin(), poolArticles.cend()), targetAssortmentId);
    if (!existing)
        return OV_ArticleOpResult::failure(creationTr("article couldn't be added. %1").arg(existing.error().message()),
                                           existing.error().detail());
    const QDateTime when = now.isNull() ? QDateTime::currentDateTime() : now;
    QList<Orvelo_Artikel> created;
    OV_ArticleOpResult result;
    // Starts with the EANs in the target and grows with each article created, which also catches
    // duplicates within the input. With pool articles P1 "111", P2 "222" and P3 "222" and a target
    // that holds "111", one article "222" is created; whether P2 or P3 becomes its base is open,
    // as QHash has no fixed order.
    QSet<QString> taken = existing.value();
    for (auto it = poolArticles.cbegin(); it != poolArticles.cend(); ++it) {
        // One article per EAN in the target.
        if (taken.contains(it.value()))
            continue;
        taken.insert(it.value());
        Orvelo_Artikel article = creationNewArticle(targetAssortmentId, it.value(), it.key(), when);
        if (!referenceText.isEmpty()) {
            article.setValue(QStringLiteral("URSPRUNGSSORTIMENT"), referenceText);
            article.setValue(QStringLiteral("URSPRUNGSARTIKEL_EAN"), it.value());
        }
        created.append(article);
        result.ids.append(article.id());
    }
    // Reached when every EAN was taken and also when poolArticles was empty; both give the same
    // message as a null target.
    if (created.isEmpty())
        return OV_ArticleOpResult::failure(title);
    if (!m_articles->insertMulti(m_articles->rowsPerInsert(-1), created, -1))
        return OV_ArticleOpResult::failure(creationTr("article couldn't be added. %1").arg(m_articles->lastError()),
                                           m_articles->lastErrorDetail());
    result.ok = true;
    result.message = creationTr("article added successfully.");
    return result;
}
