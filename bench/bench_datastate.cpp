// Data-state speed: the assortment run over N generated pool articles
// (argument or BENCH_N, default 100000) on SQLite and (with IV_MARIADB_HOST)
// MariaDB. The pool gets what the four tests look at: classifications in
// "eClass 6.2" and the main version with property values, a dictionary
// whose classes have mandatory properties, German media texts, pictures
// and logos with German free texts; packages and variants take their base
// article's rows. Alternated passes of the run (every article saved with
// its history row) against a raw baseline in the same run: the four
// criteria as plain queries and one multi-row update of PFLEGESTATUS. The
// ratio of the two (target >= 0.5), with the median and spread of every
// figure and CPU time; then an unchanged second run, which must save no
// article, and the article-by-article calculation over a sample, whose
// states must equal the run's.
#include "ArticleGenerator.h"
#include "BenchPool.h"
#include "BenchStats.h"
#include "BenchSupport.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/OrveloItem.h"
#include "core/items/Orvelo_Artikel.h"
#include "datastate/OV_DataStateRules.h"
#include "datastate/OV_DataStatusCheck.h"
#include "db/ORV_Db_Controller.h"
#include "db/OV_SqlValue.h"
#include "db/OV_TransactionScope.h"
#include "db/Orvelo_DB_BaseObject.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/dialect/OV_SqlDriver.h"
#include "db/tables/OV_ClassSystemClassesXProperties.h"
#include "db/tables/OV_ClassSystemClasses_Db_Object.h"
#include "db/tables/OV_ClassSystemProperty_Db_Object.h"
#include "db/tables/OV_ClassSystem_Db_Object.h"
#include "db/tables/OV_TableObjects.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "startup/Initialize.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>
#include <memory>

namespace {

// The generated rows, the dictionary, the baseline's comparisons and the main version handed to
// OV_DataStatusCheck all use these two names. The baseline compares them with plain equality, so
// another spelling in just one place would leave the criteria without a match.
const QString mainVersion = QStringLiteral("ECLASS 11.1");
const QString baseSystem = QStringLiteral("eClass 6.2");
constexpr int classCount = 20;
// The same strings serve as PropertyId and PropertyCode in the dictionary and as AttributeId in
// the article rows. The baseline relies on this when it looks for mandatory codes among the
// attribute ids it has read. The order counts too, because the mandatory ones are taken from the
// front.
const QStringList propertyCodes {QStringLiteral("0173-1#02-BAA001"), QStringLiteral("0173-1#02-BAA002"),
                                 QStringLiteral("0173-1#02-BAA003")};
// The first two properties of every class are mandatory.
constexpr int mandatoryCount = 2;

// Index 0 gives 27131111 and index 19, the last with 20 classes, gives 27131130. The number stays
// at four digits up to index 8888, so every code made here has eight digits.
QString classCode(int index)
{
    return QStringLiteral("2713%1").arg(1111 + index);
}

// Rows of one table written through its table object, many to a statement.
class BenchRows
{
public:
    // Takes ownership of the table object, which must not be null because the connection is set on
    // it at once. Rows collect in memory through add() and reach the database only with write().
    BenchRows(Orvelo_DB_BaseObject *table, Orvelo_DB_Connection &connection)
        : m_table(table)
    {
        m_table->setConnection(connection);
    }
    // Clones the registered table object where there is one, so that setting the connection
    // affects the clone and not the shared instance. Names without a registered instance get a new
    // object from the data object manager.
    static BenchRows byName(const QString &name, Orvelo_DB_Connection &connection)
    {
        Orvelo_DB_BaseObject *known = OV_TableObjects::instance(name);
        return BenchRows(known ? known->clone() : OV_DataObjectManager::instance()->createDbObject(name), connection);
    }
    // Columns are given by name and turned into field ids through the table definition, so callers
    // need not know the numeric ids. Columns left out of the list are simply not set on the row.
    void add(const QList<std::pair<const char *, QVariant>> &values)
    {
        OrveloItem row;
        const OV_TableDef def = m_table->tableDef();
        for (const auto &[column, value] : values)
            row.setValue(def.fieldId(QLatin1String(column)), value);
        m_rows.append(row);
    }
    // Returns an empty string on success, which includes having nothing to write. After a failure
    // the rows stay queued, and the message carries the table name with at most 600 characters of
    // the database error, since a statement of many rows can make that text very long.
    QString write()
    {
        // The list holds pointers into m_rows, so m_rows must not grow or be cleared before the
        // insert has returned.
        Orvelo_DB_BaseObject::RowList list;
        list.reserve(m_rows.size());
        for (const OrveloItem &row : std::as_const(m_rows))
            list.append(&row);
        if (!list.isEmpty() && !m_table->insertMultiRows(list, -1, {}))
            return m_table->tableName() + QStringLiteral(": ") + m_table->lastError().left(600);
        m_rows.clear();
        return QString();
    }
    Orvelo_DB_BaseObject *table() { return m_table.get(); }

private:
    // Shared ownership lets byName() return the object by value. A copy of a BenchRows would use
    // the same table object but have its own list of queued rows.
    std::shared_ptr<Orvelo_DB_BaseObject> m_table;
    QList<OrveloItem> m_rows;
};

// The dictionary: the main version's classes with their properties.
QString writeDictionary(Orvelo_DB_Connection &connection)
{
    BenchRows systems(new OV_ClassSystem_Db_Object, connection);
    BenchRows classes(new OV_ClassSystemClasses_Db_Object, connection);
    BenchRows properties(new OV_ClassSystemProperty_Db_Object, connection);
    BenchRows links(new OV_ClassSystemClassesXProperties, connection);
    // All four tables have to be switched to the class-system database before anything is written,
    // and the lookup object below is switched as well, so that the check for an existing
    // dictionary looks where the rows would go.
    for (BenchRows *rows : {&systems, &classes, &properties, &links})
        rows->table()->setUseEclassDatabase(true);
    // A server's class-system database outlives the run's database: the
    // dictionary of an earlier run (the same classes) is kept.
    OV_ClassSystem_Db_Object known;
    known.setUseEclassDatabase(true);
    known.setConnection(connection);
    // Only the system's name is checked here. Finding it ends the function with success and leaves
    // the existing classes, properties and links as they are, so a change to the codes or to the
    // mandatory count needs a fresh class-system database to take effect.
    if (!known.select({mainVersion}, OV_ClassSystem_Db_Object::ByName).isEmpty())
        return QString();
    const QUuid system = QUuid::createUuid();
    systems.add({{"Id", system}, {"Name", mainVersion}, {"System", QStringLiteral("ECLASS")}, {"Version", QStringLiteral("11.1")}});
    QList<QUuid> propertyIds;
    for (const QString &code : propertyCodes) {
        propertyIds.append(QUuid::createUuid());
        properties.add({{"Id", propertyIds.last()}, {"SystemId", system}, {"PropertyId", code}, {"PropertyCode", code}, {"Name", code}});
    }
    for (int c = 0; c < classCount; ++c) {
        const QUuid classId = QUuid::createUuid();
        classes.add({{"Id", classId}, {"SystemId", system}, {"ClassId", QString(QStringLiteral("AAA") + classCode(c))},
                     {"ClassCode", classCode(c)}, {"Name", QStringLiteral("Schrauben %1").arg(c)}});
        // Every class is linked to all three properties. With mandatoryCount 2, p = 0 and p = 1
        // are mandatory with Sequence 1 and 2, while p = 2 is optional with Sequence 3.
        for (int p = 0; p < propertyIds.size(); ++p)
            links.add({{"Id", QUuid::createUuid()}, {"SystemId", system}, {"ClassId", classId}, {"PropertyId", propertyIds.at(p)},
                       {"Mandatory", p < mandatoryCount}, {"Sequence", p + 1}});
    }
    // Systems come first and links last, because properties and classes carry the system's id and
    // links carry the ids of all three. The first error ends the writing.
    for (BenchRows *rows : {&systems, &properties, &classes, &links}) {
        const QString error = rows->write();
        if (!error.isEmpty())
            return error;
    }
    return QString();
}

// The rows the tests look at, on the pool's articles without outer
// packaging (packages and variants take them from their base articles).
QString writeDataStateRows(Orvelo_DB_Connection &connection, const ArticleGenerator::Dataset &data, int german)
{
    BenchRows classifications = BenchRows::byName(QStringLiteral("Classification"), connection);
    BenchRows attributes = BenchRows::byName(QStringLiteral("ClassificationAttributes"), connection);
    BenchRows values = BenchRows::byName(QStringLiteral("AttributesValues"), connection);
    BenchRows texts = BenchRows::byName(QStringLiteral("Texts"), connection);
    BenchRows media = BenchRows::byName(QStringLiteral("Medien"), connection);
    BenchRows usages = BenchRows::byName(QStringLiteral("MedienVerwendung"), connection);
    // The dictionary is written before the transaction scope opens, so it is not part of the
    // article rows' transaction. An error here keeps the loop below from running and is returned
    // at the end.
    QString error = writeDictionary(connection);
    OV_TransactionScope scope(connection);
    // The choices below depend on the position i in the whole pool, counted over skipped articles
    // too. If not skipped, i = 0 gets both classifications, all values, texts, picture, logo and
    // free text; i = 11 gets class 27131122 without its second value and nothing else; i = 29 gets
    // no row at all. The mix therefore covers full, partial and empty data.
    for (qsizetype i = 0; i < data.pool.size() && error.isEmpty(); ++i) {
        const ArticleGenerator::Article &a = data.pool.at(i);
        // An article with an outer packaging EAN or a base article gets no rows of its own. This
        // also jumps over the batch write at the end of the loop body, so rows due at such a
        // position wait for the next one or for the final write after the loop.
        if (!a.outerEan.isEmpty() || !a.baseArticleId.isNull())
            continue;
        // Positions ending in 9 stay unclassified and those ending in 8 get the bad code; the
        // other eight in ten get a dictionary class. As the class index is i modulo 20, the
        // classes with index 8, 9, 18 and 19 are in the dictionary but no article uses them.
        if (i % 10 != 9) {
            // One in ten classified badly: "00" at position 3.
            const QString code = i % 10 == 8 ? QStringLiteral("27001111") : classCode(int(i % classCount));
            classifications.add({{"Id", QUuid::createUuid()}, {"ArticleId", a.id}, {"System", baseSystem}, {"GroupId", code},
                                 {"GroupDescription", QStringLiteral("Schrauben")}});
            // This id is kept because the attribute rows hang on the main version's
            // classification. The one in the base system gets no attributes.
            const QUuid main = QUuid::createUuid();
            classifications.add({{"Id", main}, {"ArticleId", a.id}, {"System", mainVersion}, {"GroupId", code},
                                 {"GroupDescription", QStringLiteral("Schrauben")}});
            // One in four lacks its second mandatory value.
            for (int p = 0; p < propertyCodes.size(); ++p) {
                // Position 3 keeps the values for the first and third property but lacks the
                // second, which is mandatory, so its property criterion fails. Dropping the third
                // instead would change nothing, since that one is optional.
                if (p == 1 && i % 4 == 3)
                    continue;
                const QUuid attribute = QUuid::createUuid();
                attributes.add({{"Id", attribute}, {"InternalClassId", main}, {"AttributeId", propertyCodes.at(p)}});
                values.add({{"Id", QUuid::createUuid()}, {"InternalAttrId", attribute}, {"Sequence", 1},
                            {"Language", QStringLiteral("DE")}, {"Value", QStringLiteral("%1 mm – 値").arg(p + i % 50)}});
            }
        }
        // Positions 0 and 1 of every three get all four text types and position 2 gets none. The
        // baseline wants all four to be present, so a partial set would count the same as no
        // texts.
        if (i % 3 != 2) {
            const QList<std::pair<int, QString>> kinds {{386, QStringLiteral("Schraube %1").arg(a.number)},
                                                        {390, QStringLiteral("Kurz: verzinkt ⚙")},
                                                        {388, QStringLiteral("Lang: für Holz & Metall")},
                                                        {389, QStringLiteral("Getrennt:\tÜbersicht")}};
            for (const auto &[type, text] : kinds)
                texts.add({{"ArticleId", a.id}, {"LanguageId", german}, {"TextGroupId", OV_DataStateRules::mediaTextGroup},
                           {"TextTypeId", type}, {"Text", text}});
        }
        // Even positions get a picture as Sequence 2 and a logo as Sequence 3. The usage row
        // further down refers to the picture through MedienSeq 2, so the two numbers have to be
        // changed together. Positions 0 and 4 get that usage row, 2 and 6 do not.
        if (i % 2 == 0) {
            media.add({{"ArticleId", a.id}, {"Sequence", 2}, {"DOKUMENTART", QStringLiteral("KMZ")}, {"DOKUMENTTYP", QStringLiteral("PNG")},
                       {"QUELLE", QStringLiteral("bilder/%1.png").arg(a.ean)}, {"Filename", QStringLiteral("%1.png").arg(a.ean)}});
            media.add({{"ArticleId", a.id}, {"Sequence", 3}, {"DOKUMENTART", QStringLiteral("HLO")}, {"DOKUMENTTYP", QStringLiteral("SVG")},
                       {"QUELLE", QStringLiteral("logos/hersteller.svg")}, {"Filename", QStringLiteral("hersteller.svg")}});
            // Every fourth picture without its German free text.
            if (i % 4 != 2)
                usages.add({{"ArticleId", a.id}, {"MedienSeq", 2}, {"Seq", 1}, {"LanguageId", german},
                            {"FREITEXT", QStringLiteral("Vorderansicht – 正面")}});
        }
        // Many rows to a statement, a few thousand at a time.
        if (i % 2000 == 1999 || i + 1 == data.pool.size()) {
            // Classifications go before attributes, attributes before values and media before
            // usages, so that each row is written after the one it refers to. After the first
            // error the remaining tables are left alone, and the loop condition then ends the
            // loop.
            for (BenchRows *rows : {&classifications, &attributes, &values, &texts, &media, &usages}) {
                if (error.isEmpty())
                    error = rows->write();
            }
        }
    }
    // Picks up rows still queued when the last articles of the pool were skipped. Where the batch
    // write has already emptied the lists, write() returns at once.
    for (BenchRows *rows : {&classifications, &attributes, &values, &texts, &media, &usages}) {
        if (error.isEmpty())
            error = rows->write();
    }
    // The scope is marked as failed before it ends, so that a failed batch does not finish as a
    // success. An error from ending the scope is reported only if there was none before, which
    // keeps the original cause visible.
    if (!error.isEmpty())
        scope.fail();
    if (!scope.end() && error.isEmpty())
        error = scope.lastError();
    return error;
}

// The baseline: the four criteria as plain queries over the pool, the
// states worked out from their rows, then one multi-row update of
// PFLEGESTATUS per state.
class RawBaseline
{
public:
    // Keeps a reference to the connection, which has to outlive this object. The dialect and
    // driver are looked up once here, so they are not part of the timed passes.
    RawBaseline(Orvelo_DB_Connection &connection, const QUuid &pool, int german)
        : m_connection(connection)
        , m_dialect(OV_SqlDialect::dialect(connection.dialectKind()))
        , m_driver(connection.driverName())
        , m_pool(pool)
        , m_german(german)
    {
    }

    // Article id -> state; empty (error set) when a statement failed.
    QHash<QUuid, int> run(QString *error)
    {
        // What the queries found for one article, from its own rows only. The base article is
        // brought in later, when the states are worked out. The defaults mean "nothing found", and
        // unpacked = false also keeps an empty Owner from contributing to any criterion.
        struct Owner
        {
            QUuid base;
            bool unpacked = false;
            bool classIdBase = false;
            bool classIdMain = false;
            bool anyClassification = false;
            QUuid mainClassification;
            QString mainGroup;
            OV_DataStateRules::ImageFindings images;
            bool texts = false;
            bool freeText = false;
        };
        QHash<QUuid, Owner> owners;
        QHash<QUuid, QSet<QString>> valued; // main classification id -> codes
        // Every statement using this must give the table with the ArticleId column the alias x. It
        // ends in a WHERE clause, so further conditions follow as AND, and the pool id is the
        // first value to bind.
        const QString join = QStringLiteral(" JOIN %1 a ON a.Id = x.ArticleId WHERE a.AssortmentId = ?").arg(table("Article"));
        // This first query creates an Owner for every article of the pool, including those without
        // any rows in the other tables, so they get a state as well. Through the && chain a failed
        // query stops the later ones from running.
        bool ok = query(QStringLiteral("SELECT Id, BaseArticleId, COALESCE(UMVERPACKUNGEAN, '') FROM %1 WHERE AssortmentId = ?")
                            .arg(table("Article")),
                        {id(m_pool)}, [&](QSqlQuery &q) {
                            Owner &o = owners[OV_SqlDialect::variantToUuid(q.value(0))];
                            o.base = OV_SqlDialect::variantToUuid(q.value(1));
                            o.unpacked = q.value(2).toString().isEmpty();
                        });
        // An article may have several classifications in the main version. Sorting by Id and
        // keeping the first one makes the choice the same in every pass.
        ok = ok && query(QStringLiteral("SELECT x.ArticleId, x.Id, x.GroupId, x.System FROM %1 x").arg(table("Classification")) + join
                             + QStringLiteral(" ORDER BY x.ArticleId, x.Id"),
                         {id(m_pool)}, [&](QSqlQuery &q) {
                             Owner &o = owners[OV_SqlDialect::variantToUuid(q.value(0))];
                             o.anyClassification = true;
                             const QString group = q.value(2).toString();
                             const QString system = q.value(3).toString();
                             if (system == mainVersion && o.mainClassification.isNull()) {
                                 o.mainClassification = OV_SqlDialect::variantToUuid(q.value(1));
                                 o.mainGroup = group;
                             }
                             // The return comes after the main classification has been noted,
                             // because the property criterion needs it even when the group is no
                             // valid class id. An article with 27001111 thus has a main
                             // classification, yet sets neither of the two flags below.
                             if (!OV_DataStateRules::qualifiesAsClassId(group))
                                 return;
                             o.classIdBase = o.classIdBase || system == baseSystem;
                             o.classIdMain = o.classIdMain || system == mainVersion;
                         });
        // Collects the attribute codes that have a non-empty value, per main-version
        // classification. The inner joins leave out attributes without a value row, so for
        // position 3 the set holds only the first and third code.
        ok = ok
             && query(QStringLiteral("SELECT ca.InternalClassId, ca.AttributeId FROM %1 x JOIN %2 ca ON ca.InternalClassId = x.Id "
                                     "JOIN %3 av ON av.InternalAttrId = ca.Id")
                              .arg(table("Classification"), table("ClassificationAttributes"), table("AttributesValues"))
                          + join + QStringLiteral(" AND x.System = ? AND av.Value <> ''"),
                      {id(m_pool), value(mainVersion)},
                      [&](QSqlQuery &q) { valued[OV_SqlDialect::variantToUuid(q.value(0))].insert(q.value(1).toString()); });
        // Only articles with all four text types come back. Counting distinct types keeps two
        // texts of one type from standing in for a missing one: 386, 386, 390 and 388 count as 3
        // and give no row.
        ok = ok
             && query(QStringLiteral("SELECT x.ArticleId FROM %1 x").arg(table("Texts")) + join
                          + QStringLiteral(" AND x.LanguageId = ? AND x.TextGroupId = ? AND x.TextTypeId IN (386, 390, 388, 389) "
                                           "AND x.Text <> '' GROUP BY x.ArticleId HAVING COUNT(DISTINCT x.TextTypeId) = 4"),
                      {id(m_pool), m_german, OV_DataStateRules::mediaTextGroup},
                      [&](QSqlQuery &q) { owners[OV_SqlDialect::variantToUuid(q.value(0))].texts = true; });
        ok = ok
             && query(QStringLiteral("SELECT x.ArticleId, x.DOKUMENTART, x.DOKUMENTTYP FROM %1 x").arg(table("Medien")) + join
                          + QStringLiteral(" AND x.QUELLE <> ''"),
                      {id(m_pool)}, [&](QSqlQuery &q) {
                          const int index = OV_DataStateRules::imageKindIndex(q.value(1).toString(), q.value(2).toString());
                          if (index >= 0)
                              owners[OV_SqlDialect::variantToUuid(q.value(0))].images.set(index);
                      });
        // The free text counts only if its usage row points to a KMZ medium of the same article;
        // article id and sequence together identify the medium. A free text on the logo would not
        // count.
        ok = ok
             && query(QStringLiteral("SELECT x.ArticleId FROM %1 x JOIN %2 m ON m.ArticleId = x.ArticleId AND m.Sequence = x.MedienSeq")
                              .arg(table("MedienVerwendung"), table("Medien"))
                          + join + QStringLiteral(" AND m.DOKUMENTART = 'KMZ' AND x.LanguageId = ? AND x.FREITEXT <> ''"),
                      {id(m_pool), m_german},
                      [&](QSqlQuery &q) { owners[OV_SqlDialect::variantToUuid(q.value(0))].freeText = true; });
        if (!ok) {
            *error = m_error;
            return {};
        }
        // The mandatory properties of the bench's dictionary; a class it
        // does not know has none.
        const QSet<QString> mandatory(propertyCodes.cbegin(), propertyCodes.cbegin() + mandatoryCount);
        QSet<QString> knownClasses;
        for (int c = 0; c < classCount; ++c)
            knownClasses.insert(classCode(c));
        QHash<QUuid, int> states;
        states.reserve(owners.size());
        for (auto it = owners.cbegin(); it != owners.cend(); ++it) {
            const Owner &own = it.value();
            if (it.key().isNull())
                continue;
            // A base article that is not in this pool, or no base at all, gives an empty Owner.
            // That one is not unpacked, so the tests below get nothing from it.
            const Owner base = own.base.isNull() ? Owner() : owners.value(own.base);
            // A criterion is met by the article's own rows or by its base article's, and either
            // counts only without outer packaging. Each call decides afresh, so the class id for
            // the base system may come from the article and the one for the main version from its
            // base.
            const auto from = [&](auto test) { return (own.unpacked && test(own)) || (base.unpacked && test(base)); };
            const bool classId = from([](const Owner &o) { return o.classIdBase; })
                                 && from([](const Owner &o) { return o.classIdMain; });
            // The base article's classification is used only if the article has none in any
            // system. An article classified in the base system alone stays with its own rows and
            // fails the property criterion, as it has no main classification.
            const Owner &classified = (!own.anyClassification && !own.base.isNull()) ? base : own;
            bool properties = false;
            if (!classified.mainClassification.isNull() && !classified.mainGroup.isEmpty()) {
                const auto complete = [&](const Owner &o) {
                    // Ties the values to the classification chosen above. Without the id
                    // comparison, a complete base article could pass for an article whose own
                    // classification lacks values.
                    if (!o.unpacked || o.mainClassification != classified.mainClassification)
                        return false;
                    const QSet<QString> codes = valued.value(o.mainClassification);
                    return codes.contains(mandatory);
                };
                // A class missing from the dictionary has no mandatory properties and so passes
                // without any value. Position 8 with 27001111 meets this criterion that way
                // although it fails the one for class ids.
                properties = !knownClasses.contains(classified.mainGroup) || complete(own) || complete(base);
            }
            const bool texts = from([](const Owner &o) { return o.texts; });
            // The findings are merged before they are tested, so a picture of the article and a
            // logo of its base article count together.
            OV_DataStateRules::ImageFindings images;
            if (own.unpacked)
                images |= own.images;
            if (base.unpacked)
                images |= base.images;
            const bool media = OV_DataStateRules::imagesComplete(images) && from([](const Owner &o) { return o.freeText; });
            states.insert(it.key(), OV_DataStateRules::status(classId, properties, texts, media));
        }
        // The update is part of the measured work, so the baseline covers reading, calculating and
        // storing like the run it is compared with.
        if (!save(states)) {
            *error = m_error;
            return {};
        }
        return states;
    }

private:
    QString table(const char *name) const { return m_dialect.quote(QLatin1String(name)); }
    QVariant id(const QUuid &uuid) const { return OV_SqlValue::toSql(QVariant(uuid), QMetaType::QUuid, m_dialect, m_driver); }
    QVariant value(const QVariant &v) const { return OV_SqlValue::toSql(v, QMetaType::UnknownType, m_dialect, m_driver); }

    // Binds the values by position and calls row for each result row. An UPDATE yields none, since
    // next() returns false at once, which is why save() can pass nullptr as the callback.
    bool query(const QString &sql, const QVariantList &values, const std::function<void(QSqlQuery &)> &row)
    {
        QSqlQuery q(m_connection.database());
        // Has to be set before the statement is executed. The rows are read once from first to
        // last, so the driver need not keep them for moving back.
        q.setForwardOnly(true);
        if (!q.prepare(sql)) {
            m_error = q.lastError().text();
            return false;
        }
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values.at(i));
        if (!q.exec()) {
            m_error = q.lastError().text();
            return false;
        }
        while (q.next())
            row(q);
        return true;
    }

    // One UPDATE per state over its ids, in one transaction. A few hundred
    // ids to a statement: Qt's SQLite driver names every "?" and SQLite
    // looks each name up among those before it, so that a statement of
    // all the dialect binds costs time quadratic in its ids.
    bool save(const QHash<QUuid, int> &states)
    {
        QMap<int, QVariantList> byState;
        for (auto it = states.cbegin(); it != states.cend(); ++it)
            byState[it.value()].append(id(it.key()));
        // Two places are set aside for the state and the time, which are bound ahead of the ids.
        // With a limit of 256, 1000 ids of one state take four statements: three of 256 and one of
        // 232.
        const int limit = std::min(m_dialect.maxBoundValues() - 2, m_dialect.kind() == OV_SqlDialect::Sqlite ? 256 : 980);
        // Taken once, so that all articles of a pass get the same calculation time.
        const QVariant now = OV_SqlValue::toSql(QDateTime::currentDateTime(), QMetaType::QDateTime, m_dialect, m_driver);
        OV_TransactionScope scope(m_connection);
        for (auto it = byState.cbegin(); it != byState.cend() && scope.ok(); ++it) {
            for (qsizetype from = 0; from < it.value().size() && scope.ok(); from += limit) {
                const QVariantList ids = it.value().mid(from, limit);
                if (!query(QStringLiteral("UPDATE %1 SET PFLEGESTATUS = ?, LastDataStatusCalc = ? WHERE Id IN (%2)")
                               .arg(table("Article"), OV_DataStateRules::placeholders(int(ids.size()))),
                           QVariantList {it.key(), now} + ids, nullptr))
                    scope.fail();
            }
        }
        if (!scope.end() && m_error.isEmpty())
            m_error = scope.lastError();
        return m_error.isEmpty();
    }

    Orvelo_DB_Connection &m_connection;
    const OV_SqlDialect &m_dialect;
    const OV_SqlDriver m_driver;
    QUuid m_pool;
    int m_german;
    // Empty as long as no statement has failed. It is not reset between passes, and save() decides
    // on success by it, so an object that has failed once goes on reporting failure; runBackend
    // stops at the first failing pass.
    QString m_error;
};

bool runBackend(const QString &label, const OV_ConnectionText &text, int n)
{
    ORV_Db_Controller controller;
    ArticleGenerator::Dataset data;
    if (!benchPool(controller, label, text, n, data))
        return false;
    Orvelo_DB_Connection &connection = controller.connection();
    QString error;
    const QList<int> languages = ArticleGenerator::textLanguages(connection, &error);
    if (languages.isEmpty()) {
        std::fprintf(stderr, "%s languages: %s\n", qPrintable(label), qPrintable(error));
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    error = writeDataStateRows(connection, data, languages.first());
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s data-state rows: %s\n", qPrintable(label), qPrintable(error));
        return false;
    }
    std::printf("%s: classifications, values, texts, media and usages written in %.1f s\n", qPrintable(label),
                clock.elapsed() / 1000.0);
    const QUuid pool = data.poolAssortmentId;
    QList<QUuid> ids;
    for (const ArticleGenerator::Article &article : std::as_const(data.pool))
        ids.append(article.id);
    const OV_SqlDialect &dialect = OV_SqlDialect::dialect(connection.dialectKind());
    const OV_SqlDriver driver(connection.driverName());
    const QVariant poolValue = OV_SqlValue::toSql(QVariant(pool), QMetaType::QUuid, dialect, driver);
    const QString articleTable = dialect.quote(QStringLiteral("Article"));
    // For statements with exactly one placeholder, the pool's id. An error is printed but not
    // returned to the caller.
    const auto exec = [&](const QString &sql) {
        QSqlQuery q(connection.database());
        q.prepare(sql);
        q.bindValue(0, poolValue);
        if (!q.exec())
            std::fprintf(stderr, "%s: %s\n", qPrintable(label), qPrintable(q.lastError().text()));
    };
    // Reads back what is really in the table instead of trusting the run's own figures. NULL
    // becomes -1, so an article without a calculated state cannot pass for one with state 0.
    const auto storedStates = [&] {
        QHash<QUuid, int> states;
        QSqlQuery q(connection.database());
        q.prepare(QStringLiteral("SELECT Id, PFLEGESTATUS FROM %1 WHERE AssortmentId = ?").arg(articleTable));
        q.bindValue(0, poolValue);
        q.exec();
        while (q.next())
            states.insert(OV_SqlDialect::variantToUuid(q.value(0)), q.value(1).isNull() ? -1 : q.value(1).toInt());
        return states;
    };
    // Counts the whole history table, not just the pool's rows, so only the difference between two
    // calls says anything about a run.
    const auto historyRows = [&] {
        QSqlQuery q(connection.database());
        q.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(dialect.quote(QStringLiteral("Articlehistory"))));
        return q.next() ? q.value(0).toLongLong() : -1;
    };
    // The list the run is given, as its callers have it: loaded, not timed.
    const auto loadPool = [&](QList<Orvelo_Artikel> &articles) {
        Orvelo_Artikel_Db_Object reader;
        reader.setConnection(connection);
        articles.clear();
        for (qsizetype from = 0; from < ids.size(); from += Orvelo_Artikel_Db_Object::keyChunk) {
            if (!reader.selectByIds(ids.mid(from, Orvelo_Artikel_Db_Object::keyChunk), articles, false))
                return false;
        }
        return articles.size() == ids.size();
    };
    // Uses a new OV_DataStatusCheck per call, so nothing held in the object carries over from one
    // pass to the next. Returns the error text, empty on success, and sets the saved count in both
    // cases.
    const auto assortmentRun = [&](QList<Orvelo_Artikel> &articles, qsizetype *saved) {
        OV_DataStatusCheck check;
        check.setDbConnection(connection);
        check.setEClassMainVersion(mainVersion);
        check.setAssortmentId(pool);
        check.setArticleList(articles);
        const OV_Result<> ran = check.runAssortment();
        *saved = check.savedCount();
        return ran.errorMessage();
    };

    Bench::Side run, raw;
    run.rowsPerPass = raw.rowsPerPass = ids.size();
    // Shared by both sides: whichever runs first fills states, and every later result is compared
    // with it. Once alike is false it stays false, so one differing pass is enough to fail the
    // backend.
    QHash<QUuid, int> states;
    bool alike = true;
    RawBaseline baseline(connection, pool, languages.first());
    // Resetting and loading happen before the stopwatch starts, and reading the states back comes
    // after it has been recorded, so only the run itself is timed. A pass that saves fewer
    // articles than the pool holds is an error, as its figure would cover less work.
    const auto runSide = [&] {
        // Every article's state is new to the run: all of them are saved.
        exec(QStringLiteral("UPDATE %1 SET PFLEGESTATUS = NULL, LastDataStatusCalc = NULL WHERE AssortmentId = ?").arg(articleTable));
        QList<Orvelo_Artikel> articles;
        if (!loadPool(articles)) {
            std::fprintf(stderr, "%s: the pool did not load\n", qPrintable(label));
            return false;
        }
        qsizetype saved = 0;
        Bench::Stopwatch watch;
        const QString failure = assortmentRun(articles, &saved);
        run.add(watch);
        if (!failure.isEmpty() || saved != ids.size()) {
            std::fprintf(stderr, "%s run: %lld of %lld saved %s\n", qPrintable(label), qlonglong(saved), qlonglong(ids.size()),
                         qPrintable(failure));
            return false;
        }
        const QHash<QUuid, int> stored = storedStates();
        alike = alike && (states.isEmpty() || states == stored);
        states = stored;
        return true;
    };
    // Needs no reset beforehand, because the baseline updates every article whatever state is
    // stored.
    const auto rawSide = [&] {
        QString failure;
        Bench::Stopwatch watch;
        const QHash<QUuid, int> found = baseline.run(&failure);
        raw.add(watch);
        if (!failure.isEmpty()) {
            std::fprintf(stderr, "%s baseline: %s\n", qPrintable(label), qPrintable(failure));
            return false;
        }
        alike = alike && (states.isEmpty() || states == found);
        if (states.isEmpty())
            states = found;
        return true;
    };
    for (int pass = 0; pass < Bench::passes(); ++pass) {
        if (!Bench::alternate(pass, runSide, rawSide))
            return false;
    }
    QHash<int, int> perState;
    for (int state : std::as_const(states))
        ++perState[state];
    Bench::printSide(label + QStringLiteral(" assortment run"), "articles", run);
    Bench::printSide(label + QStringLiteral(" raw baseline"), "articles", raw);
    Bench::printRatio(label + QStringLiteral(" run over baseline"), run, raw);
    const double ratio = Bench::ratio(run, raw).median;
    std::printf("%s: %lld states (15: %d, 0: %d), %s in every pass of both sides; ratio target >= 0.5 %s\n", qPrintable(label),
                qlonglong(states.size()), perState.value(15), perState.value(0), alike ? "alike" : "DIFFERING",
                ratio >= 0.5 ? "met" : "missed");

    // Unchanged: a second run over the states and times stored last (by
    // either side: both write the same) saves nothing.
    QList<Orvelo_Artikel> articles;
    // Loaded again after the last pass, because the articles must carry the states and times
    // stored by then. The copies loaded in runSide were read after the reset to NULL and would all
    // look changed.
    if (!loadPool(articles))
        return false;
    const qint64 historyBefore = historyRows();
    // Starts at -1 so that only a count actually reported by the run can equal 0.
    qsizetype saved = -1;
    Bench::Stopwatch unchanged;
    const QString failure = assortmentRun(articles, &saved);
    const double unchangedMs = unchanged.wallNs() / 1e6;
    // The run's own count is not enough here: the number of history rows and the states in the
    // table must be unchanged as well.
    const bool nothingSaved = failure.isEmpty() && saved == 0 && historyRows() == historyBefore && storedStates() == states;
    std::printf("%s unchanged second run: %.2f ms, %lld articles saved, %s\n", qPrintable(label), unchangedMs, qlonglong(saved),
                nothingSaved ? "nothing written" : "WRITTEN");

    // Article by article, over a sample.
    const int sample = int(std::min<qsizetype>(ids.size(), 300));
    QList<Orvelo_Artikel> some = articles.mid(0, sample);
    OV_DataStatusCheck single;
    single.setDbConnection(connection);
    single.setEClassMainVersion(mainVersion);
    QHash<QUuid, int> singleStates;
    clock.restart();
    single.checkArticles(some, singleStates);
    const double singleSeconds = clock.elapsed() / 1000.0;
    int differing = 0;
    // The default -2 differs from the -1 that stands for NULL, so an article missing from the
    // run's states counts as differing even if its single calculation gave -1.
    for (auto it = singleStates.cbegin(); it != singleStates.cend(); ++it)
        differing += states.value(it.key(), -2) != it.value() ? 1 : 0;
    std::printf("%s article by article: %lld articles in %.2f s: %.0f articles/s; %d states differ from the run\n",
                qPrintable(label), qlonglong(singleStates.size()), singleSeconds,
                singleStates.size() / std::max(singleSeconds, 1e-6), differing);
    // The speed ratio is only printed as met or missed and does not affect this result. What fails
    // the backend is differing states or an unchanged run that wrote something.
    return differing == 0 && alike && nothingSaved;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Itemvault::initialize();
    const int n = benchRowCount(app.arguments(), 100000);
    const bool ok = benchOnEachBackend(QStringLiteral("bench_datastate"),
                                       [n](const QString &label, const OV_ConnectionText &text) {
                                           return runBackend(label, text, n);
                                       });
    return ok ? 0 : 1;
}
