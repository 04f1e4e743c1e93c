// The editor's "Classification" list: one row per class system, the
// article's records first; entering and clearing a class code writes the
// classification record.

#include "AttributeData.h"
#include "ClassSystemDb.h"
#include "SkipGuard.h"
#include "TestMain.h"

#include "classsystem/OV_ClassSystemManager.h"
#include "classsystem/OV_UiClassSystemClassesModel.h"
#include "db/tables/OV_ClassSystem_Db_Object.h"

#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

// Checks OV_UiClassSystemClassesModel against a real database: what its rows show, and what
// reaches the Classification table when a code cell is set. The database is set up once; init()
// refills it before every test function and data row, leaving one article with one classification
// record. model() loads that article into a new model, while storedRecords() counts past the
// model, so a test can compare what is shown with what is stored. The refill tests then hand a
// living model the records of a second article.
class TestUiClassSystemClasses : public QObject
{
    Q_OBJECT
    ClassSystemDb db;
    // Empty once the database is ready. Otherwise init() passes the text to IV_REQUIRE_NO_PROBLEM
    // before each test, and cleanupTestCase() leaves out the teardown.
    QString problem;
    // The article of the running test, a new UUID from each init().
    QUuid article;
    QUuid classification;

    QList<OrveloItem> articleRecords()
    {
        return AttributeData::table(QStringLiteral("Classification"))->select({article});
    }
    // Parent field and parent value tell the model which article it shows. The row of a system
    // without a record has nothing stored to take the article from, so both are set before the
    // items.
    std::unique_ptr<OV_UiClassSystemClassesModel> model()
    {
        auto m = std::make_unique<OV_UiClassSystemClassesModel>();
        m->setParentField(OrveloItem(QStringLiteral("Classification")).fieldId(QStringLiteral("ArticleId")));
        m->setParentValue(article);
        QList<OrveloItem> records = articleRecords();
        // Marks the records as being as stored, so that a change seen later comes from the test's
        // own setData().
        for (OrveloItem &record : records)
            record.setState(OrveloItem::StateUnchanged);
        m->setItems(records);
        return m;
    }
    // The values fill the question marks of the condition in order. Without a condition the whole
    // table is counted, so 0 then means that no article has a record left.
    int storedRecords(const QString &where = QString(), const QVariantList &values = {})
    {
        return db.count(QStringLiteral("Classification"), where, values);
    }

private Q_SLOTS:
    void initTestCase() { problem = db.setUp(QStringLiteral("uiclasses")); }
    // Runs before each data row too, so both rows of enteringACode start from the same data. The
    // manager gets its connection last, when both class systems and the article are in place.
    void init()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        db.clear();
        // Brings the ECLASS system with the classes the tests name: 21000000 is "Werkzeug",
        // 21010000 is "Drills".
        QString error = db.seedDictionary(QStringLiteral("10.1"));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // A second class system, "ETIM", without classes.
        error = db.insert(OV_ClassSystem_Db_Object::instance(),
                          {{10306, db.id("S2")}, {10308, QStringLiteral("ETIM")}, {10307, QStringLiteral("ETIM")},
                           {10309, QStringLiteral("8.0")}});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // exec() returns an error text, so empty means success. Articles already there are removed
        // first, which leaves the one added below as the only one.
        QVERIFY(BackendFixture::exec(db.connection.database(),
                                     QStringLiteral("DELETE FROM ") + db.sqlTable(QStringLiteral("Article")))
                    .isEmpty());
        article = QUuid::createUuid();
        error = AttributeData::addArticle(db, article, &classification);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        OV_ClassSystemManager::instance()->setConnection(db.connection);
    }
    void cleanupTestCase()
    {
        if (problem.isEmpty())
            db.tearDown();
    }

    // One ECLASS record and two known systems give two rows, not three: the record's row stands
    // for its system, and only ETIM needs an empty row. Columns 0 to 2 show system, class name and
    // code; the ids come through roles.
    void oneRowPerClassSystem()
    {
        auto m = model();
        QCOMPARE(m->rowCount(), 2);
        QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("ECLASS"));
        QCOMPARE(m->index(0, 1).data().toString(), QStringLiteral("Drills"));
        QCOMPARE(m->index(0, 2).data().toString(), QStringLiteral("21010000"));
        QCOMPARE(m->index(0, 0).data(OV_UiClassSystemClass::FieldSystemId).toUuid(), db.id("S1"));
        QCOMPARE(m->index(0, 0).data(OV_UiClassSystemClass::FieldClassId).toUuid(), db.id("K"));
        QCOMPARE(m->index(1, 0).data().toString(), QStringLiteral("ETIM"));
        QCOMPARE(m->index(1, 0).data(OV_UiClassSystemClass::FieldSystemId).toUuid(), db.id("S2"));
        QVERIFY(m->index(1, 2).data().toString().isEmpty());
        // The empty row is no record of the article.
        QCOMPARE(m->items().size(), 1);
        // Only the class code is editable.
        QVERIFY(!(m->flags(m->index(0, 0)) & Qt::ItemIsEditable));
        QVERIFY(!(m->flags(m->index(0, 1)) & Qt::ItemIsEditable));
        QVERIFY(m->flags(m->index(0, 2)) & Qt::ItemIsEditable);
    }

    // A record whose system is not in the dictionary must not vanish from the list. One such
    // record and two known systems make three rows. Its code is shown as stored, but class name
    // and system id stay blank because there is nothing to look them up in.
    void unknownSystemName()
    {
        OrveloItem record(QStringLiteral("Classification"));
        record.setValue(QStringLiteral("ArticleId"), article);
        record.setValue(QStringLiteral("System"), QStringLiteral("UNSPSC"));
        record.setValue(QStringLiteral("GroupId"), QStringLiteral("43211503"));
        OV_UiClassSystemClassesModel m;
        m.setItems({record});
        // Its row first, then one row per known system.
        QCOMPARE(m.rowCount(), 3);
        QCOMPARE(m.index(0, 0).data().toString(), QStringLiteral("UNSPSC"));
        QCOMPARE(m.index(0, 2).data().toString(), QStringLiteral("43211503"));
        QVERIFY(m.index(0, 1).data().toString().isEmpty());
        // No value at all, which is not the same as a variant holding a null UUID.
        QVERIFY(!m.index(0, 0).data(OV_UiClassSystemClass::FieldSystemId).isValid());
        auto *pointer = m.index(0, 0).data(OV_UiClassSystemClass::FieldRecord).value<OrveloItem *>();
        QVERIFY(pointer);
        QCOMPARE(pointer->value(QStringLiteral("GroupId")).toString(), QStringLiteral("43211503"));
    }

    void enteringACode_data()
    {
        QTest::addColumn<int>("role");
        QTest::newRow("class-code role") << int(OV_UiClassSystemClass::FieldClassCode);
        QTest::newRow("edit of the column") << int(Qt::EditRole);
    }
    // Both roles have to take the same path: shorten the code, look up the class name and store
    // both. "2100000099" becomes "21000000", which finds "Werkzeug".
    void enteringACode()
    {
        QFETCH(int, role);
        auto m = model();
        // The spies are created before the first write, as a spy counts only signals sent during
        // its own lifetime.
        QSignalSpy saved(m.get(), &OV_ItemModelBase::dataSaved);
        QSignalSpy errors(m.get(), &OV_ItemModelBase::error);
        // Ten characters: the first eight are the code.
        QVERIFY(m->setData(m->index(0, 2), QStringLiteral("2100000099"), role));
        QCOMPARE(errors.count(), 0);
        // Code and class name go out in a single save, not one each.
        QCOMPARE(saved.count(), 1);
        QCOMPARE(m->index(0, 2).data().toString(), QStringLiteral("21000000"));
        QCOMPARE(m->index(0, 1).data().toString(), QStringLiteral("Werkzeug"));
        // Asks the table itself, since the two cells would look right even if nothing had been
        // stored.
        QCOMPARE(storedRecords(QStringLiteral("GroupId = ? AND GroupDescription = ?"),
                               {QStringLiteral("21000000"), QStringLiteral("Werkzeug")}),
                 1);
        // A code in the empty row inserts a record of that system.
        QVERIFY(m->setData(m->index(1, 2), QStringLiteral("ET000001"), role));
        QCOMPARE(errors.count(), 0);
        // ETIM has no classes here, so ET000001 belongs to no known class and is stored all the
        // same. With exactly eight characters it is kept whole.
        QCOMPARE(storedRecords(QStringLiteral("System = ? AND GroupId = ?"),
                               {QStringLiteral("ETIM"), QStringLiteral("ET000001")}),
                 1);
        // The empty row has become a record, so the count goes from 1 to 2.
        QCOMPARE(m->items().size(), 2);
    }

    // Clearing deletes the database row but keeps the record in the model: the table holds 0
    // records while items() still has 1, with its system and without a code. That kept record lets
    // the same row be stored again later.
    void clearingACodeDeletesTheRecord()
    {
        auto m = model();
        QVERIFY(m->setData(m->index(0, 2), QString(), OV_UiClassSystemClass::FieldClassCode));
        QCOMPARE(storedRecords(), 0);
        const QList<OrveloItem> records = m->items();
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.first().value(QStringLiteral("System")).toString(), QStringLiteral("ECLASS"));
        QVERIFY(records.first().value(QStringLiteral("GroupId")).toString().isEmpty());
        QVERIFY(m->index(0, 1).data().toString().isEmpty());
        // A new code stores the record again.
        QVERIFY(m->setData(m->index(0, 2), QStringLiteral("21010000"), OV_UiClassSystemClass::FieldClassCode));
        QCOMPARE(storedRecords(QStringLiteral("GroupId = ?"), {QStringLiteral("21010000")}), 1);
    }

    // Another article's records: the same number of rows is replaced in place
    // (the view keeps its current cell), another number resets the list;
    // either way every row shows the new article and its record.
    void refillFollowsTheArticle_data()
    {
        // The first two columns build the incoming records, the last three are the expected cells
        // by row. The model starts with two rows, so inPlace is true exactly where two rows are
        // expected again.
        QTest::addColumn<QStringList>("systems");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<bool>("inPlace");
        QTest::addColumn<QStringList>("shownSystems");
        QTest::addColumn<QStringList>("shownClasses");
        QTest::addColumn<QStringList>("shownCodes");

        QTest::newRow("same systems, another class")
            << QStringList{QStringLiteral("ECLASS")} << QStringList{QStringLiteral("21000000")} << true
            << QStringList{QStringLiteral("ECLASS"), QStringLiteral("ETIM")}
            << QStringList{QStringLiteral("Werkzeug"), QString()} << QStringList{QStringLiteral("21000000"), QString()};
        // No records still means one row for each known system, so the count stays at two.
        QTest::newRow("no records: two empty rows")
            << QStringList{} << QStringList{} << true
            << QStringList{QStringLiteral("ECLASS"), QStringLiteral("ETIM")} << QStringList{QString(), QString()}
            << QStringList{QString(), QString()};
        // Rows follow the incoming records, not the order of the systems, so ETIM comes first.
        // EC000042 is unknown: the code is shown, the class name stays blank.
        QTest::newRow("both systems, one unknown class")
            << QStringList{QStringLiteral("ETIM"), QStringLiteral("ECLASS")}
            << QStringList{QStringLiteral("EC000042"), QStringLiteral("21010000")} << true
            << QStringList{QStringLiteral("ETIM"), QStringLiteral("ECLASS")}
            << QStringList{QString(), QStringLiteral("Drills")}
            << QStringList{QStringLiteral("EC000042"), QStringLiteral("21010000")};
        // Two records plus the empty ETIM row make three rows instead of two, which forces the
        // reset.
        QTest::newRow("an unknown system: one row more")
            << QStringList{QStringLiteral("UNSPSC – 単位"), QStringLiteral("ECLASS")}
            << QStringList{QStringLiteral("43211503"), QStringLiteral("21000000")} << false
            << QStringList{QStringLiteral("UNSPSC – 単位"), QStringLiteral("ECLASS"), QStringLiteral("ETIM")}
            << QStringList{QString(), QStringLiteral("Werkzeug"), QString()}
            << QStringList{QStringLiteral("43211503"), QStringLiteral("21000000"), QString()};
    }
    void refillFollowsTheArticle()
    {
        QFETCH(QStringList, systems);
        QFETCH(QStringList, codes);
        QFETCH(bool, inPlace);
        QFETCH(QStringList, shownSystems);
        QFETCH(QStringList, shownClasses);
        QFETCH(QStringList, shownCodes);

        auto m = model();
        // A real view is needed because its selection model reacts to the signals: a reset drops
        // the current cell, dataChanged leaves it. Declared after the model, the view is destroyed
        // before it.
        QTableView view;
        view.setModel(m.get());
        view.selectionModel()->setCurrentIndex(m->index(1, 2), QItemSelectionModel::ClearAndSelect);
        QSignalSpy resets(m.get(), &QAbstractItemModel::modelReset);
        QSignalSpy changes(m.get(), &QAbstractItemModel::dataChanged);

        const QUuid other = QUuid::createUuid();
        QList<OrveloItem> records;
        for (int i = 0; i < systems.size(); ++i) {
            OrveloItem record(QStringLiteral("Classification"));
            record.setValue(QStringLiteral("Id"), QUuid::createUuid());
            record.setValue(QStringLiteral("ArticleId"), other);
            record.setValue(QStringLiteral("System"), systems.at(i));
            record.setValue(QStringLiteral("GroupId"), codes.at(i));
            record.setState(OrveloItem::StateUnchanged);
            records.append(record);
        }
        // The new article is set before its records, in the same order as in model().
        m->setParentValue(other);
        m->setItems(records);

        // A refill in place sends a single dataChanged for all rows together; a reset sends none.
        QCOMPARE(resets.count(), inPlace ? 0 : 1);
        QCOMPARE(changes.count(), inPlace ? 1 : 0);
        QCOMPARE(view.currentIndex().isValid(), inPlace);
        if (inPlace)
            QCOMPARE(view.currentIndex(), m->index(1, 2));
        QCOMPARE(m->rowCount(), shownSystems.size());
        for (int row = 0; row < shownSystems.size(); ++row) {
            QCOMPARE(m->index(row, 0).data().toString(), shownSystems.at(row));
            QCOMPARE(m->index(row, 1).data().toString(), shownClasses.at(row));
            QCOMPARE(m->index(row, 2).data().toString(), shownCodes.at(row));
            // Rows built from a record carry that record's Id. The rows behind them carry a record
            // with an empty System, even though column 0 shows the system's name.
            auto *record = m->index(row, 0).data(OV_UiClassSystemClass::FieldRecord).value<OrveloItem *>();
            QVERIFY(record);
            if (row < records.size())
                QCOMPARE(record->value(QStringLiteral("Id")).toUuid(),
                         records.at(row).value(QStringLiteral("Id")).toUuid());
            else
                QVERIFY(record->value(QStringLiteral("System")).toString().isEmpty());
        }
        // Empty rows are left out of items(): the last data row shows three rows for two records.
        QCOMPARE(m->items().size(), records.size());
    }

    // After a refill in place the rows write the records of the article
    // shown, never those of the article before.
    void writesAfterARefillInPlaceGoToTheShownArticle()
    {
        // Both articles have one classification record, so switching between them keeps the row
        // count at two. This is the case in which a row could hold on to the old record.
        auto m = model();
        const QUuid other = QUuid::createUuid();
        QUuid otherClassification;
        QString error = AttributeData::addArticle(db, other, &otherClassification);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QList<OrveloItem> records = AttributeData::table(QStringLiteral("Classification"))->select({other});
        QCOMPARE(records.size(), 1);
        records.first().setState(OrveloItem::StateUnchanged);
        QSignalSpy resets(m.get(), &QAbstractItemModel::modelReset);
        m->setParentValue(other);
        m->setItems(records);
        // Secures the premise: after a reset the checks below would say nothing about a refill in
        // place.
        QCOMPARE(resets.count(), 0);

        QSignalSpy errors(m.get(), &OV_ItemModelBase::error);
        // The first write changes the second article's existing record, the next one inserts a new
        // record from the empty row. Both ways of storing have to use the new article.
        QVERIFY(m->setData(m->index(0, 2), QStringLiteral("21000000"), OV_UiClassSystemClass::FieldClassCode));
        QVERIFY(m->setData(m->index(1, 2), QStringLiteral("ET000001"), OV_UiClassSystemClass::FieldClassCode));
        QCOMPARE(errors.count(), 0);
        QCOMPARE(storedRecords(QStringLiteral("ArticleId = ? AND GroupId = ?"),
                               {other, QStringLiteral("21000000")}),
                 1);
        QCOMPARE(storedRecords(QStringLiteral("ArticleId = ? AND System = ? AND GroupId = ?"),
                               {other, QStringLiteral("ETIM"), QStringLiteral("ET000001")}),
                 1);
        // The first article's record is as it was, and it got no ETIM record.
        QCOMPARE(storedRecords(QStringLiteral("ArticleId = ? AND GroupId = ?"),
                               {article, QStringLiteral("21010000")}),
                 1);
        QCOMPARE(storedRecords(QStringLiteral("ArticleId = ?"), {article}), 1);
    }
};

IV_TEST_CLASS(TestUiClassSystemClasses)
#include "tst_ui_class_system_classes.moc"
