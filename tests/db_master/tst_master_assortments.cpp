// The assortment table: its where definitions, the article-pool lookup, and
// the insert of an assortment with its supplier row and target-system links
// in one transaction.

#include "MasterFixture.h"
#include "TestMain.h"

#include "core/datadef/OV_BuiltinTables.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/OV_Supplier.h"
#include "db/tables/OV_Supplier_DB_Object.h"
#include "db/tables/OV_TargetSystem_DB_Object.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "db/tables/Orvelo_Client_Db_Object.h"

#include <QTest>
#include <QUuid>

namespace {

using A = Orvelo_Assortment;
using S = OV_Supplier_DB_Object;

// Company and both names are set in all cases, since a stored supplier is matched by these three.
// A null contact leaves the field unset, while an empty but non-null one would be set.
OV_Supplier supplier(const QString &company, const QString &first, const QString &last,
                     const QString &contact = QString())
{
    OV_Supplier record;
    record.setValue(S::FieldCompany, company);
    record.setValue(S::FieldFirstname, first);
    record.setValue(S::FieldLastname, last);
    if (!contact.isNull())
        record.setValue(S::FieldContact, contact);
    return record;
}

} // namespace

// Runs the assortment table object against a real database. initTestCase() links the supplier
// record to its table definition and creates the tables; init() then empties them and adds two
// clients and three target systems, the rows that assortments and links refer to. The tests write
// through insert(), insertItem() or insertAssortment() and check the result with select() or with
// direct counts that bypass the table object.
class TestMasterAssortments : public QObject
{
    Q_OBJECT
    MasterFixture f;
    // Result of the one set-up in initTestCase(), looked at again before each test.
    QString problem;
    // The client ids stay the same for the whole run, although their rows are deleted and added
    // again before each test.
    const QUuid clientA = QUuid::createUuid();
    const QUuid clientB = QUuid::createUuid();
    // Filled by addTargetSystems() with new ids before each test, so data functions can name a
    // target system by its index but not by its id.
    QUuid targetSystems[3];

    Orvelo_Assortment_Db_Object &assortments()
    {
        // The cast relies on setUp() having added this class under that name. The same object
        // serves all tests, so whatever it keeps in memory survives clear().
        return *static_cast<Orvelo_Assortment_Db_Object *>(f.table(QStringLiteral("Assortments")));
    }

    // Makes an assortment with a new id. The code set as gln is what the where definitions look
    // for as AssortmentID. Null label and maker stay unset, whereas the auto-sync flag is always
    // written, so false is a stored value too.
    static Orvelo_Assortment assortment(const QUuid &client, const QString &code, const QString &label = QString(),
                                        const QString &maker = QString(), bool autoSync = false)
    {
        Orvelo_Assortment item;
        item.setId(QUuid::createUuid());
        item.setClientId(client);
        item.setGln(code);
        item.setName(code + QStringLiteral(" name"));
        if (!label.isNull())
            item.setLabel(label);
        if (!maker.isNull())
            item.setHerstellerKuerzel(maker);
        item.setValue(A::FieldAutoSync, autoSync);
        return item;
    }

    // Returns the error text, or an empty string on success, so that a failing QCOMPARE in init()
    // shows the database's message.
    QString addClient(const QUuid &id, const QString &code)
    {
        Orvelo_Client client;
        client.setId(id);
        client.setValue(Orvelo_Client::FieldClientId, code);
        auto *clients = static_cast<Orvelo_Client_Db_Object *>(f.table(QStringLiteral("Clients")));
        return clients->insertItem(client) ? QString() : clients->lastError();
    }

    QString addTargetSystems()
    {
        auto *table = static_cast<OV_TargetSystem_DB_Object *>(f.table(QStringLiteral("TargetSystem")));
        QList<OrveloItem> rows;
        // Taken by reference: the loop replaces the ids in the member array, which the tests then
        // use. The id's text doubles as the name, which keeps the names distinct.
        for (QUuid &id : targetSystems) {
            id = QUuid::createUuid();
            OrveloItem row;
            row.setValue(OV_TargetSystem_DB_Object::FieldId, id);
            row.setValue(OV_TargetSystem_DB_Object::FieldType, int(OV_TargetSystem_DB_Object::TypeTargetSystem));
            row.setValue(OV_TargetSystem_DB_Object::FieldName, id.toString());
            rows.append(row);
        }
        return table->insert(rows) ? QString() : table->lastError();
    }

    // Goes through targetSystems in array order, so the result needs no sorting. A link to an id
    // outside the array is not seen here; callers that need to exclude one count the whole link
    // table as well.
    QStringList linkedTargets(const QUuid &assortmentId)
    {
        QStringList ids;
        for (const QUuid &target : targetSystems) {
            if (f.count(QStringLiteral("AssortmentXTargetSystem"), QStringLiteral("AssortmentId = ? AND TargetSystemId = ?"),
                        {f.uuid(assortmentId), f.uuid(target)})
                == 1)
                ids.append(target.toString());
        }
        return ids;
    }

    QList<Orvelo_Assortment> storedSuppliersOf(const QUuid &id)
    {
        // Returns the list and not its first row, so the caller can check that exactly one row has
        // the id.
        return assortments().select({QVariant(id)}, Orvelo_Assortment_Db_Object::ById);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The supplier record knows its fields (and gets its automatic id)
        // through the data model, linked to the Supplier table.
        OV_BuiltinTables::setTableDefSource(QStringLiteral("Supplier"),
                                            [] { return OV_Supplier_DB_Object::instance()->tableDef(); });
        // Must follow the registration above, so that the Supplier definition is there when the
        // data model is loaded.
        OV_DataObjectManager::instance()->load();
        problem = f.setUp(QStringLiteral("master_asrt"));
    }
    void init()
    {
        // Has to come first: after a failed set-up f.table() may give nullptr, which the helpers
        // below would dereference.
        IV_REQUIRE_SETUP(problem);
        f.clear();
        QCOMPARE(addClient(clientA, QStringLiteral("A")), QString());
        QCOMPARE(addClient(clientB, QStringLiteral("B")), QString());
        QCOMPARE(addTargetSystems(), QString());
    }
    void cleanupTestCase()
    {
        // The source was registered statically and would outlast this class, so it is taken back.
        OV_BuiltinTables::setTableDefSource(QStringLiteral("Supplier"), {});
        f.tearDown();
    }

    // Each where definition, with the rows it finds and whether it reads
    // the HerstellerKuerzel column (definition 1 reads the header only).
    void whereDefinitions_data()
    {
        QTest::addColumn<int>("whereDefId");
        QTest::addColumn<QVariantList>("values");
        // The expected codes are listed in sorted order. A code that appears twice stands for one
        // row of each client.
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<bool>("readsMaker");
        const QVariant a(clientA);
        const QVariant b(clientB);
        const QString s1 = QStringLiteral("S1");
        QTest::newRow("-1 by client") << -1 << QVariantList{a} << QStringList{"POOL", "S1", "S2"} << true;
        QTest::newRow("1 header by AssortmentID") << 1 << QVariantList{s1} << QStringList{"S1", "S1"} << false;
        // Takes two values, the client and the flag. Of the client's three assortments S1 alone
        // has auto-sync set.
        QTest::newRow("4 auto-sync of client") << 4 << QVariantList{a, true} << QStringList{"S1"} << false;
        QTest::newRow("5 by AssortmentID") << 5 << QVariantList{s1} << QStringList{"S1", "S1"} << true;
        // Definitions 8 and 9 search by the same two fields but bind them in opposite order, so
        // swapped values would find nothing.
        QTest::newRow("8 client then AssortmentID") << 8 << QVariantList{a, s1} << QStringList{"S1"} << true;
        QTest::newRow("9 AssortmentID then client") << 9 << QVariantList{s1, b} << QStringList{"S1"} << true;
        QTest::newRow("10 by label") << 10 << QVariantList{QStringLiteral("L2")} << QStringList{"S2"} << true;
        QTest::newRow("11 by maker") << 11 << QVariantList{QStringLiteral("HK1")} << QStringList{"S1", "S1"} << true;
        // Client B has an S1 but no POOL, so both values exist in the table and only their
        // combination does not.
        QTest::newRow("no match") << 8 << QVariantList{b, QStringLiteral("POOL")} << QStringList{} << true;
    }
    void whereDefinitions()
    {
        QFETCH(int, whereDefId);
        QFETCH(QVariantList, values);
        QFETCH(QStringList, codes);
        QFETCH(bool, readsMaker);
        // Both clients own an S1 with maker HK1, told apart by label and client. This shows
        // whether a definition filters by client: 5 finds both rows, 8 finds one.
        const QList<Orvelo_Assortment> rows{assortment(clientA, QStringLiteral("POOL")),
                                            assortment(clientA, QStringLiteral("S1"), QStringLiteral("L1"),
                                                       QStringLiteral("HK1"), true),
                                            assortment(clientA, QStringLiteral("S2"), QStringLiteral("L2")),
                                            assortment(clientB, QStringLiteral("S1"), QStringLiteral("L3"),
                                                       QStringLiteral("HK1"))};
        QVERIFY2(assortments().insert(rows), qPrintable(assortments().lastError()));

        const QList<Orvelo_Assortment> found = assortments().select(values, whereDefId);
        // An empty list alone could also mean a failed select, so the error is checked before the
        // rows.
        QVERIFY2(assortments().lastError().isEmpty(), qPrintable(assortments().lastError()));
        QStringList foundCodes;
        for (const Orvelo_Assortment &row : found) {
            foundCodes.append(row.gln());
            // The maker is compared for client A's S1, and not at all for definition 4. Definition
            // 1, for example, finds both S1 rows, and client A's must come back with an empty
            // maker although HK1 is stored.
            const bool ofClientA = whereDefId == 4 || row.clientId() == clientA;
            if (row.gln() == QLatin1String("S1") && ofClientA && whereDefId != 4)
                QCOMPARE(row.herstellerKuerzel(), readsMaker ? QStringLiteral("HK1") : QString());
            QVERIFY(!row.id().isNull());
        }
        // Brings the rows into the order of the expected codes, as no test here asserts the order
        // of the select.
        foundCodes.sort();
        QCOMPARE(foundCodes, codes);
    }

    // The pool is found by the client and "POOL", kept once found, and not
    // handed to another client.
    void poolAssortment()
    {
        QVERIFY(assortments().poolAssortmentId(QUuid()).isNull());
        // Needs a table object that has not yet found a pool for client A. A pool looked up in an
        // earlier test would still be kept, because clear() empties the tables and not the object.
        // The next lookup succeeds, so a miss is not kept.
        QVERIFY(assortments().poolAssortmentId(clientA).isNull());
        const Orvelo_Assortment pool = assortment(clientA, QStringLiteral("POOL"));
        QVERIFY2(assortments().insertItem(pool), qPrintable(assortments().lastError()));
        QCOMPARE(assortments().poolAssortmentId(clientA), pool.id());
        // Kept: found without the row.
        QCOMPARE(f.exec(QStringLiteral("DELETE FROM ") + f.sqlName(QStringLiteral("Assortments"))), QString());
        QCOMPARE(assortments().poolAssortmentId(clientA), pool.id());
        // The table is empty by now, so an id returned here could only be the one kept for client
        // A.
        QVERIFY(assortments().poolAssortmentId(clientB).isNull());
        // Without a loaded client the controller's null id finds nothing.
        QVERIFY(assortments().poolAssortmentId().isNull());
    }

    // Supplier rows: none for an empty record, found again only by the same
    // Company, Firstname and Lastname, else a new row per insert.
    void insertWithSupplier_data()
    {
        QTest::addColumn<bool>("withStored");
        QTest::addColumn<bool>("withRecord");
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("contact");
        // Number of supplier rows expected after the insert, including the one stored beforehand.
        QTest::addColumn<int>("suppliers");
        QTest::addColumn<bool>("takesStored");
        const QString acme = QStringLiteral("ACME");
        const QString other = QStringLiteral("Other");
        QTest::newRow("empty record: no supplier row") << false << false << QString() << QString() << 0 << false;
        QTest::newRow("new supplier") << false << true << acme << QString() << 1 << false;
        QTest::newRow("same company and names: found") << true << true << acme << QString() << 1 << true;
        // The names match the stored supplier, but the company is Other and ACME stands in the
        // contact. A match on the contact would give 1 row; the expected 2 show that it does not
        // count.
        QTest::newRow("contact equal to the stored company: new row") << true << true << other << acme << 2 << false;
    }
    void insertWithSupplier()
    {
        QFETCH(bool, withStored);
        QFETCH(bool, withRecord);
        QFETCH(QString, company);
        QFETCH(QString, contact);
        QFETCH(int, suppliers);
        QFETCH(bool, takesStored);
        const QUuid storedId = QUuid::createUuid();
        if (withStored) {
            // Stores ACME, Ann Lee through a table object of its own on the same connection, under
            // an id the test knows.
            S table;
            table.setConnection(f.connection);
            OV_Supplier stored = supplier(QStringLiteral("ACME"), QStringLiteral("Ann"), QStringLiteral("Lee"));
            stored.setValue(S::FieldId, storedId);
            QVERIFY2(table.insertItem(stored), qPrintable(table.lastError()));
        }
        Orvelo_Assortment item = assortment(clientA, QStringLiteral("S1"));
        // No supplier row has this id. It shows whether the insert leaves the field alone when
        // there is no supplier record, or replaces it when there is one.
        const QUuid preset = QUuid::createUuid();
        item.setValue(A::FieldInternalSupplierId, preset);
        if (withRecord)
            item.setSupplier(supplier(company, QStringLiteral("Ann"), QStringLiteral("Lee"), contact));

        QVERIFY2(assortments().insertAssortment(item), qPrintable(assortments().lastError()));
        QCOMPARE(f.count(QStringLiteral("Supplier")), suppliers);
        // insertAssortment() writes the supplier's id back into the item, so it is read from the
        // item after the call.
        const QUuid internal = item.value(A::FieldInternalSupplierId).toUuid();
        // Without a record the preset id stays. With a match the item takes the stored id.
        // Otherwise the id must belong to a new row with the given company.
        if (!withRecord)
            QCOMPARE(internal, preset);
        else if (takesStored)
            QCOMPARE(internal, storedId);
        else
            QCOMPARE(f.count(QStringLiteral("Supplier"), QStringLiteral("Id = ? AND Company = ?"),
                             {f.uuid(internal), company}),
                     1);
        // The stored row must carry the same supplier id as the item in memory.
        const QList<Orvelo_Assortment> stored = storedSuppliersOf(item.id());
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().value(A::FieldInternalSupplierId).toUuid(), internal);
    }

    // Links: the assortment's old links go, its target systems are linked;
    // none when it has none.
    void targetSystemLinks_data()
    {
        // Indexes into targetSystems, because the data function runs before init() has made the
        // ids.
        QTest::addColumn<QList<int>>("targets");
        QTest::newRow("two targets") << QList<int>{0, 1};
        QTest::newRow("no target") << QList<int>{};
    }
    void targetSystemLinks()
    {
        QFETCH(QList<int>, targets);
        Orvelo_Assortment item = assortment(clientA, QStringLiteral("S1"));
        // An old link of the same id.
        QCOMPARE(f.exec(QStringLiteral("INSERT INTO ") + f.sqlName(QStringLiteral("Assortments"))
                            + QStringLiteral(" (Id, AssortmentID, ClientId) VALUES (?, ?, ?)"),
                        {f.uuid(item.id()), QStringLiteral("OLD"), f.uuid(clientA)}),
                 QString());
        // Links the third target system, which no data row uses, so a leftover of this link would
        // show up in linkedTargets().
        QCOMPARE(f.exec(QStringLiteral("INSERT INTO ") + f.sqlName(QStringLiteral("AssortmentXTargetSystem"))
                            + QStringLiteral(" (AssortmentId, TargetSystemId) VALUES (?, ?)"),
                        {f.uuid(item.id()), f.uuid(targetSystems[2])}),
                 QString());
        // Frees the item's id for the insert below; the link has to vanish with its assortment.
        QCOMPARE(f.exec(QStringLiteral("DELETE FROM ") + f.sqlName(QStringLiteral("Assortments"))), QString());
        QCOMPARE(f.count(QStringLiteral("AssortmentXTargetSystem")), 0); // cascade

        // A second assortment without links stands beside the item, and the total at the end shows
        // that it gains none.
        QCOMPARE(f.exec(QStringLiteral("INSERT INTO ") + f.sqlName(QStringLiteral("Assortments"))
                            + QStringLiteral(" (Id, AssortmentID, ClientId) VALUES (?, ?, ?)"),
                        {f.uuid(QUuid::createUuid()), QStringLiteral("OTHER"), f.uuid(clientA)}),
                 QString());
        QList<QUuid> ids;
        QStringList expected;
        // For {0, 1} both lists hold the first two target systems in array order, the order in
        // which linkedTargets() reports them.
        for (int i : targets) {
            ids.append(targetSystems[i]);
            expected.append(targetSystems[i].toString());
        }
        item.setTargetSystemIds(ids);
        QVERIFY2(assortments().insertAssortment(item), qPrintable(assortments().lastError()));
        QCOMPARE(linkedTargets(item.id()), expected);
        // Counts the links of all assortments, so an extra link to any other id would be noticed
        // too.
        QCOMPARE(f.count(QStringLiteral("AssortmentXTargetSystem")), int(targets.size()));
    }

    // A failing step leaves nothing of the insert: the supplier row and the
    // assortment row are rolled back with it.
    void failedStepRollsBack_data()
    {
        QTest::addColumn<bool>("duplicateCode");
        // Part of the message that must be present. Left empty for the duplicate code, where any
        // non-empty error will do.
        QTest::addColumn<QString>("errorPart");
        QTest::newRow("duplicate AssortmentID of the client") << true << QString();
        QTest::newRow("link to an unknown target system") << false << QStringLiteral("AssortmentXTargetSystem");
    }
    void failedStepRollsBack()
    {
        QFETCH(bool, duplicateCode);
        QFETCH(QString, errorPart);
        // Stored with insertItem() and without a supplier record, so the Supplier table is still
        // empty before the insert that has to fail.
        if (duplicateCode)
            QVERIFY2(assortments().insertItem(assortment(clientA, QStringLiteral("S1"))),
                     qPrintable(assortments().lastError()));
        // 1 in the duplicate case and 0 in the other, so one comparison covers both.
        const int before = f.count(QStringLiteral("Assortments"));
        Orvelo_Assortment item = assortment(clientA, QStringLiteral("S1"));
        item.setSupplier(supplier(QStringLiteral("ACME"), QStringLiteral("Ann"), QStringLiteral("Lee")));
        // The duplicate case links an existing target system, so the code is the one reason to
        // fail. The other case has a free code and a new id that is in no TargetSystem row.
        item.setTargetSystemIds({duplicateCode ? targetSystems[0] : QUuid::createUuid()});

        QVERIFY(!assortments().insertAssortment(item));
        QVERIFY(!assortments().lastError().isEmpty());
        if (!errorPart.isEmpty())
            QVERIFY2(assortments().lastError().contains(errorPart), qPrintable(assortments().lastError()));
        QCOMPARE(f.count(QStringLiteral("Assortments")), before);
        // The item carried a supplier record, so a row here would mean that part of the insert had
        // been kept.
        QCOMPARE(f.count(QStringLiteral("Supplier")), 0);
        QCOMPARE(f.count(QStringLiteral("AssortmentXTargetSystem")), 0);
    }

    // Deleting a client deletes its assortments.
    void clientDeleteCascades()
    {
        // Both clients may use the code S1; a code is refused only when the same client already
        // has it.
        QVERIFY(assortments().insert({assortment(clientA, QStringLiteral("S1")), assortment(clientB, QStringLiteral("S1"))}));
        // Deletes with plain SQL and not through the client table object, so the assortments go by
        // the database's own cascade.
        QCOMPARE(f.exec(QStringLiteral("DELETE FROM ") + f.sqlName(QStringLiteral("Clients")) + QStringLiteral(" WHERE Id = ?"),
                        {f.uuid(clientA)}),
                 QString());
        QCOMPARE(f.count(QStringLiteral("Assortments")), 1);
        // Together with the total of 1 this shows that the remaining row is client B's.
        QCOMPARE(f.count(QStringLiteral("Assortments"), QStringLiteral("ClientId = ?"), {f.uuid(clientB)}), 1);
    }
};

IV_TEST_CLASS(TestMasterAssortments)
#include "tst_master_assortments.moc"
