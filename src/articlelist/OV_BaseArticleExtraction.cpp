/*
 * Collects the articles of an assortment that have base articles, then the classification of those
 * base articles, and reports progress and failures through signals. baseArticles selects base
 * article ids, loads the matching articles and, outside the pool, notes which base article belongs
 * to which loaded article. classification uses these pairs to read the base articles' rows and
 * file them under the assortment's own articles. baseArticles comes first, as it clears both
 * results and emits startedBA; doneBA comes only from classification, which takes an empty list
 * too.
 */
#include "articlelist/OV_BaseArticleExtraction.h"

#include "db/dialect/OV_SqlDialect.h"
#include "db/tables/OV_ArticleStatements.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSet>
#include <QSqlQuery>

namespace {

using Articles = Orvelo_Artikel_Db_Object;

// Fixed texts that the info and error signals carry as the method; they differ from the names of
// the methods that send them.
const char *const kBaseMethod = "getcurrentAssortmentBaseArticles()";
const char *const kClassMethod = "getBaseArticlesClassification()";

// A free function has no tr() of its own, so the translation context is given by hand.
QString extractionTr(const char *text)
{
    return QCoreApplication::translate("OV_BaseArticleExtraction", text);
}

QString extractionNow()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss zzz"));
}

} // namespace

// Without a table object the shared instance is used.
OV_BaseArticleExtraction::OV_BaseArticleExtraction(Orvelo_Artikel_Db_Object *articles, QObject *parent)
    : QObject(parent)
    , m_articles(articles ? articles : Orvelo_Artikel_Db_Object::instance())
{
}

void OV_BaseArticleExtraction::info(const QString &method, const QString &text, const QString &assortment)
{
    emit articleDataStatusInfoMsg(extractionNow(), assortment, method, text);
}

void OV_BaseArticleExtraction::error(const QString &method, const QString &text, const QString &assortment)
{
    emit articleDataStatusErrorMsg(extractionNow(), assortment, method, text);
}

// Sends the reason and then the finished text, both as progress and as messages, so that a
// listener waiting for the finished text also gets it after a failure.
void OV_BaseArticleExtraction::fail(const QString &method, const QString &text, const QString &finished,
                                    const QString &assortment)
{
    emit progressTextChangedBA(text);
    emit progressTextChangedBA(finished);
    error(method, text, assortment);
    info(method, finished, assortment);
}

// Returns distinct base article ids in the order the rows arrive. The outer EAN and change tests
// apply to alias "a", which is the base article in both forms of the statement, not to the
// assortment's own article. The change test is strict: equal times count as unchanged. An unknown
// mode is refused before any statement is built.
OV_Result<QList<QUuid>> OV_BaseArticleExtraction::selectBaseIds(const QUuid &assortmentId, bool pool, int mode)
{
    if (mode != AllArticles && mode != ChangedArticles)
        return OV_ResultError(extractionTr("Error in the SQL query"));
    OV_ArticleStatements sql(*m_articles);
    const auto col = [&sql](const char *alias, const char *column) -> QString {
        return QLatin1String(alias) + QLatin1Char('.') + sql.quote(QLatin1String(column));
    };
    const QString article = sql.quote(m_articles->tableName());
    const QString assortments = sql.quote(QStringLiteral("Assortments"));
    QString text = QStringLiteral("SELECT ") + col("a", "Id") + QStringLiteral(" FROM ") + article + QStringLiteral(" a ");
    // Both branches end in a bare column after WHERE; the shared text below adds the comparison
    // with the assortment id. In the pool the articles themselves are the base articles, so no
    // second article join is needed.
    if (pool) {
        text += QStringLiteral("INNER JOIN ") + assortments + QStringLiteral(" asst ON ") + col("asst", "Id")
                + QStringLiteral(" = ") + col("a", "AssortmentId") + QStringLiteral(" WHERE ") + col("a", "AssortmentId");
    } else {
        // The assortment's articles are "a2", and each leads to its base article "a". Two articles
        // with the same base give that base twice, which the set below reduces to one.
        text += QStringLiteral("INNER JOIN ") + article + QStringLiteral(" a2 ON ") + col("a2", "BaseArticleId")
                + QStringLiteral(" = ") + col("a", "Id") + QStringLiteral(" INNER JOIN ") + assortments
                + QStringLiteral(" asst ON ") + col("asst", "Id") + QStringLiteral(" = ") + col("a2", "AssortmentId")
                + QStringLiteral(" WHERE ") + col("asst", "Id");
    }
    // An outer EAN of blanks only is none, as in the data state's rules.
    text += QStringLiteral(" = ? AND ")
            + m_articles->dialect().withoutBlanks(QStringLiteral("COALESCE(") + col("a", "UMVERPACKUNGEAN")
                                                  + QStringLiteral(",'')"))
            + QStringLiteral(" = ?");
    // An article never calculated counts as changed.
    if (mode == ChangedArticles)
        text += QStringLiteral(" AND (") + col("a", "LastDataStatusCalc") + QStringLiteral(" IS NULL OR ")
                + col("a", "LastChanged") + QStringLiteral(" > ") + col("a", "LastDataStatusCalc") + QLatin1Char(')');
    QList<QUuid> ids;
    QSet<QUuid> seen;
    // The values bind in the order of the question marks: first the assortment, then the value the
    // outer EAN is compared with.
    sql.select(QStringLiteral("base articles error:"), text, {sql.uuid(assortmentId), QStringLiteral("")},
               [&](const QSqlQuery &query) {
                   const QUuid id = OV_SqlDialect::variantToUuid(query.value(0));
                   if (!id.isNull() && !seen.contains(id)) {
                       seen.insert(id);
                       ids.append(id);
                   }
               });
    return ids;
}

QList<Orvelo_Artikel> OV_BaseArticleExtraction::baseArticles(const QUuid &assortmentId, const QUuid &poolId, int mode)
{
    const QString method = QString::fromLatin1(kBaseMethod);
    const QString finished = extractionTr("Finished extracting base articles from current assortement...");
    const QString assortment = assortmentId.toString();
    emit startedBA();
    info(method, extractionTr("Start extracting base articles from current assortement..."), assortment);
    // Cleared before the first return, so a failed run leaves no pairs or classification from an
    // earlier one.
    m_articleBaseArticleIds.clear();
    m_classification.clear();
    if (assortmentId.isNull()) {
        fail(method, extractionTr("current AssortmentId is null."), finished, QStringLiteral("null"));
        return {};
    }
    // Compared after the null test, so two null ids are not taken for the pool.
    const bool pool = assortmentId == poolId;
    emit progressTextChangedBA(extractionTr("Extracting base articles..."));
    const OV_Result<QList<QUuid>> selected = selectBaseIds(assortmentId, pool, mode);
    if (!selected) {
        fail(method, selected.errorMessage(), finished, assortment);
        return {};
    }
    const QList<QUuid> &ids = *selected;
    if (ids.isEmpty()) {
        fail(method, extractionTr("no baseArticleIds found."), finished, assortment);
        return {};
    }
    QList<Orvelo_Artikel> result;
    if (pool) {
        if (!m_articles->selectByIds(ids, result, false) || !m_articles->lastError().isEmpty()) {
            fail(method, extractionTr("no base articles in POOL found."), finished, assortment);
            return {};
        }
    } else {
        // Outside the pool the result holds the assortment's own articles, not the base articles.
        // With base ids {B1} and own articles A1 (base B1) and A2 (base B2), only A1 is loaded and
        // the pair A1 to B1 is kept.
        QList<Orvelo_Artikel> own;
        if (!m_articles->select(own, {assortmentId}, Articles::WhereAssortment) || own.isEmpty())
            return {};
        const QSet<QUuid> baseIds(ids.cbegin(), ids.cend());
        QList<QUuid> ownIds;
        for (const Orvelo_Artikel &article : std::as_const(own)) {
            const QUuid base = article.baseArticleId();
            if (!baseIds.contains(base))
                continue;
            ownIds.append(article.id());
            m_articleBaseArticleIds.insert(article.id(), base);
        }
        if (ownIds.isEmpty()) {
            fail(method, extractionTr("no baseArticleIds in current assortment found."), finished, assortment);
            return {};
        }
        if (!m_articles->selectByIds(ownIds, result, false) || !m_articles->lastError().isEmpty()) {
            fail(method, extractionTr("no base articles in current assortment found."), finished, assortment);
            return {};
        }
    }
    emit progressTextChangedBA(finished);
    info(method, finished, assortment);
    return result;
}

// Files the rows as owner, then system, then row id with its group. An empty owners hash means
// that each article owns its own rows; otherwise it maps a base article to the article that
// receives its rows.
void OV_BaseArticleExtraction::readClassification(const QList<QUuid> &ids, const QHash<QUuid, QUuid> &owners)
{
    OV_ArticleStatements sql(*m_articles);
    const QString text = QStringLiteral("SELECT c.") + sql.quote(QStringLiteral("Id")) + QStringLiteral(", c.")
                         + sql.quote(QStringLiteral("ArticleId")) + QStringLiteral(", c.")
                         + sql.quote(QStringLiteral("System")) + QStringLiteral(", c.")
                         + sql.quote(QStringLiteral("GroupId")) + QStringLiteral(" FROM ")
                         + sql.quote(QStringLiteral("Classification")) + QStringLiteral(" c WHERE c.")
                         + sql.quote(QStringLiteral("ArticleId")) + QStringLiteral(" IN (%1)");
    // Each statement binds as many ids as the server takes; a failed read
    // adds nothing (the table object holds its error).
    sql.selectForIds(QStringLiteral("classification error:"), text, {}, ids, [&](const QSqlQuery &query) {
        const QUuid rowId = OV_SqlDialect::variantToUuid(query.value(0));
        const QUuid articleId = OV_SqlDialect::variantToUuid(query.value(1));
        if (rowId.isNull() || articleId.isNull())
            return;
        // With owners given, an article missing from the hash yields a null id, and its row is
        // skipped.
        const QUuid owner = owners.isEmpty() ? articleId : owners.value(articleId);
        if (owner.isNull())
            return;
        const QString system = query.value(2).toString();
        QHash<QString, QHash<QUuid, QString>> &systems = m_classification[owner];
        // The first row to arrive for a system wins. If R1 and R2 both name system S for one
        // owner, only R1 is kept.
        if (!systems.contains(system))
            systems[system].insert(rowId, query.value(3).toString());
    });
}

// Emits doneBA on both ways out, after the finished text, so a listener can rely on it as the end
// of the run.
void OV_BaseArticleExtraction::classification(const QList<Orvelo_Artikel> &articles, const QUuid &assortmentId,
                                              const QUuid &poolId)
{
    const QString method = QString::fromLatin1(kClassMethod);
    const QString finished = extractionTr("Finished extracting classification data from base articles...");
    const QString assortment = assortmentId.toString();
    info(method, extractionTr("Start extracting classification data from base articles..."), assortment);
    m_classification.clear();
    if (articles.isEmpty()) {
        fail(method, extractionTr("BaseArticle hash is empty"), finished, assortment);
        emit doneBA();
        return;
    }
    QList<QUuid> ids;
    QHash<QUuid, QUuid> owners;
    // For the pool the owners stay empty, which tells readClassification to file rows under the
    // article they name.
    if (assortmentId == poolId) {
        for (const Orvelo_Artikel &article : articles)
            ids.append(article.id());
    } else {
        // Each base article's rows go to the first of its articles.
        for (const Orvelo_Artikel &article : articles) {
            // The pair noted by baseArticles takes precedence; the article's own base id serves
            // when there is none.
            const QUuid base = m_articleBaseArticleIds.value(article.id(), article.baseArticleId());
            if (base.isNull() || owners.contains(base))
                continue;
            // If A1 and A2 share base B, B is asked for once and its rows go to A1, while A2 gets
            // no entry.
            owners.insert(base, article.id());
            ids.append(base);
        }
    }
    // No ids are left when no article has a base; the read is skipped, but the run still ends
    // normally with an empty classification.
    if (!ids.isEmpty())
        readClassification(ids, owners);
    emit progressTextChangedBA(finished);
    info(method, finished, assortment);
    emit doneBA();
}
