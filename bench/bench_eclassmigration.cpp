// Classification migration speed: N articles (argument or BENCH_N, default
// 100000) of one class of "eClass 10.1", each with 10 attributes of two
// values (two languages), migrated to "eClass 11.1" by the engine (load,
// class stage, attribute stage on the run's thread), against a raw baseline
// that reads the same rows with forward-only queries and writes the same
// new rows and status updates with prepared multi-row statements in one
// transaction. The data is put back between passes (not timed). On SQLite
// and (with IV_MARIADB_HOST) MariaDB; a "ratio" line per back end (target
// at least 0.5), the peak memory of the engine's passes and the capacity
// that memory gives ("capacity: N articles per GB").
#include "ArticleGenerator.h"
#include "BenchMemory.h"
#include "BenchStats.h"
#include "BenchSupport.h"
#include "db/OV_TableObjectFactory.h"
#include "db/OV_TransactionScope.h"
#include "db/dialect/OV_SqlDriver.h"
#include "eclassmigration/OV_eClassMigration_Attributes.h"
#include "eclassmigration/OV_eClassMigration_Classes.h"
#include "eclassmigration/OV_eClassMigration_Manager.h"
#include "eclassmigration/OV_eClassMigration_Run.h"
#include "eclassmigration/OV_eClassMigration_Tables.h"
#include "startup/Initialize.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSqlQuery>
#include <QUuid>

#include <cstdio>

namespace {

// Attributes per article, and also the number of property pairs and property rules that seed()
// writes. Each attribute gets two values, so migrate() expects 2 * n * kAttributes copied values:
// with n = 100000 that is 2,000,000. The product is an int and stays in range up to n =
// 107,374,182.
constexpr int kAttributes = 10;
// Full release names as stored in Classification.System. restore() and rawSide() tell seeded rows
// from migrated ones by these two texts alone, so they must differ and must match what is written
// to sys_class_system.
const QString kSourceName = QStringLiteral("eClass 10.1");
const QString kTargetName = QStringLiteral("eClass 11.1");
const QString kSourceClass = QStringLiteral("99-01-01-01");
const QString kTargetClass = QStringLiteral("99-01-02-01");

// Ids are bound as their 16 raw bytes, not as text. rawSide() relies on this form too: it uses the
// bytes read back from id columns as hash keys and binds ids it has read without converting them.
QVariant uuid(const QUuid &id)
{
    return id.toRfc4122();
}

// code('A', 3) gives "ZZA003". The prefix letter stands at index 2, and rawSide() replaces just
// that character to get from a source code to its target code, so the layout must not shift.
QString code(char prefix, int i)
{
    return QStringLiteral("ZZ%1%2").arg(QLatin1Char(prefix)).arg(i, 3, 10, QLatin1Char('0'));
}

// irdi("ZZA003") gives "9999-1#02-ZZA003#001". The properties and the property rules both build
// their identifiers here, so the two match character for character.
QString irdi(const QString &propertyCode)
{
    return QStringLiteral("9999-1#02-") + propertyCode + QStringLiteral("#001");
}

// Multi-row INSERTs of one table, prepared once per statement size.
class RowWriter
{
public:
    // The table name goes into the statement as given, so callers pass it already quoted or
    // qualified; the column names are quoted here. The column list must not be empty, because its
    // size is a divisor below, and its order is the order of values write() expects in a row.
    RowWriter(Orvelo_DB_Connection &connection, const QString &table, const QStringList &columns)
        : m_db(connection.database())
        , m_columns(columns)
    {
        const OV_SqlDialect &d = OV_SqlDialect::dialect(connection.dialectKind());
        QStringList quoted;
        for (const QString &column : columns)
            quoted << d.quote(column);
        m_head = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + quoted.join(QLatin1Char(',')) + QStringLiteral(") VALUES ");
        const int limit = d.boundValueLimit(OV_SqlDriver(connection.driverName()));
        // As many rows as the bound-value limit allows, less one, kept between 1 and 500. A limit
        // of 999 with 8 columns gives 124 - 1 = 123 rows, which is 984 values; a limit of 32766
        // with 7 columns gives 4679 and is cut to 500.
        m_rowsPerStatement = qBound(1, limit / int(columns.size()) - 1, 500);
    }
    // Each row must hold exactly one value per column, since the values are bound by a running
    // position and a short row would shift all that follow. An empty list runs no statement and
    // returns true. On a failure the chunks before it have already been executed, so undoing them
    // is up to the caller's transaction.
    bool write(const QList<QVariantList> &rows)
    {
        for (qsizetype from = 0; from < rows.size(); from += m_rowsPerStatement) {
            // The last chunk may be shorter: 1200 rows at 500 per statement run as 500, 500 and
            // 200, which takes two different statement texts.
            const int count = int(qMin<qsizetype>(m_rowsPerStatement, rows.size() - from));
            QSqlQuery &query = statement(count);
            // Runs on across the rows of the chunk: with 5 columns, the first value of the third
            // row is bound at position 10.
            int position = 0;
            for (int r = 0; r < count; ++r)
                for (const QVariant &value : rows.at(from + r))
                    query.bindValue(position++, value);
            if (!query.exec()) {
                std::fprintf(stderr, "insert: %s\n", qPrintable(query.lastError().text()));
                return false;
            }
        }
        return true;
    }

private:
    // Returns the prepared query for this many rows, preparing it at the first request. The
    // reference points into the hash, so it may be used only until the next call that inserts
    // another size; write() is done with it before it asks again.
    QSqlQuery &statement(int count)
    {
        auto it = m_statements.find(count);
        if (it != m_statements.end())
            return *it;
        // One placeholder group, for example (?,?,?) for three columns; the statement repeats it
        // once per row.
        const QString row = QLatin1Char('(') + QStringList(m_columns.size(), QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
        QSqlQuery query(m_db);
        query.prepare(m_head + QStringList(count, row).join(QLatin1Char(',')));
        return *m_statements.insert(count, query);
    }

    QSqlDatabase m_db;
    QStringList m_columns;
    QString m_head;
    int m_rowsPerStatement = 1;
    // Keyed by row count. A long run needs few entries: the full chunk size and the sizes of the
    // remainders.
    QHash<int, QSqlQuery> m_statements;
};

// Filled by seed() and read by the passes of both sides.
struct Data
{
    QUuid source;
    QUuid target;
    // The articles each side migrates, in the order they were generated. Both sides get the same
    // list, so their row counts can be checked against the same number.
    QList<QUuid> articles;
};

// Prints the statement with its error and returns false, which lets callers chain several
// statements with && and stop at the first that fails.
bool exec(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query(db);
    if (query.exec(sql))
        return true;
    std::fprintf(stderr, "%s: %s\n", qPrintable(sql), qPrintable(query.lastError().text()));
    return false;
}

// Writes the class systems first, then classes, properties, links and rules, and last the articles
// in batches. Rows that others refer to are written before the rows holding their ids, and the
// first failed write ends the seeding.
bool seed(Orvelo_DB_Connection &connection, const QUuid &clientId, int n, Data &data)
{
    const OV_SqlDialect &d = OV_SqlDialect::dialect(connection.dialectKind());
    const QString schema = connection.schemaName();
    // The class-system tables are addressed through the connection's schema, which runBackend()
    // sets to one of its own on a server, while the article tables are just quoted and so found in
    // the current database.
    const auto classTable = [&](const char *name) { return d.qualified(schema, QLatin1String(name)); };
    const auto table = [&](const char *name) { return d.quote(QLatin1String(name)); };
    data.source = QUuid::createUuid();
    data.target = QUuid::createUuid();
    RowWriter systems(connection, classTable("sys_class_system"), {"Id", "Name", "System", "Version"});
    if (!systems.write({{uuid(data.source), kSourceName, "eClass", "10.1"}, {uuid(data.target), kTargetName, "eClass", "11.1"}}))
        return false;
    const QUuid sourceClass = QUuid::createUuid();
    const QUuid targetClass = QUuid::createUuid();
    RowWriter classes(connection, classTable("sys_class_system_classes"), {"Id", "SystemId", "ClassId", "ClassCode", "Name"});
    if (!classes.write({{uuid(sourceClass), uuid(data.source), QString(QStringLiteral("9999-1#01-") + kSourceClass), kSourceClass, "Quelle"},
                        {uuid(targetClass), uuid(data.target), QString(QStringLiteral("9999-1#01-") + kTargetClass), kTargetClass, "Ziel"}}))
        return false;
    QList<QVariantList> properties;
    QList<QVariantList> links;
    QList<QVariantList> propertyRules;
    for (int i = 0; i < kAttributes; ++i) {
        // Each index gives a property in both releases: i = 0 makes ZZA000 in the source and
        // ZZB000 in the target, each linked to its release's class. With 10 attributes that is 20
        // properties, 20 links and 10 rules.
        for (const auto &[system, classId, prefix] : {std::tuple{data.source, sourceClass, 'A'}, std::tuple{data.target, targetClass, 'B'}}) {
            const QUuid id = QUuid::createUuid();
            properties.append({uuid(id), uuid(system), irdi(code(prefix, i)), code(prefix, i), QStringLiteral("Merkmal %1").arg(i)});
            // The link stores the row ids of class and property, whereas the rules below name them
            // by class code and IRDI.
            links.append({uuid(QUuid::createUuid()), uuid(system), uuid(classId), uuid(id)});
        }
        // Leads from source class and property to target class and property. Without a rule for an
        // index, the engine would have no seeded mapping from the A code to the B code.
        propertyRules.append({uuid(QUuid::createUuid()), uuid(data.source), "REST", kSourceClass, irdi(code('A', i)), kTargetClass,
                              irdi(code('B', i))});
    }
    RowWriter propertyRows(connection, classTable("sys_class_system_properties"), {"Id", "SystemId", "PropertyId", "PropertyCode", "Name"});
    RowWriter linkRows(connection, classTable("sys_class_class_x_property"), {"Id", "SystemId", "ClassId", "PropertyId"});
    RowWriter ruleRows(connection, classTable("sys_class_system_tu_pr"),
                       {"Id", "FromSystemId", "Command", "CodedNameSourceRelease", "IrdiPRSourceRelease", "CodedNameTargetRelease",
                        "IrdiPRTargetRelease"});
    // A single class rule moves the source class to the target class; every article is seeded with
    // that source class, so it applies to all of them.
    RowWriter classRules(connection, classTable("sys_class_system_tu_cc"),
                         {"Id", "FromSystemId", "Command", "IrdiSourceRelease", "CodedNameSourceRelease", "IrdiTargetRelease",
                          "CodedNameTargetRelease"});
    if (!propertyRows.write(properties) || !linkRows.write(links) || !ruleRows.write(propertyRules)
        || !classRules.write({{uuid(QUuid::createUuid()), uuid(data.source), "MOVE", QString(QStringLiteral("9999-1#01-") + kSourceClass), kSourceClass,
                               QString(QStringLiteral("9999-1#01-") + kTargetClass), kTargetClass}}))
        return false;

    const QUuid assortment = QUuid::createUuid();
    RowWriter assortments(connection, table("Assortments"), {"Id", "AssortmentID", "ClientId", "AssortmentName"});
    if (!assortments.write({{uuid(assortment), "POOL", uuid(clientId), "Pool"}}))
        return false;
    RowWriter articles(connection, table("Article"),
                       {"Id", "AssortmentId", "EAN", "ArticleState", "Deleted", "Published", "CreateDate", "LastChanged"});
    RowWriter classifications(connection, table("Classification"), {"Id", "ArticleId", "System", "GroupId", "GroupDescription"});
    RowWriter attributes(connection, table("ClassificationAttributes"), {"Id", "InternalClassId", "AttributeId", "Description"});
    RowWriter values(connection, table("AttributesValues"), {"Id", "InternalAttrId", "Language", "Sequence", "Value"});
    // A fixed timestamp, so the dates do not vary from run to run; the ids, in contrast, are new
    // random ones each time.
    const QDateTime created(QDate(2024, 3, 1), QTime(8, 30));
    // Limits the rows held in memory while seeding: a full batch is 2000 articles, 2000
    // classifications, 20,000 attributes and 40,000 values. The lists are created anew for each
    // batch.
    constexpr int batch = 2000;
    for (int from = 0; from < n; from += batch) {
        QList<QVariantList> articleRows, classRows, attributeRows, valueRows;
        for (int a = from; a < qMin(n, from + batch); ++a) {
            const QUuid article = QUuid::createUuid();
            const QUuid classification = QUuid::createUuid();
            data.articles.append(article);
            // The EAN is a 4 followed by the index padded to 12 digits: a = 17 gives
            // 4000000000017. That is 13 characters and different for each article.
            articleRows.append({uuid(article), uuid(assortment), QStringLiteral("4%1").arg(a, 12, 10, QLatin1Char('0')), 0, 0, 0,
                                created, created});
            // System takes the full release name and GroupId the bare class code, not the IRDI
            // form used in the class rows.
            classRows.append({uuid(classification), uuid(article), kSourceName, kSourceClass, "Quelle"});
            for (int i = 0; i < kAttributes; ++i) {
                const QUuid attribute = QUuid::createUuid();
                // AttributeId holds the bare code such as ZZA000, while the property rules hold
                // the IRDI around it.
                attributeRows.append({uuid(attribute), uuid(classification), code('A', i), QStringLiteral("Merkmal %1").arg(i)});
                // Both values have sequence 1 and differ in language. They are the two values per
                // attribute that the check in migrate() counts on.
                valueRows.append({uuid(QUuid::createUuid()), uuid(attribute), "de", 1, QStringLiteral("Wert %1").arg(a)});
                valueRows.append({uuid(QUuid::createUuid()), uuid(attribute), "en", 1, QStringLiteral("value %1").arg(a)});
            }
        }
        // One transaction per batch instead of one for all rows. A failed insert marks the scope
        // with fail() before leaving, and a false from end() stops the seeding as well.
        OV_TransactionScope scope(connection);
        if (!articles.write(articleRows) || !classifications.write(classRows) || !attributes.write(attributeRows)
            || !values.write(valueRows)) {
            scope.fail();
            return false;
        }
        if (!scope.end())
            return false;
    }
    return true;
}

// Removes what a pass made and clears the statuses it wrote.
bool restore(Orvelo_DB_Connection &connection)
{
    const OV_SqlDialect &d = OV_SqlDialect::dialect(connection.dialectKind());
    QSqlDatabase db = connection.database();
    // Selects the classifications a pass created, recognised by the target release name. The
    // attribute selection below nests this one, so both work only while those classification rows
    // still exist.
    const QString target = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = '%4'")
                               .arg(d.quote("Id"), d.quote("Classification"), d.quote("System"), kTargetName);
    const QString targetAttributes = QStringLiteral("SELECT %1 FROM %2 WHERE %3 IN (%4)")
                                         .arg(d.quote("Id"), d.quote("ClassificationAttributes"), d.quote("InternalClassId"), target);
    // The order matters: values are found through their attributes and attributes through their
    // classification, so deleting a parent first would leave its children behind. The history
    // tables are emptied completely, and the status becomes NULL on all remaining rows, as seeded.
    // The chain stops at the first failure, and the caller then ends the passes.
    return exec(db, QStringLiteral("DELETE FROM %1 WHERE %2 IN (%3)").arg(d.quote("AttributesValues"), d.quote("InternalAttrId"), targetAttributes))
           && exec(db, QStringLiteral("DELETE FROM %1 WHERE %2 IN (%3)").arg(d.quote("ClassificationAttributes"), d.quote("InternalClassId"), target))
           && exec(db, QStringLiteral("DELETE FROM %1 WHERE %2 = '%3'").arg(d.quote("Classification"), d.quote("System"), kTargetName))
           && exec(db, QStringLiteral("DELETE FROM %1").arg(d.quote("ClassificationAttributeshistory")))
           && exec(db, QStringLiteral("DELETE FROM %1").arg(d.quote("Classificationhistory")))
           && exec(db, QStringLiteral("UPDATE %1 SET %2 = NULL").arg(d.quote("Classification"), d.quote("MigrationStatus")))
           && exec(db, QStringLiteral("UPDATE %1 SET %2 = NULL").arg(d.quote("ClassificationAttributes"), d.quote("MigrationStatus")));
}

// Returns -1 when the query fails or gives no row. As an expected count is at least 0, such a
// result cannot pass for a correct one.
int count(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query(db);
    return query.exec(sql) && query.next() ? query.value(0).toInt() : -1;
}

// The engine: the run's releases and articles, then the class and the
// attribute stage on the run's thread. The new value rows it wrote.
bool engineSide(Orvelo_DB_Connection &connection, const Data &data, int &errors)
{
    OV_eClassMigration_Manager *manager = OV_eClassMigration_Manager::instance();
    // The manager is one shared instance, so its state outlives a pass. It is cleared here before
    // loading and again after the run, so that a pass loads its own data.
    manager->resetState();
    OV_eClassMigration_Tables tables(connection, false);
    // The pair 10, 11 given here must be the same as the one passed to both stages below. The
    // releases are set before the articles are loaded, and a failure in either ends the pass.
    if (!manager->setRunReleases(manager->loadReleases(tables), 10, 11) || !manager->loadArticles(data.articles, tables))
        return false;
    // Set before loadClassificationData(), which is handed only the tables and not the list of
    // articles.
    manager->state().articleIds = data.articles;
    if (!manager->loadClassificationData(tables))
        return false;
    auto *classes = new OV_eClassMigration_Classes_Async(10, 11);
    auto *attributes = new OV_eClassMigration_Attributes_Async(10, 11);
    // Connected without a receiver object, so the lambda runs directly in the emitting thread. It
    // counts in the caller's plain int, which therefore must not be read before waitForDone() has
    // returned.
    QObject::connect(classes, &OV_eClassMigration_Classes_Async::sendError, [&errors](const QString &e) {
        ++errors;
        std::fprintf(stderr, "class stage: %s\n", qPrintable(e));
    });
    QObject::connect(attributes, &OV_eClassMigration_Attributes_Async::sendError, [&errors](const QString &e) {
        ++errors;
        std::fprintf(stderr, "attribute stage: %s\n", qPrintable(e));
    });
    {
        // The block ends the run's lifetime before the manager's state is cleared, so no run
        // object is left when that happens.
        OV_eClassMigration_Run run(connection);
        classes->setRun(&run);
        attributes->setRun(&run);
        // The class stage is started first, because the attribute stage attaches its rows to the
        // new classifications.
        run.start(classes);
        run.start(attributes);
        run.waitForDone();
    }
    manager->resetState();
    return errors == 0;
}

// The baseline: the same reads and writes in plain statements.
bool rawSide(Orvelo_DB_Connection &connection, const Data &data)
{
    const OV_SqlDialect &d = OV_SqlDialect::dialect(connection.dialectKind());
    QSqlDatabase db = connection.database();
    // Ids per IN list: 10,000, or fewer where the back end accepts fewer bound values. At 10,000,
    // the 1,000,000 attribute ids of 100,000 articles take 100 queries.
    const int keys = qMin(10000, d.keysPerStatement(OV_SqlDriver(connection.driverName())));
    // Runs sqlHead once per chunk of ids and calls row for each record. The head must end with the
    // column to match, since " IN (?,...)" is appended to it. The callback gets the query on its
    // current record and must not move it. Empty ids run nothing and count as success.
    const auto readIn = [&](const QString &sqlHead, const QVariantList &ids, const std::function<void(QSqlQuery &)> &row) {
        for (qsizetype from = 0; from < ids.size(); from += keys) {
            const QVariantList part = ids.mid(from, keys);
            QSqlQuery query(db);
            // Has to be set before the query is executed; it spares Qt from keeping rows that have
            // already been read.
            query.setForwardOnly(true);
            query.prepare(sqlHead + QStringLiteral(" IN (") + QStringList(part.size(), QStringLiteral("?")).join(',') + ')');
            for (int i = 0; i < part.size(); ++i)
                query.bindValue(i, part.at(i));
            if (!query.exec())
                return false;
            while (query.next())
                row(query);
        }
        return true;
    };
    QVariantList articleIds;
    for (const QUuid &id : data.articles)
        articleIds.append(uuid(id));
    // The article id is kept as the database returned it and goes unchanged into the new
    // classification row.
    struct Source
    {
        QVariant id;
        QVariant article;
    };
    QList<Source> classifications;
    QVariantList classificationIds;
    // %2 is used twice, as a selected column and as the column that readIn() matches against the
    // ids. The release condition has to come before it, because the head must end with that
    // column.
    if (!readIn(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = '%5' AND %2").arg(d.quote("Id"), d.quote("ArticleId"),
                                                                                  d.quote("Classification"), d.quote("System"), kSourceName),
                articleIds, [&](QSqlQuery &q) {
                    classifications.append({q.value(0), q.value(1)});
                    classificationIds.append(q.value(0));
                }))
        return false;
    // For each classification id, as raw bytes, the ids and codes of its attributes. The flat id
    // list beside it drives the value query and later the status update.
    QHash<QByteArray, QList<std::pair<QVariant, QString>>> attributesByClass;
    QVariantList attributeIds;
    if (!readIn(QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %2").arg(d.quote("Id"), d.quote("InternalClassId"), d.quote("AttributeId"),
                                                                       d.quote("ClassificationAttributes")),
                classificationIds, [&](QSqlQuery &q) {
                    attributesByClass[q.value(1).toByteArray()].append({q.value(0), q.value(2).toString()});
                    attributeIds.append(q.value(0));
                }))
        return false;
    // Each entry holds language, sequence and value in that order; the copy loop below reads them
    // by index 0, 1 and 2.
    QHash<QByteArray, QList<QVariantList>> valuesByAttribute;
    if (!readIn(QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 WHERE %1").arg(d.quote("InternalAttrId"), d.quote("Language"),
                                                                            d.quote("Sequence"), d.quote("Value"), d.quote("AttributesValues")),
                attributeIds, [&](QSqlQuery &q) {
                    valuesByAttribute[q.value(0).toByteArray()].append({q.value(1), q.value(2), q.value(3)});
                }))
        return false;

    // All new rows are built in memory before the transaction starts. For 100,000 articles that is
    // 100,000 classifications, 1,000,000 attributes and 2,000,000 values.
    QList<QVariantList> newClasses, newAttributes, newValues;
    for (const Source &source : std::as_const(classifications)) {
        const QUuid classification = QUuid::createUuid();
        newClasses.append({uuid(classification), source.article, kTargetName, kTargetClass, "Ziel", "0"});
        // value() gives an empty list for an unknown key, so a classification without attributes
        // still gets its new row and simply no children.
        for (const auto &[attributeId, attributeCode] : attributesByClass.value(source.id.toByteArray())) {
            const QUuid attribute = QUuid::createUuid();
            // Turns ZZA003 into ZZB003 by replacing the character at index 2, on a copy because
            // the read code is const here. This stands in for the rule lookup and works only with
            // codes made by code(). Status "0" marks the row as new.
            newAttributes.append({uuid(attribute), uuid(classification), QString(attributeCode).replace(2, 1, QLatin1Char('B')), "0"});
            for (const QVariantList &value : valuesByAttribute.value(attributeId.toByteArray()))
                newValues.append({uuid(QUuid::createUuid()), uuid(attribute), value.at(0), value.at(1), value.at(2), "0"});
        }
    }
    OV_TransactionScope scope(connection);
    RowWriter classWriter(connection, d.quote("Classification"), {"Id", "ArticleId", "System", "GroupId", "GroupDescription", "MigrationStatus"});
    RowWriter attributeWriter(connection, d.quote("ClassificationAttributes"), {"Id", "InternalClassId", "AttributeId", "MigrationStatus"});
    RowWriter valueWriter(connection, d.quote("AttributesValues"), {"Id", "InternalAttrId", "Language", "Sequence", "Value", "MigrationStatus"});
    bool ok = classWriter.write(newClasses) && attributeWriter.write(newAttributes) && valueWriter.write(newValues);
    // Sets status '1' on the source rows. The lambda shares ok with the function: if an insert has
    // failed, no update runs at all, and a failed update stops the remaining chunks and the second
    // call.
    const auto markIn = [&](const char *tableName, const QVariantList &ids) {
        for (qsizetype from = 0; ok && from < ids.size(); from += keys) {
            const QVariantList part = ids.mid(from, keys);
            QSqlQuery query(db);
            query.prepare(QStringLiteral("UPDATE %1 SET %2 = '1' WHERE %3 IN (").arg(d.quote(QLatin1String(tableName)), d.quote("MigrationStatus"), d.quote("Id"))
                          + QStringList(part.size(), QStringLiteral("?")).join(',') + ')');
            for (int i = 0; i < part.size(); ++i)
                query.bindValue(i, part.at(i));
            ok = query.exec();
        }
    };
    markIn("Classification", classificationIds);
    markIn("ClassificationAttributes", attributeIds);
    if (!ok)
        scope.fail();
    // end() stands first so that it is called on failure too; with ok in front, the && would skip
    // it.
    return scope.end() && ok;
}

bool migrate(ORV_Db_Controller &controller, const QString &label, int n);

// The engine's peak resident growth per article (median pass) and how many
// articles one GB (10^9 bytes) holds at that rate.
void printCapacity(const QString &label, int n, const Bench::MemorySide &memory)
{
    // Converts the median growth from MiB to bytes per article. A growth of 200 MiB for 100,000
    // articles is 2097.2 bytes each, printed as 2.1 KB (1000 bytes) and 476837 articles per GB.
    // qMax keeps a count of 0 from dividing by zero.
    const double bytesPerArticle = Bench::spreadOf(memory.growthMiB).median * 1024.0 * 1024.0 / double(qMax(n, 1));
    // A pass that fits into memory the process already holds can show no growth; returning here
    // also keeps the division further down from a zero rate.
    if (bytesPerArticle <= 0) {
        std::printf("%s engine: no growth measured, no capacity\n", qPrintable(label));
        return;
    }
    std::printf("%s engine: %.1f KB per article at its peak; capacity: %lld articles per GB\n", qPrintable(label),
                bytesPerArticle / 1000.0, qlonglong(1e9 / bytesPerArticle));
}

bool runBackend(const QString &label, const OV_ConnectionText &text, int n)
{
    ORV_Db_Controller controller;
    // A server's class-system schema of the run's own: the releases seeded
    // here meet no others.
    const bool server = text.form() != OV_ConnectionText::Sqlite;
    // Set before the database is opened. A database named "bench" gets the schema "bench_cls".
    if (server)
        controller.setSchemaName(text.database() + QStringLiteral("_cls"));
    const bool ready = benchOpenDatabase(controller, label, text);
    const bool ok = ready && migrate(controller, label, n);
    // Runs whether or not the migration succeeded, so that a failed run does not leave its schema
    // behind. The result of the drop does not change the back end's result.
    if (server && controller.connection().isOpen())
        exec(controller.connection().database(),
             QStringLiteral("DROP DATABASE IF EXISTS ")
                 + OV_SqlDialect::dialect(OV_SqlDialect::MySql).quote(controller.connection().schemaName()));
    return ok;
}

bool migrate(ORV_Db_Controller &controller, const QString &label, int n)
{
    Orvelo_DB_Connection &connection = controller.connection();
    // The table objects made by the factory work on this connection. It is replaced by an empty
    // one at the end, before the controller that owns the connection goes away.
    OV_TableObjectFactory::setConnection(connection);
    Data data;
    Bench::Stopwatch seeding;
    if (!seed(connection, controller.clientId(), n, data))
        return false;
    std::printf("%s: seeded %d articles, %d attributes, %d values in %.1f s\n", qPrintable(label), n, n * kAttributes,
                2 * n * kAttributes, seeding.wallNs() / 1e9);
    QSqlDatabase db = connection.database();
    const OV_SqlDialect &d = OV_SqlDialect::dialect(connection.dialectKind());
    // Counts the values a pass wrote: new value rows carry status '0', and restore() deletes them
    // again, so the count starts from zero in each pass.
    const QString newValues = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = '0'").arg(d.quote("AttributesValues"), d.quote("MigrationStatus"));

    Bench::Side engine, raw;
    engine.rowsPerPass = raw.rowsPerPass = n;
    Bench::MemorySide memory;
    bool ok = true;
    for (int pass = 0; ok && pass < Bench::passes(); ++pass) {
        const auto own = [&] {
            // The order of setup matters: freed heap is given back first, because growth into
            // memory still held from an earlier pass would not show. The sampler starts next and
            // the stopwatch last.
            Bench::releaseFreedHeap();
            Bench::PeakSampler sampler;
            int errors = 0;
            Bench::Stopwatch watch;
            const bool done = engineSide(connection, data, errors);
            // Time and memory are taken before the count and the restore, so that neither weighs
            // on the engine's figures.
            engine.add(watch);
            memory.add(sampler);
            const int copied = count(db, newValues);
            // A pass counts only if it reported no error and wrote exactly the expected number of
            // values; a fast but incomplete pass would spoil the ratio.
            if (!done || copied != 2 * n * kAttributes) {
                std::fprintf(stderr, "%s engine: %d of %d values copied\n", qPrintable(label), copied, 2 * n * kAttributes);
                return false;
            }
            return restore(connection);
        };
        const auto baseline = [&] {
            Bench::Stopwatch watch;
            const bool done = rawSide(connection, data);
            raw.add(watch);
            const int copied = count(db, newValues);
            if (!done || copied != 2 * n * kAttributes) {
                std::fprintf(stderr, "%s raw: %d of %d values copied\n", qPrintable(label), copied, 2 * n * kAttributes);
                return false;
            }
            return restore(connection);
        };
        // Both sides restore the data themselves, so whichever runs second in a pass starts from
        // the same rows as the first.
        ok = Bench::alternate(pass, own, baseline);
    }
    if (ok) {
        Bench::printSide(label + QStringLiteral(" engine 10.1 -> 11.1"), "articles", engine);
        Bench::printSide(label + QStringLiteral(" raw baseline"), "articles", raw);
        Bench::printRatio(label + QStringLiteral(" engine over raw"), engine, raw);
        Bench::printMemory(label + QStringLiteral(" engine"), n, memory);
        printCapacity(label, n, memory);
    }
    OV_TableObjectFactory::setConnection(Orvelo_DB_Connection());
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Itemvault::initialize();
    // Returns an error text; an empty one means the model is loaded.
    const QString model = ArticleGenerator::loadModel();
    if (!model.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(model));
        return 1;
    }
    const int n = benchRowCount(app.arguments(), 100000);
    const bool ok = benchOnEachBackend(QStringLiteral("bench_eclassmigration"), [n](const QString &label, const OV_ConnectionText &text) {
        return runBackend(label, text, n);
    });
    return ok ? 0 : 1;
}
