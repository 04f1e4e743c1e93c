// Saving an export profile entry through the entry model, on the run's back
// end: insert, then update of the stored row; every row with the entry's id
// refreshed; a failed write reported once with the rows left as they were.

#include "ListsFixture.h"
#include "TestMain.h"

#include "db/tables/OV_ExportProfileEntries_DB_Object.h"
#include "db/tables/OV_ExportProfiles_DB_Object.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "db/tables/Orvelo_Client_Db_Object.h"
#include "models/OV_ExportProfileModels.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using Entries = OV_ExportProfileEntries_DB_Object;

// Drives OV_ExportProfileEntryModel::saveEntry and compares three places afterwards: the model's
// rows, the signals it sent and the database. Before each test init clears the tables and stores
// the client, assortment and profile that an entry refers to. The tests cover a save that inserts
// and then updates, a save the database refuses, and a save on a model that was given no table.
// The database is read through the fixture and not through the model, so a model that only changed
// its own rows would be caught.
class TestExportEntries : public QObject
{
    Q_OBJECT
    ListsFixture f;
    QString problem;
    // The ids are fixed for the run, so entry() can build items that point at the owners init has
    // just stored.
    const QUuid client = QUuid::createUuid();
    const QUuid assortment = QUuid::createUuid();
    const QUuid profile = QUuid::createUuid();

    Entries *entries() { return f.table<Entries>(QStringLiteral("ExportProfileEntries")); }

    // Inserts the client first, then the assortment and the profile, which both carry its id.
    // Stops at the first failure and returns its text; an empty text means all three are stored.
    QString addOwners()
    {
        Orvelo_Client clientRow;
        clientRow.setId(client);
        clientRow.setValue(Orvelo_Client::FieldClientId, QStringLiteral("EXPORTCLIENT"));
        auto *clients = f.table<Orvelo_Client_Db_Object>(QStringLiteral("Clients"));
        if (!clients->insertItem(clientRow))
            return clients->lastError();
        Orvelo_Assortment assortmentRow;
        assortmentRow.setId(assortment);
        assortmentRow.setClientId(client);
        assortmentRow.setGln(QStringLiteral("EXP"));
        assortmentRow.setName(QStringLiteral("Export"));
        auto *assortments = f.table<Orvelo_Assortment_Db_Object>(QStringLiteral("Assortments"));
        if (!assortments->insertItem(assortmentRow))
            return assortments->lastError();
        OrveloItem profileRow;
        profileRow.setValue(OV_ExportProfiles_DB_Object::FieldId, profile);
        profileRow.setValue(OV_ExportProfiles_DB_Object::FieldClientId, client);
        profileRow.setValue(OV_ExportProfiles_DB_Object::FieldName, QStringLiteral("Profil Ü"));
        auto *profiles = f.table<OV_ExportProfiles_DB_Object>(QStringLiteral("ExportProfiles"));
        return profiles->insertItem(profileRow) ? QString() : profiles->lastError();
    }

    // Builds an entry in memory only. Items from here share profile, assortment and export mode
    // and differ by id and name, so the name shows which version a row holds.
    OrveloItem entry(const QUuid &id, const QString &name) const
    {
        OrveloItem item;
        item.setValue(Entries::FieldId, id);
        item.setValue(Entries::FieldProfileId, profile);
        item.setValue(Entries::FieldName, name);
        item.setValue(Entries::FieldAssortmentId, assortment);
        item.setValue(Entries::FieldExportMode, 10);
        return item;
    }

    // Reads the name with plain SQL, past the model and the table object. Names are quoted by the
    // back end's dialect, and the id is bound in the form f.uuid gives it.
    QString storedName(const QUuid &id)
    {
        return BackendFixture::scalar(f.db(), QStringLiteral("SELECT ") + f.fixture.dialect().quote("Name") +
                                                  QStringLiteral(" FROM ") + f.sqlName("ExportProfileEntries") +
                                                  QStringLiteral(" WHERE ") + f.fixture.dialect().quote("Id") +
                                                  QStringLiteral(" = ?"),
                                      {f.uuid(id)})
            .toString();
    }

private Q_SLOTS:
    void initTestCase() { problem = f.setUp(QStringLiteral("ivlists_export")); }
    void cleanupTestCase() { f.tearDown(); }

    void init()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        f.clear();
        const QString error = addOwners();
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    void saveInsertsThenUpdates()
    {
        OV_ExportProfileEntryModel model;
        // Watches the model's signals and structure during the test and reports a breach as a test
        // failure. Declared after the model, it is destroyed before it.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setEntryTable(entries());
        const QUuid id = QUuid::createUuid();
        const QUuid other = QUuid::createUuid();
        // Rows 0 and 2 share an id on purpose; row 1 has its own and must stay untouched.
        model.setItems({entry(id, QStringLiteral("alt")), entry(other, QStringLiteral("other")),
                        entry(id, QStringLiteral("alt copy"))});
        // Both spies start after setItems, so they count only what the saves send.
        QSignalSpy errors(&model, &OV_ItemModelBase::error);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

        QVERIFY(model.saveEntry(entry(id, QStringLiteral("Größe 😀"))));
        // Two model rows carry the id, yet one save stores one database row, and the entry in row
        // 1 is not stored along with it.
        QCOMPARE(f.count(QStringLiteral("ExportProfileEntries")), 1);
        QCOMPARE(storedName(id), QStringLiteral("Größe 😀"));
        // Both rows with the id show the saved entry; the other row is kept.
        QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("Größe 😀"));
        QCOMPARE(model.data(model.index(2, 0)).toString(), QStringLiteral("Größe 😀"));
        QCOMPARE(model.data(model.index(1, 0)).toString(), QStringLiteral("other"));
        // One signal for each refreshed row. A single range from row 0 to row 2 would give 1 and
        // would also report row 1 as changed.
        QCOMPARE(changed.size(), 2);

        // A second save updates the stored row instead of adding one.
        QVERIFY(model.saveEntry(entry(id, QStringLiteral("नया नाम"))));
        QCOMPARE(f.count(QStringLiteral("ExportProfileEntries")), 1);
        QCOMPARE(storedName(id), QStringLiteral("नया नाम"));
        QCOMPARE(model.data(model.index(2, 0)).toString(), QStringLiteral("नया नाम"));
        // Covers both saves, since the spy was never cleared.
        QCOMPARE(errors.size(), 0);
    }

    void failedWriteKeepsRows()
    {
        OV_ExportProfileEntryModel model;
        model.setEntryTable(entries());
        const QUuid id = QUuid::createUuid();
        model.setItems({entry(id, QStringLiteral("alt"))});
        QSignalSpy errors(&model, &OV_ItemModelBase::error);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

        // The profile does not exist: the reference refuses the row.
        OrveloItem orphan = entry(id, QStringLiteral("neu"));
        // Only the profile id is wrong. The entry id still matches row 0, so a model that
        // refreshed its rows before writing would show "neu" there.
        orphan.setValue(Entries::FieldProfileId, QUuid::createUuid());
        QVERIFY(!model.saveEntry(orphan));
        QCOMPARE(errors.size(), 1);
        // The first argument of the signal is the message, which must not be empty. Its wording is
        // left open because it may differ between back ends.
        QVERIFY(!errors.at(0).at(0).toString().isEmpty());
        QCOMPARE(errors.at(0).at(2).toInt(), -1);
        // No dataChanged at all, so the row was not changed and then put back with a second
        // signal.
        QCOMPARE(changed.size(), 0);
        QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("alt"));
        // setItems alone stores nothing, so after the refused insert the table is still empty.
        QCOMPARE(f.count(QStringLiteral("ExportProfileEntries")), 0);
    }

    // setEntryTable is never called here. saveEntry then still succeeds and refreshes the matching
    // row, but writes nothing.
    void withoutTableOnlyRows()
    {
        OV_ExportProfileEntryModel model;
        const QUuid id = QUuid::createUuid();
        model.setItems({entry(id, QStringLiteral("alt"))});
        QVERIFY(model.saveEntry(entry(id, QStringLiteral("neu"))));
        QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("neu"));
        QCOMPARE(f.count(QStringLiteral("ExportProfileEntries")), 0);
    }
};

IV_TEST_CLASS(TestExportEntries)
#include "tst_export_entries.moc"
