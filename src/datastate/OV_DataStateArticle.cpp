/*
 * Tests one article against the database and stores the outcome as a four-bit status.
 * calculateDataStatus() is the way in: it runs five tests in a row and hands their results to
 * updateArticleStateDB(), which combines, saves and reports them. The tests share the connection,
 * main version, classification id and group id, so the setters have to be called first. Their
 * statements come from OV_DataStateRules and ask for the article itself before its base article. A
 * statement that does not run counts as a test not passed, while a failed save turns the whole
 * result into -1.
 */
#include "datastate/OV_DataStateArticle.h"

#include "datastate/OV_DataStateRules.h"
#include "db/OV_SqlValue.h"
#include "db/OV_TableFailure.h"
#include "db/dialect/OV_SqlDriver.h"
#include "db/tables/OV_ClassSystemClassesXProperties.h"
#include "db/tables/OV_ClassSystemClasses_Db_Object.h"
#include "db/tables/OV_ClassSystem_Db_Object.h"
#include "db/tables/OV_Language_Db_Object.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"

#include <QDateTime>
#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// These names go out as the method text of the messages. OV_DataStatusCheck.cpp spells some of
// them out again for its batch messages, so a name changed here has to change there too.
const QString classIdMethod = QStringLiteral("OV_DataStateArticle::geteClassTestDB");
const QString classIdPrepareMethod = QStringLiteral("OV_DataStateArticle::geteClassIdTest");
const QString propertiesMethod = QStringLiteral("OV_DataStateArticle::geteClassMainVersionPropertiesTest");
const QString textsMethod = QStringLiteral("OV_DataStateArticle::getGermanMediaTextsTest");
const QString imagesMethod = QStringLiteral("OV_DataStateArticle::getImagesTestFromDB");
const QString freeTextMethod = QStringLiteral("OV_DataStateArticle::getImagesFreeTextTestFromDB");
const QString saveMethod = QStringLiteral("OV_DataStateArticle::updateArticleStateDB");

// Item fields read by mandatoryProperties(): IdField from the system row and from the class row,
// MandatoryField from the rows that link a class to its properties.
enum ClassSystemField { IdField = 10306, MandatoryField = 10310 };

} // namespace

OV_DataStateArticle::OV_DataStateArticle(QObject *parent)
    : QObject(parent)
{
}

OV_DataStateArticle::~OV_DataStateArticle() = default;

// The table object keeps a connection setting of its own, so one that already exists is given the
// new connection here; otherwise articleTable() passes it on when it makes the object.
void OV_DataStateArticle::setDbConnection(const Orvelo_DB_Connection &connection)
{
    m_connection = connection;
    if (m_articles)
        m_articles->setConnection(m_connection);
}

void OV_DataStateArticle::setEClassMainVersion(const QString &version)
{
    m_mainVersion = version;
}

// Goes together with the group id: the properties test looks up the mandatory codes by the group
// id and the stored values by this id, so both have to describe the same classification row.
void OV_DataStateArticle::setEClassClassificationId(const QUuid &id)
{
    m_classificationId = id;
}

void OV_DataStateArticle::setEClassGroupId(const QString &groupId)
{
    m_groupId = groupId;
}

QString OV_DataStateArticle::messageTime()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss ms"));
}

void OV_DataStateArticle::error(const QString &ean, const QString &method, const QString &text)
{
    emit articleDataStatusErrorMsg(messageTime(), ean, method, text);
}

// The media text and free text tests bind the id stored here. Called on their own before the first
// calculateDataStatus(), they bind the initial -1 instead.
void OV_DataStateArticle::loadGermanLanguageId()
{
    m_germanLanguageId = OV_Language_Db_Object::languageIdForCode(QStringLiteral("de"));
}

// Made on first use and owned by this object; callers must not delete the pointer or keep it
// longer than this object lives.
Orvelo_Artikel_Db_Object *OV_DataStateArticle::articleTable()
{
    if (!m_articles) {
        m_articles = std::make_unique<Orvelo_Artikel_Db_Object>();
        m_articles->setConnection(m_connection);
    }
    return m_articles.get();
}

// Names the type as QUuid, whereas bindable() leaves it unknown. An id handed to finds() passes
// through bindable() as well, on top of this conversion.
QVariant OV_DataStateArticle::uuidValue(const QUuid &id) const
{
    return OV_SqlValue::toSql(QVariant(id), QMetaType::QUuid, OV_SqlDialect::dialect(m_connection.dialectKind()),
                              OV_SqlDriver(m_connection.driverName()));
}

QVariant OV_DataStateArticle::bindable(const QVariant &value) const
{
    return OV_SqlValue::toSql(value, QMetaType::UnknownType, OV_SqlDialect::dialect(m_connection.dialectKind()),
                              OV_SqlDriver(m_connection.driverName()));
}

// The answer depends on the first row alone. PrepareFailed is kept apart from No so that callers
// can stop: the same text would fail again for the base article and be reported twice.
OV_DataStateArticle::Found OV_DataStateArticle::finds(const QString &sql, const QVariantList &values,
                                                      const QString &ean, const QString &method)
{
    QSqlQuery query(m_connection.database());
    if (!query.prepare(sql)) {
        error(ean, method, query.lastError().text());
        return Found::PrepareFailed;
    }
    // Values are bound by position, so their order has to follow the question marks in the text,
    // including the one that unpackedCondition() adds as the second.
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, bindable(values.at(i)));
    if (!query.exec())
        return Found::No;
    return query.next() ? Found::Yes : Found::No;
}

// A failed test does not end the calculation, because the others still decide bits of their own.
// Images and free text share one bit: with class id and texts passed, properties missed, images
// found but no free text, the status is 1 + 4 = 5.
int OV_DataStateArticle::calculateDataStatus(Orvelo_Artikel &article)
{
    loadGermanLanguageId();
    // Without this the record would still hold the articles of earlier calls; the properties test
    // fills it again for the current article.
    m_tested.clear();
    const bool classId = geteClassTestDB(article);
    const bool properties = geteClassMainVersionPropertiesTest(article);
    const bool texts = getGermanMediaTextsTest(article);
    const bool images = getImagesTestFromDB(article);
    const bool freeText = getImagesFreeTextTestFromDB(article);
    return updateArticleStateDB(article, classId, properties, texts, images && freeText);
}

// Needs a qualifying class code in the base system and one in the main version, but the two may
// come from different articles: a base system row on the article and a main version row on its
// base article pass together.
bool OV_DataStateArticle::geteClassTestDB(const Orvelo_Artikel &article)
{
    const QString ean = article.ean();
    if (m_mainVersion.isEmpty()) {
        error(ean, classIdMethod, tr("eClass test (k1) can't be done because eClass main version is not set."));
        return false;
    }
    // An article without an id fails here even if it has a base article; the two image tests go on
    // to the base article in that case.
    if (article.id().isNull())
        return false;
    const QString sql = OV_DataStateRules::classIdSql(m_connection.dialectKind());
    bool prepareFailed = false;
    // Once the statement could not be prepared, further calls return false at once, so the error
    // is reported a single time.
    const auto test = [&](const QUuid &id, const QString &system) {
        if (prepareFailed)
            return false;
        // After the id and the empty text come the required length and the three positions at
        // which the first "00" must not start, then the system.
        const Found found = finds(sql,
                                  {uuidValue(id), QString(QLatin1String("")), OV_DataStateRules::classIdLength, 3, 5, 7,
                                   system},
                                  ean, classIdPrepareMethod);
        prepareFailed = found == Found::PrepareFailed;
        return found == Found::Yes;
    };
    const QString base = OV_DataStateRules::baseClassSystem;
    // Compared without regard to case. If the main version is the base system itself, one answer
    // serves for both and the second query is saved.
    const bool mainIsBase = m_mainVersion.toLower() == base.toLower();
    bool a = test(article.id(), base);
    bool b = mainIsBase ? a : test(article.id(), m_mainVersion);
    if (a && b)
        return true;
    const QUuid baseId = article.baseArticleId();
    if (baseId.isNull() || prepareFailed)
        return false;
    // The base article is asked only for the system in which the article itself had no qualifying
    // row.
    if (!a)
        a = test(baseId, base);
    if (mainIsBase)
        return a;
    if (!b)
        b = test(baseId, m_mainVersion);
    return a && b;
}

// Goes from name to codes in three reads: the system by its name, the class by system id and class
// code, the links by both ids. Where several systems or classes match, the first row counts.
// Callers treat a failure differently: the single-article test takes it as an empty set, the batch
// check fails the whole chunk.
OV_Result<QSet<QString>> OV_DataStateArticle::mandatoryProperties(Orvelo_DB_Connection &connection,
                                                                  const QString &systemName, const QString &classCode)
{
    QSet<QString> codes;
    OV_ClassSystem_Db_Object systems;
    systems.setUseEclassDatabase(true);
    systems.setConnection(connection);
    QList<OV_ClassSystem> systemRows;
    if (!systems.select(systemRows, {systemName}, OV_ClassSystem_Db_Object::ByName))
        return OV_TableFailure(systems);
    if (systemRows.isEmpty())
        return codes;
    const QUuid systemId = OV_SqlDialect::variantToUuid(systemRows.first().value(IdField));
    if (systemId.isNull())
        return codes;
    OV_ClassSystemClasses_Db_Object classes;
    classes.setUseEclassDatabase(true);
    classes.setConnection(connection);
    QList<OrveloItem> classRows;
    if (!classes.select(classRows, {systemId, classCode}, 3))
        return OV_TableFailure(classes);
    if (classRows.isEmpty())
        return codes;
    const QUuid classId = OV_SqlDialect::variantToUuid(classRows.first().value(IdField));
    if (classId.isNull())
        return codes;
    OV_ClassSystemClassesXProperties links;
    links.setUseEclassDatabase(true);
    links.setConnection(connection);
    QList<OrveloItem> linkRows;
    if (!links.select(linkRows, {systemId, classId}, 4))
        return OV_TableFailure(links);
    for (const OrveloItem &row : linkRows) {
        // The set keeps a code once even if several links name it, which the size comparison in
        // the properties test relies on.
        if (row.value(MandatoryField).toBool())
            codes.insert(row.value(OV_ClassSystemClassesXProperties::propertyCodeFieldId).toString());
    }
    return codes;
}

// Passes when one article, the article or its base article, holds a non-empty value for all
// mandatory codes. The two are not added up: with codes A and B mandatory, A on the article and B
// on the base article give 1 of 2 twice, so the test fails.
bool OV_DataStateArticle::geteClassMainVersionPropertiesTest(const Orvelo_Artikel &article)
{
    const QString ean = article.ean();
    // Recorded before the checks below, so a test that cannot be done still leaves its entry,
    // possibly with a null id or an empty group id.
    m_tested[article.id()][m_mainVersion] = QHash<QUuid, QString> {{m_classificationId, m_groupId}};
    if (m_mainVersion.isEmpty()) {
        error(ean, propertiesMethod, tr("eClass test (K2) can't be done because eClass main version is not found."));
        return false;
    }
    if (m_classificationId.isNull()) {
        error(ean, propertiesMethod, tr("eClass test (k2) can't be done because eClass main version Id not found."));
        return false;
    }
    if (m_groupId.isEmpty()) {
        error(ean, propertiesMethod,
              tr("eClass test (k2) can't be done because eClass main version GroupId is not found."));
        return false;
    }
    // A dictionary that cannot be read has no mandatory properties here.
    const QSet<QString> mandatory
        = mandatoryProperties(m_connection, m_mainVersion, m_groupId).value_or(QSet<QString>());
    // Nothing mandatory means passed, and this comes before the id check, so it holds for an
    // article without an id too.
    if (mandatory.isEmpty())
        return true;
    if (article.id().isNull())
        return false;
    // Collects the mandatory codes that have a value. The result is a subset of the mandatory set,
    // so equal sizes mean equal sets and the callers need to compare no more than that.
    const auto foundCodes = [&](const QUuid &id, bool *prepared) {
        QSet<QString> found;
        QSqlQuery query(m_connection.database());
        *prepared = query.prepare(OV_DataStateRules::propertiesSql(m_connection.dialectKind()));
        if (!*prepared) {
            error(ean, propertiesMethod, query.lastError().text());
            return found;
        }
        query.bindValue(0, uuidValue(id));
        query.bindValue(1, bindable(QString(QLatin1String(""))));
        query.bindValue(2, bindable(m_mainVersion));
        // The same classification id is bound for the article and the base article. The statement
        // ties that row to the article asked for, so values turn up for the one that owns it.
        query.bindValue(3, uuidValue(m_classificationId));
        if (!query.exec())
            return found;
        while (query.next()) {
            const QString code = query.value(0).toString();
            // Codes that are not mandatory would raise the count and could hide a missing one; an
            // empty value counts as missing.
            if (mandatory.contains(code) && !query.value(1).toString().isEmpty())
                found.insert(code);
        }
        return found;
    };
    bool prepared = true;
    if (foundCodes(article.id(), &prepared).size() == mandatory.size())
        return true;
    if (!prepared || article.baseArticleId().isNull())
        return false;
    return foundCodes(article.baseArticleId(), &prepared).size() == mandatory.size();
}

// The statement returns a row only if a single article has all four text types, so three on the
// article and the fourth on its base article do not pass.
bool OV_DataStateArticle::getGermanMediaTextsTest(const Orvelo_Artikel &article)
{
    if (article.id().isNull())
        return false;
    const auto &types = OV_DataStateRules::mediaTextTypes();
    // Only the id differs between the two calls; language, group and the four types follow in the
    // order of the placeholders.
    const auto values = [&](const QUuid &id) {
        return QVariantList {uuidValue(id),   QString(QLatin1String("")), m_germanLanguageId,
                             OV_DataStateRules::mediaTextGroup, types[0], types[1], types[2], types[3]};
    };
    const QString sql = OV_DataStateRules::mediaTextsSql(m_connection.dialectKind());
    const Found own = finds(sql, values(article.id()), article.ean(), textsMethod);
    if (own == Found::Yes)
        return true;
    if (own == Found::PrepareFailed || article.baseArticleId().isNull())
        return false;
    return finds(sql, values(article.baseArticleId()), article.ean(), textsMethod) == Found::Yes;
}

// Unlike the texts and properties, findings of the article and its base article are added up: a
// KMZ PNG on the article and an MLO SVG on the base article are complete together.
bool OV_DataStateArticle::getImagesTestFromDB(const Orvelo_Artikel &article)
{
    const QString sql = OV_DataStateRules::imagesSql(m_connection.dialectKind());
    const auto &kinds = OV_DataStateRules::imageKinds();
    OV_DataStateRules::ImageFindings found;
    const auto run = [&](const QUuid &id) {
        for (int i = 0; i < int(kinds.size()); ++i) {
            // Keeps what the article itself has: asking the base article again for a pair already
            // found could overwrite the bit with false. It also saves the query.
            if (found[i])
                continue;
            const Found f = finds(sql,
                                  {uuidValue(id), QString(QLatin1String("")), QString::fromLatin1(kinds[i].kind),
                                   QString::fromLatin1(kinds[i].type)},
                                  article.ean(), imagesMethod);
            // The text is the same for all pairs, so the rest would fail too; the whole test ends
            // as not passed.
            if (f == Found::PrepareFailed)
                return false;
            found[i] = f == Found::Yes;
        }
        return true;
    };
    if (!article.id().isNull()) {
        if (!run(article.id()))
            return false;
        if (OV_DataStateRules::imagesComplete(found))
            return true;
    }
    if (article.baseArticleId().isNull() || !run(article.baseArticleId()))
        return false;
    return OV_DataStateRules::imagesComplete(found);
}

// One KMZ medium with a non-empty free text in German is enough, whatever its document type.
// Article and base article are asked separately, the base article only if the first gave no row.
bool OV_DataStateArticle::getImagesFreeTextTestFromDB(const Orvelo_Artikel &article)
{
    const QString sql = OV_DataStateRules::imagesFreeTextSql(m_connection.dialectKind());
    const auto values = [&](const QUuid &id) {
        return QVariantList {uuidValue(id), QString(QLatin1String("")), QStringLiteral("KMZ"), m_germanLanguageId};
    };
    if (!article.id().isNull()) {
        const Found own = finds(sql, values(article.id()), article.ean(), freeTextMethod);
        if (own == Found::Yes)
            return true;
        if (own == Found::PrepareFailed)
            return false;
    }
    if (article.baseArticleId().isNull())
        return false;
    return finds(sql, values(article.baseArticleId()), article.ean(), freeTextMethod) == Found::Yes;
}

bool OV_DataStateArticle::saveAlone(Orvelo_Artikel &article)
{
    return articleTable()->saveItems(QList<Orvelo_Artikel> {article});
}

// The new values are set on the caller's article before the save, so after a result of -1 the
// article in memory still carries the status that did not reach the database.
int OV_DataStateArticle::updateArticleStateDB(Orvelo_Artikel &article, bool classId, bool properties,
                                              bool mediaTexts, bool mediaData)
{
    articleTable();
    const int status = OV_DataStateRules::status(classId, properties, mediaTexts, mediaData);
    article.setValue(OV_DataStateRules::articleStateFieldId, status);
    // OV_DataStatusCheck compares this time with the article's last change: if the status stays
    // the same, only an article changed after it is saved again.
    article.setValue(OV_DataStateRules::lastCalculationFieldId, QDateTime::currentDateTime());
    article.setState(OrveloItem::StateModified, false);
    if (!saveAlone(article)) {
        error(article.ean(), saveMethod, m_articles->lastError());
        // Outside the range 0 to 15, so it cannot be mistaken for a status.
        return -1;
    }
    emit articleDataStatusSuccessMsg(messageTime(), article.ean(), QStringLiteral("updateArticleStateDB(...)"),
                                     tr("DataStatus of article %1 successfully saved in DB.").arg(article.ean()));
    return status;
}

// The null status makes the next batch check save whatever it calculates, since needsSaving()
// takes an article without a stored state as changed.
void OV_DataStateArticle::resetArticleState(Orvelo_Artikel &article)
{
    articleTable();
    article.setValue(OV_DataStateRules::articleStateFieldId, QVariant());
    article.setValue(OV_DataStateRules::lastCalculationFieldId, QDateTime::currentDateTime());
    article.setState(OrveloItem::StateModified, false);
    if (!saveAlone(article))
        qDebug() << "DataState of article can't be updated.";
}

void OV_DataStateArticle::resetArticleStatesByEan(const QString &ean, const QUuid &assortmentId)
{
    QList<Orvelo_Artikel> articles;
    // The values have to fit the chosen condition: the EAN alone, or the assortment id first and
    // then the EAN.
    if (assortmentId.isNull())
        articleTable()->select(articles, {ean}, Orvelo_Artikel_Db_Object::WhereEan);
    else
        articleTable()->select(articles, {assortmentId, ean}, Orvelo_Artikel_Db_Object::WhereAssortmentEan);
    // Articles are saved one by one, so a save that fails does not keep the following ones from
    // being reset.
    for (Orvelo_Artikel &article : articles)
        resetArticleState(article);
}
