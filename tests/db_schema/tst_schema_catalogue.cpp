#include "TestMain.h"

#include "BackendFixture.h"
#include "SchemaTestSupport.h"

#include "core/datadef/OV_IndexDef.h"
#include "db/OV_DynamicDbObject.h"
#include "db/Orvelo_DB_BaseObject.h"
#include "db/Orvelo_Db_Creator.h"
#include "db/dialect/OV_SqlDialect.h"

#include <QSqlDatabase>
#include <QTest>

using namespace SchemaTestSupport;

// A run reads the columns and indexes of a whole schema at once: what it
// changes or creates is read again, what another schema holds is not taken
// for the table of the same name.
class TestSchemaCatalogue : public QObject
{
    Q_OBJECT

    BackendFixture fixture;
    Orvelo_DB_Connection connection;

    QString q(const QString &name) const { return fixture.dialect().quote(name); }

    // The table with its key columns only (main database or schema).
    QString createKeyOnly(const Orvelo_DB_BaseObject &table, bool inSchema)
    {
        QStringList columns;
        QStringList names;
        for (const OV_SqlField &field : table.tableDef().primaryKey()) {
            columns << fixture.dialect().columnSql(field);
            names << q(field.name());
        }
        const QString name = inSchema ? fixture.classTable(table.tableName()) : q(table.tableName());
        return BackendFixture::exec(connection.database(), QStringLiteral("CREATE TABLE ") + name + QStringLiteral(" (")
                                                               + columns.join(QLatin1Char(','))
                                                               + QStringLiteral(", PRIMARY KEY (")
                                                               + names.join(QLatin1Char(',')) + QStringLiteral("))"));
    }

    // The table with every declared column, no index.
    QString createWhole(const Orvelo_DB_BaseObject &table, bool inSchema)
    {
        QStringList columns;
        for (const OV_SqlField &field : table.tableDef().fields())
            columns << fixture.dialect().columnSql(field);
        const QString name = inSchema ? fixture.classTable(table.tableName()) : q(table.tableName());
        return BackendFixture::exec(connection.database(), QStringLiteral("CREATE TABLE ") + name + QStringLiteral(" (")
                                                               + columns.join(QLatin1Char(',')) + QLatin1Char(')'));
    }

    // Each table, then the history companions runOn adds.
    static QList<Orvelo_DB_BaseObject *> withHistories(const QList<Orvelo_DB_BaseObject *> &tables)
    {
        QList<Orvelo_DB_BaseObject *> all;
        for (Orvelo_DB_BaseObject *table : tables) {
            all << table;
            if (qobject_cast<OV_DynamicDbObject *>(table) && table->tableDef().createHistory())
                all << table->historyObject();
        }
        return all;
    }

private Q_SLOTS:
    void init()
    {
        fixture.setUp(QStringLiteral("schemacat"));
        IV_REQUIRE_BACKEND(fixture);
        const QString opened = openWithDialect(fixture, connection);
        QVERIFY2(opened.isEmpty(), qPrintable(opened));
        // As the controller's run: the schema first.
        Orvelo_Db_Creator schema(connection);
        QVERIFY2(schema.createDatabase(), qPrintable(schema.lastError()));
    }

    void cleanup() { closeAndTearDown(fixture, connection); }

    void runBringsEveryTableToItsDefinition_data()
    {
        // Which table (by position in availableTables) is there before the
        // run with its key columns only, and where a whole copy of it stands
        // that the run must not take for it.
        QTest::addColumn<int>("oldTable");
        QTest::addColumn<int>("wholeCopyInOtherSchema");
        QTest::newRow("new database") << -1 << -1;
        QTest::newRow("old main table missing columns and indexes") << 0 << -1;
        QTest::newRow("old declared table with history") << 2 << -1;
        QTest::newRow("old main table, whole one in the class-system schema") << 0 << 0;
        QTest::newRow("old class-system table, whole one in the main database") << 4 << 4;
    }

    void runBringsEveryTableToItsDefinition()
    {
        QFETCH(int, oldTable);
        QFETCH(int, wholeCopyInOtherSchema);
        const QList<Orvelo_DB_BaseObject *> list = availableTables(connection);
        QCOMPARE(list.size(), 5);
        for (Orvelo_DB_BaseObject *table : list)
            QVERIFY(table);
        QCOMPARE(list.at(4)->tableName(), QStringLiteral("sys_class_system_tu_pr"));
        const auto inSchema = [](const Orvelo_DB_BaseObject *table) {
            return table->tableName().startsWith(QStringLiteral("sys_class_"));
        };
        if (oldTable >= 0)
            QCOMPARE(createKeyOnly(*list.at(oldTable), inSchema(list.at(oldTable))), QString());
        if (wholeCopyInOtherSchema >= 0) {
            const Orvelo_DB_BaseObject *table = list.at(wholeCopyInOtherSchema);
            QCOMPARE(createWhole(*table, !inSchema(table)), QString());
        }

        Orvelo_Db_Creator creator(connection);
        QVERIFY2(creator.beginTables(), qPrintable(creator.lastError()));
        QVERIFY2(runOn(creator, list), qPrintable(creator.lastError()));
        const QStringList firstPass = creator.ddlStatements();
        QVERIFY(!firstPass.isEmpty());

        for (Orvelo_DB_BaseObject *table : withHistories(list)) {
            const bool classSystem = table->usesEclassDatabase();
            const QHash<QString, QString> stored = columns(fixture, connection, table->tableName(), classSystem);
            for (const OV_SqlField &field : table->tableDef().fields())
                QVERIFY2(stored.contains(field.name()), qPrintable(table->tableName() + QLatin1Char('.') + field.name()));
            const QSet<QString> indexNames = indexes(fixture, connection, table->tableName(), classSystem);
            for (const OV_IndexDef &index : table->indexes())
                QVERIFY2(indexNames.contains(index.name()), qPrintable(table->tableName() + QLatin1Char(' ') + index.name()));
        }
        // The copy in the other schema is left as it was.
        if (wholeCopyInOtherSchema >= 0) {
            const Orvelo_DB_BaseObject *table = list.at(wholeCopyInOtherSchema);
            QCOMPARE(createdIndexes(fixture, connection, table->tableName(), !inSchema(table)), QSet<QString>());
        }

        // The same creator again: what it changed is read as it is now, so
        // nothing is added or created twice.
        QVERIFY2(runOn(creator, list), qPrintable(creator.lastError()));
        QCOMPARE(creator.ddlStatements(), firstPass);

        Orvelo_Db_Creator second(connection);
        QVERIFY2(second.beginTables(), qPrintable(second.lastError()));
        QVERIFY2(runOn(second, list), qPrintable(second.lastError()));
        QCOMPARE(second.ddlStatements(), QStringList());
    }
};

IV_TEST_CLASS(TestSchemaCatalogue)
#include "tst_schema_catalogue.moc"
