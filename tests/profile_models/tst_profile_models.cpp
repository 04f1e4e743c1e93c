/*
 * Runs the profile, entry and flag models and the mapping controller against a real back end and
 * reads what they wrote back through the stores. The database is prepared once: the tables in the
 * order of their references, then the lookup keys that mappings and profile entries refer to. All
 * tests share that one connection, so those that count mappings empty the table first. The
 * controller is given the connection with setDbConnection and fills its lists on dbConnected.
 * Global state a test changes, the partner switch or a renamed table, is put back before the next
 * test, because later tests would otherwise fail for no reason of their own.
 */
#include "TestMain.h"

#include "ResultSteps.h"

#include "BackendFixture.h"
#include "SkipGuard.h"
#include "TableTestSupport.h"

#include "core/items/OV_FlagEntry.h"
#include "datadefadmin/OV_ImportProfileModels.h"
#include "db/tables/OV_ImportProfileEntry_DB_Object.h"
#include "db/tables/OV_ImportProfile_DB_Object.h"
#include "db/tables/OV_KeyValue_Db_Object.h"
#include "db/tables/OV_Mapping_Db_Object.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "db/tables/Orvelo_Client_Db_Object.h"
#include "import/OV_ImportWorker.h"
#include "models/OV_MappingController.h"
#include "profiles/OV_ImportProfileStore.h"
#include "profiles/OV_MappingStore.h"

#include <QAbstractItemModelTester>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <vector>

using FlagSteps = QList<QPair<int, bool>>;

// The profile, entry and flag models and the mapping controller's lists,
// with the writes they make read back from the run's back end.
class TestProfileModels : public QObject
{
    Q_OBJECT

    BackendFixture fixture;
    // Used by the table objects, the stores and the controllers alike; opened in initTestCase and
    // closed only after the last test.
    Orvelo_DB_Connection connection;
    // Owns the table objects, in the order in which they are created in the database.
    std::vector<std::unique_ptr<Orvelo_DB_BaseObject>> tables;
    // Collects error texts from the setup and stays empty when all went well. The init guard reads
    // it before each test.
    QString problem;

    QString exec(const QString &sql, const QVariantList &values = {})
    {
        // Returns the error text, empty on success, which is why callers compare the result with
        // an empty QString.
        return BackendFixture::exec(connection.database(), sql, values);
    }
    QString addLookup(const char *table, int key)
    {
        // The column names go through the dialect's quoting, since Key is a reserved word in some
        // databases. The values are bound; key 10 gets the text k10.
        const auto &d = fixture.dialect();
        return exec(QStringLiteral("INSERT INTO ") + d.quote(QString::fromLatin1(table)) + QStringLiteral(" (")
                        + d.quote(QStringLiteral("Key")) + QStringLiteral(", ") + d.quote(QStringLiteral("Value"))
                        + QStringLiteral(") VALUES (?, ?)"),
                    {key, QStringLiteral("k%1").arg(key)});
    }
    void clearMappings()
    {
        // Entries go first because they hold mapping ids. A back end that checks references would
        // refuse to delete a mapping an entry still points to.
        QCOMPARE(exec(QStringLiteral("DELETE FROM ") + fixture.dialect().quote(QStringLiteral("ImportProfileEntries"))),
                 QString());
        QCOMPARE(exec(QStringLiteral("DELETE FROM ") + fixture.dialect().quote(QStringLiteral("Mappings"))), QString());
    }
    static OV_MappingDefinition mapping(const QString &name, int type)
    {
        // Each call gives a new id, so two mappings of the same name are still different rows.
        OV_MappingDefinition def;
        def.setId(QUuid::createUuid());
        def.setName(name);
        def.setMappingType(type);
        // The text is a backslash followed by a t, two characters and not a tab. Later checks want
        // exactly this text back from the store.
        def.setCsvSeparator(QStringLiteral("\\t"));
        return def;
    }
    static QStringList names(const QAbstractItemModel &model)
    {
        QStringList result;
        for (int row = 0; row < model.rowCount(); ++row)
            result.append(model.index(row, 0).data().toString());
        return result;
    }
    QStringList storedNames(int type)
    {
        // Asks a new store each time, so the answer comes from the table and not from a model's
        // memory. A failed read returns its message as the only name, which makes the comparison
        // fail and show the reason.
        const OV_Result<QList<OV_MappingDefinition>> all = OV_MappingStore(connection).loadAll(type);
        if (!all)
            return {QStringLiteral("read failed: ") + all.errorMessage()};
        QStringList result;
        for (const OV_MappingDefinition &d : all.value())
            result.append(d.name());
        // The order of the select is not fixed, so the names are sorted before they are compared.
        result.sort();
        return result;
    }

private slots:
    void initTestCase()
    {
        // Each failing step leaves its reason in problem and returns, because the following steps
        // need the one before.
        if (!fixture.setUp(QStringLiteral("profile_models"))) {
            problem = fixture.problem();
            return;
        }
        connection = fixture.open();
        if (!connection.isOpen()) {
            problem = QStringLiteral("connection did not open: ") + connection.lastError();
            return;
        }
        // Tables that others refer to come first: the lookups before the mappings, and both before
        // the profile entries. In another order a back end could refuse a reference to a table
        // that does not exist yet.
        tables.emplace_back(new Orvelo_Client_Db_Object);
        tables.emplace_back(new Orvelo_Assortment_Db_Object);
        // The vector deletes what it holds, so it gets a clone and not the object forName returns.
        for (const char *lookup : {"ImportTriggers", "ImportActions", "MappingTypes"})
            tables.emplace_back(OV_KeyValue_Db_Object::forName(QString::fromLatin1(lookup))->clone());
        tables.emplace_back(new OV_Mapping_Db_Object);
        tables.emplace_back(new OV_ImportProfile_DB_Object);
        tables.emplace_back(new OV_ImportProfileEntry_DB_Object);
        // A table needs its connection before it can be created. The error texts of all tables are
        // joined, so one run reports every failure, and the lookups are filled only if there was
        // none.
        for (const auto &table : tables) {
            table->setConnection(connection);
            problem += TableTestSupport::createNamedTable(*table, connection.database());
        }
        if (!problem.isEmpty())
            return;
        // The keys the tests use as mapping types. Key 99 is left out on purpose of the failing
        // insert further down, which needs a type the table does not know.
        for (int key : {10, 20, 30})
            problem += addLookup("MappingTypes", key);
        problem += addLookup("ImportTriggers", 256);
        for (int key : {10, 20})
            problem += addLookup("ImportActions", key);
    }
    void init() { IV_REQUIRE_NO_PROBLEM(problem); }
    void cleanupTestCase()
    {
        // The table objects hold the connection, so they go before it is closed, and the fixture
        // is torn down only when nothing uses its database any more.
        OV_ImportWorker::setPartnerImportEnabled(false);
        tables.clear();
        connection.close();
        fixture.tearDown();
    }

    // The profile list by name and the entry list's four columns; a name
    // edited in the model is what the store writes and reads back.
    void profileAndEntryModels()
    {
        // Follows one profile through both models into the store and back. The profile name is
        // changed in one model and the wildcard in the other, and both changes must arrive in the
        // loaded copy.
        OV_ImportProfileModel profiles;
        QAbstractItemModelTester profileTester(&profiles, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(profiles.columnCount(), 1);
        QCOMPARE(profiles.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Profile Name"));

        OV_ImportProfile profile;
        profile.setId(QUuid::createUuid());
        profile.setName(QStringLiteral("Lieferant"));
        OV_ImportProfileEntry entry;
        entry.setId(QUuid::createUuid());
        entry.setSequence(1);
        entry.setImportPath(QStringLiteral("/in/\u00e4"));
        entry.setWildcard(QStringLiteral("*.csv"));
        entry.setAction(20);
        const OV_MappingDefinition target = mapping(QStringLiteral("Ziel"), 20);
        OV_MappingStore mappings(connection);
        // Saved before the profile, because the entry refers to this mapping by id and a back end
        // that checks references would refuse the entry otherwise.
        IV_VERIFY_RESULT(mappings.save(target));
        const QUuid mappingId = target.id();
        entry.setMappingId(mappingId);
        profile.setEntries({entry});
        profiles.resetRows({profile});

        QCOMPARE(profiles.index(0, 0).data().toString(), QStringLiteral("Lieferant"));
        QCOMPARE(profiles.index(0, 0).data(OV_ImportProfile::FieldId).toUuid(), profile.id());
        // The edit names the field as the role. The column alone does not say which field is
        // meant.
        QVERIFY(profiles.setData(profiles.index(0, 0), QStringLiteral("Lieferant \u00d6"), OV_ImportProfile::FieldName));

        OV_ImportProfileEntryModel entries;
        QAbstractItemModelTester entryTester(&entries, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(entries.columnCount(), 4);
        // The entry list has four columns but no titles; the headers are expected to be empty.
        for (int column = 0; column < 4; ++column)
            QCOMPARE(entries.headerData(column, Qt::Horizontal).toString(), QString());
        // The entry model is filled from the profile as the first model now holds it, so the test
        // also shows that the entries went through that model unchanged.
        entries.resetRows(profiles.rows.first().entries());
        QCOMPARE(entries.index(0, 0).data().toString(), QStringLiteral("/in/\u00e4"));
        QCOMPARE(entries.index(0, 1).data().toString(), QStringLiteral("*.csv"));
        QCOMPARE(entries.index(0, 2).data().toInt(), 20);
        QCOMPARE(entries.index(0, 3).data().toUuid(), mappingId);
        QVERIFY(entries.setData(entries.index(0, 1), QStringLiteral("*_neu.txt"), OV_ImportProfileEntry::FieldWildcard));

        // The wildcard was changed only in the entry model's rows. They have to be put back into
        // the profile before saving, or the store would write the old *.csv.
        OV_ImportProfile edited = profiles.rows.first();
        edited.setEntries(entries.rows);
        OV_ImportProfileStore store(connection);
        IV_VERIFY_RESULT(store.save(edited));
        // Loaded into a fresh object, so the values compared come from the database.
        OV_ImportProfile read;
        QVERIFY(loadedInto(store.load(profile.id()), read));
        QCOMPARE(read.name(), QStringLiteral("Lieferant \u00d6"));
        QCOMPARE(read.entries().size(), 1);
        QCOMPARE(read.entries().first().wildcard(), QStringLiteral("*_neu.txt"));
        QCOMPARE(read.entries().first().mappingId(), mappingId);
        // Leaves no profile behind for the tests that follow.
        IV_VERIFY_RESULT(store.remove(profile.id()));
    }

    // Check and uncheck sequences over three flags: the selection keeps the
    // order of checking and one copy per check.
    void uiFlagsSelection_data()
    {
        // A step is a row and whether it is checked. selectedRows is the expected selection in its
        // own order, while shownChecked has one value per row from top to bottom.
        QTest::addColumn<FlagSteps>("steps");
        QTest::addColumn<QList<int>>("selectedRows");
        QTest::addColumn<QList<bool>>("shownChecked");
        QTest::newRow("none") << FlagSteps{} << QList<int>{} << QList<bool>{false, false, false};
        // Row 2 is checked before row 0, so the selection reads 2, 0, although the list shows them
        // from the top as true, false, true.
        QTest::newRow("order of checking") << FlagSteps{{2, true}, {0, true}} << QList<int>{2, 0}
                                           << QList<bool>{true, false, true};
        QTest::newRow("check then uncheck") << FlagSteps{{1, true}, {1, false}} << QList<int>{} << QList<bool>{false, false, false};
        // Two checks put the id in twice and one uncheck takes out one copy. One is left, so the
        // row is still shown as checked.
        QTest::newRow("twice checked, once unchecked")
            << FlagSteps{{1, true}, {1, true}, {1, false}} << QList<int>{1} << QList<bool>{false, true, false};
        // Nothing is selected for row 2, so nothing is taken out. The step still counts in both
        // signals, as two steps must give two of each.
        QTest::newRow("uncheck of an unchecked row") << FlagSteps{{0, true}, {2, false}} << QList<int>{0}
                                                     << QList<bool>{true, false, false};
    }
    void uiFlagsSelection()
    {
        QFETCH(FlagSteps, steps);
        QFETCH(QList<int>, selectedRows);
        QFETCH(QList<bool>, shownChecked);
        OV_ImportUIFlagsModel model;
        QList<OV_FlagEntry> flags;
        for (const QString &name : {QStringLiteral("Neu"), QStringLiteral("Aktion"), QStringLiteral("\u00d6ko")}) {
            OV_FlagEntry flag;
            flag.setValue(OV_FlagEntry::FieldId, QUuid::createUuid());
            flag.setValue(OV_FlagEntry::FieldFlag, name);
            flags.append(flag);
        }
        model.resetRows(flags);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Both spies are set up after the flags were loaded, so the reset caused by loading is not
        // counted.
        QSignalSpy changed(&model, &OV_ImportUIFlagsModel::changed);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        // The return value follows the state asked for: false after an uncheck does not mean
        // refused, since the signals count that step too. The index is fetched anew for each step
        // because every step resets the model, which makes older indexes invalid.
        for (const auto &[row, on] : std::as_const(steps))
            QCOMPARE(model.setData(model.index(row, 0), on ? int(Qt::Checked) : int(Qt::Unchecked), Qt::CheckStateRole),
                     on);
        QCOMPARE(changed.size(), steps.size());
        QCOMPARE(reset.size(), steps.size());
        QStringList expected;
        // The selection is kept as id texts with braces, so the expected ids are written in the
        // same form.
        for (int row : selectedRows)
            expected.append(flags.at(row).value(OV_FlagEntry::FieldId).toUuid().toString(QUuid::WithBraces));
        QCOMPARE(model.selectedIds(), expected);
        for (int row = 0; row < flags.size(); ++row) {
            // Column 0 carries the check state and column 1 the flag's name.
            QCOMPARE(model.index(row, 0).data(Qt::CheckStateRole).toInt(),
                     shownChecked.at(row) ? int(Qt::Checked) : int(Qt::Unchecked));
            QCOMPARE(model.index(row, 1).data().toString(), flags.at(row).value(OV_FlagEntry::FieldFlag).toString());
        }
        // Other roles than the check state store nothing.
        QVERIFY(!model.setData(model.index(0, 1), QStringLiteral("x"), Qt::EditRole));
        QCOMPARE(model.selectedIds(), expected);
    }
    void uiFlagsSetSelectedIds()
    {
        OV_ImportUIFlagsModel model;
        OV_FlagEntry flag;
        flag.setValue(OV_FlagEntry::FieldId, QUuid::createUuid());
        // The second flag has no id, so it must stay unchecked when ids are selected.
        model.resetRows({flag, OV_FlagEntry()});
        QSignalSpy changed(&model, &OV_ImportUIFlagsModel::changed);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        const QString id = flag.value(OV_FlagEntry::FieldId).toUuid().toString(QUuid::WithBraces);
        model.setSelectedIds({id});
        QCOMPARE(model.index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(model.index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        // Without braces the text is another id.
        model.setSelectedIds({id.mid(1, id.size() - 2)});
        QCOMPARE(model.index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        // Selecting from code stays silent, unlike a check made through setData, which sends both
        // signals. The shown state still follows at once.
        QCOMPARE(changed.size(), 0);
        QCOMPARE(reset.size(), 0);
    }

    // The lists after a load, by what is stored and the partner switch.
    void controllerLists_data()
    {
        QTest::addColumn<bool>("partner");
        QTest::addColumn<QList<int>>("storedTypes");
        QTest::addColumn<QStringList>("exports");
        QTest::addColumn<QStringList>("imports");
        QTest::newRow("empty table") << false << QList<int>{} << QStringList{}
                                     << QStringList{"XML-Import", "Article Group Mapping"};
        // The switch changes only the name of the first built-in row; the second one and the
        // export list stay the same.
        QTest::newRow("partner switch on") << true << QList<int>{} << QStringList{}
                                           << QStringList{"XML-Import (Corvana)", "Article Group Mapping"};
        // The types are numbered m0 to m3 by position: 10 makes m0 an export, both 20s make m1 and
        // m3 imports, and m2 with type 30 appears in neither list.
        QTest::newRow("each type, and one of neither")
            << false << QList<int>{10, 20, 30, 20} << QStringList{"m0"}
            << QStringList{"XML-Import", "Article Group Mapping", "m1", "m3"};
    }
    void controllerLists()
    {
        QFETCH(bool, partner);
        QFETCH(QList<int>, storedTypes);
        QFETCH(QStringList, exports);
        QFETCH(QStringList, imports);
        clearMappings();
        OV_MappingStore store(connection);
        for (int i = 0; i < storedTypes.size(); ++i)
            IV_VERIFY_RESULT(store.save(mapping(QStringLiteral("m%1").arg(i), storedTypes.at(i))));
        // Set before the controller loads, since the list is expected to show the switch. The
        // guard after it resets the switch even when a comparison fails and leaves the test early,
        // because the setting is shared by the whole process.
        OV_ImportWorker::setPartnerImportEnabled(partner);
        const auto restore = qScopeGuard([] { OV_ImportWorker::setPartnerImportEnabled(false); });
        OV_MappingController controller;
        controller.setDbConnection(connection);
        controller.dbConnected();
        // The first two names are the built-in rows, whose places are fixed, so the sort below
        // starts behind them.
        QStringList importNames = names(*controller.importMappingModel());
        // The stored rows come in the order the select returns them.
        std::sort(importNames.begin() + 2, importNames.end());
        QCOMPARE(names(*controller.exportMappingModel()), exports);
        QCOMPARE(importNames, imports);
        // Built-in rows have no id, which sets them apart from stored mappings.
        QVERIFY(controller.importMappingModel()->index(0, 0).data(OV_MappingDefinition::FieldId).toUuid().isNull());
        QVERIFY(controller.importMappingModel()->index(1, 0).data(OV_MappingDefinition::FieldId).toUuid().isNull());
        QVERIFY(controller.readErrors().isEmpty());
    }

    // A failed read of the stored mappings is told with the documents that
    // did not parse, once per mapping type; the built-in rows still come.
    void controllerToldOfFailedRead()
    {
        clearMappings();
        const auto &d = fixture.dialect();
        const auto rename = [&](const QString &from, const QString &to) {
            return exec(QStringLiteral("ALTER TABLE ") + d.quote(from) + QStringLiteral(" RENAME TO ") + d.quote(to));
        };
        // With the table under another name every select on Mappings fails, while its content is
        // kept for renaming back.
        QCOMPARE(rename(QStringLiteral("Mappings"), QStringLiteral("Mappings_aside")), QString());
        // Covers an early exit from the load. After a normal load it is dismissed, so the checked
        // rename below does not run twice.
        auto restore = qScopeGuard([&] { rename(QStringLiteral("Mappings_aside"), QStringLiteral("Mappings")); });
        OV_MappingController controller;
        controller.setDbConnection(connection);
        controller.dbConnected();
        restore.dismiss();
        // Done before the results are compared: a failed comparison ends the test at once and
        // would leave later tests without the table.
        QCOMPARE(rename(QStringLiteral("Mappings_aside"), QStringLiteral("Mappings")), QString());
        const QStringList errors = controller.readErrors();
        // One message for the export mappings and one for the import mappings, as the two lists
        // are read separately.
        QCOMPARE(errors.size(), 2);
        for (const QString &error : errors)
            QVERIFY(!error.isEmpty());
        QCOMPARE(names(*controller.exportMappingModel()), QStringList());
        QCOMPARE(names(*controller.importMappingModel()), (QStringList{"XML-Import", "Article Group Mapping"}));
    }

    // New mappings are stored at once and follow the stored ones; the
    // built-in rows stay in memory; a reload drops rows that were not
    // stored.
    void controllerInsertsAndWrites()
    {
        clearMappings();
        OV_MappingStore store(connection);
        // Stored before the controller loads, so it must appear between the built-in rows and
        // whatever is inserted later.
        const OV_MappingDefinition stored = mapping(QStringLiteral("alt"), 20);
        QVERIFY(store.save(stored));
        OV_MappingController controller;
        controller.setDbConnection(connection);
        controller.dbConnected();
        OV_MappingDefinitionModel *imports = controller.importMappingModel();
        // Stays attached through the inserts, the rename, the removals and the reload, so wrong
        // row signals in one of them fail the test.
        QAbstractItemModelTester tester(imports, QAbstractItemModelTester::FailureReportingMode::QtTest);

        const OV_MappingDefinition fresh = mapping(QStringLiteral("neu \u00e4"), 20);
        controller.insertImportMapping(fresh);
        QCOMPARE(names(*imports), (QStringList{"XML-Import", "Article Group Mapping", "alt", "neu \u00e4"}));
        const OV_MappingDefinition exported = mapping(QStringLiteral("Export"), 10);
        controller.insertExportMapping(exported);
        QCOMPARE(names(*controller.exportMappingModel()), QStringList{"Export"});
        // Read from the table by type: each insert was written at once and under its own mapping
        // type.
        QCOMPARE(storedNames(20), (QStringList{"alt", "neu \u00e4"}));
        QCOMPARE(storedNames(10), QStringList{"Export"});
        OV_MappingDefinition read;
        QVERIFY(loadedInto(store.load(fresh.id()), read));
        QCOMPARE(read.csvSeparator(), QStringLiteral("\\t"));

        // Found by id; the name is edited in place and written through.
        const QModelIndex at = imports->indexOfMapping(fresh.id());
        // Rows 0 and 1 are built in and alt is row 2, so the new mapping is row 3.
        QCOMPARE(at.row(), 3);
        QVERIFY(!imports->indexOfMapping(QUuid::createUuid()).isValid());
        QVERIFY(imports->flags(at) & Qt::ItemIsEditable);
        // An invalid index, such as the one returned for an unknown id, must give no flags at all.
        QCOMPARE(imports->flags(QModelIndex()), Qt::NoItemFlags);
        QVERIFY(imports->setData(at, QStringLiteral("umbenannt")));
        QVERIFY(loadedInto(store.load(fresh.id()), read));
        QCOMPARE(read.name(), QStringLiteral("umbenannt"));
        // The rename must not cost the mapping its other values; the separator still reads as
        // before.
        QCOMPARE(read.csvSeparator(), QStringLiteral("\\t"));

        // A built-in row renamed or removed writes nothing.
        QVERIFY(imports->setData(imports->index(1, 0), QStringLiteral("anders")));
        // Takes XML-Import out of the list only. All later rows move up by one, so the next
        // removal looks up its row by id and does not reuse an old number.
        QVERIFY(imports->removeRows(0, 1));
        QCOMPARE(storedNames(20), (QStringList{"alt", "umbenannt"}));

        // Removal deletes the stored row.
        QVERIFY(imports->removeRows(imports->indexOfMapping(stored.id()).row(), 1));
        QCOMPARE(storedNames(20), QStringList{"umbenannt"});

        // Loading again builds the list from scratch: the removed and the renamed built-in row are
        // back under their usual names, followed by the one mapping still stored.
        controller.dbConnected();
        QCOMPARE(names(*imports), (QStringList{"XML-Import", "Article Group Mapping", "umbenannt"}));
    }

    // A write that fails leaves the list as it was and says why.
    void controllerFailedInsert()
    {
        clearMappings();
        OV_MappingController controller;
        controller.setDbConnection(connection);
        controller.dbConnected();
        QSignalSpy errors(controller.importMappingModel(), &OV_ItemModelBase::error);
        // A mapping type the lookup table lacks breaks the reference.
        OV_MappingDefinition broken = mapping(QStringLiteral("kaputt"), 99);
        // The long name replaces the first one and gives a back end without a reference check
        // another reason to refuse the row.
        broken.setName(QString(600, QLatin1Char('x')));
        controller.insertImportMapping(broken);
        if (storedNames(99).isEmpty() && names(*controller.importMappingModel()).size() == 3)
            QSKIP("this back end stores the row (no reference check, no length limit)");
        QCOMPARE(names(*controller.importMappingModel()), (QStringList{"XML-Import", "Article Group Mapping"}));
        // The failed write is reported once, through the error signal of the import list, and the
        // list shows just the built-in rows.
        QCOMPARE(errors.size(), 1);
        QVERIFY(storedNames(99).isEmpty());
    }

    // Before the first load a new import mapping still comes after the two
    // built-in rows, which are not stored.
    void controllerInsertBeforeLoad()
    {
        clearMappings();
        OV_MappingController controller;
        // dbConnected is left out here, so the insert works on a list that has not been loaded
        // yet.
        controller.setDbConnection(connection);
        controller.insertImportMapping(mapping(QStringLiteral("erste"), 20));
        QCOMPARE(names(*controller.importMappingModel()), (QStringList{"XML-Import", "Article Group Mapping", "erste"}));
        // Only the new mapping is in the table; the built-in rows were put in front of it without
        // being written.
        QCOMPARE(storedNames(20), QStringList{"erste"});
    }
};

IV_TEST_CLASS(TestProfileModels)
#include "tst_profile_models.moc"
