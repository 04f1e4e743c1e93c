// Target systems, their links to assortments, stored schema files and
// export profiles with their entries, on the run's back end.

#include "TablesFixture.h"
#include "TestMain.h"

#include "core/QtCompat.h"
#include "db/tables/OV_AssortmentXTargetSystem_DB_Object.h"
#include "db/tables/OV_ExportProfileEntries_DB_Object.h"
#include "db/tables/OV_ExportProfiles_DB_Object.h"
#include "db/tables/OV_TargetSystem_DB_Object.h"
#include "db/tables/OV_XsdFile_db_object.h"

#include <QSet>
#include <QTest>
#include <QUuid>
#include <QtEndian>

using Entries = OV_ExportProfileEntries_DB_Object;

// Runs five table objects against a real back end, one test slot at a time. The objects are
// registered with the fixture once, and the tables are emptied before each slot, so a slot stores
// the rows it needs and relies on no other slot. The item helpers only build rows in memory;
// nothing reaches a table until a slot writes it. Broken unique and foreign keys show up as a
// false return from the write call. What the table objects read back is cross-checked with raw SQL
// and row counts from the fixture.
class TestTargetTables : public QObject
{
    Q_OBJECT
    TablesFixture tables;
    // The result of setUp, kept because init has to look at it again before every slot.
    QString problem;
    // The table objects are members because setUp receives their addresses and the slots go on
    // using the same objects. Declared after the fixture, they are destroyed before it.
    OV_TargetSystem_DB_Object targets;
    OV_AssortmentXTargetSystem_DB_Object links;
    OV_XsdFile_db_object schemas;
    OV_ExportProfiles_DB_Object profiles;
    OV_ExportProfileEntries_DB_Object entries;

    // The target is a QVariant so that an id from storeTargets can be passed on as it is; a plain
    // QUuid converts too.
    OrveloItem link(const QUuid &assortment, const QVariant &target)
    {
        OrveloItem item;
        item.setValue(OV_AssortmentXTargetSystem_DB_Object::FieldAssortmentId, assortment);
        item.setValue(OV_AssortmentXTargetSystem_DB_Object::FieldTargetSystemId, target);
        return item;
    }
    // Each call draws a new id. Two profiles with the same client and name therefore differ in id,
    // and when the second is refused the cause is the client and name, not the id.
    OrveloItem profile(const QUuid &client, const QString &name)
    {
        OrveloItem item;
        item.setValue(OV_ExportProfiles_DB_Object::FieldId, QUuid::createUuid());
        item.setValue(OV_ExportProfiles_DB_Object::FieldClientId, client);
        item.setValue(OV_ExportProfiles_DB_Object::FieldName, name);
        return item;
    }
    // The profile must be stored before the entry is written, but the assortment need not be:
    // several slots pass a random assortment id and expect the insert to succeed.
    OrveloItem entry(const QVariant &profileId, const QUuid &assortment, const QString &name)
    {
        OrveloItem item;
        item.setValue(Entries::FieldId, QUuid::createUuid());
        item.setValue(Entries::FieldProfileId, profileId);
        item.setValue(Entries::FieldName, name);
        item.setValue(Entries::FieldAssortmentId, assortment);
        item.setValue(Entries::FieldExportMode, 10);
        return item;
    }
    // The ids of the stored target systems.
    QList<QVariant> storeTargets()
    {
        const QList<OrveloItem> rows = OV_TargetSystem_DB_Object::fixedRows();
        // QVERIFY2 leaves the enclosing function with a plain return, which does not compile in a
        // function that returns a list, so it runs inside a void lambda. A failure is recorded but
        // ends only the lambda; the ids are still returned and the calling slot goes on.
        [&] { QVERIFY2(targets.saveItems(rows), qPrintable(targets.lastError())); }();
        // The ids come from the fixed rows and keep their order, not from reading the table, so
        // ids.at(0), ids.at(1) and ids.at(2) stand for the same systems in every slot.
        QList<QVariant> ids;
        for (const OrveloItem &row : rows)
            ids.append(row.value(OV_TargetSystem_DB_Object::FieldId));
        return ids;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A failure is not reported here, only remembered. The list names targets before links and
        // profiles before entries, so each table follows the one its foreign key points to.
        problem = tables.setUp(QStringLiteral("tablesA_target"), {&targets, &links, &schemas, &profiles, &entries});
    }
    void init()
    {
        // Stands before clear because the tables cannot be relied on when setUp has left a problem
        // text.
        IV_REQUIRE_TABLES(problem);
        tables.clear();
    }
    void cleanupTestCase() { tables.tearDown(); }

    // The fixed rows: 25 rows with 25 ids; the exchange formats under both
    // the subscription and the download type.
    void fixedRows()
    {
        storeTargets();
        // An empty value list sets no condition, so the whole table is read back.
        const QList<OrveloItem> rows = targets.select({});
        QCOMPARE(rows.size(), 25);
        // A type without rows is never entered, and value() then gives 0, so a lost type fails the
        // comparisons below instead of going unnoticed.
        QHash<int, int> perType;
        QSet<QUuid> ids;
        QList<int> pricatTypes;
        for (const OrveloItem &row : rows) {
            ++perType[row.value(OV_TargetSystem_DB_Object::FieldType).toInt()];
            ids.insert(row.value(OV_TargetSystem_DB_Object::FieldId).toUuid());
            if (row.value(OV_TargetSystem_DB_Object::FieldName).toString() == QLatin1String("F_Pricat"))
                pricatTypes.append(row.value(OV_TargetSystem_DB_Object::FieldType).toInt());
        }
        // The set drops duplicates: two rows sharing an id would leave 24 here although 25 rows
        // were read.
        QCOMPARE(ids.size(), 25);
        QCOMPARE(perType.value(OV_TargetSystem_DB_Object::TypeTargetSystem), 3);
        QCOMPARE(perType.value(OV_TargetSystem_DB_Object::TypeSubscription), 5);
        QCOMPARE(perType.value(OV_TargetSystem_DB_Object::TypeDownload), 5);
        // 3 + 5 + 5 + 12 makes 25, so the four counts together also rule out a row of some other
        // type.
        QCOMPARE(perType.value(OV_TargetSystem_DB_Object::TypeAttributeGroup), 12);
        // Sorted so that the comparison does not depend on the order in which the rows were read.
        // Comparing the whole list also proves that the name occurs exactly twice.
        std::sort(pricatTypes.begin(), pricatTypes.end());
        QCOMPARE(pricatTypes, (QList<int>{20, 30}));
        // A type value without fixed rows gives an empty result.
        QVERIFY(OV_TargetSystem_DB_Object::fixedNames(50).isEmpty());
    }

    // An assortment's links are replaced as a whole: delete through 20, then
    // insert; 10 finds one link, -1 the links of the assortment.
    void linksOfAssortment()
    {
        const QList<QVariant> ids = storeTargets();
        const QUuid assortment = QUuid::createUuid();
        const QUuid other = QUuid::createUuid();
        // Links hold a foreign key to Assortments, so both parent rows must exist before the first
        // link is written.
        QVERIFY(tables.addReference(QStringLiteral("Assortments"), assortment));
        QVERIFY(tables.addReference(QStringLiteral("Assortments"), other));
        // Two links belong to the assortment under test. The third shares target 0 but belongs to
        // the other assortment; it is the control that has to survive the delete.
        QVERIFY2(links.insert({link(assortment, ids.at(0)), link(assortment, ids.at(1)), link(other, ids.at(0))}),
                 qPrintable(links.lastError()));

        // The key item carries the assortment id alone, which is enough for WhereByAssortment to
        // remove both links in one call.
        OrveloItem key;
        key.setValue(OV_AssortmentXTargetSystem_DB_Object::FieldAssortmentId, assortment);
        QVERIFY2(links.deleteRecords(key, OV_AssortmentXTargetSystem_DB_Object::WhereByAssortment),
                 qPrintable(links.lastError()));
        QVERIFY2(links.insert({link(assortment, ids.at(2))}), qPrintable(links.lastError()));

        // One row is left of 2 - 2 + 1. The default where definition and WhereByAssortment must
        // agree on it.
        const QList<OrveloItem> current = links.select({assortment});
        QCOMPARE(current.size(), 1);
        QCOMPARE(current.first().value(OV_AssortmentXTargetSystem_DB_Object::FieldTargetSystemId), ids.at(2));
        QCOMPARE(links.select({assortment}, OV_AssortmentXTargetSystem_DB_Object::WhereByAssortment).size(), 1);
        // Still found although a link to the same target was deleted, so the delete went by
        // assortment and not by target.
        QCOMPARE(links.select({other, ids.at(0)}, OV_AssortmentXTargetSystem_DB_Object::WhereLink).size(), 1);
        // Target 2 is linked, but to the first assortment. WhereLink has to match both ids, so
        // nothing is found for this pair.
        QCOMPARE(links.select({other, ids.at(2)}, OV_AssortmentXTargetSystem_DB_Object::WhereLink).size(), 0);
    }

    // A linked target system cannot be deleted; deleting the assortment
    // deletes its links; a link to an unknown target system is refused.
    void linkKeys()
    {
        const QList<QVariant> ids = storeTargets();
        const QUuid assortment = QUuid::createUuid();
        QVERIFY(tables.addReference(QStringLiteral("Assortments"), assortment));
        QVERIFY(links.insertItem(link(assortment, ids.at(0))));
        // The assortment is stored and only the target id is random, so the refusal can only come
        // from the target's key.
        QVERIFY(!links.insertItem(link(assortment, QUuid::createUuid())));

        // The id alone is enough for the default delete.
        OrveloItem target;
        target.setValue(OV_TargetSystem_DB_Object::FieldId, ids.at(0));
        // The link stored above is what blocks this delete; the count after it shows that the
        // refused call removed no row.
        QVERIFY(!targets.deleteRecords(target));
        QCOMPARE(tables.count(QStringLiteral("TargetSystem")), 25);

        // exec returns the error text, so an empty result means success. There is no WHERE: the
        // only stored assortment goes, and its link has to go with it.
        QVERIFY(tables.exec(QStringLiteral("DELETE FROM ") + tables.quote(QStringLiteral("Assortments"))).isEmpty());
        QCOMPARE(tables.count(QStringLiteral("AssortmentXTargetSystem")), 0);
        // The same call as the refused one now succeeds, which shows that the link was the only
        // obstacle.
        QVERIFY2(targets.deleteRecords(target), qPrintable(targets.lastError()));
    }

    // A profile name is unique per client; deleting a client deletes its
    // profiles and their entries; where definition 0 finds by name.
    void profilesPerClient()
    {
        const QUuid client = QUuid::createUuid();
        const QUuid otherClient = QUuid::createUuid();
        QVERIFY(tables.addReference(QStringLiteral("Clients"), client));
        QVERIFY(tables.addReference(QStringLiteral("Clients"), otherClient));
        // Kept in a variable because its id is needed for the entries further down.
        const OrveloItem weekly = profile(client, QStringLiteral("weekly"));
        QVERIFY2(profiles.insertItem(weekly), qPrintable(profiles.lastError()));
        QVERIFY2(profiles.insertItem(profile(otherClient, QStringLiteral("weekly"))), qPrintable(profiles.lastError()));
        // Same client and same name as the first profile under a new id, so this must fail, while
        // the same name under the other client was accepted just before.
        QVERIFY(!profiles.insertItem(profile(client, QStringLiteral("weekly"))));
        // The random client id has no row in Clients, so the foreign key refuses the profile.
        QVERIFY(!profiles.insertItem(profile(QUuid::createUuid(), QStringLiteral("no client"))));
        // The lookup by name does not filter by client: it finds the profile of each client, and
        // neither refused insert has left a row.
        QCOMPARE(profiles.select({QStringLiteral("weekly")}, OV_ExportProfiles_DB_Object::WhereByName).size(), 2);

        const QVariant profileId = weekly.value(OV_ExportProfiles_DB_Object::FieldId);
        // Entry names may repeat within a profile, and the assortment ids here point to no stored
        // row; both are accepted.
        QVERIFY2(entries.insert({entry(profileId, QUuid::createUuid(), QStringLiteral("same")),
                                 entry(profileId, QUuid::createUuid(), QStringLiteral("same"))}),
                 qPrintable(entries.lastError()));
        // Raw SQL bypasses the table objects, so the id is passed through tables.uuid before it is
        // bound. Only the first client is deleted.
        QVERIFY(tables.exec(QStringLiteral("DELETE FROM ") + tables.quote(QStringLiteral("Clients"))
                            + QStringLiteral(" WHERE ") + tables.quote(QStringLiteral("Id")) + QStringLiteral(" = ?"),
                            {tables.uuid(client)})
                    .isEmpty());
        // The cascade takes two steps. Of 2 profiles the one of the deleted client goes, leaving
        // 1, and both entries hung on that profile, leaving 0.
        QCOMPARE(tables.count(QStringLiteral("ExportProfiles")), 1);
        QCOMPARE(tables.count(QStringLiteral("ExportProfileEntries")), 0);
    }

    // -1 reads a profile's entries without the client; 0 adds the client of
    // the entry's assortment under the published field id, null when the
    // assortment row is missing.
    void entriesWithClient()
    {
        QVERIFY(Entries::clientIdFieldId() > 30307);
        const QUuid client = QUuid::createUuid();
        const QUuid assortment = QUuid::createUuid();
        QVERIFY(tables.addReference(QStringLiteral("Clients"), client));
        // The third argument ties the assortment to the client. The joined select reads the client
        // from this row, not from the profile.
        QVERIFY2(tables.addReference(QStringLiteral("Assortments"), assortment, client), qPrintable(tables.lastError));
        const OrveloItem owner = profile(client, QStringLiteral("p"));
        QVERIFY(profiles.insertItem(owner));
        const QVariant profileId = owner.value(OV_ExportProfiles_DB_Object::FieldId);
        // Entry a points to the stored assortment and entry b to an id without a row, which gives
        // the two cases the join has to tell apart.
        QVERIFY2(entries.insert({entry(profileId, assortment, QStringLiteral("a")),
                                 entry(profileId, QUuid::createUuid(), QStringLiteral("b"))}),
                 qPrintable(entries.lastError()));

        const QList<OrveloItem> plain = entries.select({profileId});
        QCOMPARE(plain.size(), 2);
        // Null even for entry a, whose assortment does have a client, because the plain select
        // does not fill this field.
        for (const OrveloItem &row : plain)
            QVERIFY(Qt5Compat::isNull(row.value(Entries::clientIdFieldId())));

        const QList<OrveloItem> joined = entries.select({profileId}, Entries::WhereWithClient);
        // Checked before the size, so that a failed statement shows its own error text and not
        // just a wrong row count.
        QVERIFY2(entries.lastError().isEmpty(), qPrintable(entries.lastError()));
        // An entry without an assortment row must stay in the result; a join that dropped
        // unmatched rows would give 1.
        QCOMPARE(joined.size(), 2);
        for (const OrveloItem &row : joined) {
            const QVariant clientId = row.value(Entries::clientIdFieldId());
            // Rows are told apart by name because their order is not relied on. For entry b a null
            // variant and a null uuid both count as no client.
            if (row.value(Entries::FieldName).toString() == QLatin1String("a"))
                QCOMPARE(clientId.toUuid(), client);
            else
                QVERIFY(Qt5Compat::isNull(clientId) || clientId.toUuid().isNull());
        }
    }

    // Updates match on Id alone although the key is Id with ProfileId; the
    // nine options default to false in the table, the others to null.
    void entryKeyAndDefaults()
    {
        const QUuid client = QUuid::createUuid();
        QVERIFY(tables.addReference(QStringLiteral("Clients"), client));
        const OrveloItem owner = profile(client, QStringLiteral("p"));
        QVERIFY(profiles.insertItem(owner));
        const QVariant profileId = owner.value(OV_ExportProfiles_DB_Object::FieldId);
        OrveloItem stored = entry(profileId, QUuid::createUuid(), QStringLiteral("before"));
        QVERIFY(entries.insertItem(stored));
        // Id and ProfileId stay unchanged, so the update finds the stored row. The single row read
        // back shows that it was changed in place and not added again.
        stored.setValue(Entries::FieldName, QStringLiteral("after"));
        stored.setValue(Entries::FieldExportState, 20);
        QVERIFY2(entries.update({stored}), qPrintable(entries.lastError()));
        const QList<OrveloItem> read = entries.select({profileId});
        QCOMPARE(read.size(), 1);
        QCOMPARE(read.first().value(Entries::FieldName).toString(), QStringLiteral("after"));
        QCOMPARE(read.first().value(Entries::FieldExportState).toInt(), 20);

        const QUuid bare = QUuid::createUuid();
        // Writes only the two key columns, so the other values read back come from the column
        // defaults and not from a table object.
        const QString error = tables.insertColumns(QStringLiteral("ExportProfileEntries"),
                                                   {QStringLiteral("Id"), QStringLiteral("ProfileId")},
                                                   {tables.uuid(bare), tables.uuid(profileId.toUuid())});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QList<OrveloItem> rows = entries.select({profileId});
        QCOMPARE(rows.size(), 2);
        // The order of the two rows is not fixed: if the first is not the bare one, the second
        // must be. The size check before it keeps at(1) within the list.
        const OrveloItem row = rows.at(0).value(Entries::FieldId).toUuid() == bare ? rows.at(0) : rows.at(1);
        for (int id : {Entries::FieldCalcPackagePrice, Entries::FieldExportPackages, Entries::FieldInheritPackages,
                       Entries::FieldInheritDataBaseProduct, Entries::FieldCheckChangedMedia, Entries::FieldDownloadUrl,
                       Entries::FieldDownloadNotUrl, Entries::FieldTrimmText, Entries::FieldTaxesFromAssortment}) {
            // The null check has to come first, because toBool turns null into false and a column
            // without a default would pass the next line. The field id serves as message, since
            // the loop shares one line for nine fields.
            QVERIFY2(!Qt5Compat::isNull(row.value(id)), qPrintable(QString::number(id)));
            QCOMPARE(row.value(id).toBool(), false);
        }
        // In contrast to the nine options, these columns have no default and stay null.
        QVERIFY(Qt5Compat::isNull(row.value(Entries::FieldTestMarker)));
        QVERIFY(Qt5Compat::isNull(row.value(Entries::FieldExportDeletedArticles)));
    }

    // The file is stored compressed behind its big-endian length and read
    // back whole; stored bytes not in that form read back as an empty file.
    void schemaFiles()
    {
        // 12 bytes repeated 500 times make 6000 bytes, repetitive enough that the stored form is
        // certain to be shorter.
        const QByteArray file = QByteArray("<xs:schema/>").repeated(500);
        OV_XsdFile schema;
        schema.setId(QUuid::createUuid());
        schema.setValue(OV_XsdFile::FieldSchema, QStringLiteral("Orvelo"));
        schema.setValue(OV_XsdFile::FieldVersion, QStringLiteral("3.1"));
        schema.setFileData(file);
        QVERIFY2(schemas.insertItem(schema), qPrintable(schemas.lastError()));

        // Reads the column with plain SQL because select of the table object already returns the
        // unpacked file. With one row in the table no condition is needed.
        const QByteArray stored =
            BackendFixture::scalar(tables.db(), QStringLiteral("SELECT ") + tables.quote(QStringLiteral("FileData"))
                                                     + QStringLiteral(" FROM ") + tables.quote(QStringLiteral("XsdSchema")))
                .toByteArray();
        QVERIFY(stored.size() < file.size());
        // The first four bytes hold the unpacked length, high byte first: 6000 is stored as 00 00
        // 17 70 in hex.
        QCOMPARE(qFromBigEndian<quint32>(stored.constData()), quint32(file.size()));

        QList<OV_XsdFile> rows = schemas.select({});
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value(OV_XsdFile::FieldFileData).toByteArray(), file);
        QCOMPARE(rows.first().value(OV_XsdFile::FieldId), schema.value(OV_XsdFile::FieldId));
        QCOMPARE(rows.first().value(OV_XsdFile::FieldVersion).toString(), QStringLiteral("3.1"));

        // Overwrites the stored bytes behind the table object's back with text that has neither a
        // valid length nor compressed data.
        const QString error = tables.exec(QStringLiteral("UPDATE ") + tables.quote(QStringLiteral("XsdSchema"))
                                              + QStringLiteral(" SET ") + tables.quote(QStringLiteral("FileData"))
                                              + QStringLiteral(" = ?"),
                                          {QByteArray("not compressed")});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        rows = schemas.select({});
        // The row itself must still be returned without its file; unreadable bytes do not make the
        // select drop it.
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value(OV_XsdFile::FieldFileData).toByteArray(), QByteArray());
    }
};

IV_TEST_CLASS(TestTargetTables)
#include "tst_target_tables.moc"
