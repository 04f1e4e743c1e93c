// The export loads the details of each batch of articles by their ids: every
// detail table of the article must be read through its link to the article
// (never the whole table), and the server must be able to answer that read
// from an index, so that a batch costs the same however large the tables are.

#include "ExportFixture.h"
#include "TestMain.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "core/datadef/OV_TableDefRegistry.h"
#include "db/OV_DynamicDbObject.h"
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
        QSqlQuery query(m_db.connection.database());
        const bool sqlite = m_db.connection.dialectKind() == OV_SqlDialect::Sqlite;
        QVERIFY2(query.prepare((sqlite ? QStringLiteral("EXPLAIN QUERY PLAN ") : QStringLiteral("EXPLAIN ")) + sql),
                 qPrintable(query.lastError().text()));
        const int placeholders = int(sql.count(QLatin1Char('?')));
        for (int i = 0; i < placeholders; ++i)
            query.bindValue(i, m_db.sqlValue(i % 2 ? QVariant(QUuid::createUuid()) : QVariant(i)));
        QVERIFY2(query.exec(), qPrintable(query.lastError().text() + QStringLiteral("\n") + sql));
        QStringList plan;
        bool indexed = false;
        bool scan = false;
        while (query.next()) {
            if (sqlite) {
                const QString step = query.value(QStringLiteral("detail")).toString();
                plan.append(step);
                indexed = indexed || step.contains(QLatin1String("USING"));
                scan = scan || (step.startsWith(QLatin1String("SCAN")) && !step.contains(QLatin1String("INDEX")));
            } else {
                const QString keys = query.value(QStringLiteral("possible_keys")).toString();
                plan.append(query.value(QStringLiteral("table")).toString() + QStringLiteral(": ") + keys);
                indexed = indexed || !keys.isEmpty();
            }
        }
        QVERIFY2(indexed && !scan, qPrintable(plan.join(QStringLiteral("; ")) + QStringLiteral("\n") + sql));
    }
};

IV_TEST_CLASS(TestExportDetailReads)
#include "tst_export_detail_reads.moc"
