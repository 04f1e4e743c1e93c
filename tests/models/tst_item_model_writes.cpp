// The table model writing its rows through a real table object on the run's
// back end: inserts, changed-column updates, deletes, and what a failed
// write leaves in the model and in the error signal.

#include "ModelTestTables.h"
#include "TestMain.h"

#include "models/OV_ItemModel.h"

#include <QSignalSpy>
#include <QTest>

using namespace ModelTestTables;

namespace {
const QString secret = QStringLiteral("s3cr3t-🔑-Schlüssel");
}

class TestItemModelWrites : public QObject
{
    Q_OBJECT
    Database database;
    QString problem;
    OV_DataDef def = rowDefinition();

    void setUpModel(OV_ItemModel<OrveloItem> &model, const OV_DataDef &rowsDef)
    {
        model.dataDef = rowsDef;
        model.columns = {Code, Name, Secret};
        model.dbObject = database.rows.get();
    }
    // Stores the rows and loads them into the model as written rows.
    void load(OV_ItemModel<OrveloItem> &model, const QList<OrveloItem> &items)
    {
        for (const OrveloItem &item : items)
            QVERIFY2(database.rows->insertItem(item), qPrintable(database.rows->lastError()));
        model.resetRows(items);
    }

private Q_SLOTS:
    void initTestCase() { problem = database.setUp(QStringLiteral("mdl")); }
    void init()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        database.clear();
    }
    void cleanupTestCase() { database.tearDown(); }

    // An edit writes the edited column only: a column another writer
    // changed meanwhile keeps that writer's value.
    void editWritesOnlyTheChangedColumn_data()
    {
        QTest::addColumn<int>("role");
        QTest::newRow("edit role") << int(Qt::EditRole);
        QTest::newRow("field role") << int(Name);
    }
    void editWritesOnlyTheChangedColumn()
    {
        QFETCH(int, role);
        OV_ItemModel<OrveloItem> model;
        setUpModel(model, def);
        load(model, {row(def, "A-1", "Straße", "old")});
        QVERIFY(BackendFixture::exec(database.db(),
                                     QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                                         .arg(database.fixture.dialect().quote("TstModelRow"),
                                              database.fixture.dialect().quote("Secret"),
                                              database.fixture.dialect().quote("Code")),
                                     {QStringLiteral("other writer"), QStringLiteral("A-1")})
                    .isEmpty());
        QSignalSpy saved(&model, &OV_ItemModelBase::dataSaved);
        QVERIFY(model.setData(model.index(0, 1), QStringLiteral("ĀĒĪ ग्रा 🍺"), role));
        QCOMPARE(saved.count(), 1);
        QCOMPARE(database.stored("A-1", "Name").toString(), QStringLiteral("ĀĒĪ ग्रा 🍺"));
        QCOMPARE(database.stored("A-1", "Secret").toString(), QStringLiteral("other writer"));
        QVERIFY(model.rows.first().originalValues().isEmpty());

        // Setting the same value again writes nothing.
        QVERIFY(!model.setData(model.index(0, 1), QStringLiteral("ĀĒĪ ग्रा 🍺"), role));
        QCOMPARE(saved.count(), 1);
    }

    // A new row is inserted only once its view key is complete, whichever
    // role the edits come through.
    void newRowWaitsForItsViewKey_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<bool>("partialEditResult");
        QTest::newRow("edit role") << int(Qt::EditRole) << true;
        QTest::newRow("display role") << int(Qt::DisplayRole) << true;
        QTest::newRow("field role") << int(Name) << false;
    }
    void newRowWaitsForItsViewKey()
    {
        QFETCH(int, role);
        QFETCH(bool, partialEditResult);
        OV_ItemModel<OrveloItem> model;
        setUpModel(model, def);
        QSignalSpy errors(&model, &OV_ItemModelBase::error);
        QVERIFY(model.insertRows(0, 1));
        model.item(0)->setValue(Id, QUuid::createUuid());
        QCOMPARE(model.setData(model.index(0, 1), QStringLiteral("name first"), role), partialEditResult);
        QCOMPARE(database.count(), 0);
        QCOMPARE(model.rows.first().state(), int(OrveloItem::StateNew));
        QCOMPARE(errors.count(), 0);

        const int keyRole = role == Name ? int(Code) : role;
        QVERIFY(model.setData(model.index(0, 0), QStringLiteral("K-1"), keyRole));
        QCOMPARE(database.count(), 1);
        QCOMPARE(database.stored("K-1", "Name").toString(), QStringLiteral("name first"));
        QCOMPARE(model.rows.first().state(), int(OrveloItem::StateUnchanged));
        QCOMPARE(errors.count(), 0);
    }

    // A row inserted for writing at once without its view key waits in
    // memory until an edit completes the key.
    void insertedRowWaitsForItsViewKey()
    {
        OV_ItemModel<OrveloItem> model;
        setUpModel(model, def);
        QSignalSpy errors(&model, &OV_ItemModelBase::error);
        QVERIFY(model.insertRow(0, row(def, QString(), "no code yet"), true));
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(database.count(), 0);
        QCOMPARE(model.rows.first().state(), int(OrveloItem::StateNew));
        QVERIFY(model.setData(model.index(0, 0), QStringLiteral("W-1")));
        QCOMPARE(database.stored("W-1", "Name").toString(), QStringLiteral("no code yet"));
        QCOMPARE(errors.count(), 0);
    }

    // The first submit inserts and marks the row written; the next one
    // updates it.
    void submitInsertsThenUpdates()
    {
        OV_ItemModel<OrveloItem> model;
        setUpModel(model, def);
        model.submitPolicy = 1;
        QVERIFY(model.insertRow(0, row(def, "S-1", "first"), true));
        QCOMPARE(database.count(), 0);
        QSignalSpy saved(&model, &OV_ItemModelBase::dataSaved);
        QVERIFY(model.submitRow(0));
        QCOMPARE(saved.count(), 1);
        QCOMPARE(model.rows.first().state(), int(OrveloItem::StateUnchanged));
        model.item(0)->changeValue(Name, QStringLiteral("second"), true);
        QVERIFY(model.submitRow(0));
        QCOMPARE(saved.count(), 2);
        QCOMPARE(database.count(), 1);
        QCOMPARE(database.stored("S-1", "Name").toString(), QStringLiteral("second"));

        // A row replaced without tracked changes is written whole.
        OrveloItem replacement = model.rows.first();
        replacement.detach();
        replacement.setValue(Name, QStringLiteral("third"));
        replacement.clearOriginalValues();
        QVERIFY(model.updateRow(0, replacement));
        QVERIFY(model.submitRow(0));
        QCOMPARE(database.stored("S-1", "Name").toString(), QStringLiteral("third"));
    }

    // A failed write reports the table's error and the row's fields, the
    // secret column masked; the model's result tells the caller.
    void failedWritesAreReported_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("insert through insertRow") << "insertRow" << "OV_ItemModel<DbItem>::submitRow insert failed: ";
        QTest::newRow("insert through submitRow") << "submit" << "OV_ItemModel<DbItem>::submitRow insert failed: ";
        QTest::newRow("update") << "update" << "OV_ItemModel<DbItem>::submitRow update failed: ";
    }
    void failedWritesAreReported()
    {
        QFETCH(QString, kind);
        QFETCH(QString, prefix);
        OV_ItemModel<OrveloItem> model;
        setUpModel(model, def);
        load(model, {row(def, "D-1", "stored", secret), row(def, "D-2", "second", secret)});
        QSignalSpy errors(&model, &OV_ItemModelBase::error);
        QSignalSpy saved(&model, &OV_ItemModelBase::dataSaved);
        const OrveloItem clash = row(def, "D-1", "clash", secret);
        if (kind == "insertRow") {
            QVERIFY(!model.insertRow(0, clash, true));
            QCOMPARE(model.rowCount(), 2);
        } else if (kind == "submit") {
            model.submitPolicy = 1;
            QVERIFY(model.insertRow(2, clash, true));
            QVERIFY(!model.submitRow(2));
            QCOMPARE(model.rows.at(2).state(), int(OrveloItem::StateNew));
        } else {
            // The edit stays in memory (the value did change) though its write failed.
            QVERIFY(model.setData(model.index(1, 0), QStringLiteral("D-1")));
            QCOMPARE(model.rows.at(1).value(Code).toString(), QStringLiteral("D-1"));
            QCOMPARE(database.stored("D-2", "Name").toString(), QStringLiteral("second"));
        }
        QCOMPARE(errors.count(), 1);
        QCOMPARE(saved.count(), 0);
        const QString message = errors.first().at(0).toString();
        QVERIFY2(message.startsWith(prefix), qPrintable(message));
        QVERIFY2(message.contains(database.rows->lastError()), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("\r\nCode:D-1")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("Secret:***")), qPrintable(message));
        QVERIFY2(!message.contains(secret), qPrintable(message));
        QCOMPARE(errors.first().at(1).toString(), QString());
        QCOMPARE(errors.first().at(2).toInt(), 1);
        QCOMPARE(database.count(), 2);
    }

    // removeRows deletes row by row; the first failed delete stops it: the
    // rows before it are gone, it and the rest stay, the result is false.
    void removeRowsStopsAtAFailedDelete_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("referenced");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<bool>("result");
        QTest::newRow("all deleted") << 1 << 2 << -1 << QStringList{"R-0"} << true;
        QTest::newRow("first fails") << 0 << 3 << 0 << QStringList{"R-0", "R-1", "R-2"} << false;
        QTest::newRow("middle fails") << 0 << 3 << 1 << QStringList{"R-1", "R-2"} << false;
        QTest::newRow("last fails") << 1 << 2 << 2 << QStringList{"R-0", "R-2"} << false;
    }
    void removeRowsStopsAtAFailedDelete()
    {
        QFETCH(int, first);
        QFETCH(int, count);
        QFETCH(int, referenced);
        QFETCH(QStringList, left);
        QFETCH(bool, result);
        OV_ItemModel<OrveloItem> model;
        setUpModel(model, def);
        load(model, {row(def, "R-0"), row(def, "R-1"), row(def, "R-2")});
        if (referenced >= 0)
            QCOMPARE(database.reference(model.rows.at(referenced).value(Id).toUuid()), QString());
        QSignalSpy errors(&model, &OV_ItemModelBase::error);
        QCOMPARE(model.removeRows(first, count), result);
        QStringList codes;
        for (const OrveloItem &r : std::as_const(model.rows))
            codes.append(r.value(Code).toString());
        QCOMPARE(codes, left);
        QCOMPARE(database.count(), left.size());
        QCOMPARE(errors.count(), result ? 0 : 1);
    }

    // A new row was never written: removing it deletes nothing, not even a
    // stored row with the same key.
    void removingANewRowDeletesNothing()
    {
        OV_ItemModel<OrveloItem> model;
        setUpModel(model, def);
        const OrveloItem stored = row(def, "N-1", "stored");
        load(model, {stored});
        model.submitPolicy = 1;
        QVERIFY(model.insertRow(1, stored, false));
        model.submitPolicy = 0;
        QVERIFY(model.removeRows(1, 1));
        QCOMPARE(database.count(), 1);
        QCOMPARE(model.rowCount(), 1);
    }

    // Writes of media rows also announce the article's data status.
    void mediaRowsAnnounceTheirWrites_data()
    {
        QTest::addColumn<QString>("dataDefId");
        QTest::addColumn<int>("announced");
        QTest::newRow("Medien") << "Medien" << 2;
        QTest::newRow("MedienVerwendung") << "MedienVerwendung" << 2;
        QTest::newRow("lower case") << "medien" << 0;
        QTest::newRow("other") << "ModelRows" << 0;
    }
    void mediaRowsAnnounceTheirWrites()
    {
        QFETCH(QString, dataDefId);
        QFETCH(int, announced);
        const OV_DataDef media = rowDefinition(dataDefId);
        OV_ItemModel<OrveloItem> model;
        setUpModel(model, media);
        QSignalSpy saved(&model, &OV_ItemModelBase::dataSaved);
        QSignalSpy status(&model, &OV_ItemModelBase::articleDataStatusChanged);
        QVERIFY(model.insertRow(0, row(media, "M-1"), true));
        QVERIFY(model.removeRows(0, 1));
        QCOMPARE(saved.count(), 2);
        QCOMPARE(status.count(), announced);
        QCOMPARE(database.count(), 0);
    }
};

IV_TEST_CLASS(TestItemModelWrites)
#include "tst_item_model_writes.moc"
