// The client, flag, class-system and import-profile tables: their where
// definitions, keys and indexes, and the profile read with its entries.

#include "MasterFixture.h"
#include "TestMain.h"

#include "core/QtCompat.h"
#include "db/tables/OV_ClassSystem_Db_Object.h"
#include "db/tables/OV_FlagEntry_DB_Object.h"
#include "db/tables/OV_ImportProfileEntry_DB_Object.h"
#include "db/tables/OV_ImportProfile_DB_Object.h"
#include "db/tables/OV_KeyValue_Db_Object.h"
#include "db/tables/OV_Mapping_Db_Object.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "db/tables/Orvelo_Client_Db_Object.h"

#include <QDateTime>
#include <QTest>
#include <QUuid>

namespace {

using C = Orvelo_Client;
using P = OV_ImportProfile;
using E = OV_ImportProfileEntry;

// The id is new on each call, so two clients with the same code differ in their key and can clash
// on the code alone. Without a secret the field stays unset, which clientRoundTrip() relies on.
Orvelo_Client client(const QString &code, const QString &secret = QString())
{
    Orvelo_Client item;
    item.setId(QUuid::createUuid());
    item.setValue(C::FieldClientId, code);
    // The explicit QString turns the joined text into a plain string before it becomes a variant;
    // with Qt's string builder switched on, the sum would be a type of its own.
    item.setValue(C::FieldName, QString(code + QStringLiteral(" name")));
    if (!secret.isNull())
        item.setValue(C::FieldClientSecret, secret);
    return item;
}

// The description follows from the text, "new" gives "new flag"; flagUpdateAndUniqueText() looks
// for exactly that value to see that a row was left alone.
OV_FlagEntry flag(const QString &text)
{
    OV_FlagEntry item;
    item.setId(QUuid::createUuid());
    item.setValue(OV_FlagEntry::FieldFlag, text);
    item.setDescription(text + QStringLiteral(" flag"));
    return item;
}

// The name is system, blank and release, so "ECLASS" and "11.1" give "ECLASS 11.1". The reads by
// name and the expected lists use this form.
OV_ClassSystem classSystem(const QString &system, const QString &version, bool license = false)
{
    OV_ClassSystem item;
    item.setValue(OV_ClassSystem::FieldId, QUuid::createUuid());
    item.setValue(OV_ClassSystem::FieldSystem, system);
    item.setValue(OV_ClassSystem::FieldVersion, version);
    item.setValue(OV_ClassSystem::FieldName, QString(system + QLatin1Char(0x20) + version));
    item.setValue(OV_ClassSystem::FieldLicenseRequired, license);
    return item;
}

} // namespace

class TestMasterTables : public QObject
{
    Q_OBJECT
    MasterFixture f;
    // Result of setUp(), checked in init() before each test and each data row.
    QString problem;

    // The cast is unchecked, so the type argument and the table name have to belong together at
    // each call.
    template <class Table>
    Table &table(const char *name)
    {
        return *static_cast<Table *>(f.table(QString::fromLatin1(name)));
    }

    // Sorted, because the order of the rows is not part of what the callers compare.
    QStringList codes(const QList<Orvelo_Client> &rows)
    {
        QStringList list;
        for (const Orvelo_Client &row : rows)
            list.append(row.value(C::FieldClientId).toString());
        list.sort();
        return list;
    }

    // Adds a row to a lookup table that a foreign key points to; key 1 gets the value "k1". Both
    // column names are quoted through the dialect, as words like "Key" can be reserved in SQL. The
    // result is the error text, empty on success, which is why callers compare it with QString().
    QString addLookup(const char *name, int key)
    {
        return f.exec(QStringLiteral("INSERT INTO ") + f.sqlName(QString::fromLatin1(name))
                          + QStringLiteral(" (") + f.dialect().quote(QStringLiteral("Key")) + QStringLiteral(", ")
                          + f.dialect().quote(QStringLiteral("Value")) + QStringLiteral(") VALUES (?, ?)"),
                      {key, QStringLiteral("k%1").arg(key)});
    }

    // The row points to a mapping type, so the MappingTypes lookup needs its ImportMapping row
    // first. A failed insert gives a null id.
    QUuid addMapping()
    {
        OrveloItem mapping;
        const QUuid id = QUuid::createUuid();
        mapping.setValue(OV_Mapping_Db_Object::FieldId, id);
        mapping.setValue(OV_Mapping_Db_Object::FieldMappingTypeId, int(OV_Mapping_Db_Object::ImportMapping));
        mapping.setValue(OV_Mapping_Db_Object::FieldName, QStringLiteral("m"));
        auto &mappings = table<OV_Mapping_Db_Object>("Mappings");
        return mappings.insertItem(mapping) ? id : QUuid();
    }

    // The trigger is 1, so ImportTriggers needs a row with that key before the profile can be
    // inserted. A null assortment id leaves the field unset, and the profile then belongs to no
    // assortment.
    OV_ImportProfile profile(const QUuid &assortmentId = QUuid())
    {
        OV_ImportProfile item;
        item.setId(QUuid::createUuid());
        item.setName(QStringLiteral("profile"));
        item.setValue(P::FieldImportTrigger, 1);
        item.setValue(P::FieldImportTime, QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
        if (!assortmentId.isNull())
            item.setValue(P::FieldAssortmentId, assortmentId);
        return item;
    }

    // Action 2 and the profile id are both foreign keys: the ImportActions row and the profile
    // have to be stored before the entry. The flag for inactive entries is left unset on purpose
    // of the reads, which expect false.
    OV_ImportProfileEntry entry(const QUuid &profileId, int sequence, const QUuid &mappingId = QUuid())
    {
        OV_ImportProfileEntry item;
        item.setValue(E::FieldId, QUuid::createUuid());
        item.setValue(E::FieldProfileId, profileId);
        item.setValue(E::FieldSequence, sequence);
        item.setValue(E::FieldAction, 2);
        item.setValue(E::FieldWildcard, QStringLiteral("*.csv"));
        if (!mappingId.isNull())
            item.setValue(E::FieldMappingId, mappingId);
        return item;
    }

private Q_SLOTS:
    void initTestCase() { problem = f.setUp(QStringLiteral("master_tbl")); }
    // Qt Test runs this before each data row as well, so every row starts on cleared tables and
    // the counts in the tests can be exact.
    void init()
    {
        IV_REQUIRE_SETUP(problem);
        f.clear();
    }
    void cleanupTestCase() { f.tearDown(); }

    // ---- clients ----

    void clientReads_data()
    {
        QTest::addColumn<int>("whereDefId");
        // For definition 0 this text just names the expected client; the id to search for is
        // created while the test runs and cannot stand in the data table.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("-1 reads every row") << -1 << QString() << QStringList{"A", "B"};
        QTest::newRow("0 by id") << 0 << QStringLiteral("B") << QStringList{"B"};
        QTest::newRow("1 by client code") << 1 << QStringLiteral("A") << QStringList{"A"};
        QTest::newRow("1 unknown code") << 1 << QStringLiteral("C") << QStringList{};
    }
    void clientReads()
    {
        QFETCH(int, whereDefId);
        QFETCH(QString, code);
        QFETCH(QStringList, found);
        auto &clients = table<Orvelo_Client_Db_Object>("Clients");
        const Orvelo_Client a = client(QStringLiteral("A"));
        const Orvelo_Client b = client(QStringLiteral("B"));
        QVERIFY2(clients.insert({a, b}), qPrintable(clients.lastError()));
        QVariantList values;
        // The bound values follow the definition: the id for 0, the code for 1 and none for -1,
        // which has no condition to fill.
        if (whereDefId == 0)
            values << QVariant(b.id());
        else if (whereDefId == 1)
            values << code;
        QCOMPARE(codes(clients.select(values, whereDefId)), found);
        // Checked after the select, so the empty list for the unknown code "C" is known to be a
        // read without a hit and not a failed one.
        QVERIFY2(clients.lastError().isEmpty(), qPrintable(clients.lastError()));
    }

    // Unwritten secret and token columns stay NULL; a written row reads back
    // every value type.
    void clientRoundTrip()
    {
        auto &clients = table<Orvelo_Client_Db_Object>("Clients");
        Orvelo_Client a = client(QStringLiteral("A"));
        a.setValue(C::FieldCalcDataStatus, true);
        a.setValue(C::FieldDbVersion, 7);
        a.setValue(C::FieldClientSettings, QByteArray(300, 'x'));
        QVERIFY2(clients.insertItem(a), qPrintable(clients.lastError()));
        // The unset expiry date has to be a real NULL; the two texts below may be NULL or empty.
        QCOMPARE(f.count(QStringLiteral("Clients"), QStringLiteral("Refresh_Token_ExpireDate IS NULL")), 1);
        // The client item hands unset texts out as empty texts.
        for (const char *column : {"ClientSecret", "Refresh_Token"}) {
            const QString name = QString::fromLatin1(column);
            QCOMPARE(f.count(QStringLiteral("Clients"), name + QStringLiteral(" IS NULL OR ") + name + QStringLiteral(" = ''")), 1);
        }
        // Reads the row back through the table class, so flag, number and bytes pass through its
        // conversion in both directions.
        const QList<Orvelo_Client> rows = clients.select({QVariant(a.id())}, Orvelo_Client_Db_Object::ById);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value(C::FieldCalcDataStatus).toBool(), true);
        QCOMPARE(rows.first().value(C::FieldDbVersion).toInt(), 7);
        QCOMPARE(rows.first().value(C::FieldClientSettings).toByteArray(), QByteArray(300, 'x'));
    }

    // A second row of a client code fails on "ClientId_idx"; the failure's
    // row dump masks the stored secret.
    void clientDuplicateCodeMasksSecret()
    {
        auto &clients = table<Orvelo_Client_Db_Object>("Clients");
        const QString secret = QStringLiteral("c2OowmL4FNDqtFodak==");
        // The first client has no secret, so the text searched for below can come from the
        // rejected row alone.
        QVERIFY2(clients.insertItem(client(QStringLiteral("A"))), qPrintable(clients.lastError()));
        QVERIFY(!clients.insertMulti({client(QStringLiteral("A"), secret)}));
        QVERIFY(!clients.lastError().isEmpty());
        // Both texts are searched, the short error and the detail with the row dump, since a
        // secret could show up in either.
        QVERIFY2(!clients.lastErrorDetail().contains(secret), qPrintable(clients.lastErrorDetail()));
        QVERIFY2(!clients.lastError().contains(secret), qPrintable(clients.lastError()));
        // The rejected row must leave nothing behind; the first client remains.
        QCOMPARE(f.count(QStringLiteral("Clients")), 1);
    }

    // ---- flags ----

    void flagReads_data()
    {
        QTest::addColumn<int>("whereDefId");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("-1 reads every flag") << -1 << QString() << QStringList{"new", "sale"};
        QTest::newRow("0 by id") << 0 << QStringLiteral("sale") << QStringList{"sale"};
        QTest::newRow("1 by flag text") << 1 << QStringLiteral("new") << QStringList{"new"};
    }
    void flagReads()
    {
        QFETCH(int, whereDefId);
        QFETCH(QString, key);
        QFETCH(QStringList, found);
        auto &flags = table<OV_FlagEntry_DB_Object>("Flags");
        // Kept in a variable because the read by id needs the generated id; the flag "new" is
        // looked up by its text and can be a temporary.
        const OV_FlagEntry sale = flag(QStringLiteral("sale"));
        QVERIFY2(flags.insert({flag(QStringLiteral("new")), sale}), qPrintable(flags.lastError()));
        QVariantList values;
        if (whereDefId == 0)
            values << sale.value(OV_FlagEntry::FieldId);
        else if (whereDefId == 1)
            values << key;
        QStringList texts;
        for (const OV_FlagEntry &row : flags.select(values, whereDefId))
            texts.append(row.flag());
        // Sorted to match the expected lists, which are written in alphabetical order.
        texts.sort();
        QCOMPARE(texts, found);
    }

    // An edited flag is written back by its id, the row of another flag
    // untouched; a second row of a flag text fails on "Flag_idx".
    void flagUpdateAndUniqueText()
    {
        auto &flags = table<OV_FlagEntry_DB_Object>("Flags");
        OV_FlagEntry sale = flag(QStringLiteral("sale"));
        QVERIFY2(flags.insert({sale, flag(QStringLiteral("new"))}), qPrintable(flags.lastError()));
        sale.changeValue(OV_FlagEntry::FieldDescription, QStringLiteral("reduced"));
        // In select() -1 reads the whole table, but here it does not mean every row: the update
        // goes by the item's own key. The two counts show this, as "reduced" occurs once and "new
        // flag" is still there.
        QVERIFY2(flags.updateItem(&sale, -1), qPrintable(flags.lastError()));
        QCOMPARE(f.count(QStringLiteral("Flags"), QStringLiteral("Description = ?"), {QStringLiteral("reduced")}), 1);
        QCOMPARE(f.count(QStringLiteral("Flags"), QStringLiteral("Description = ?"), {QStringLiteral("new flag")}), 1);

        // The new item has an id of its own, so the key would allow it and the index on the text
        // has to turn it down.
        QVERIFY(!flags.insertItem(flag(QStringLiteral("sale"))));
        QCOMPARE(f.count(QStringLiteral("Flags")), 2);
    }

    // ---- class systems (in the class-system schema) ----

    void classSystemReads_data()
    {
        QTest::addColumn<int>("whereDefId");
        // Values are bound in the order of the definition's placeholders, so for definition 1 the
        // system comes first and the release second.
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("1 system and release") << 1 << QVariantList{"ECLASS", "11.1"} << QStringList{"ECLASS 11.1"};
        QTest::newRow("2 by name") << 2 << QVariantList{"ECLASS 6.2"} << QStringList{"ECLASS 6.2"};
        QTest::newRow("3 by release") << 3 << QVariantList{"11.1"} << QStringList{"ECLASS 11.1", "ETIM 11.1"};
        QTest::newRow("1 unknown release") << 1 << QVariantList{"ECLASS", "9.9"} << QStringList{};
    }
    void classSystemReads()
    {
        QFETCH(int, whereDefId);
        QFETCH(QVariantList, values);
        QFETCH(QStringList, names);
        auto &systems = table<OV_ClassSystem_Db_Object>("sys_class_system");
        // The rows overlap on purpose: two share the system and two share the release. A read for
        // "ECLASS" and "11.1" that used one of the two values would find two rows instead of one.
        QVERIFY2(systems.insert({classSystem(QStringLiteral("ECLASS"), QStringLiteral("11.1")),
                                 classSystem(QStringLiteral("ECLASS"), QStringLiteral("6.2")),
                                 classSystem(QStringLiteral("ETIM"), QStringLiteral("11.1"))}),
                 qPrintable(systems.lastError()));
        QStringList found;
        for (const OV_ClassSystem &row : systems.select(values, whereDefId))
            found.append(row.name());
        // "11.1" finds two systems, so the names are sorted before they are compared with the
        // list.
        found.sort();
        QCOMPARE(found, names);
        QVERIFY2(systems.lastError().isEmpty(), qPrintable(systems.lastError()));
    }

    // By id (definitions 0 and 4) with the flags as stored; one row per
    // system and release.
    void classSystemKeyAndUniqueRelease()
    {
        auto &systems = table<OV_ClassSystem_Db_Object>("sys_class_system");
        const OV_ClassSystem licensed = classSystem(QStringLiteral("ECLASS"), QStringLiteral("11.1"), true);
        QVERIFY2(systems.insertItem(licensed), qPrintable(systems.lastError()));
        // Both definitions take the id as their single value and must give the same row.
        for (int whereDefId : {0, 4}) {
            const QList<OV_ClassSystem> rows = systems.select({licensed.value(OV_ClassSystem::FieldId)}, whereDefId);
            QCOMPARE(rows.size(), 1);
            QCOMPARE(rows.first().value(OV_ClassSystem::FieldLicenseRequired).toBool(), true);
            QCOMPARE(rows.first().id(), licensed.id());
        }
        // Same system and release under a new id fails, while the same system with release "12.0"
        // is accepted below. The system alone may therefore repeat, and two rows remain.
        QVERIFY(!systems.insertItem(classSystem(QStringLiteral("ECLASS"), QStringLiteral("11.1"))));
        QVERIFY2(systems.insertItem(classSystem(QStringLiteral("ECLASS"), QStringLiteral("12.0"))),
                 qPrintable(systems.lastError()));
        QCOMPARE(f.count(QStringLiteral("sys_class_system")), 2);
    }

    // ---- import profiles ----

    // The profile with its entries; an unknown id leaves the profile as the
    // caller gave it; a profile without entries gets an empty list.
    void selectProfile_data()
    {
        QTest::addColumn<bool>("known");
        QTest::addColumn<int>("entries");
        QTest::newRow("unknown id") << false << 0;
        QTest::newRow("no entries") << true << 0;
        QTest::newRow("two entries") << true << 2;
    }
    void selectProfile()
    {
        QFETCH(bool, known);
        QFETCH(int, entries);
        // The lookup rows come first, then the profiles, then the entries, because each later row
        // refers to an earlier one through a foreign key.
        QCOMPARE(addLookup("ImportTriggers", 1), QString());
        QCOMPARE(addLookup("ImportActions", 2), QString());
        auto &profiles = table<OV_ImportProfile_DB_Object>("ImportProfiles");
        auto &entryTable = table<OV_ImportProfileEntry_DB_Object>("ImportProfileEntries");
        const OV_ImportProfile stored = profile();
        QVERIFY2(profiles.insertItem(stored), qPrintable(profiles.lastError()));
        QList<OV_ImportProfileEntry> rows;
        // For two entries the sequences are 0 and 1; with none the loop does not run and the list
        // holds just the other profile's entry.
        for (int i = 0; i < entries; ++i)
            rows.append(entry(stored.id(), i));
        // An entry of another profile is not read.
        const OV_ImportProfile other = profile();
        QVERIFY2(profiles.insertItem(other), qPrintable(profiles.lastError()));
        // Stored in every case, so the entry table is never empty. A read that ignored the profile
        // id would return one entry too many, even for the profile without entries.
        rows.append(entry(other.id(), 9));
        QVERIFY2(entryTable.insert(rows), qPrintable(entryTable.lastError()));

        OV_ImportProfile read;
        // A marker: when it is still there after the call, the item was not overwritten.
        read.setName(QStringLiteral("caller's"));
        // An unknown id is not an error: selectProfile() returns true for it as well, so a caller
        // has to look at the id of the item to see whether a profile was found.
        QVERIFY2(profiles.selectProfile(known ? stored.id() : QUuid::createUuid(), read),
                 qPrintable(profiles.lastError()));
        if (!known) {
            QCOMPARE(read.name(), QStringLiteral("caller's"));
            // The id was never set and must stay null, which is the sign that nothing was read.
            QVERIFY(read.id().isNull());
            return;
        }
        QCOMPARE(read.id(), stored.id());
        QCOMPARE(read.name(), QStringLiteral("profile"));
        QCOMPARE(read.value(P::FieldImportTime).toDateTime(), QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
        QCOMPARE(read.entries().size(), entries);
        for (const OV_ImportProfileEntry &e : read.entries()) {
            QCOMPARE(e.profileId(), stored.id());
            QCOMPARE(e.value(E::FieldWildcard).toString(), QStringLiteral("*.csv"));
            // entry() does not set this field, so the value comes from the table or from the
            // conversion of an unset one; either way it has to read as false.
            QCOMPARE(e.value(E::FieldInactive).toBool(), false);
        }
    }

    // A failed read of the entries: false, the profile row assigned.
    void selectProfileEntryFailure()
    {
        QCOMPARE(addLookup("ImportTriggers", 1), QString());
        auto &profiles = table<OV_ImportProfile_DB_Object>("ImportProfiles");
        auto &entryTable = table<OV_ImportProfileEntry_DB_Object>("ImportProfileEntries");
        const OV_ImportProfile stored = profile();
        QVERIFY2(profiles.insertItem(stored), qPrintable(profiles.lastError()));
        const QString entriesTable = f.sqlName(QStringLiteral("ImportProfileEntries"));
        const QString aside = f.sqlName(QStringLiteral("ImportProfileEntries_aside"));
        // With the table renamed the read of the entries must fail, while the read of the profile
        // row before it still works. That separates the two steps of selectProfile().
        QCOMPARE(f.exec(QStringLiteral("ALTER TABLE ") + entriesTable + QStringLiteral(" RENAME TO ") + aside), QString());
        OV_ImportProfile read;
        // The result is kept and checked later: a failing QVERIFY leaves the function at once, and
        // the table would then stay renamed for the tests that follow.
        const bool ok = profiles.selectProfile(stored.id(), read);
        QCOMPARE(f.exec(QStringLiteral("ALTER TABLE ") + aside + QStringLiteral(" RENAME TO ") + entriesTable), QString());
        // Statements prepared around the rename are dropped, so later tests prepare them anew
        // against the restored table.
        entryTable.resetPreparedQueries();
        QVERIFY(!ok);
        QVERIFY(!profiles.lastError().isEmpty());
        // The profile was already assigned when the entries failed. After false a caller may
        // therefore hold an item with an id but without entries, and must not take the id as
        // success.
        QCOMPARE(read.id(), stored.id());
        QVERIFY(read.entries().isEmpty());
    }

    // Entry where definitions: 0 by entry and profile, 1 by mapping.
    void entryReads()
    {
        QCOMPARE(addLookup("ImportTriggers", 1), QString());
        QCOMPARE(addLookup("ImportActions", 2), QString());
        // addMapping() needs this type row; without it the mapping could not be inserted and the
        // id would be null.
        QCOMPARE(addLookup("MappingTypes", OV_Mapping_Db_Object::ImportMapping), QString());
        const QUuid mappingId = addMapping();
        QVERIFY(!mappingId.isNull());
        auto &profiles = table<OV_ImportProfile_DB_Object>("ImportProfiles");
        auto &entryTable = table<OV_ImportProfileEntry_DB_Object>("ImportProfileEntries");
        const OV_ImportProfile stored = profile();
        QVERIFY2(profiles.insertItem(stored), qPrintable(profiles.lastError()));
        const OV_ImportProfileEntry mapped = entry(stored.id(), 1, mappingId);
        QVERIFY2(entryTable.insert({mapped, entry(stored.id(), 2)}), qPrintable(entryTable.lastError()));

        // The values are bound in order, the entry's own id first and the profile's id second,
        // matching the two-part key of the table.
        QList<OV_ImportProfileEntry> rows =
            entryTable.select({QVariant(mapped.id()), QVariant(stored.id())}, OV_ImportProfileEntry_DB_Object::ByIdAndProfile);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value(E::FieldSequence).toInt(), 1);
        // The second entry has no mapping, so the search by mapping must find the first one alone.
        rows = entryTable.select({QVariant(mappingId)}, OV_ImportProfileEntry_DB_Object::ByMapping);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().id(), mapped.id());
        // For this table -1 is called with the profile id and gives the profile's entries, here
        // both; for clients and flags it is called without values.
        QCOMPARE(entryTable.select({QVariant(stored.id())}, -1).size(), 2);
    }

    // The foreign keys: a profile's entries go with it, a used mapping and a
    // used import action cannot be deleted, a deleted assortment leaves its
    // profiles without assortment.
    void profileForeignKeys()
    {
        QCOMPARE(addLookup("ImportTriggers", 1), QString());
        QCOMPARE(addLookup("ImportActions", 2), QString());
        QCOMPARE(addLookup("MappingTypes", OV_Mapping_Db_Object::ImportMapping), QString());
        const QUuid mappingId = addMapping();
        const QUuid clientId = QUuid::createUuid();
        const QUuid assortmentId = QUuid::createUuid();
        // The chain is built from the top: the assortment refers to the client and the profile to
        // the assortment, so the inserts cannot change places.
        QCOMPARE(f.exec(QStringLiteral("INSERT INTO ") + f.sqlName(QStringLiteral("Clients"))
                            + QStringLiteral(" (Id, ClientId) VALUES (?, ?)"),
                        {f.uuid(clientId), QStringLiteral("A")}),
                 QString());
        QCOMPARE(f.exec(QStringLiteral("INSERT INTO ") + f.sqlName(QStringLiteral("Assortments"))
                            + QStringLiteral(" (Id, AssortmentID, ClientId) VALUES (?, ?, ?)"),
                        {f.uuid(assortmentId), QStringLiteral("S1"), f.uuid(clientId)}),
                 QString());
        auto &profiles = table<OV_ImportProfile_DB_Object>("ImportProfiles");
        auto &entryTable = table<OV_ImportProfileEntry_DB_Object>("ImportProfileEntries");
        const OV_ImportProfile kept = profile(assortmentId);
        const OV_ImportProfile dropped = profile();
        QVERIFY2(profiles.insert({kept, dropped}), qPrintable(profiles.lastError()));
        // One entry hangs on the kept profile and uses the mapping, two hang on the dropped one.
        // Three entries less the two of the dropped profile leave the 1 counted below.
        QVERIFY2(entryTable.insert({entry(kept.id(), 1, mappingId), entry(dropped.id(), 1), entry(dropped.id(), 2)}),
                 qPrintable(entryTable.lastError()));
        const auto where = [this](const char *condition) { return QString::fromLatin1(condition); };

        QCOMPARE(f.exec(QStringLiteral("DELETE FROM ") + f.sqlName(QStringLiteral("ImportProfiles")) + QStringLiteral(" WHERE Id = ?"),
                        {f.uuid(dropped.id())}),
                 QString());
        QCOMPARE(f.count(QStringLiteral("ImportProfileEntries")), 1);
        // exec() returns the error text, so a non-empty result means that the delete was refused.
        // The kept profile's entry still uses the mapping.
        QVERIFY(!f.exec(QStringLiteral("DELETE FROM ") + f.sqlName(QStringLiteral("Mappings"))).isEmpty());
        // The same entry uses action 2, which holds the lookup row in place.
        QVERIFY(!f.exec(QStringLiteral("DELETE FROM ") + f.sqlName(QStringLiteral("ImportActions"))).isEmpty());
        QCOMPARE(f.exec(QStringLiteral("DELETE FROM ") + f.sqlName(QStringLiteral("Assortments"))), QString());
        // The single hit is the kept profile, whose assortment was just deleted. The dropped
        // profile never had an assortment and would count as well, so it has to be deleted before
        // this check.
        QCOMPARE(f.count(QStringLiteral("ImportProfiles"), where("AssortmentId IS NULL")), 1);
        // Losing its assortment must not cost the profile its entry.
        QCOMPARE(f.count(QStringLiteral("ImportProfileEntries")), 1);
    }

    // Columns left out of a statement take their declared defaults.
    void profileDefaults()
    {
        // Plain SQL and not the table class, so that the statement names the id alone and the
        // database has to fill in the other columns.
        QCOMPARE(f.exec(QStringLiteral("INSERT INTO ") + f.sqlName(QStringLiteral("ImportProfiles"))
                            + QStringLiteral(" (Id) VALUES (?)"),
                        {f.uuid(QUuid::createUuid())}),
                 QString());
        // One condition over four columns: a single wrong default makes the count 0. Active is the
        // one that starts as true.
        QCOMPARE(f.count(QStringLiteral("ImportProfiles"),
                         QStringLiteral("Active = ? AND ConsistencyCheck = ? AND DeleteOldPrices = ? AND DataStatusCheck = ?"),
                         {true, false, false, false}),
                 1);
        // No lookup row is stored in this test; the insert works because a NULL trigger is not
        // checked against the foreign key.
        QCOMPARE(f.count(QStringLiteral("ImportProfiles"), QStringLiteral("ImportTrigger IS NULL")), 1);
    }

    // The definition text: keys, indexes and foreign keys as declared.
    void profileTableTexts()
    {
        auto &profiles = table<OV_ImportProfile_DB_Object>("ImportProfiles");
        auto &entryTable = table<OV_ImportProfileEntry_DB_Object>("ImportProfileEntries");
        QCOMPARE(profiles.tableDef().primaryKeyFieldIds(), QList<int>{P::FieldId});
        // The order counts in this comparison: the entry's id is the first part of the key and the
        // profile's id the second.
        QCOMPARE(entryTable.tableDef().primaryKeyFieldIds(), (QList<int>{E::FieldId, E::FieldProfileId}));
        QCOMPARE(profiles.foreignKeys().size(), 2);
        QCOMPARE(entryTable.foreignKeys().size(), 3);
        QCOMPARE(profiles.tableDef().indexList().size(), 1);
        QCOMPARE(profiles.tableDef().indexList().first().fieldNames(), QStringList{"AssortmentId"});
        QVERIFY(entryTable.tableDef().indexList().isEmpty());
        // The number at the end of a key's name counts from 1 and the list from 0, so index 1 ends
        // in "fk_2" and index 2 in "fk_3". Putting a new foreign key before these would change
        // their names.
        QCOMPARE(profiles.foreignKeys().at(1).name, QStringLiteral("ImportProfiles_ImportTrigger_fk_2"));
        QCOMPARE(entryTable.foreignKeys().at(2).name, QStringLiteral("ImportProfileEntries_Action_fk_3"));
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file;
// without it the class's meta-object code would be missing when linking.
IV_TEST_CLASS(TestMasterTables)
#include "tst_master_tables.moc"
