#include "datastate/OV_DataStatusCheck.h"

#include "datastate/OV_DataStateArticle.h"
#include "datastate/OV_DataStateRules.h"
#include "datastate/OV_HistoryCopy.h"
#include "db/OV_SqlValue.h"
#include "db/OV_TransactionScope.h"
#include "db/dialect/OV_SqlDriver.h"
#include "db/tables/OV_Language_Db_Object.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QMetaMethod>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace {

// Empty or NULL, written so that no server picks the UMVERPACKUNGEAN index
// over the id list (an OR over that index reads nearly the whole table).
const QString outerEanFilter = QStringLiteral("COALESCE(Article.UMVERPACKUNGEAN,'')=?");

} // namespace

// What the statements of one chunk found, by article id (the chunk's
// articles and their base articles).
struct OV_DataStatusCheck::ChunkFindings
{
    QSet<QUuid> classIdBase;  // a qualifying row in "eClass 6.2"
    QSet<QUuid> classIdMain;  // a qualifying row in the main version
    QHash<QUuid, QList<std::pair<QUuid, QString>>> classifications; // rows of the main version, in order
    QSet<QUuid> hasClassification;                                  // any classification row
    QHash<QUuid, QHash<QUuid, QSet<QString>>> valuedCodes;          // article -> classification -> codes
    QSet<QUuid> mediaTexts;
    QHash<QUuid, OV_DataStateRules::ImageFindings> images;
    QSet<QUuid> freeTexts;
};

OV_DataStatusCheck::OV_DataStatusCheck() = default;

OV_DataStatusCheck::~OV_DataStatusCheck() = default;

void OV_DataStatusCheck::setDbConnection(const Orvelo_DB_Connection &connection)
{
    m_connection = connection;
    if (m_articleTable)
        m_articleTable->setConnection(m_connection);
}

void OV_DataStatusCheck::setArticleList(const QList<Orvelo_Artikel> &articles)
{
    m_articles = articles;
}

Orvelo_Artikel_Db_Object *OV_DataStatusCheck::articleTable()
{
    if (!m_articleTable) {
        m_articleTable = std::make_unique<Orvelo_Artikel_Db_Object>();
        m_articleTable->setConnection(m_connection);
    }
    return m_articleTable.get();
}

void OV_DataStatusCheck::message(const QString &ean, const QString &text)
{
    emit articleDataStatusErrorMsg(OV_DataStateArticle::messageTime(), ean, QString(), text);
}

QUuid OV_DataStatusCheck::firstClassificationId(const ClassificationLookup &lookup)
{
    for (auto it = lookup.cbegin(); it != lookup.cend(); ++it) {
        if (!it.value().isEmpty())
            return it.value().cbegin().key();
    }
    return QUuid();
}

QString OV_DataStatusCheck::firstGroupId(const ClassificationLookup &lookup)
{
    for (auto it = lookup.cbegin(); it != lookup.cend(); ++it) {
        if (!it.value().isEmpty())
            return it.value().cbegin().value();
    }
    return QString();
}

OV_DataStatusCheck::ClassificationLookup OV_DataStatusCheck::articleClassification(const Orvelo_Artikel &article,
                                                                                  const QString &systemName)
{
    ClassificationLookup lookup;
    if (systemName.isEmpty() || article.id().isNull())
        return lookup;
    const OV_SqlDialect &dialect = OV_SqlDialect::dialect(m_connection.dialectKind());
    const OV_SqlDriver driver(m_connection.driverName());
    const auto rows = [&](const QUuid &id, bool *any, bool *ok) {
        QList<std::pair<QUuid, QString>> out;
        QSqlQuery query(m_connection.database());
        query.prepare(QStringLiteral("select Id, GroupId, System from Classification where ArticleId=? order by Id"));
        query.bindValue(0, OV_SqlValue::toSql(QVariant(id), QMetaType::QUuid, dialect, driver));
        *ok = query.exec();
        if (!*ok) {
            message(article.ean(), query.lastError().text());
            return out;
        }
        *any = false;
        while (query.next()) {
            *any = true;
            if (query.value(2).toString() == systemName)
                out.append({OV_SqlDialect::variantToUuid(query.value(0)), query.value(1).toString()});
        }
        return out;
    };
    bool any = false;
    bool ok = true;
    QList<std::pair<QUuid, QString>> found = rows(article.id(), &any, &ok);
    if (ok && !any && !article.baseArticleId().isNull())
        found = rows(article.baseArticleId(), &any, &ok);
    if (!found.isEmpty())
        lookup[systemName].insert(found.first().first, found.first().second);
    return lookup;
}

void OV_DataStatusCheck::checkArticles(const QList<Orvelo_Artikel> &articles)
{
    QHash<QUuid, int> result;
    checkArticles(articles, result);
}

void OV_DataStatusCheck::checkArticles(const QList<Orvelo_Artikel> &articles, QHash<QUuid, int> &result)
{
    emit progressTextChanged(tr("Start DataState check..."));
    emit setMaximum(100);
    if (m_mainVersion.isEmpty()) {
        for (const Orvelo_Artikel &article : articles)
            message(article.ean(), QStringLiteral("eClass main version is not set. "));
    }
    if (articles.isEmpty()) {
        emit progressTextChanged(tr("Article list is empty"));
        emit progressTextChanged(tr("End DataState check"));
        return;
    }
    const int total = int(articles.size());
    emit progressTextChanged(tr("Check DataState of %1 article(s)").arg(total));
    const int step = total / 100;
    if (step == 0)
        emit setMaximum(total);
    int counted = 0;
    int value = 0;
    int n = 0;
    for (Orvelo_Artikel article : articles) {
        ++n;
        emit progressTextChanged(
            tr("DataState check article (%1) %2 from %3 articles").arg(article.ean()).arg(n).arg(total));
        if (++counted >= step || step == 0) {
            emit progressValueChanged(++value);
            counted = 0;
        }
        OV_DataStateArticle tester;
        connect(&tester, &OV_DataStateArticle::articleDataStatusErrorMsg, this,
                &OV_DataStatusCheck::articleDataStatusErrorMsg);
        connect(&tester, &OV_DataStateArticle::articleDataStatusSuccessMsg, this,
                &OV_DataStatusCheck::articleDataStatusSuccessMsg);
        tester.setDbConnection(m_connection);
        tester.setEClassMainVersion(m_mainVersion);
        const ClassificationLookup lookup = m_classifications.contains(article.id())
                                                ? m_classifications.value(article.id())
                                                : articleClassification(article, m_mainVersion);
        tester.setEClassClassificationId(firstClassificationId(lookup));
        tester.setEClassGroupId(firstGroupId(lookup));
        result.insert(article.id(), tester.calculateDataStatus(article));
    }
    emit progressTextChanged(tr("End DataState check"));
    emit finished(result);
}

void OV_DataStatusCheck::checkAssortment()
{
    emit started();
    emit progressTextChanged(tr("Start Assortment DataState check..."));
    if (m_assortmentId.isNull() || m_articles.isEmpty()) {
        emit progressTextChanged(m_assortmentId.isNull() ? tr("Assortment ID is null.") : tr("Article list is empty"));
        emit progressTextChanged(tr("End DataState check"));
        return;
    }
    if (m_mainVersion.isEmpty())
        message(m_assortmentId.toString(), QStringLiteral("eClass main version is not set. "));
    calculate(m_articles);
    emit progressTextChanged(tr("End Assortment DataState check"));
    emit result(m_classIdPassed, m_propertiesPassed, m_textsPassed, m_mediaPassed);
    emit done();
}

QHash<QUuid, int> OV_DataStatusCheck::calculate(QList<Orvelo_Artikel> &articles)
{
    QHash<QUuid, int> states;
    m_lastError.clear();
    m_classIdPassed.clear();
    m_propertiesPassed.clear();
    m_textsPassed.clear();
    m_mediaPassed.clear();
    const int chunks = int((articles.size() + chunkSize - 1) / chunkSize);
    emit setMaximum(chunks);
    // In the order of the ids: neighbouring chunks read and write
    // neighbouring pages of the id indexes (on a large table far fewer
    // page reads than the callers' order).
    QList<Orvelo_Artikel *> ordered;
    ordered.reserve(articles.size());
    for (Orvelo_Artikel &article : articles)
        ordered.append(&article);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Orvelo_Artikel *a, const Orvelo_Artikel *b) { return a->id() < b->id(); });
    int done = 0;
    for (qsizetype from = 0; from < ordered.size() && !wasCancelled(); from += chunkSize) {
        QList<Orvelo_Artikel *> chunk;
        for (qsizetype i = from; i < qMin(ordered.size(), from + chunkSize); ++i) {
            if (!ordered.at(i)->id().isNull())
                chunk.append(ordered.at(i));
        }
        calculateChunk(chunk, states);
        emit progressValueChanged(++done);
    }
    return states;
}

int OV_DataStatusCheck::idsPerStatement(Orvelo_DB_Connection &connection)
{
    // Qt's SQLite driver names every "?" and SQLite matches each name
    // against all before it: long id lists cost quadratic time there.
    return connection.dialectKind() == OV_SqlDialect::Sqlite ? 200 : chunkSize * 2;
}

bool OV_DataStatusCheck::readFindings(const QList<QUuid> &ids, ChunkFindings &f)
{
    const OV_SqlDialect &dialect = OV_SqlDialect::dialect(m_connection.dialectKind());
    const OV_SqlDriver driver(m_connection.driverName());
    const QString in = OV_DataStateRules::placeholders(int(ids.size()));
    QVariantList idValues;
    for (const QUuid &id : ids)
        idValues.append(OV_SqlValue::toSql(QVariant(id), QMetaType::QUuid, dialect, driver));
    const auto run = [&](const QString &sql, const QVariantList &before, const QVariantList &after,
                         const std::function<void(QSqlQuery &)> &row) {
        QSqlQuery query(m_connection.database());
        query.setForwardOnly(true);
        if (!query.prepare(sql)) {
            m_lastError = query.lastError().text();
            return false;
        }
        int position = 0;
        for (const QVariant &v : before)
            query.bindValue(position++, OV_SqlValue::toSql(v, QMetaType::UnknownType, dialect, driver));
        for (const QVariant &v : idValues)
            query.bindValue(position++, v);
        for (const QVariant &v : after)
            query.bindValue(position++, OV_SqlValue::toSql(v, QMetaType::UnknownType, dialect, driver));
        if (!query.exec()) {
            m_lastError = query.lastError().text();
            return false;
        }
        while (query.next())
            row(query);
        return true;
    };
    const QVariant empty = QString(QLatin1String(""));
    const QString base = OV_DataStateRules::baseClassSystem;
    const QString main = m_mainVersion;
    // The tests count the articles without outer packaging (empty as the
    // server compares it) alone: one look at the articles, then the detail
    // tables by their article ids without joining the articles again.
    QSet<QUuid> unpacked;
    bool ok = run(QStringLiteral("select Article.Id from Article where Article.Id in (%1) and %2").arg(in, outerEanFilter),
                  {}, {empty}, [&](QSqlQuery &q) { unpacked.insert(OV_SqlDialect::variantToUuid(q.value(0))); });
    const auto counted = [&unpacked](const QVariant &value, QUuid &id) {
        id = OV_SqlDialect::variantToUuid(value);
        return unpacked.contains(id);
    };
    // Class id: the systems are compared by the server, as the single tests do.
    ok = ok && run(QStringLiteral("select Classification.ArticleId, Classification.GroupId, "
                                  "case when Classification.System=? then 1 else 0 end, "
                                  "case when Classification.System=? then 1 else 0 end "
                                  "from Classification where Classification.ArticleId in (%1)")
                       .arg(in),
                   {base, main}, {}, [&](QSqlQuery &q) {
                       QUuid id;
                       if (!counted(q.value(0), id) || !OV_DataStateRules::qualifiesAsClassId(q.value(1).toString()))
                           return;
                       if (q.value(2).toInt() == 1)
                           f.classIdBase.insert(id);
                       if (q.value(3).toInt() == 1 && !main.isEmpty())
                           f.classIdMain.insert(id);
                   });
    ok = ok && run(QStringLiteral("select ArticleId, Id, GroupId, System from Classification where ArticleId in (%1) "
                                  "order by ArticleId, Id")
                       .arg(in),
                   {}, {}, [&](QSqlQuery &q) {
                       const QUuid id = OV_SqlDialect::variantToUuid(q.value(0));
                       f.hasClassification.insert(id);
                       if (q.value(3).toString() == main)
                           f.classifications[id].append(
                               {OV_SqlDialect::variantToUuid(q.value(1)), q.value(2).toString()});
                   });
    ok = ok
         && run(QStringLiteral("select Classification.ArticleId, ClassificationAttributes.InternalClassId, AttributeId, Value "
                               "from Classification inner Join ClassificationAttributes on "
                               "ClassificationAttributes.InternalClassId=Classification.Id "
                               "inner Join AttributesValues on AttributesValues.InternalAttrId=ClassificationAttributes.Id "
                               "where Classification.ArticleId in (%1) and Classification.System=?")
                    .arg(in),
                {}, {main}, [&](QSqlQuery &q) {
                    QUuid id;
                    if (q.value(3).toString().isEmpty() || !counted(q.value(0), id))
                        return;
                    f.valuedCodes[id][OV_SqlDialect::variantToUuid(q.value(1))].insert(q.value(2).toString());
                });
    const int german = OV_Language_Db_Object::languageIdForCode(QStringLiteral("de"));
    const auto &types = OV_DataStateRules::mediaTextTypes();
    ok = ok
         && run(QStringLiteral("select Texts.ArticleId from Texts where Texts.ArticleId in (%1) and Texts.LanguageId=? and "
                               "Texts.TextGroupId=? and Texts.TextTypeId in(?,?,?,?) and Texts.Text!='' "
                               "Group By Texts.ArticleId HAVING COUNT(DISTINCT Texts.TextTypeId)=4")
                    .arg(in),
                {}, {german, OV_DataStateRules::mediaTextGroup, types[0], types[1], types[2], types[3]},
                [&](QSqlQuery &q) {
                    QUuid id;
                    if (counted(q.value(0), id))
                        f.mediaTexts.insert(id);
                });
    // Kinds and types as the server compares them (MySQL: case and trailing
    // blanks do not count).
    const bool loose = m_connection.dialectKind() != OV_SqlDialect::Sqlite;
    ok = ok
         && run(QStringLiteral("select Medien.ArticleId, Medien.DOKUMENTART, Medien.DOKUMENTTYP from Medien where "
                               "Medien.ArticleId in (%1) and (Medien.QUELLE IS NOT NULL and  Medien.QUELLE!='')")
                    .arg(in),
                {}, {}, [&](QSqlQuery &q) {
                    QUuid id;
                    if (!counted(q.value(0), id))
                        return;
                    QString kind = q.value(1).toString();
                    QString type = q.value(2).toString();
                    if (loose) {
                        while (kind.endsWith(QLatin1Char(' ')))
                            kind.chop(1);
                        while (type.endsWith(QLatin1Char(' ')))
                            type.chop(1);
                        kind = kind.toUpper();
                        type = type.toUpper();
                    }
                    const int index = OV_DataStateRules::imageKindIndex(kind, type);
                    if (index >= 0)
                        f.images[id].set(index);
                });
    ok = ok
         && run(QStringLiteral("select Medien.ArticleId from Medien INNER JOIN MedienVerwendung ON "
                               "MedienVerwendung.ArticleId=Medien.ArticleId and "
                               "Medien.Sequence = MedienVerwendung.MedienSeq where Medien.ArticleId in (%1) and "
                               "Medien.DOKUMENTART=? and MedienVerwendung.LanguageId=? and "
                               "(MedienVerwendung.FREITEXT IS NOT NULL and MedienVerwendung.FREITEXT!='')")
                    .arg(in),
                {}, {QStringLiteral("KMZ"), german}, [&](QSqlQuery &q) {
                    QUuid id;
                    if (counted(q.value(0), id))
                        f.freeTexts.insert(id);
                });
    return ok;
}

bool OV_DataStatusCheck::calculateChunk(QList<Orvelo_Artikel *> &chunk, QHash<QUuid, int> &states)
{
    if (chunk.isEmpty())
        return true;
    QList<QUuid> ids;
    QSet<QUuid> seen;
    for (const Orvelo_Artikel *article : std::as_const(chunk)) {
        for (const QUuid &id : {article->id(), article->baseArticleId()}) {
            if (!id.isNull() && !seen.contains(id)) {
                seen.insert(id);
                ids.append(id);
            }
        }
    }
    ChunkFindings f;
    const auto failChunk = [&]() {
        for (const Orvelo_Artikel *article : std::as_const(chunk)) {
            states.insert(article->id(), -1);
            emit articleDataStatusErrorMsg(OV_DataStateArticle::messageTime(), article->ean(),
                                           QStringLiteral("OV_DataStateArticle::updateArticleStateDB"), m_lastError);
        }
        return false;
    };
    // The ids go to the server in slices: every row of an article comes
    // with its own id, so the findings add up.
    const int slice = idsPerStatement(m_connection);
    for (qsizetype from = 0; from < ids.size(); from += slice) {
        if (!readFindings(ids.mid(from, slice), f))
            return failChunk();
    }

    const bool mainIsBase = m_mainVersion.toLower() == OV_DataStateRules::baseClassSystem.toLower();
    const QDateTime now = QDateTime::currentDateTime();
    for (Orvelo_Artikel *article : std::as_const(chunk)) {
        const QUuid id = article->id();
        const QUuid baseId = article->baseArticleId();
        const QString ean = article->ean();
        const auto either = [&](const QSet<QUuid> &set) {
            return set.contains(id) || (!baseId.isNull() && set.contains(baseId));
        };
        bool classId = false;
        if (m_mainVersion.isEmpty()) {
            emit articleDataStatusErrorMsg(
                OV_DataStateArticle::messageTime(), ean, QStringLiteral("OV_DataStateArticle::geteClassTestDB"),
                OV_DataStateArticle::tr("eClass test (k1) can't be done because eClass main version is not set."));
        } else {
            classId = either(f.classIdBase) && (mainIsBase || either(f.classIdMain));
        }
        // The classification row whose properties count.
        QUuid classificationId;
        QString groupId;
        if (m_classifications.contains(id)) {
            classificationId = firstClassificationId(m_classifications.value(id));
            groupId = firstGroupId(m_classifications.value(id));
        } else if (!m_mainVersion.isEmpty()) {
            QUuid owner = id;
            if (!f.hasClassification.contains(id) && !baseId.isNull())
                owner = baseId;
            const auto rowsOfOwner = f.classifications.value(owner);
            if (!rowsOfOwner.isEmpty()) {
                classificationId = rowsOfOwner.first().first;
                groupId = rowsOfOwner.first().second;
            }
        }
        bool properties = false;
        const QString method = QStringLiteral("OV_DataStateArticle::geteClassMainVersionPropertiesTest");
        if (m_mainVersion.isEmpty()) {
            emit articleDataStatusErrorMsg(
                OV_DataStateArticle::messageTime(), ean, method,
                OV_DataStateArticle::tr("eClass test (K2) can't be done because eClass main version is not found."));
        } else if (classificationId.isNull()) {
            emit articleDataStatusErrorMsg(
                OV_DataStateArticle::messageTime(), ean, method,
                OV_DataStateArticle::tr("eClass test (k2) can't be done because eClass main version Id not found."));
        } else if (groupId.isEmpty()) {
            emit articleDataStatusErrorMsg(
                OV_DataStateArticle::messageTime(), ean, method,
                OV_DataStateArticle::tr(
                    "eClass test (k2) can't be done because eClass main version GroupId is not found."));
        } else {
            auto known = m_mandatory.find(groupId);
            if (known == m_mandatory.end())
                known = m_mandatory.insert(groupId,
                                           OV_DataStateArticle::mandatoryProperties(m_connection, m_mainVersion, groupId));
            const QSet<QString> &mandatory = known.value();
            const auto complete = [&](const QUuid &owner) {
                return f.valuedCodes.value(owner).value(classificationId).intersect(mandatory).size() == mandatory.size();
            };
            properties = mandatory.isEmpty() || complete(id) || (!baseId.isNull() && complete(baseId));
        }
        const bool texts = either(f.mediaTexts);
        OV_DataStateRules::ImageFindings images = f.images.value(id);
        if (!baseId.isNull())
            images |= f.images.value(baseId);
        const bool media = OV_DataStateRules::imagesComplete(images) && either(f.freeTexts);
        const int status = OV_DataStateRules::status(classId, properties, texts, media);
        if (classId)
            m_classIdPassed.insert(id, {groupId});
        if (properties)
            m_propertiesPassed.append(id);
        if (texts)
            m_textsPassed.append(id);
        if (media)
            m_mediaPassed.append(id);
        article->setValue(OV_DataStateRules::articleStateFieldId, status);
        article->setValue(OV_DataStateRules::lastCalculationFieldId, now);
        states.insert(id, status);
    }
    if (!saveStates(chunk, states, now))
        return failChunk();
    // One message per article, built only when someone listens.
    static const QMetaMethod successSignal = QMetaMethod::fromSignal(&OV_DataStatusCheck::articleDataStatusSuccessMsg);
    if (!isSignalConnected(successSignal))
        return true;
    const QString time = OV_DataStateArticle::messageTime();
    for (const Orvelo_Artikel *article : std::as_const(chunk)) {
        emit articleDataStatusSuccessMsg(
            time, article->ean(), QStringLiteral("updateArticleStateDB(...)"),
            OV_DataStateArticle::tr("DataStatus of article %1 successfully saved in DB.").arg(article->ean()));
    }
    return true;
}

bool OV_DataStatusCheck::saveStates(const QList<Orvelo_Artikel *> &chunk, const QHash<QUuid, int> &states,
                                    const QDateTime &now)
{
    // One UPDATE per state, then the chunk's history rows with the new
    // values, in one transaction.
    Orvelo_Artikel_Db_Object *table = articleTable();
    const OV_SqlDialect &dialect = OV_SqlDialect::dialect(m_connection.dialectKind());
    const OV_SqlDriver driver(m_connection.driverName());
    QMap<int, QVariantList> byState;
    QVariantList all;
    for (const Orvelo_Artikel *article : chunk) {
        const QVariant id = OV_SqlValue::toSql(QVariant(article->id()), QMetaType::QUuid, dialect, driver);
        byState[states.value(article->id())].append(id);
        all.append(id);
    }
    OV_TransactionScope scope(m_connection);
    const QVariant time = OV_SqlValue::toSql(now, QMetaType::QDateTime, dialect, driver);
    const QString tableName = dialect.quote(table->tableName());
    const int slice = idsPerStatement(m_connection);
    for (auto it = byState.cbegin(); it != byState.cend() && scope.ok(); ++it) {
        for (qsizetype from = 0; from < it.value().size() && scope.ok(); from += slice) {
            const QVariantList ids = it.value().mid(from, slice);
            QSqlQuery update(m_connection.database());
            if (!update.prepare(QStringLiteral("UPDATE %1 SET PFLEGESTATUS = ?, LastDataStatusCalc = ? WHERE Id IN (%2)")
                                    .arg(tableName, OV_DataStateRules::placeholders(int(ids.size()))))) {
                m_lastError = update.lastError().text();
                scope.fail();
                break;
            }
            update.bindValue(0, it.key());
            update.bindValue(1, time);
            int position = 2;
            for (const QVariant &id : ids)
                update.bindValue(position++, id);
            if (!update.exec()) {
                m_lastError = update.lastError().text();
                scope.fail();
            }
        }
    }
    // One change of the history for the chunk, however many statements.
    const QUuid changeId = QUuid::createUuid();
    OV_HistoryCopy history(*table);
    for (qsizetype from = 0; from < all.size() && scope.ok(); from += slice) {
        const QVariantList ids = all.mid(from, slice);
        if (!history.copy(QStringLiteral(" WHERE Id IN (%1)").arg(OV_DataStateRules::placeholders(int(ids.size()))), ids,
                          changeId, now, nullptr, &m_lastError))
            scope.fail();
    }
    if (!scope.end()) {
        if (m_lastError.isEmpty())
            m_lastError = scope.lastError();
        return false;
    }
    return true;
}

bool OV_DataStatusCheck::calculateArticleIds(Orvelo_DB_Connection &connection, const QString &mainVersion,
                                             const QList<QUuid> &ids, QString *error, QHash<QUuid, int> *states)
{
    OV_DataStatusCheck check;
    check.setDbConnection(connection);
    check.setEClassMainVersion(mainVersion);
    // The tests need the id, the base article and the EAN only.
    QList<Orvelo_Artikel> articles;
    const OV_SqlDialect &dialect = OV_SqlDialect::dialect(connection.dialectKind());
    const OV_SqlDriver driver(connection.driverName());
    const int perStatement = idsPerStatement(connection);
    for (qsizetype from = 0; from < ids.size(); from += perStatement) {
        const QList<QUuid> chunk = ids.mid(from, perStatement);
        QSqlQuery query(connection.database());
        query.setForwardOnly(true);
        query.prepare(QStringLiteral("SELECT Id, BaseArticleId, EAN FROM %1 WHERE Id IN (%2)")
                          .arg(dialect.quote(check.articleTable()->tableName()),
                               OV_DataStateRules::placeholders(int(chunk.size()))));
        for (int i = 0; i < chunk.size(); ++i)
            query.bindValue(i, OV_SqlValue::toSql(QVariant(chunk.at(i)), QMetaType::QUuid, dialect, driver));
        if (!query.exec()) {
            if (error)
                *error = query.lastError().text();
            return false;
        }
        while (query.next()) {
            Orvelo_Artikel article;
            article.setId(OV_SqlDialect::variantToUuid(query.value(0)));
            article.setBaseArticleId(OV_SqlDialect::variantToUuid(query.value(1)));
            article.setEan(OV_SqlDriver::readValue(query.value(2), QMetaType::QString).toString());
            articles.append(article);
        }
    }
    const QHash<QUuid, int> result = check.calculate(articles);
    if (states)
        *states = result;
    const bool ok = !std::any_of(result.cbegin(), result.cend(), [](int state) { return state < 0; });
    if (!ok && error)
        *error = check.lastError();
    return ok;
}

QString OV_DataStatusCheck::clientMainVersion(Orvelo_DB_Connection &connection, const QUuid &assortmentId,
                                              const QUuid &clientId)
{
    const OV_SqlDialect &dialect = OV_SqlDialect::dialect(connection.dialectKind());
    const OV_SqlDriver driver(connection.driverName());
    QSqlQuery query(connection.database());
    if (clientId.isNull())
        query.prepare(QStringLiteral("SELECT c.clientSettings FROM Clients c INNER JOIN Assortments a ON a.ClientId = c.Id "
                                     "WHERE a.Id = ?"));
    else
        query.prepare(QStringLiteral("SELECT clientSettings FROM Clients WHERE Id = ?"));
    query.bindValue(0, OV_SqlValue::toSql(QVariant(clientId.isNull() ? assortmentId : clientId), QMetaType::QUuid,
                                          dialect, driver));
    if (!query.exec() || !query.next())
        return QString();
    const QJsonObject settings = QJsonDocument::fromJson(query.value(0).toByteArray()).object();
    return settings.value(QStringLiteral("eClassMainVersion")).toString();
}

bool OV_DataStatusCheck::calculateForImport(Orvelo_DB_Connection &connection, const QUuid &assortmentId,
                                            QString *error)
{
    const OV_SqlDialect &dialect = OV_SqlDialect::dialect(connection.dialectKind());
    QSqlQuery query(connection.database());
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT Id FROM Article WHERE AssortmentId = ?"));
    query.bindValue(0, OV_SqlValue::toSql(QVariant(assortmentId), QMetaType::QUuid, dialect,
                                          OV_SqlDriver(connection.driverName())));
    if (!query.exec()) {
        if (error)
            *error = query.lastError().text();
        return false;
    }
    QList<QUuid> ids;
    while (query.next())
        ids.append(OV_SqlDialect::variantToUuid(query.value(0)));
    query.finish();
    return calculateArticleIds(connection, clientMainVersion(connection, assortmentId), ids, error);
}
