// The import-support tables on the run's back end: mappings by type and id,
// suppliers by name, the light name lists of constraints and replace lists,
// and the import log with its entries.

#include "TablesFixture.h"
#include "TestMain.h"

#include "core/QtCompat.h"
#include "db/tables/OV_ImportConstraint_Db_Object.h"
#include "db/tables/OV_ImportLogEntry_Db_Object.h"
#include "db/tables/OV_ImportLog_Db_Object.h"
#include "db/tables/OV_ImportReplaceList_Db_Object.h"
#include "db/tables/OV_Mapping_Db_Object.h"
#include "db/tables/OV_Supplier_DB_Object.h"

#include <QDateTime>
#include <QTest>
#include <QUuid>

// Stores rows through the table objects and reads them back by their where definitions, checking
// contents, order and the keys that the database enforces. The fixture is set up once with all
// table objects, and before each test it is emptied and given the mapping types 10 and 20 again,
// so tests do not depend on each other's rows. Small builders supply rows with the basic fields
// set and fresh ids; a test then changes just the fields it is about. Tests with a data slot run
// once per data row, each time on emptied tables.
class TestImportTables : public QObject
{
    Q_OBJECT
    TablesFixture tables;
    // Kept from the one setup call and looked at by init() before it touches the tables.
    QString problem;
    // These objects are handed to the fixture by address and used directly by the tests, so they
    // have to live as long as the test class.
    OV_Mapping_Db_Object mappings;
    OV_Supplier_DB_Object suppliers;
    OV_ImportConstraint_Db_Object constraints;
    OV_ImportReplaceList_Db_Object replaceLists;
    OV_ImportLog_Db_Object logs;
    OV_ImportLogEntry_Db_Object entries;

    // Midnight, used as the zero point: the log tests place their times as seconds from it, so
    // results can be read as hours or offsets.
    const QDateTime day = QDateTime(QDate(2024, 3, 10), QTime(0, 0));

    // The id is new at each call, so two mappings with the same name are still separate rows. The
    // type must be one that init() added, or the insert is refused.
    OrveloItem mapping(int type, const QString &name, const QByteArray &json = QByteArrayLiteral("{}"))
    {
        OrveloItem item;
        item.setValue(OV_Mapping_Db_Object::FieldId, QUuid::createUuid());
        item.setValue(OV_Mapping_Db_Object::FieldMappingTypeId, type);
        item.setValue(OV_Mapping_Db_Object::FieldName, name);
        item.setValue(OV_Mapping_Db_Object::FieldArticleType, 100);
        item.setValue(OV_Mapping_Db_Object::FieldFixLengthFile, false);
        item.setValue(OV_Mapping_Db_Object::FieldJson, json);
        return item;
    }
    // Describes a run that has just begun: counts are 0, it is not completed, and the end time is
    // left unset. Each call makes a new id, which a caller reads back from the item when entries
    // have to refer to it.
    OrveloItem logRun(const QUuid &profile, const QDateTime &start)
    {
        OrveloItem run;
        run.setValue(OV_ImportLog_Db_Object::FieldId, QUuid::createUuid());
        run.setValue(OV_ImportLog_Db_Object::FieldProfileId, profile);
        run.setValue(OV_ImportLog_Db_Object::FieldProfileName, QStringLiteral("profile"));
        run.setValue(OV_ImportLog_Db_Object::FieldStartDateTime, start);
        run.setValue(OV_ImportLog_Db_Object::FieldFileCount, 0);
        run.setValue(OV_ImportLog_Db_Object::FieldErrorCount, 0);
        run.setValue(OV_ImportLog_Db_Object::FieldCompleted, false);
        return run;
    }
    // The run's id comes as a QVariant so that the value held by a run item can be passed on
    // without conversion; a plain QUuid works as well. End time and counts stay unset, to be
    // filled by a later update.
    OrveloItem logEntry(const QVariant &logId, int sequence, const QUuid &mappingId, const QDateTime &start)
    {
        OrveloItem entry;
        entry.setValue(OV_ImportLogEntry_Db_Object::FieldId, QUuid::createUuid());
        entry.setValue(OV_ImportLogEntry_Db_Object::FieldImportLogId, logId);
        entry.setValue(OV_ImportLogEntry_Db_Object::FieldSequence, sequence);
        entry.setValue(OV_ImportLogEntry_Db_Object::FieldMappingId, mappingId);
        entry.setValue(OV_ImportLogEntry_Db_Object::FieldFileFound, true);
        entry.setValue(OV_ImportLogEntry_Db_Object::FieldStartDateTime, start);
        return entry;
    }
    // Sorts the names, so a comparison says which rows were found and nothing about the order in
    // which they came.
    static QStringList names(const QList<OrveloItem> &items, int fieldId)
    {
        QStringList result;
        for (const OrveloItem &item : items)
            result.append(item.value(fieldId).toString());
        result.sort();
        return result;
    }

private Q_SLOTS:
    void initTestCase()
    {
        problem = tables.setUp(QStringLiteral("tablesA_import"),
                               {&mappings, &suppliers, &constraints, &replaceLists, &logs, &entries});
    }
    void init()
    {
        IV_REQUIRE_TABLES(problem);
        tables.clear();
        // These have to be in place before a mapping is stored, because the type of a mapping must
        // be a key of this table. Type 30 is left out, and mappingKeys() relies on that.
        QVERIFY2(tables.addReference(QStringLiteral("MappingTypes"), 10), qPrintable(tables.lastError));
        QVERIFY2(tables.addReference(QStringLiteral("MappingTypes"), 20), qPrintable(tables.lastError));
    }
    void cleanupTestCase() { tables.tearDown(); }

    // Where definition 1 picks one mapping type, -1 all; 0 one mapping.
    void mappingsByType_data()
    {
        QTest::addColumn<int>("whereDefId");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QStringList>("expected");
        // The single value is bound to the mapping type. Type 20 has two of the three stored
        // mappings, type 10 has one.
        QTest::newRow("import mappings") << int(OV_Mapping_Db_Object::WhereByMappingType) << QVariantList{20}
                                         << QStringList{QStringLiteral("in a"), QStringLiteral("in b")};
        QTest::newRow("export mappings") << int(OV_Mapping_Db_Object::WhereByMappingType) << QVariantList{10}
                                         << QStringList{QStringLiteral("out")};
        // No where definition takes no values, so the list is empty.
        QTest::newRow("all") << -1 << QVariantList()
                             << QStringList{QStringLiteral("in a"), QStringLiteral("in b"), QStringLiteral("out")};
    }
    void mappingsByType()
    {
        QFETCH(int, whereDefId);
        QFETCH(QVariantList, values);
        QFETCH(QStringList, expected);
        QVERIFY2(mappings.insert({mapping(20, QStringLiteral("in a")), mapping(20, QStringLiteral("in b")),
                                  mapping(10, QStringLiteral("out"))}),
                 qPrintable(mappings.lastError()));
        const QList<OrveloItem> rows = mappings.select(values, whereDefId);
        // An empty list could also come from a failed query, so the error text is checked before
        // the names.
        QVERIFY2(mappings.lastError().isEmpty(), qPrintable(mappings.lastError()));
        QCOMPARE(names(rows, OV_Mapping_Db_Object::FieldName), expected);
    }

    // The whole definition travels in Json; a document beyond 64 KB fits.
    void mappingById()
    {
        // The text is 11 + 100,000 + 2 = 100,013 bytes long, well over the 65,536 bytes of a 64 KB
        // column.
        QByteArray json = "{\"fields\":\"" + QByteArray(100000, 'x') + "\"}";
        const OrveloItem stored = mapping(20, QStringLiteral("big"), json);
        QVERIFY2(mappings.insertItem(stored), qPrintable(mappings.lastError()));
        // A second row makes sure that the lookup really selects by id; with one row a query
        // without a condition would pass too.
        QVERIFY(mappings.insertItem(mapping(20, QStringLiteral("other"))));
        const QList<OrveloItem> rows =
            mappings.select({stored.value(OV_Mapping_Db_Object::FieldId)}, OV_Mapping_Db_Object::WhereById);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value(OV_Mapping_Db_Object::FieldJson).toByteArray(), json);
        QCOMPARE(rows.first().value(OV_Mapping_Db_Object::FieldMappingTypeId).toInt(), 20);
    }

    // Mapping names need not be unique; a type that is not a key of
    // MappingTypes is refused, and a type in use cannot be deleted.
    void mappingKeys()
    {
        // The two mappings share their name but differ in type and id.
        QVERIFY(mappings.insertItem(mapping(10, QStringLiteral("same"))));
        QVERIFY2(mappings.insertItem(mapping(20, QStringLiteral("same"))), qPrintable(mappings.lastError()));
        QVERIFY(!mappings.insertItem(mapping(30, QStringLiteral("no such type"))));
        // The first mapping above still uses type 10, so the statement must fail; exec() reports
        // that as a text that is not empty.
        QVERIFY(!tables.exec(QStringLiteral("DELETE FROM ") + tables.quote(QStringLiteral("MappingTypes"))
                             + QStringLiteral(" WHERE ") + tables.quote(QStringLiteral("Key")) + QStringLiteral(" = 10"))
                     .isEmpty());
        // Both mappings named "same" are still there: the refused insert added nothing, and the
        // refused delete took no mapping with it.
        QCOMPARE(tables.count(QStringLiteral("Mappings")), 2);
    }

    // A supplier is found by company, first and last name together only.
    void supplierByName_data()
    {
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<int>("found");
        QTest::newRow("all three") << QVariantList{QStringLiteral("ACME"), QStringLiteral("Ada"), QStringLiteral("Lovelace")} << 1;
        QTest::newRow("other company") << QVariantList{QStringLiteral("ACME2"), QStringLiteral("Ada"), QStringLiteral("Lovelace")} << 0;
        // Bob and Lovelace are both stored, but in different rows. Finding nothing shows that the
        // parts have to match within one supplier; the next row does the same with Ada and Byron.
        QTest::newRow("other first name") << QVariantList{QStringLiteral("ACME"), QStringLiteral("Bob"), QStringLiteral("Lovelace")} << 0;
        QTest::newRow("other last name") << QVariantList{QStringLiteral("ACME"), QStringLiteral("Ada"), QStringLiteral("Byron")} << 0;
    }
    void supplierByName()
    {
        QFETCH(QVariantList, values);
        QFETCH(int, found);
        QList<OV_Supplier> rows;
        // Stores two suppliers of one company, Ada Lovelace and Bob Byron, so the company alone
        // would match both.
        for (const QString &first : {QStringLiteral("Ada"), QStringLiteral("Bob")}) {
            OV_Supplier supplier;
            supplier.setValue(OV_Supplier_DB_Object::FieldId, QUuid::createUuid());
            supplier.setValue(OV_Supplier_DB_Object::FieldCompany, QStringLiteral("ACME"));
            supplier.setValue(OV_Supplier_DB_Object::FieldFirstname, first);
            supplier.setValue(OV_Supplier_DB_Object::FieldLastname, first == QLatin1String("Ada")
                                                                        ? QStringLiteral("Lovelace")
                                                                        : QStringLiteral("Byron"));
            rows.append(supplier);
        }
        QVERIFY2(suppliers.insert(rows), qPrintable(suppliers.lastError()));
        QCOMPARE(suppliers.select(values, OV_Supplier_DB_Object::WhereByName).size(), found);
        // The row at index 1 is Bob Byron, the second one built by the loop.
        const QList<OV_Supplier> byId =
            suppliers.select({rows.at(1).value(OV_Supplier_DB_Object::FieldId)}, OV_Supplier_DB_Object::WhereById);
        QCOMPARE(byId.size(), 1);
        QCOMPARE(byId.first().value(OV_Supplier_DB_Object::FieldLastname).toString(), QStringLiteral("Byron"));
    }

    // Constraints and replace lists: the light list (5) carries Name and Id
    // only, the row by id (6) everything; names are unique.
    void namedLists_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("constraints") << QStringLiteral("ImportConstrains");
        QTest::newRow("replace lists") << QStringLiteral("ImportReplaceLists");
    }
    void namedLists()
    {
        QFETCH(QString, table);
        const bool isConstraint = table == QLatin1String("ImportConstrains");
        // The two tables have different classes, so one arm is cast to the shared base; the other
        // then converts to it and both yield a reference to the member itself, not a copy.
        Orvelo_DB_Object<OrveloItem> &object = isConstraint ? static_cast<Orvelo_DB_Object<OrveloItem> &>(constraints)
                                                            : replaceLists;
        // The document sits under a different field id in each table. The conversion to int gives
        // the two enum values a common type.
        const int jsonId = isConstraint ? int(OV_ImportConstraint_Db_Object::FieldJson)
                                        : int(OV_ImportReplaceList_Db_Object::FieldJson);
        const QByteArray json = QByteArrayLiteral("{\"entries\":[],\"version\":\"1.0\"}");
        QList<OrveloItem> rows;
        for (const QString &name : {QStringLiteral("one"), QStringLiteral("two")}) {
            OrveloItem row;
            // Both tables keep the id under 356 and the name under 357, which lets one test body
            // serve them both.
            row.setValue(356, QUuid::createUuid());
            row.setValue(357, name);
            row.setValue(jsonId, json);
            // This field belongs to the replace lists alone, so it is neither set nor checked for
            // constraints.
            if (!isConstraint)
                row.setValue(OV_ImportReplaceList_Db_Object::FieldOtherwise, QStringLiteral("else"));
            rows.append(row);
        }
        QVERIFY2(object.insert(rows), qPrintable(object.lastError()));

        // The constant of the constraint class is used for both objects here and in the lookup by
        // id below. The two tables must therefore keep the same numbers for these where
        // definitions.
        const QList<OrveloItem> light = object.select({}, OV_ImportConstraint_Db_Object::WhereNameList);
        QCOMPARE(names(light, 357), (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
        for (const OrveloItem &row : light) {
            QVERIFY(!row.value(356).toUuid().isNull());
            // The document was stored for both rows, so null here means that the list did not load
            // it. A caller that needs it has to read the row by id.
            QVERIFY(Qt5Compat::isNull(row.value(jsonId)));
            QVERIFY(Qt5Compat::isNull(row.value(358)));
        }
        const QList<OrveloItem> full = object.select({rows.first().value(356)}, OV_ImportConstraint_Db_Object::WhereById);
        QCOMPARE(full.size(), 1);
        QCOMPARE(full.first().value(jsonId).toByteArray(), json);
        if (!isConstraint)
            QCOMPARE(full.first().value(OV_ImportReplaceList_Db_Object::FieldOtherwise).toString(), QStringLiteral("else"));

        // The copy gets a new id, so the name "one" is the only value that can clash and the
        // refusal must come from the unique name.
        OrveloItem clash = rows.first();
        clash.setValue(356, QUuid::createUuid());
        QVERIFY(!object.insertItem(clash));
        // The two rows of the first insert remain, and the refused one left nothing behind.
        QCOMPARE(tables.count(table), 2);
    }

    // A JSON document above 64 KiB (a replace list of 1,000 pairs, a
    // constraint with many conditions) is stored whole, as a wide mapping is.
    void largeJsonStored_data()
    {
        QTest::addColumn<bool>("isConstraint");
        QTest::newRow("constraints") << true;
        QTest::newRow("replace lists") << false;
    }
    void largeJsonStored()
    {
        QFETCH(bool, isConstraint);
        QByteArray json = QByteArrayLiteral("{\"replaceStrings\": [");
        // The loop is bound by size, not by count: it stops at the first pair that brings the text
        // to 100,000 bytes or more. The number replaces both placeholders of a pair, so the first
        // one maps "von 0" to "nach 0" and no key occurs twice.
        for (int i = 0; json.size() < 100000; ++i)
            json += QByteArrayLiteral("{\"key\": \"von %1\", \"value\": \"nach %1\"},").replace("%1", QByteArray::number(i));
        // Each pair ends with a comma, so an empty object is put last to keep the array valid
        // JSON.
        json += QByteArrayLiteral("{}]}");
        Orvelo_DB_Object<OrveloItem> &object = isConstraint ? static_cast<Orvelo_DB_Object<OrveloItem> &>(constraints)
                                                            : replaceLists;
        const int jsonId = isConstraint ? int(OV_ImportConstraint_Db_Object::FieldJson)
                                        : int(OV_ImportReplaceList_Db_Object::FieldJson);
        OrveloItem row;
        row.setValue(356, QUuid::createUuid());
        row.setValue(357, QStringLiteral("large"));
        row.setValue(jsonId, json);
        QVERIFY2(object.insert({row}), qPrintable(object.lastError()));
        const QList<OrveloItem> full = object.select({row.value(356)}, OV_ImportConstraint_Db_Object::WhereById);
        QCOMPARE(full.size(), 1);
        // Compared byte by byte, so a document that was cut off or written in another format
        // fails.
        QCOMPARE(full.first().value(jsonId).toByteArray(), json);
    }

    // Where definitions 0 and 1 list runs of a half-open range, newest first.
    void logRange_data()
    {
        QTest::addColumn<int>("whereDefId");
        QTest::addColumn<QList<int>>("expectedHours");
        // The hours are those of the stored runs counted from midnight. The run at 12 belongs to
        // the other profile and drops out when one profile is asked for.
        QTest::newRow("all profiles") << int(OV_ImportLog_Db_Object::WhereByStart) << QList<int>{23, 12, 0};
        QTest::newRow("one profile") << int(OV_ImportLog_Db_Object::WhereByProfileAndStart) << QList<int>{23, 0};
    }
    void logRange()
    {
        QFETCH(int, whereDefId);
        QFETCH(QList<int>, expectedHours);
        const QUuid profile = QUuid::createUuid();
        const QUuid other = QUuid::createUuid();
        const QDateTime next = day.addDays(1);
        // The last two runs test the borders: one starts exactly at the upper bound and one a
        // second before the lower bound, and neither may be listed. The run at the lower bound
        // itself must be.
        QList<OrveloItem> runs{logRun(profile, day), logRun(other, day.addSecs(12 * 3600)),
                               logRun(profile, day.addSecs(23 * 3600)), logRun(profile, next),
                               logRun(profile, day.addSecs(-1))};
        QVERIFY2(logs.insert(runs), qPrintable(logs.lastError()));
        QVariantList values{day, next};
        // The profile is bound before the two times, so it has to go to the front of the list.
        if (whereDefId == OV_ImportLog_Db_Object::WhereByProfileAndStart)
            values.prepend(profile);
        const QList<OrveloItem> rows = logs.select(values, whereDefId);
        QVERIFY2(logs.lastError().isEmpty(), qPrintable(logs.lastError()));
        QList<int> hours;
        // Whole hours from midnight, for example 82,800 / 3600 = 23. The run one second too early
        // would give -1 / 3600 = 0, and would then show up as a second 0 in the list.
        for (const OrveloItem &row : rows)
            hours.append(day.secsTo(row.value(OV_ImportLog_Db_Object::FieldStartDateTime).toDateTime()) / 3600);
        // The list is not sorted first, so this checks the order as well, newest run first.
        QCOMPARE(hours, expectedHours);
    }

    // A run is written in steps: the log row, its entries, each entry's end,
    // the run's end. Rows read back carry their values under ids from 0.
    void logRunInSteps()
    {
        const QUuid profile = QUuid::createUuid();
        const QUuid mappingId = QUuid::createUuid();
        OrveloItem run = logRun(profile, day);
        run.setValue(OV_ImportLog_Db_Object::FieldMissingFileCount, 1);
        QVERIFY2(logs.insertItem(run), qPrintable(logs.lastError()));
        const QVariant runId = run.value(OV_ImportLog_Db_Object::FieldId);
        // The entry with sequence 2 goes in first and has the earlier start. Reading by sequence
        // and reading newest first must both turn that order round, so neither check passes on
        // insertion order alone.
        QList<OrveloItem> steps{logEntry(runId, 2, mappingId, day.addSecs(60)),
                                logEntry(runId, 1, mappingId, day.addSecs(120))};
        steps[0].setValue(OV_ImportLogEntry_Db_Object::FieldFileFound, false);
        QVERIFY2(entries.insert(steps), qPrintable(entries.lastError()));

        // Only the second item, the one with sequence 1, gets an end. The same item that was
        // inserted is changed and passed to update(), so its id leads to the stored row.
        steps[1].setValue(OV_ImportLogEntry_Db_Object::FieldEndDateTime, day.addSecs(180));
        steps[1].setValue(OV_ImportLogEntry_Db_Object::FieldChangedArticles, 7);
        steps[1].setValue(OV_ImportLogEntry_Db_Object::FieldErrorCount, 3);
        QVERIFY2(entries.update({steps[1]}), qPrintable(entries.lastError()));
        // Closes the run after its entries, again on the item that was inserted. The missing file
        // count is not set again and must still be 1 when read back.
        run.setValue(OV_ImportLog_Db_Object::FieldEndDateTime, day.addSecs(200));
        run.setValue(OV_ImportLog_Db_Object::FieldErrorCount, 3);
        run.setValue(OV_ImportLog_Db_Object::FieldFileCount, 1);
        run.setValue(OV_ImportLog_Db_Object::FieldCompleted, true);
        QVERIFY2(logs.update({run}), qPrintable(logs.lastError()));

        const QList<OrveloItem> readRuns = logs.select({runId});
        QCOMPARE(readRuns.size(), 1);
        const OrveloItem &readRun = readRuns.first();
        QCOMPARE(readRun.value(OV_ImportLog_Db_Object::FieldId), runId);
        QCOMPARE(readRun.value(OV_ImportLog_Db_Object::FieldProfileId).toUuid(), profile);
        QCOMPARE(readRun.value(OV_ImportLog_Db_Object::FieldMissingFileCount).toInt(), 1);
        QCOMPARE(readRun.value(OV_ImportLog_Db_Object::FieldErrorCount).toInt(), 3);
        QCOMPARE(readRun.value(OV_ImportLog_Db_Object::FieldEndDateTime).toDateTime(), day.addSecs(200));
        QCOMPARE(readRun.value(OV_ImportLog_Db_Object::FieldCompleted).toBool(), true);

        // The run's entries by sequence; a mapping's entries newest first.
        const QList<OrveloItem> ofRun = entries.select({runId});
        // Called without a where definition, entries are found by the id of their run, whereas the
        // log table above finds a run by its own id.
        QCOMPARE(ofRun.size(), 2);
        QCOMPARE(ofRun.at(0).value(OV_ImportLogEntry_Db_Object::FieldSequence).toInt(), 1);
        QCOMPARE(ofRun.at(0).value(OV_ImportLogEntry_Db_Object::FieldChangedArticles).toInt(), 7);
        QCOMPARE(ofRun.at(0).value(OV_ImportLogEntry_Db_Object::FieldEndDateTime).toDateTime(), day.addSecs(180));
        // The entry that was not updated keeps the value from its insert.
        QCOMPARE(ofRun.at(1).value(OV_ImportLogEntry_Db_Object::FieldFileFound).toBool(), false);
        const QList<OrveloItem> ofMapping = entries.select({mappingId}, OV_ImportLogEntry_Db_Object::WhereByMapping);
        QCOMPARE(ofMapping.size(), 2);
        // Sequence 1 started at 120 seconds and sequence 2 at 60, so the newest entry is the one
        // with the lower sequence.
        QCOMPARE(ofMapping.at(0).value(OV_ImportLogEntry_Db_Object::FieldSequence).toInt(), 1);

        // Deleting the run deletes its entries.
        QVERIFY2(logs.deleteRecords(run), qPrintable(logs.lastError()));
        // The entries were not deleted by the test, so the zero shows that they went together with
        // their run.
        QCOMPARE(tables.count(QStringLiteral("ImportLogEntries")), 0);
    }

    // An entry of a run that does not exist is refused.
    void logEntryNeedsRun()
    {
        // Both ids are new, but the run's id is the one that matters: no log row has it.
        QVERIFY(!entries.insertItem(logEntry(QUuid::createUuid(), 1, QUuid::createUuid(), day)));
        QCOMPARE(tables.count(QStringLiteral("ImportLogEntries")), 0);
    }
};

IV_TEST_CLASS(TestImportTables)
#include "tst_import_tables.moc"
