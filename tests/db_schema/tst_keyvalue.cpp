/*
 * Exercises the key/value lookup tables: the object kept per name, the built-in rows, writing
 * through syncRows and the cached reverse lookup of keysByValue. The whole class shares one
 * database, opened in initTestCase and dropped in cleanupTestCase, and the objects from forName
 * outlive a single test. Tests that write therefore work on a table name of their own. freshTable
 * gets the object and creates its table, while stored reads the rows back with plain SQL, so that
 * a write is not checked by the code that made it.
 */
#include "TestMain.h"

#include "BackendFixture.h"
#include "SchemaTestSupport.h"

#include "db/Orvelo_Db_Creator.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/tables/OV_KeyValue_Db_Object.h"

#include <QSet>
#include <QSqlQuery>
#include <QTest>

using namespace SchemaTestSupport;

// A name given to forName stays registered for later tests, and keysByValue keeps its first
// successful answer. A new test needs an unused name, and KvUnknown must not be passed to forName
// anywhere in this process.
class TestKeyValueTables : public QObject
{
    Q_OBJECT

    BackendFixture fixture;
    Orvelo_DB_Connection connection;

    // The table's rows as Key -> Value, read back through SQL.
    QHash<int, QString> stored(const QString &table)
    {
        QSqlQuery query(connection.database());
        QHash<int, QString> rows;
        // A failing SELECT gives an empty hash, the same as an empty table. Callers compare with
        // the rows they expect, so a missing table still shows up as a difference.
        if (!query.exec(QStringLiteral("SELECT ") + fixture.dialect().quote(QStringLiteral("Key")) + QLatin1Char(',')
                        + fixture.dialect().quote(QStringLiteral("Value")) + QStringLiteral(" FROM ")
                        + fixture.dialect().quote(table)))
            return rows;
        while (query.next())
            rows.insert(query.value(0).toInt(), query.value(1).toString());
        return rows;
    }

    // A lookup table of its own for a test, created empty.
    OV_KeyValue_Db_Object *freshTable(const QString &name)
    {
        OV_KeyValue_Db_Object *table = OV_KeyValue_Db_Object::forName(name);
        table->setConnection(connection);
        Orvelo_Db_Creator creator(connection);
        // A failed creation is only logged and the object is returned all the same; the caller
        // notices when its syncRows fails.
        if (!creator.createTableIfMissing(table))
            qWarning() << creator.lastError();
        return table;
    }

private Q_SLOTS:
    void initTestCase()
    {
        fixture.setUp(QStringLiteral("schemakv"));
        IV_REQUIRE_BACKEND(fixture);
        // Static, so it holds for the whole process; it is set before the connection is opened.
        OV_SqlDialect::setSqlDialect(fixture.expectedKind());
        connection = fixture.open();
        QVERIFY2(connection.isOpen(), qPrintable(connection.lastError()));
    }

    void cleanupTestCase()
    {
        // Closed first, because the database is dropped in the next step.
        connection.close();
        fixture.tearDown();
    }

    void oneObjectPerName()
    {
        OV_KeyValue_Db_Object *first = OV_KeyValue_Db_Object::forName(QStringLiteral("KvOne"));
        // Compares pointers: a second call must give the same object, not an equal one.
        QCOMPARE(OV_KeyValue_Db_Object::forName(QStringLiteral("KvOne")), first);
        OV_KeyValue_Db_Object *other = OV_KeyValue_Db_Object::forName(QStringLiteral("KvTwo"));
        QVERIFY(other != first);
        QCOMPARE(other->tableName(), QStringLiteral("KvTwo"));
        // Each name its own definition, with the two columns only.
        QVERIFY(!other->tableDef().sharesDataWith(first->tableDef()));
        QCOMPARE(other->fieldsRef().size(), 2);
        QCOMPARE(other->tableDef().fieldId(QStringLiteral("Key")), 0);
        QCOMPARE(other->tableDef().fieldId(QStringLiteral("Value")), 1);
        // This is the limit that builtinLists holds the built-in texts against.
        QCOMPARE(other->tableDef().field(QStringLiteral("Value")).length(), 50);
    }

    void builtinLists_data()
    {
        // Each row names a table, its number of entries and one entry picked as a sample, so
        // ImportTriggers must have 5 rows with 260 standing for hotfolder.
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("ImportTriggers") << "ImportTriggers" << 5 << 260 << "hotfolder";
        QTest::newRow("TextGroups") << "TextGroups" << 2 << 20 << "MEDIENTEXTE";
        QTest::newRow("TextTypes") << "TextTypes" << 22 << 398 << "DATENNUTZUNG";
        QTest::newRow("GroupTypes") << "GroupTypes" << 2 << 359 << "System";
        QTest::newRow("MappingTypes") << "MappingTypes" << 2 << 20 << "Import Mapping";
        QTest::newRow("ImportActions") << "ImportActions" << 6 << 60 << "delProductsNotInMaster";
        QTest::newRow("ExportModes") << "ExportModes" << 3 << 0 << "None";
        QTest::newRow("ExportStates") << "ExportStates" << 4 << 30 << "Refused";
        QTest::newRow("SusTypes") << "SusTypes" << 35 << 122 << "productionWithReducedEnergyConsumption";
        QTest::newRow("EANTypes") << "EANTypes" << 6 << 15 << "NONPUBLICGLN";
        // An unknown name gives no rows. Looking up key 0 in the empty hash then yields an empty
        // string, which equals the expected one.
        QTest::newRow("unknown") << "Unknown" << 0 << 0 << "";
    }

    void builtinLists()
    {
        QFETCH(QString, table);
        QFETCH(int, count);
        QFETCH(int, key);
        QFETCH(QString, value);
        const QHash<int, QString> rows = OV_KeyValue_Db_Object::builtinRows(table);
        QCOMPARE(rows.size(), count);
        QCOMPARE(rows.value(key), value);
        // A longer text would not fit the Value column, which is declared with length 50.
        for (const QString &text : rows)
            QVERIFY(text.size() <= 50);
    }

    void sustainabilityMaps()
    {
        const auto &keys = OV_KeyValue_Db_Object::sustainabilityTypeKeys();
        const auto &names = OV_KeyValue_Db_Object::sustainabilityTypeNames();
        QCOMPARE(keys.size(), 35);
        QCOMPARE(names.size(), 35);
        QVERIFY(!names.contains(130));
        // 100 to 135 are 36 numbers; without 130 that leaves the 35 entries counted above. Going
        // from key to name and back must end at the same key, which also shows that no two keys
        // share a name.
        for (int key = 100; key <= 135; ++key) {
            if (key != 130)
                QCOMPARE(keys.value(names.value(key)), key);
        }
        QCOMPARE(keys.value(QStringLiteral("safetyDataSheet")), 135);
    }

    void syncRowsInsertsAndReplaces()
    {
        OV_KeyValue_Db_Object *table = freshTable(QStringLiteral("KvSync"));
        QVERIFY2(table->syncRows({{1, QStringLiteral("one")}, {2, QStringLiteral("two")}}), qPrintable(table->lastError()));
        QCOMPARE(stored(QStringLiteral("KvSync")), (QHash<int, QString>{{1, "one"}, {2, "two"}}));
        // A changed text comes back, a missing key is added, a row outside the list stays.
        QSqlDatabase db = connection.database();
        // Written past syncRows to stand for a row the list does not know. Without a column list,
        // the values rely on the order Key, Value.
        QCOMPARE(BackendFixture::exec(db, QStringLiteral("INSERT INTO ") + fixture.dialect().quote(QStringLiteral("KvSync"))
                                              + QStringLiteral(" VALUES (99,'extra')")),
                 QString());
        QCOMPARE(BackendFixture::exec(db, QStringLiteral("UPDATE ") + fixture.dialect().quote(QStringLiteral("KvSync"))
                                              + QStringLiteral(" SET ") + fixture.dialect().quote(QStringLiteral("Value"))
                                              + QStringLiteral("='changed' WHERE ") + fixture.dialect().quote(QStringLiteral("Key"))
                                              + QStringLiteral("=2")),
                 QString());
        // Key 1 is left out of this list and must survive, 2 goes from 'changed' back to 'two', 3
        // is new, and 99 is not touched.
        QVERIFY2(table->syncRows({{2, QStringLiteral("two")}, {3, QStringLiteral("three")}}), qPrintable(table->lastError()));
        QCOMPARE(stored(QStringLiteral("KvSync")),
                 (QHash<int, QString>{{1, "one"}, {2, "two"}, {3, "three"}, {99, "extra"}}));
    }

    void syncRowsFailsOnAMissingTable()
    {
        // forName makes the object only. With no table in the database, syncRows has to return
        // false and leave a message.
        OV_KeyValue_Db_Object *table = OV_KeyValue_Db_Object::forName(QStringLiteral("KvNeverCreated"));
        table->setConnection(connection);
        QVERIFY(!table->syncRows({{1, QStringLiteral("one")}}));
        QVERIFY(!table->lastError().isEmpty());
    }

    void keysByValueIsReadOnce()
    {
        // Never given to forName: nothing read, nothing cached, nothing made.
        QCOMPARE(OV_KeyValue_Db_Object::keysByValue(QStringLiteral("KvUnknown")), (QHash<QString, int>()));
        QVERIFY(!OV_KeyValue_Db_Object::registered(QStringLiteral("KvUnknown")));

        OV_KeyValue_Db_Object *table = freshTable(QStringLiteral("KvCache"));
        QVERIFY(table->syncRows({{386, QStringLiteral("UEBERSCHRIFT")}, {398, QStringLiteral("DATENNUTZUNG")}}));
        // This first successful read fills the cache.
        const QHash<QString, int> first = OV_KeyValue_Db_Object::keysByValue(QStringLiteral("KvCache"));
        QCOMPARE(first, (QHash<QString, int>{{"UEBERSCHRIFT", 386}, {"DATENNUTZUNG", 398}}));
        // Rows written later are not seen in this process.
        QVERIFY(table->syncRows({{400, QStringLiteral("NEU")}}));
        // Key 400 is in the table by now, yet the answer is still the one from before. Code that
        // needs the full list must write its rows before the first lookup.
        QCOMPARE(OV_KeyValue_Db_Object::keysByValue(QStringLiteral("KvCache")), first);
    }

    // A read that fails (table not there yet) leaves nothing cached.
    void keysByValueRetriesAfterAFailedRead()
    {
        OV_KeyValue_Db_Object *late = OV_KeyValue_Db_Object::forName(QStringLiteral("KvLate"));
        late->setConnection(connection);
        QCOMPARE(OV_KeyValue_Db_Object::keysByValue(QStringLiteral("KvLate")), (QHash<QString, int>()));
        // forName hands back the object already held in late, so this adds just the missing table.
        OV_KeyValue_Db_Object *table = freshTable(QStringLiteral("KvLate"));
        QVERIFY2(table->syncRows({{7, QStringLiteral("SIEBEN")}}), qPrintable(table->lastError()));
        // The same call that came back empty above now reads the database again and finds the row.
        QCOMPARE(OV_KeyValue_Db_Object::keysByValue(QStringLiteral("KvLate")), (QHash<QString, int>{{"SIEBEN", 7}}));
    }
};

IV_TEST_CLASS(TestKeyValueTables)
#include "tst_keyvalue.moc"
