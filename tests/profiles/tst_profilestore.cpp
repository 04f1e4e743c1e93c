/*
 * Runs mapping definitions, import profiles, constraints and replace lists against a real database
 * and checks what comes back. initTestCase() opens one connection, creates the tables, fills the
 * lookups and hands the connection to the shared mapping controller; the tests then build their
 * own stores and table objects on that connection. A setup failure is kept as text and looked at
 * before each test instead of being raised at once. Rows get fresh ids and many of them stay
 * stored until the end, so checks go by id and not by the number of rows in a table.
 */
#include "TestMain.h"

#include "ResultSteps.h"

#include "ArticleGenerator.h"
#include "BackendFixture.h"
#include "SkipGuard.h"
#include "TableTestSupport.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/Orvelo_Client.h"
#include "db/tables/OV_ImportConstraint_Db_Object.h"
#include "db/tables/OV_ImportProfileEntry_DB_Object.h"
#include "db/tables/OV_ImportProfile_DB_Object.h"
#include "db/tables/OV_ImportReplaceList_Db_Object.h"
#include "db/tables/OV_KeyValue_Db_Object.h"
#include "db/tables/OV_Mapping_Db_Object.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "db/tables/Orvelo_Client_Db_Object.h"
#include "import/OV_ImportMappingController.h"
#include "profiles/OV_ImportProfileStore.h"
#include "profiles/OV_MapEntryFiller.h"
#include "profiles/OV_MappingStore.h"

#include <QTest>

#include <memory>
#include <vector>

// Mapping definitions and import profiles stored through their table
// objects on the run's back end.
class TestProfileStore : public QObject
{
    Q_OBJECT

    BackendFixture fixture;
    // Opened once in initTestCase() and passed to the tables, the stores and the controller, so
    // the tests see each other's rows.
    Orvelo_DB_Connection connection;
    // Owns the table objects in creation order. createTables() walks the list from front to back,
    // so the position of an element matters.
    std::vector<std::unique_ptr<Orvelo_DB_BaseObject>> tables;
    // Error text gathered during setup; empty means that setup worked.
    QString problem;
    // Id of the client row written in initTestCase(). collect() needs it as the owner of its
    // assortment.
    QUuid clientId;

    QString sqlName(const QString &table) const { return fixture.dialect().quote(table); }
    // Returns the error text, empty on success, which is why callers compare it with QString() or
    // append it to problem.
    QString exec(const QString &sql, const QVariantList &values = {})
    {
        return BackendFixture::exec(connection.database(), sql, values);
    }
    // Counts rows straight from the table, without going through a store, so a test can tell one
    // row from two under the same id. The id is bound through the dialect's uuidValue() because
    // back ends need not keep a UUID in the same form.
    int count(const QString &table, const QUuid &id)
    {
        return BackendFixture::scalar(connection.database(),
                                      QStringLiteral("SELECT COUNT(*) FROM ") + sqlName(table) + QStringLiteral(" WHERE ")
                                          + fixture.dialect().quote(QStringLiteral("Id")) + QStringLiteral(" = ?"),
                                      {fixture.dialect().uuidValue(id)})
            .toInt();
    }
    // Adds one key with a made-up text, for example key 20 with "k20". The names are quoted by the
    // dialect, the values are bound.
    QString addLookup(const char *table, int key)
    {
        const auto &d = fixture.dialect();
        return exec(QStringLiteral("INSERT INTO ") + sqlName(QString::fromLatin1(table)) + QStringLiteral(" (")
                        + d.quote(QStringLiteral("Key")) + QStringLiteral(", ") + d.quote(QStringLiteral("Value"))
                        + QStringLiteral(") VALUES (?, ?)"),
                    {key, QStringLiteral("k%1").arg(key)});
    }
    // Stops at the first table that fails and returns its error; the tables after it are then
    // neither connected nor created.
    QString createTables()
    {
        for (const auto &table : tables) {
            table->setConnection(connection);
            const QString error = TableTestSupport::createNamedTable(*table, connection.database());
            if (!error.isEmpty())
                return error;
        }
        return QString();
    }

    // Builds a definition with one column and one entry tied to it. Each call draws a new id, so
    // two calls with the same name still give two separate mappings.
    static OV_MappingDefinition mapping(const QString &name, int type)
    {
        OV_MappingDefinition def;
        def.setId(QUuid::createUuid());
        def.setName(name);
        def.setDescription(name + QStringLiteral(" \u2013 Beschreibung"));
        def.setEncoding(QStringLiteral("Windows-1252"));
        def.setMappingType(type);
        def.setArticleType(300);
        def.setArticlePackagingType(2000);
        def.setCsvSeparator(QStringLiteral(";"));
        def.setQuoted(true);
        def.setStartRow(1);
        // No id is set here: the entry below reads ean.id(), so the tests rely on a
        // default-constructed column already having an id of its own.
        OV_ImportColumnDef ean;
        ean.setName(QStringLiteral("EAN"));
        ean.setPosition(0);
        def.setImportColumns({ean});
        ORVMapEntry entry;
        entry.setDataDefinition(QStringLiteral("EAN"));
        entry.setColumn(0);
        entry.setImportColumnId(ean.id());
        def.setMappingEntries({entry});
        return def;
    }

    // The sequence also goes into the wildcard, so entry(2, id) gets "*_2_ä.csv" and a mixed-up
    // entry shows in either field. The profile id is left unset, and a missing assortment stays a
    // null id.
    static OV_ImportProfileEntry entry(int sequence, const QUuid &mappingId, const QUuid &assortmentId = QUuid())
    {
        OV_ImportProfileEntry e;
        e.setId(QUuid::createUuid());
        e.setSequence(sequence);
        e.setMappingId(mappingId);
        e.setAssortmentId(assortmentId);
        // Must be one of the ImportActions keys added in initTestCase(), otherwise the entry
        // breaks its foreign key on save.
        e.setAction(20);
        e.setWildcard(QStringLiteral("*_%1_\u00e4.csv").arg(sequence));
        e.setCodec(QStringLiteral("UTF-8"));
        return e;
    }

private slots:
    // Failures are written to problem and end the function early, because the later steps need the
    // earlier ones: no tables without a connection, no lookup rows without tables.
    void initTestCase()
    {
        if (!fixture.setUp(QStringLiteral("profiles"))) {
            problem = fixture.problem();
            return;
        }
        connection = fixture.open();
        if (!connection.isOpen()) {
            problem = QStringLiteral("connection did not open: ") + connection.lastError();
            return;
        }
        // Tables that others refer to come first: clients before assortments, and the lookups
        // before the profile entries, whose action is held to ImportActions by a foreign key.
        tables.emplace_back(new Orvelo_Client_Db_Object);
        tables.emplace_back(new Orvelo_Assortment_Db_Object);
        // The vector deletes what it holds, so it takes a clone and not the object that forName()
        // hands out.
        for (const char *lookup : {"ImportTriggers", "ImportActions", "MappingTypes"})
            tables.emplace_back(OV_KeyValue_Db_Object::forName(QString::fromLatin1(lookup))->clone());
        tables.emplace_back(new OV_Mapping_Db_Object);
        tables.emplace_back(new OV_ImportProfile_DB_Object);
        tables.emplace_back(new OV_ImportProfileEntry_DB_Object);
        tables.emplace_back(new OV_ImportConstraint_Db_Object);
        tables.emplace_back(new OV_ImportReplaceList_Db_Object);
        problem = createTables();
        if (!problem.isEmpty())
            return;
        // From here on errors are appended, not assigned, so one failed insert does not hide
        // another. The two keys are the mapping types the tests use.
        for (int key : {10, 20})
            problem += addLookup("MappingTypes", key);
        // 256 is what a profile reads back when no trigger was set, 257 is the value
        // profileWithEntries() changes it to.
        for (int key : {256, 257})
            problem += addLookup("ImportTriggers", key);
        // 99 must stay out of this list: failedSaveWritesNothing() uses it as the action that does
        // not exist.
        for (int key : {10, 20, 30, 40, 50, 60})
            problem += addLookup("ImportActions", key);
        clientId = QUuid::createUuid();
        Orvelo_Client client;
        client.setId(clientId);
        client.setValue(Orvelo_Client::FieldClientId, QStringLiteral("K\u00fcnde"));
        Orvelo_Client_Db_Object clients;
        clients.setConnection(connection);
        if (!clients.insertItem(client))
            problem += clients.lastError();
        // The controller is reached through instance() and takes no connection in its later calls,
        // so saveConstraint() and addReplaceList() in the tests depend on this line having run.
        OV_ImportMappingController::instance()->setDbConnection(connection);
    }
    // Qt Test calls this before each test function and each of its data rows, so a setup problem
    // is reported there and no test body runs on a half-built database.
    void init() { IV_REQUIRE_NO_PROBLEM(problem); }
    // Goes in reverse order of setup: the table objects that were given the connection go first,
    // then the connection, then the database under it. It also runs after initTestCase() returned
    // early, when tables may be empty and the connection was never opened.
    void cleanupTestCase()
    {
        tables.clear();
        connection.close();
        fixture.tearDown();
    }

    // The names cover different risks: letters within Latin-1, a character that takes two UTF-16
    // units in a QString, characters outside Western code pages, and quotes, a comment sign and a
    // tab that would upset SQL put together from text.
    void mappingRoundTrip_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("type");
        QTest::newRow("umlauts") << "Lieferant M\u00fcller \u00c4\u00d6\u00dc\u00df" << 20;
        QTest::newRow("emoji") << "\U0001F69A Spedition" << 10;
        QTest::newRow("CJK") << "\u4f9b\u5e94\u5546" << 20;
        QTest::newRow("quotes and control") << "O'Brien \"x\"; --\t" << 20;
    }
    // Takes one mapping through its whole life: saved, read, saved again, listed by type, removed.
    void mappingRoundTrip()
    {
        QFETCH(QString, name);
        QFETCH(int, type);
        OV_MappingStore store(connection);
        OV_MappingDefinition def = mapping(name, type);
        IV_VERIFY_RESULT(store.save(def));

        OV_MappingDefinition read;
        QVERIFY(loadedInto(store.load(def.id()), read));
        QCOMPARE(read.name(), name);
        QCOMPARE(read.mappingType(), type);
        // -1 stands for a document that parsed; brokenStoredDocument() checks the opposite case.
        QCOMPARE(read.readErrorCode(), -1);
        // Comparing the whole document also covers what is not checked singly, such as the
        // columns, the entries and the CSV settings.
        QCOMPARE(read.jsonDocument(), def.jsonDocument());

        // Saved again under the same id: updated, not doubled.
        def.setDescription(QStringLiteral("ge\u00e4ndert \U0001F527"));
        def.setRowsToIgnore({2, 4});
        IV_VERIFY_RESULT(store.save(def));
        QCOMPARE(count(QStringLiteral("Mappings"), def.id()), 1);
        QVERIFY(loadedInto(store.load(def.id()), read));
        QCOMPARE(read.description(), QStringLiteral("ge\u00e4ndert \U0001F527"));
        // The parentheses are needed: the preprocessor does not treat braces as grouping, so the
        // comma in {2, 4} would otherwise split the macro's arguments.
        QCOMPARE(read.rowsToIgnore(), (QList<int>{2, 4}));

        // The list may hold mappings other than this one, so the test checks that each has the
        // requested type and that this id is among them, not how many there are.
        const OV_Result<QList<OV_MappingDefinition>> all = store.loadAll(type);
        IV_VERIFY_RESULT(all);
        bool listed = false;
        for (const OV_MappingDefinition &d : all.value()) {
            QCOMPARE(d.mappingType(), type);
            listed = listed || d.id() == def.id();
        }
        QVERIFY(listed);

        IV_VERIFY_RESULT(store.remove(def.id()));
        QVERIFY(foundNone(store.load(def.id())));
    }

    // A stored document that does not parse: the row still loads with its
    // plain columns, and says why the rest is missing.
    void brokenStoredDocument()
    {
        // Written through the table object because a store builds the document itself from a
        // definition and would not produce a broken one.
        OrveloItem row;
        const QUuid id = QUuid::createUuid();
        row.setValue(OV_Mapping_Db_Object::FieldId, id);
        row.setValue(OV_Mapping_Db_Object::FieldMappingTypeId, 20);
        row.setValue(OV_Mapping_Db_Object::FieldName, QStringLiteral("Kaputt \u00fc"));
        // Cut off inside a string, with neither the closing quote nor the closing brace, so no
        // JSON parser can accept it.
        row.setValue(OV_Mapping_Db_Object::FieldJson, QByteArray("{\"name\": \"abgeschnitten"));
        OV_Mapping_Db_Object table;
        table.setConnection(connection);
        QVERIFY2(table.insertItem(row), qPrintable(table.lastError()));
        OV_MappingStore store(connection);
        OV_MappingDefinition read;
        // Loading still counts as a success here; the damage is told by the definition's error
        // fields.
        QVERIFY(loadedInto(store.load(id), read));
        QCOMPARE(read.name(), QStringLiteral("Kaputt \u00fc"));
        QVERIFY(read.readErrorCode() != -1);
        // The error text has to name the mapping, and the raw bytes must come back unchanged, so
        // that the broken document can be found and looked at.
        QVERIFY(read.readError().contains(QStringLiteral("Kaputt \u00fc")));
        QCOMPARE(read.readErrorJson(), QByteArray("{\"name\": \"abgeschnitten"));
    }

    // Saves a profile with three entries, then saves it again with a shorter, changed list and
    // checks that the stored rows match the second list.
    void profileWithEntries()
    {
        OV_MappingStore mappings(connection);
        const OV_MappingDefinition def = mapping(QStringLiteral("Profil-Mapping"), 20);
        IV_VERIFY_RESULT(mappings.save(def));

        OV_ImportProfile profile;
        profile.setId(QUuid::createUuid());
        profile.setName(QStringLiteral("N\u00e4chtlicher Import \U0001F319"));
        profile.setImportPath(QStringLiteral("/daten/eing\u00e4nge"));
        profile.setEntries({entry(1, def.id()), entry(2, def.id()), entry(3, def.id())});
        OV_ImportProfileStore store(connection);
        IV_VERIFY_RESULT(store.save(profile));

        OV_ImportProfile read;
        QVERIFY(loadedInto(store.load(profile.id()), read));
        QCOMPARE(read.name(), profile.name());
        QCOMPARE(read.importPath(), profile.importPath());
        // Neither the trigger nor the active flag was set above, so these two lines pin down the
        // defaults of a new profile.
        QCOMPARE(read.importTrigger(), 256);
        QCOMPARE(read.active(), true);
        QList<OV_ImportProfileEntry> entries = read.entries();
        // The order in which entries are loaded is not relied on. Sorting puts them by sequence,
        // so index 0 holds sequence 1 and index 2 holds sequence 3.
        std::sort(entries.begin(), entries.end());
        QCOMPARE(entries.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(entries.at(i).sequence(), i + 1);
            // entry() sets no profile id, so this value must have been filled in on the way into
            // the profile or the database.
            QCOMPARE(entries.at(i).profileId(), profile.id());
            QCOMPARE(entries.at(i).mappingId(), def.id());
            QCOMPARE(entries.at(i).wildcard(), QStringLiteral("*_%1_\u00e4.csv").arg(i + 1));
        }

        // One entry dropped, one changed: the stored rows follow the list.
        QList<OV_ImportProfileEntry> changed = entries;
        // Removes sequence 2. What is left is sequence 1 at index 0, which gets the new wildcard,
        // and sequence 3 at index 1.
        changed.removeAt(1);
        changed[0].setWildcard(QStringLiteral("neu_\U0001F600.csv"));
        profile.setEntries(changed);
        profile.setImportTrigger(257);
        IV_VERIFY_RESULT(store.save(profile));
        QVERIFY(loadedInto(store.load(profile.id()), read));
        QCOMPARE(read.importTrigger(), 257);
        entries = read.entries();
        std::sort(entries.begin(), entries.end());
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries.at(0).wildcard(), QStringLiteral("neu_\U0001F600.csv"));
        // Still 3 and not 2: saving closes no gap in the sequences.
        QCOMPARE(entries.at(1).sequence(), 3);

        IV_VERIFY_RESULT(store.remove(profile.id()));
        QVERIFY(foundNone(store.load(profile.id())));
    }

    // A failing step leaves nothing behind: the profile row is rolled back
    // with the entries that could not be written.
    void failedSaveWritesNothing()
    {
        OV_MappingStore mappings(connection);
        const OV_MappingDefinition def = mapping(QStringLiteral("Rollback"), 20);
        QVERIFY(mappings.save(def));
        OV_ImportProfile profile;
        profile.setId(QUuid::createUuid());
        profile.setName(QStringLiteral("halb"));
        // An action the lookup table does not hold breaks the entry's
        // foreign key (SQLite: a missing entries table instead).
        OV_ImportProfileEntry bad = entry(1, def.id());
        bad.setAction(99);
        // Only the second entry has the unknown action. The profile and the first entry are valid,
        // so they could stay behind if the save were not undone as a whole.
        profile.setEntries({entry(0, def.id()), bad});
        OV_ImportProfileStore store(connection);
        const bool sqlite = BackendFixture::backend() == BackendFixture::Sqlite;
        // With the table renamed, the save cannot write its entries even where the unknown action
        // alone would not stop it.
        if (sqlite)
            QCOMPARE(exec(QStringLiteral("ALTER TABLE ") + sqlName(QStringLiteral("ImportProfileEntries"))
                          + QStringLiteral(" RENAME TO ") + sqlName(QStringLiteral("ImportProfileEntries_aside"))),
                     QString());
        // The result is kept and not checked yet. A failing QVERIFY returns from the function at
        // once, which would leave the table under its other name for the tests that follow.
        const OV_Result<> saved = store.save(profile);
        if (sqlite)
            QCOMPARE(exec(QStringLiteral("ALTER TABLE ") + sqlName(QStringLiteral("ImportProfileEntries_aside"))
                          + QStringLiteral(" RENAME TO ") + sqlName(QStringLiteral("ImportProfileEntries"))),
                     QString());
        QVERIFY(!saved);
        QVERIFY(!saved.errorMessage().isEmpty());
        // Asks the table directly, so the check does not depend on how the store reports a missing
        // profile.
        QCOMPARE(count(QStringLiteral("ImportProfiles"), profile.id()), 0);
        OV_ImportProfile read;
        QVERIFY(foundNone(store.load(profile.id())));
    }

    // A cell through its column's replace list or calculation, then into a
    // text field of the article.
    void fillThroughRules_data()
    {
        // The action picks replacing or calculating, the kind picks where the second operand comes
        // from. The op values follow from the rows: 0 adds, 2 multiplies, 3 divides.
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("op");
        QTest::addColumn<double>("constant");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("error");

        // Copied into int variables because the columns are declared as int and a data row must
        // stream exactly the declared type.
        const int replace = OV_ImportReplaceList::ReplaceStrings;
        const int calc = OV_ImportReplaceList::Calculate;
        const int constant = OV_ImportReplaceList::ConstantOperand;
        const int column = OV_ImportReplaceList::ColumnOperand;
        // A null string, not just an empty one: fillThroughRules() takes a null error as "this row
        // succeeds".
        const QString none;
        QTest::newRow("replace") << replace << 0 << 0 << 0.0 << "rot" << none << none << "red \u2764" << none;
        QTest::newRow("replace, no entry") << replace << 0 << 0 << 0.0 << "gr\u00fcn" << none << none << "gr\u00fcn"
                                           << none;
        // The format "," makes the comma the decimal sign: 3,5 times 2 is stored as "7", without a
        // decimal part.
        QTest::newRow("times constant, comma") << calc << constant << 2 << 2.0 << "3,5" << none << "," << "7" << none;
        // 1000000 + 234567 has seven digits. Qt's default of six significant digits would turn it
        // into 1.23457e+06, so this row guards the number formatting.
        QTest::newRow("full precision") << calc << constant << 0 << 1000000.0 << "234567" << none << none << "1234567"
                                        << none;
        // The message ends in a blank because the empty format string follows it.
        QTest::newRow("by zero") << calc << constant << 3 << 0.0 << "4" << none << none << none
                                 << "can not calculate value : 4 , format string : ";
        QTest::newRow("not a number") << calc << constant << 0 << 1.0 << "vier" << none << none << none
                                      << "can not calculate value : vier , format string : ";
        // The second operand comes from the other cell: 1.5 + 2.25 = 3.75. The constant 0.0 plays
        // no part.
        QTest::newRow("plus column") << calc << column << 0 << 0.0 << "1.5" << "2.25" << none << "3.75" << none;
        QTest::newRow("column by zero") << calc << column << 3 << 0.0 << "4" << "0" << none << none
                                        << "can not calculate values 4 and 0, operation: 3, format string : ";
    }
    // Stores a rule, ties a column to it and fills one article field from a two-cell row. The row
    // either stores the expected text or gives exactly one error and leaves the field out.
    void fillThroughRules()
    {
        QFETCH(int, action);
        QFETCH(int, kind);
        QFETCH(int, op);
        QFETCH(double, constant);
        QFETCH(QString, cell);
        QFETCH(QString, second);
        QFETCH(QString, format);
        QFETCH(QString, stored);
        QFETCH(QString, error);
        QCOMPARE(ArticleGenerator::loadModel(), QString());

        OV_ImportColumnDef secondColumn;
        secondColumn.setPosition(1);
        OV_ImportReplaceList rule;
        rule.setId(QUuid::createUuid());
        rule.setName(QStringLiteral("Regel %1").arg(QTest::currentDataTag()));
        rule.setMapAction(action);
        rule.setSecondOperandKind(kind);
        rule.setCalcOperator(op);
        rule.setConstantValue(constant);
        // Set in each data row, like the constant and the replace strings; the action and the
        // operand kind decide which of them is used.
        rule.setColumnId(secondColumn.id());
        rule.setReplaceStrings({{QStringLiteral("rot"), QStringLiteral("red \u2764")}});
        OV_ImportMappingController *controller = OV_ImportMappingController::instance();
        // Must happen before fillItem(), which is given just the rule's id through the column.
        QVERIFY2(controller->addReplaceList(rule), qPrintable(controller->lastError()));

        OV_ImportColumnDef valueColumn;
        valueColumn.setPosition(0);
        valueColumn.setFormat(format);
        // On a column this is the id of a replace list, not of a mapping definition.
        valueColumn.setMappingId(rule.id());
        // Keyed by column id, since both the map entry and the rule name their column by id. The
        // two ids must differ or one column would replace the other.
        const QHash<QUuid, OV_ImportColumnDef> columns{{valueColumn.id(), valueColumn},
                                                       {secondColumn.id(), secondColumn}};
        std::unique_ptr<OrveloItem> item(OV_DataObjectManager::instance()->createItem(QStringLiteral("article")));
        // Starts from an item without values, so a field found later was put there by fillItem().
        item->removeAllValues();
        ORVMapEntry leaf;
        leaf.setDataDefinition(QStringLiteral("ARTIKELNAME"));
        leaf.setColumn(0);
        leaf.setImportColumnId(valueColumn.id());
        QList<OV_ImportError> errors;
        bool skip = false;
        // The cells are matched to columns by position: cell is position 0, second is position 1.
        // The EAN is passed along to mark errors with the article they belong to.
        OV_MapEntryFiller::fillItem(leaf, *item, columns, {cell, second}, QStringLiteral("4006381333931"), errors, skip,
                                    &connection);
        if (error.isNull()) {
            // The conditional keeps first() away from an empty list in case the macro evaluates
            // its message even when the check holds.
            QVERIFY2(errors.isEmpty(), errors.isEmpty() ? "" : qPrintable(errors.first().message()));
            QCOMPARE(item->value(QStringLiteral("ARTIKELNAME")).toString(), stored);
        } else {
            QCOMPARE(errors.size(), 1);
            QCOMPARE(errors.first().errorType(), 7);
            QCOMPARE(errors.first().message(), error);
            QCOMPARE(errors.first().ean(), QStringLiteral("4006381333931"));
            // Looks for the field id among the values, because value() would give an empty text
            // both for a missing field and for one stored empty.
            QVERIFY(!item->values().contains(item->fieldId(QStringLiteral("ARTIKELNAME"))));
        }
    }

    // A column whose constraint does not hold stores nothing and passes its
    // "ignoreRowIfEmpty" on; a constraint that is not stored is an error.
    void fillThroughConstraint_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("stored");
        QTest::newRow("holds") << "\u00d6ko" << true;
        QTest::newRow("does not hold") << "Standard" << false;
    }
    // Fills through one column whose constraint compares the cell with "Öko", then repeats the
    // call with a constraint id that was never saved.
    void fillThroughConstraint()
    {
        QFETCH(QString, cell);
        QFETCH(bool, stored);
        QCOMPARE(ArticleGenerator::loadModel(), QString());
        OV_ImportConstraintEntry condition;
        condition.setColumn(0);
        condition.setOp(0);
        condition.setCompareValue(QStringLiteral("\u00d6ko"));
        OV_ImportConstraint constraint;
        constraint.setId(QUuid::createUuid());
        // The constraints stay stored, so a fresh UUID in the name keeps those of the two data
        // rows apart.
        constraint.setName(QStringLiteral("nur \u00d6ko %1").arg(QUuid::createUuid().toString()));
        constraint.setEntries({condition});
        OV_ImportMappingController *controller = OV_ImportMappingController::instance();
        QVERIFY2(controller->saveConstraint(constraint), qPrintable(controller->lastError()));

        OV_ImportColumnDef column;
        column.setPosition(0);
        column.setConstraintId(constraint.id());
        column.setIgnoreRowIfEmpty(true);
        std::unique_ptr<OrveloItem> item(OV_DataObjectManager::instance()->createItem(QStringLiteral("article")));
        item->removeAllValues();
        ORVMapEntry leaf;
        leaf.setDataDefinition(QStringLiteral("ARTIKELNAME"));
        leaf.setColumn(0);
        leaf.setImportColumnId(column.id());
        QList<OV_ImportError> errors;
        bool skip = false;
        OV_MapEntryFiller::fillItem(leaf, *item, {{column.id(), column}}, {cell}, QStringLiteral("1"), errors, skip,
                                    &connection);
        QVERIFY(errors.isEmpty());
        // With "Öko" the constraint holds and skip stays false. With "Standard" the cell counts as
        // empty and ignoreRowIfEmpty turns skip to true.
        QCOMPARE(skip, !stored);
        QCOMPARE(item->value(QStringLiteral("ARTIKELNAME")).toString(), stored ? cell : QString());

        // The columns hash is built anew in the next call, so it carries the changed id. errors
        // was just shown to be empty, so the single error expected below comes from this second
        // call.
        column.setConstraintId(QUuid::createUuid());
        OV_MapEntryFiller::fillItem(leaf, *item, {{column.id(), column}}, {cell}, QStringLiteral("1"), errors, skip,
                                    &connection);
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.first().message(),
                 QStringLiteral("constraint Id %1 not found !").arg(column.constraintId().toString(QUuid::WithBraces)));
    }

    // Checks the collect functions, which gather what a profile's entries refer to. The profile
    // itself is never saved; its entries in memory are enough.
    void collect()
    {
        OV_ImportMappingController *controller = OV_ImportMappingController::instance();
        OV_ImportConstraint constraint;
        constraint.setId(QUuid::createUuid());
        constraint.setName(QStringLiteral("nur \u00d6ko %1").arg(QUuid::createUuid().toString()));
        QVERIFY2(controller->saveConstraint(constraint), qPrintable(controller->lastError()));
        OV_ImportReplaceList list;
        list.setId(QUuid::createUuid());
        list.setName(QStringLiteral("Farben \U0001F3A8"));
        list.setReplaceStrings({{QStringLiteral("rot"), QStringLiteral("red")}});
        QVERIFY2(controller->addReplaceList(list), qPrintable(controller->lastError()));

        OV_MappingDefinition def = mapping(QStringLiteral("Sammeln"), 20);
        // A copy that is extended and set back. The first column stays in it without constraint or
        // list, so the collectors must pass over columns that name neither.
        QList<OV_ImportColumnDef> columns = def.importColumns();
        OV_ImportColumnDef colour;
        colour.setName(QStringLiteral("Farbe"));
        colour.setPosition(1);
        colour.setConstraintId(constraint.id());
        // The mapping id of a column names a replace list, as in fillThroughRules().
        colour.setMappingId(list.id());
        columns.append(colour);
        def.setImportColumns(columns);
        OV_MappingStore mappings(connection);
        QVERIFY(mappings.save(def));

        Orvelo_Assortment assortment;
        assortment.setId(QUuid::createUuid());
        assortment.setClientId(clientId);
        assortment.setGln(QStringLiteral("SORT-\u00c4"));
        assortment.setName(QStringLiteral("Sortiment \u00e4"));
        Orvelo_Assortment_Db_Object assortments;
        assortments.setConnection(connection);
        QVERIFY2(assortments.insertItem(assortment), qPrintable(assortments.lastError()));

        OV_ImportProfile profile;
        // Both entries name the same mapping and the same assortment, so the counts of 1 below
        // show that duplicates are merged.
        profile.setEntries({entry(1, def.id(), assortment.id()), entry(2, def.id(), assortment.id())});
        OV_ImportProfileStore store(connection);

        QHash<QUuid, Orvelo_Assortment> found;
        QCOMPARE(walkOutcome(store.collectAssortments(profile, found)), QStringLiteral("complete"));
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.value(assortment.id()).name(), QStringLiteral("Sortiment \u00e4"));
        // A pool entry finds no assortment; the others are still collected.
        profile.setEntries({entry(1, def.id()), entry(2, def.id(), assortment.id())});
        // Emptied by hand, so that what is found next can only come from the next call.
        found.clear();
        QCOMPARE(walkOutcome(store.collectAssortments(profile, found)), QStringLiteral("incomplete"));
        QCOMPARE(found.keys(), QList<QUuid>{assortment.id()});

        QHash<QUuid, OV_MappingDefinition> defs;
        // Starts with a default constraint in the list. The size of 1 and the id checked below
        // show that the call replaces the content and does not append to it.
        QList<OV_ImportConstraint> constraints{OV_ImportConstraint()};
        QCOMPARE(walkOutcome(store.collectMappingsAndConstraints(profile, defs, constraints)),
                 QStringLiteral("complete"));
        QCOMPARE(defs.size(), 1);
        QCOMPARE(defs.value(def.id()).name(), QStringLiteral("Sammeln"));
        QCOMPARE(constraints.size(), 1);
        QCOMPARE(constraints.first().id(), constraint.id());

        QList<OV_ImportReplaceList> lists;
        QCOMPARE(walkOutcome(store.collectReplaceLists(profile, lists)), QStringLiteral("complete"));
        QCOMPARE(lists.size(), 1);
        QCOMPARE(lists.first().name(), QStringLiteral("Farben \U0001F3A8"));

        // A mapping that is not stored makes the result false.
        profile.setEntries({entry(1, QUuid::createUuid())});
        defs.clear();
        QCOMPARE(walkOutcome(store.collectMappingsAndConstraints(profile, defs, constraints)),
                 QStringLiteral("incomplete"));
        QVERIFY(defs.isEmpty());
        // constraints was not cleared and still held one element from the earlier call, so this
        // shows that the call empties it. The same goes for lists below.
        QVERIFY(constraints.isEmpty());
        QCOMPARE(walkOutcome(store.collectReplaceLists(profile, lists)), QStringLiteral("incomplete"));
        QVERIFY(lists.isEmpty());
    }

    // Constraints are read by blocks of ids: every stored one of more than
    // a block comes back, in id order, and one not stored makes the result
    // false.
    void collectConstraintsOfManyColumns()
    {
        // 230 has to stay above the number of ids read in one block; if that block grows past it,
        // this test no longer crosses a block border.
        QList<OrveloItem> rows;
        QList<QUuid> stored;
        for (int i = 0; i < 230; ++i) {
            OV_ImportConstraint constraint;
            constraint.setId(QUuid::createUuid());
            constraint.setName(QStringLiteral("Block %1 %2").arg(i).arg(QUuid::createUuid().toString()));
            stored.append(constraint.id());
            rows.append(OV_ImportMappingController::rowOf(constraint));
        }
        OV_ImportConstraint_Db_Object table;
        table.setConnection(connection);
        QVERIFY2(table.insertMulti(rows), qPrintable(table.lastError()));
        // Works on a copy, so stored keeps its 230 ids while named has 231, the last of which is
        // in no table.
        const QList<QUuid> named = QList<QUuid>(stored) << QUuid::createUuid();
        OV_MappingDefinition def = mapping(QStringLiteral("Viele Spalten"), 20);
        QList<OV_ImportColumnDef> columns;
        for (const QUuid &id : named) {
            OV_ImportColumnDef column;
            column.setPosition(int(columns.size()));
            column.setConstraintId(id);
            columns.append(column);
        }
        // Takes the place of the column that mapping() put in, leaving one column for each named
        // id.
        def.setImportColumns(columns);
        OV_MappingStore mappings(connection);
        QVERIFY(mappings.save(def));

        OV_ImportProfile profile;
        profile.setEntries({entry(1, def.id())});
        QHash<QUuid, OV_MappingDefinition> defs;
        QList<OV_ImportConstraint> constraints;
        OV_ImportProfileStore store(connection);
        QCOMPARE(walkOutcome(store.collectMappingsAndConstraints(profile, defs, constraints)),
                 QStringLiteral("incomplete"));
        QCOMPARE(defs.keys(), QList<QUuid>{def.id()});
        // Random ids are created in no order, so the expected list is sorted first. The exact
        // comparison also rules out duplicates and the id that was not stored.
        std::sort(stored.begin(), stored.end());
        QList<QUuid> found;
        for (const OV_ImportConstraint &constraint : std::as_const(constraints))
            found.append(constraint.id());
        QCOMPARE(found, stored);
    }
    // Replace lists of more than one block of ids, named by two mappings so
    // that a block's rows are not all in id order: streamed, each stored one
    // comes once with its stored rule text, in the order collectReplaceLists
    // gives; one not stored makes the result false without an error.
    void streamReplaceListsOfManyColumns()
    {
        QList<OrveloItem> rows;
        // The rule text of each list as it was written, to compare with the bytes that streaming
        // hands over.
        QHash<QUuid, QByteArray> storedRules;
        QList<QUuid> stored;
        for (int i = 0; i < 230; ++i) {
            OV_ImportReplaceList list;
            list.setId(QUuid::createUuid());
            list.setName(QStringLiteral("Strom %1 %2").arg(i).arg(QUuid::createUuid().toString()));
            // The replacement has quotes in it, for example "von 7" becoming nach "7", so the rule
            // text needs escaping and a careless rebuild of it would show.
            list.setReplaceStrings({{QStringLiteral("von %1").arg(i), QStringLiteral("nach \"%1\"").arg(i)}});
            stored.append(list.id());
            storedRules.insert(list.id(), list.ruleJson());
            rows.append(OV_ImportMappingController::rowOf(list));
        }
        OV_ImportReplaceList_Db_Object table;
        table.setConnection(connection);
        QVERIFY2(table.insertMulti(rows), qPrintable(table.lastError()));
        // Makes a mapping with one column for each id, in the order given. mapping() is static, so
        // the lambda needs no capture.
        const auto mappingNaming = [](const QString &name, const QList<QUuid> &ids) {
            OV_MappingDefinition def = mapping(name, 20);
            QList<OV_ImportColumnDef> columns;
            for (const QUuid &id : ids) {
                OV_ImportColumnDef column;
                column.setPosition(int(columns.size()));
                column.setMappingId(id);
                columns.append(column);
            }
            def.setImportColumns(columns);
            return def;
        };
        // The first mapping names every other list and one not stored.
        QList<QUuid> half;
        // Takes indexes 0, 2 and so on up to 228, which is 115 lists; with the unknown id added
        // below, the first mapping has 116 columns.
        for (qsizetype i = 0; i < stored.size(); i += 2)
            half.append(stored.at(i));
        half.append(QUuid::createUuid());
        const OV_MappingDefinition first = mappingNaming(QStringLiteral("Halb"), half);
        const OV_MappingDefinition second = mappingNaming(QStringLiteral("Alle"), stored);
        OV_MappingStore mappings(connection);
        QVERIFY(mappings.save(first));
        QVERIFY(mappings.save(second));

        OV_ImportProfile profile;
        profile.setEntries({entry(1, first.id()), entry(2, second.id())});
        const QHash<QUuid, OV_MappingDefinition> defs{{first.id(), first}, {second.id(), second}};
        OV_ImportProfileStore store(connection);
        QList<OV_ImportReplaceList> whole;
        // This result sets the order that streaming must follow.
        QCOMPARE(walkOutcome(store.collectReplaceLists(profile, defs, whole)), QStringLiteral("incomplete"));
        QList<QUuid> expected;
        for (const OV_ImportReplaceList &list : std::as_const(whole))
            expected.append(list.id());
        // 115 lists are named by both mappings, yet the total stays at 230: a repeated list comes
        // once.
        QCOMPARE(expected.size(), stored.size());
        // Makes sure the order under test is not simply the order of creation. stored is left
        // unsorted here.
        QVERIFY(expected != stored);

        QList<QUuid> streamed;
        QStringList wrong;
        // The callback gets the rule as raw text while the list's own replace strings stay empty.
        // Mismatches are collected by name and checked afterwards, because a failing QVERIFY
        // inside the lambda would return from the lambda alone.
        const OV_Result<bool> streaming
            = store.streamReplaceLists(profile, defs, [&](const OV_ImportReplaceList &list, const QByteArray &rule) {
                  streamed.append(list.id());
                  if (rule != storedRules.value(list.id()) || !list.replaceStrings().isEmpty())
                      wrong.append(list.name());
              });
        QCOMPARE(walkOutcome(streaming), QStringLiteral("incomplete"));
        QCOMPARE(streamed, expected);
        QCOMPARE(wrong, QStringList());
    }
};

IV_TEST_CLASS(TestProfileStore)
#include "tst_profilestore.moc"
