// The export loads the details of each batch of articles by their ids: every
// detail table of the article must be read through its link to the article
// (never the whole table), and the server must be able to answer that read
// from an index, so that a batch costs the same however large the tables are.

#include "ExportFixture.h"
#include "TestMain.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "core/datadef/OV_TableDefRegistry.h"
#include "db/OV_DynamicDbObject.h"
#include "db/OV_SchemaInspector.h"
#include "db/Orvelo_Db_Creator.h"
#include "db/tables/OV_TableObjects.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "db/OV_SqlValue.h"
#include "db/dialect/OV_SqlDriver.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <algorithm>

namespace {

// Every definition the detail load of an article reaches (details of
// details, and the entries of group definitions), each once.
QStringList detailDefinitions()
{
    OV_DataObjectManager *manager = OV_DataObjectManager::instance();
    QStringList found;
    QSet<QString> seen;
    QStringList pending = manager->dataDef(QStringLiteral("article")).detailDataDefList();
    while (!pending.isEmpty()) {
        const QString id = pending.takeFirst();
        if (seen.contains(id) || !manager->hasDataDef(id))
            continue;
        seen.insert(id);
        OV_DataDef def = manager->dataDef(id);
        if (!def.dbAutoLoad())
            continue;
        if (!def.groupEntryDataDefId().isEmpty())
            def = manager->dataDef(def.groupEntryDataDefId());
        if (!def.masterFieldLinks().isEmpty() && OV_TableDefRegistry::contains(def.tableName())
            && !found.contains(def.dataDefId()))
            found.append(def.dataDefId());
        pending.append(def.detailDataDefList());
    }
    found.sort();
    return found;
}

// The server's plan of a statement, one text per step; indexed when a step
// names an index and none scans the whole table.
QStringList planOf(ExportDb &db, const QString &sql, const QVariantList &values, bool *indexed)
{
    QSqlQuery query(db.connection.database());
    const bool sqlite = db.connection.dialectKind() == OV_SqlDialect::Sqlite;
    *indexed = false;
    if (!query.prepare((sqlite ? QStringLiteral("EXPLAIN QUERY PLAN ") : QStringLiteral("EXPLAIN ")) + sql))
        return {query.lastError().text()};
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, db.sqlValue(values.at(i)));
    if (!query.exec())
        return {query.lastError().text()};
    QStringList plan;
    bool named = false;
    bool scan = false;
    while (query.next()) {
        if (sqlite) {
            const QString step = query.value(QStringLiteral("detail")).toString();
            plan.append(step);
            named = named || step.contains(QLatin1String("USING"));
            scan = scan || (step.startsWith(QLatin1String("SCAN")) && !step.contains(QLatin1String("INDEX")));
        } else {
            const QString keys = query.value(QStringLiteral("possible_keys")).toString();
            plan.append(query.value(QStringLiteral("table")).toString() + QStringLiteral(": ") + keys);
            named = named || !keys.isEmpty();
        }
    }
    *indexed = named && !scan;
    return plan;
}

// The detail table's link columns of a definition, sorted as the detail
// load sorts them.
QStringList linkColumns(const OV_DataDef &def)
{
    QStringList columns;
    const QHash<int, QString> &names = def.fieldNamesById();
    for (auto it = def.masterFieldLinks().cbegin(); it != def.masterFieldLinks().cend(); ++it) {
        const QString field = names.value(it.value());
        columns.append(def.fieldToTableField().value(field, field));
    }
    columns.sort();
    return columns;
}

} // namespace

class TestExportDetailReads : public QObject
{
    Q_OBJECT

    ExportDb m_db;
    QString m_problem;

private Q_SLOTS:
    void initTestCase()
    {
        m_problem = m_db.setUp(QStringLiteral("exportdetail"));
        IV_REQUIRE_NO_PROBLEM(m_problem);
    }

    void cleanupTestCase() { m_db.tearDown(); }

    void readByArticle_data()
    {
        QTest::addColumn<QString>("definition");
        QSet<QString> tables;
        for (const QString &id : detailDefinitions()) {
            const QString table = OV_DataObjectManager::instance()->dataDef(id).tableName();
            tables.insert(table);
            QTest::addRow("%s (%s)", qPrintable(id), qPrintable(table)) << id;
        }
        for (const char *table : {"Texts", "Prices", "Medien", "MedienVerwendung"})
            QVERIFY2(tables.contains(QString::fromLatin1(table)), table);
    }

    // The two product text groups share their entry rows: a row goes to the
    // group its text group names, and a row no group names is kept by both
    // (each group takes the rows no other one does); through an export
    // batch's load of every detail list at once and through the article
    // table, which loads the two groups together.
    void textGroupsOfSharedEntries_data()
    {
        QTest::addColumn<QVariant>("textGroup");
        QTest::addColumn<bool>("inArticleTexts");
        QTest::addColumn<bool>("inMediaTexts");
        QTest::addColumn<bool>("batchLoad");
        for (const bool batch : {true, false}) {
            const char *how = batch ? "batch load" : "article table";
            QTest::addRow("article texts, %s", how) << QVariant(10) << true << false << batch;
            QTest::addRow("media texts, %s", how) << QVariant(20) << false << true << batch;
            // Null: a text group added to the lookup table, named by neither.
            QTest::addRow("a text group of neither, %s", how) << QVariant() << true << true << batch;
        }
    }
    void textGroupsOfSharedEntries()
    {
        QFETCH(QVariant, textGroup);
        QFETCH(bool, inArticleTexts);
        QFETCH(bool, inMediaTexts);
        QFETCH(bool, batchLoad);
        QString error = m_db.seed(60);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        if (!textGroup.isValid()) {
            textGroup = 30;
            m_db.exec(QStringLiteral("DELETE FROM TextGroups WHERE %1 = ?").arg(m_db.quote(QStringLiteral("Key"))),
                      {textGroup});
            error = m_db.insertRow(QStringLiteral("TextGroups"),
                                   {{QStringLiteral("Key"), textGroup}, {QStringLiteral("Value"), QStringLiteral("EIGENE")}});
            QVERIFY2(error.isEmpty(), qPrintable(error));
        }
        const QUuid articleId = m_db.data.pool.first().id;
        const QString text = QStringLiteral("Größe %1 🔩").arg(textGroup.toString());
        error = m_db.exec(QStringLiteral("DELETE FROM Texts WHERE ArticleId = ?"), {articleId});
        if (error.isEmpty())
            error = m_db.insertRow(QStringLiteral("Texts"), {{QStringLiteral("ArticleId"), articleId},
                                                             {QStringLiteral("LanguageId"), 234},
                                                             {QStringLiteral("TextGroupId"), textGroup},
                                                             {QStringLiteral("TextTypeId"), 377},
                                                             {QStringLiteral("Text"), text}});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // The other articles' texts come in the same load.
        QList<QUuid> ids;
        for (const ArticleGenerator::Article &a : m_db.data.pool)
            ids.append(a.id);
        Orvelo_Artikel_Db_Object table;
        table.setConnection(m_db.connection);
        QList<Orvelo_Artikel> loaded;
        QVERIFY2(table.selectByIds(ids, loaded, !batchLoad), qPrintable(table.lastError()));
        // Every detail definition of the article in one load, as an export
        // batch loads them.
        OV_DynamicDbObject details;
        details.setConnection(m_db.connection);
        OV_DynamicDbObject::MasterList masters;
        for (Orvelo_Artikel &a : loaded)
            masters.append(&a);
        if (batchLoad)
            QVERIFY2(details.loadDetailLists(masters, OV_DataObjectManager::instance()->dataDef(QStringLiteral("article"))),
                     qPrintable(details.lastError()));
        const auto found = std::find_if(loaded.cbegin(), loaded.cend(),
                                        [&articleId](const Orvelo_Artikel &a) { return a.id() == articleId; });
        QVERIFY(found != loaded.cend());
        const auto textsOf = [&found](const QString &groupDef) {
            QStringList texts;
            const int number = OV_DataObjectManager::instance()->dataDefNo(groupDef, 0);
            for (const OV_GroupItem &group : found->groupsOf(number)) {
                for (const OrveloItem &entry : group.items())
                    texts.append(entry.value(QStringLiteral("Text")).toString());
            }
            return texts;
        };
        QCOMPARE(textsOf(QStringLiteral("ArtikelTextGroup")), inArticleTexts ? QStringList{text} : QStringList());
        QCOMPARE(textsOf(QStringLiteral("MedienTextGroup")), inMediaTexts ? QStringList{text} : QStringList());
        for (const Orvelo_Artikel &other : std::as_const(loaded)) {
            if (other.id() != articleId)
                QVERIFY(!other.groupsOf(OV_DataObjectManager::instance()->dataDefNo(QStringLiteral("ArtikelTextGroup"), 0))
                             .isEmpty());
        }
    }

    // The statement of a detail load restricts the link to the article, and
    // the server's plan for it names an index of the table.
    void readByArticle()
    {
        IV_REQUIRE_NO_PROBLEM(m_problem);
        QFETCH(QString, definition);
        const OV_DataDef def = OV_DataObjectManager::instance()->dataDef(definition);
        OV_DynamicDbObject loader;
        loader.setConnection(m_db.connection);
        OV_DynamicDbObject *table = loader.tableObjectForDataDef(definition);
        QVERIFY(table);
        const QString created = m_db.createTable(table->tableName());
        QVERIFY2(created.isEmpty(), qPrintable(created));

        const QStringList columns = linkColumns(def);
        QVERIFY(!columns.isEmpty());
        const int masters = 3;
        const QString sql = table->selectByValuesSql(columns, table->tableDef().detailWhereDefId(), masters);
        const qsizetype where = sql.indexOf(QLatin1String(" WHERE "));
        QVERIFY2(where > 0, qPrintable(sql));
        // The condition takes a link column (the first one: an index can
        // start with it); rows of further link columns are sorted out after
        // the read.
        const QString condition = sql.mid(where);
        QVERIFY2(std::any_of(columns.cbegin(), columns.cend(),
                             [&](const QString &column) { return condition.contains(m_db.quote(column)); }),
                 qPrintable(sql));

        // The plan: values of the link columns' types, as the load binds them.
        QVariantList values;
        const int placeholders = int(sql.count(QLatin1Char('?')));
        for (int i = 0; i < placeholders; ++i)
            values.append(i % 2 ? QVariant(QUuid::createUuid()) : QVariant(i));
        bool indexed = false;
        const QStringList plan = planOf(m_db, sql, values, &indexed);
        QVERIFY2(indexed, qPrintable(plan.join(QStringLiteral("; ")) + QStringLiteral("\n") + sql));
    }
};

// Saving with history writes the rows of one change to the history table and
// reads them back by the change's id: that read must not scan the history,
// which grows with every save. A database made before the index gets it when
// the schema is brought up to date.
class TestHistoryChangeIndex : public QObject
{
    Q_OBJECT

    ExportDb m_db;
    QString m_problem;

    Orvelo_DB_BaseObject *historyOf(const QString &table, std::unique_ptr<Orvelo_DB_BaseObject> &owner)
    {
        Orvelo_DB_BaseObject *object = OV_TableObjects::instance(table);
        if (!object) {
            owner.reset(OV_DataObjectManager::instance()->createDbObject(table));
            object = owner.get();
        }
        if (!object)
            return nullptr;
        object->setConnection(m_db.connection);
        return object->historyObject();
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_problem = m_db.setUp(QStringLiteral("historychange"));
        IV_REQUIRE_NO_PROBLEM(m_problem);
    }

    void cleanupTestCase() { m_db.tearDown(); }

    void changeIndex_data()
    {
        QTest::addColumn<QString>("table");
        for (const char *table : {"Article", "ArticlePublishState", "Texts", "Prices", "Medien", "GroupMapEntry"})
            QTest::newRow(table) << QString::fromLatin1(table);
    }

    void changeIndex()
    {
        IV_REQUIRE_NO_PROBLEM(m_problem);
        QFETCH(QString, table);
        const QString created = m_db.createTable(table);
        QVERIFY2(created.isEmpty(), qPrintable(created));
        std::unique_ptr<Orvelo_DB_BaseObject> owner;
        Orvelo_DB_BaseObject *history = historyOf(table, owner);
        QVERIFY(history);
        const QString historyTable = history->tableName();
        const QString index = table + QStringLiteral("_changeid_idx");
        const auto indexes = [&]() {
            OV_SchemaInspector inspector(m_db.connection.database(), m_db.fixture.dialect());
            const OV_Result<QSet<QString>> names = inspector.indexNames(QString(), historyTable);
            return names ? names.value() : QSet<QString>{QStringLiteral("(unreadable: %1)").arg(names.errorMessage())};
        };
        QVERIFY2(indexes().contains(index), qPrintable(indexes().values().join(QLatin1Char(' '))));

        const QString read = QStringLiteral("SELECT * FROM %1 WHERE %2 = ?")
                                 .arg(m_db.quote(historyTable), m_db.quote(QStringLiteral("ChangeId")));
        bool indexed = false;
        QStringList plan = planOf(m_db, read, {QUuid::createUuid()}, &indexed);
        QVERIFY2(indexed, qPrintable(plan.join(QStringLiteral("; "))));

        // An older database: the index is missing until the schema check.
        const bool sqlite = m_db.connection.dialectKind() == OV_SqlDialect::Sqlite;
        const QString drop = sqlite ? QStringLiteral("DROP INDEX %1").arg(m_db.quote(index))
                                    : QStringLiteral("DROP INDEX %1 ON %2").arg(m_db.quote(index), m_db.quote(historyTable));
        const QString dropped = m_db.exec(drop);
        QVERIFY2(dropped.isEmpty(), qPrintable(dropped));
        QVERIFY(!indexes().contains(index));
        Orvelo_Db_Creator creator(m_db.connection);
        QVERIFY2(creator.createIndex(history), qPrintable(creator.lastError()));
        QVERIFY(indexes().contains(index));
        plan = planOf(m_db, read, {QUuid::createUuid()}, &indexed);
        QVERIFY2(indexed, qPrintable(plan.join(QStringLiteral("; "))));
    }
};

IV_TEST_CLASS(TestExportDetailReads)
IV_TEST_CLASS(TestHistoryChangeIndex)
#include "tst_export_detail_reads.moc"
