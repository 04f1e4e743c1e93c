#pragma once

#include "articlelist/OV_ArticleOpResult.h"
#include "core/items/OV_Result.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QUuid>

class Orvelo_Artikel_Db_Object;

// New articles: one made from a GTIN and a vendor product code (always in
// the article pool, and based on it in another assortment), and pool
// articles referenced into another assortment. Each refuses bad input with
// its message and then writes nothing; each writes in one transaction.
class OV_ArticleCreation
{
public:
    // Works on the process-wide article table object when none is given.
    explicit OV_ArticleCreation(Orvelo_Artikel_Db_Object *articles = nullptr);

    // The pool assortment ("POOL") of the current client; null when none.
    static QUuid findPoolAssortmentId();
    QUuid poolAssortmentId() const { return m_poolId; }
    void setPoolAssortmentId(const QUuid &poolId) { m_poolId = poolId; }

    // Success when the GTIN passes the check or is skipped, else why it
    // fails ("Only numbers are allowed", "Invalid length", "Invalid check
    // digit").
    static OV_Result<> checkGtin(const QString &gtin);

    // The pool article and, for a target other than the pool, an article of
    // the target based on it. ids: the articles made, pool article first;
    // message: the success text.
    OV_ArticleOpResult addArticle(const QString &gtin, const QString &vendorCode, const QUuid &targetAssortmentId,
                                  const QDateTime &now = QDateTime());

    // For each pool article (id -> EAN) whose EAN the target does not hold
    // yet, an article of the target based on it, all in one multi-row
    // insert; a reference text is stored with each (and its EAN as the EAN
    // of origin). ids: the articles made.
    OV_ArticleOpResult referenceArticles(const QHash<QUuid, QString> &poolArticles, const QUuid &targetAssortmentId,
                                         const QString &referenceText, const QDateTime &now = QDateTime());

private:
    // The EANs among eans that articles of the assortment hold exactly, or
    // the read's failure.
    OV_Result<QSet<QString>> existingEans(const QStringList &eans, const QUuid &assortmentId);

    Orvelo_Artikel_Db_Object *m_articles;
    QUuid m_poolId;
};
