// The media object model on the run's back end: the order column's
// uniqueness and lock, the main-image choice written in one transaction,
// the check box offered for KMZ pictures only, new rows stored without an
// order; the Qt model protocol checked by QAbstractItemModelTester.

#include "ModelTestTables.h"
#include "TableTestSupport.h"
#include "TestMain.h"

#include "models/OV_MediaObjectModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace ModelTestTables;

namespace {

// These numbers are the keys under which medium() stores its values, the table definition binds
// its columns and setUpModel() lays out the model. All three must agree, or a value set in a test
// would not reach its column.
enum MediaField { ArticleId = 356, Sequence = 358, DokumentArt = 359, Quelle = 360, FileName = 361,
                  Order = 371, Main = 380 };

// "Medien" reduced to the columns the model uses; orders are unique, as
// the model keeps them.
class MediaTable : public Orvelo_DB_Object<Orvelo_Medien>
{
public:
    // The same name is spelled out in stored() and in the DELETE of init(), so a rename has to
    // reach all three.
    MediaTable() { setTableName(QStringLiteral("TstMedien")); }
    void defineTable() override
    {
        OV_TableDef &def = tableDefinition;
        def.addPrimaryKeyField(QStringLiteral("ArticleId"), ArticleId, QMetaType::QUuid);
        def.addPrimaryKeyField(QStringLiteral("Sequence"), Sequence, QMetaType::Int);
        def.addField(QStringLiteral("DOKUMENTART"), DokumentArt, QMetaType::QString, 20);
        def.addField(QStringLiteral("QUELLE"), Quelle, QMetaType::QString, 80);
        def.addField(QStringLiteral("Filename"), FileName, QMetaType::QString, 80);
        def.addField(QStringLiteral("REIHENFOLGE"), Order, QMetaType::Int);
        def.addField(QStringLiteral("KMZMainImage"), Main, QMetaType::Bool);
        def.addUpdateWhere(QStringLiteral("ArticleId"), -1);
        def.addUpdateWhere(QStringLiteral("Sequence"), -1);
        // The index covers the order column alone, not the article, so two rows clash on an order
        // whatever article they belong to. failedMainImageChoiceLeavesEverything() relies on this
        // clash to make a write fail.
        def.addIndex(OV_IndexDef(QStringLiteral("TstMedien_order"), {QStringLiteral("REIHENFOLGE")}, true));
    }

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new MediaTable(); }
};

class TestMediaObjectModel : public QObject
{
    Q_OBJECT
    Database database;
    // Empty while the fixture is usable. initTestCase() fills it and init() checks it before each
    // test, so a failed setup is reported there instead of surfacing later as odd test results.
    QString problem;
    // Created only once the database is up, so it stays null when setup fails; it is released
    // before the database is torn down.
    std::unique_ptr<MediaTable> media;
    // One article for all rows of the run, which leaves the sequence as the part of the primary
    // key that tells rows apart.
    QUuid article = QUuid::createUuid();

    // An invalid order leaves the field unset instead of storing a value. The default source and
    // file name make the row one that is offered the main-image check box, so tests about other
    // things need not pass them.
    Orvelo_Medien medium(int sequence, const QVariant &order, bool main, const QString &source = "KMZ",
                         const QString &file = "bild.JPG")
    {
        Orvelo_Medien m;
        m.setValue(ArticleId, article);
        m.setValue(Sequence, sequence);
        m.setValue(DokumentArt, QStringLiteral("Bild"));
        m.setValue(Quelle, source);
        m.setValue(FileName, file);
        if (order.isValid())
            m.setValue(Order, order);
        m.setValue(Main, main);
        return m;
    }
    void setUpModel(OV_MediaObjectModel &model, const QList<Orvelo_Medien> &rows, bool store = true)
    {
        // Tests address cells by position in this list: column 0 is the order and column 1 the
        // main-image mark. Reordering it would silently point their indexes at other fields.
        model.columns = {Order, Main, Quelle, DokumentArt, FileName};
        model.dbObject = media.get();
        for (const Orvelo_Medien &row : rows) {
            if (store)
                QVERIFY2(media->insertItem(row), qPrintable(media->lastError()));
        }
        // Runs after the inserts, so the model starts with rows the table already holds. With
        // store set to false the rows exist in the model only, which is enough for tests that just
        // read flags.
        model.resetRows(rows);
    }
    // Reads the database directly, past the model, so a test can tell a written value from one
    // only held in memory. Filtering by sequence alone finds one row because the tests share one
    // article and use distinct sequences.
    QVariant stored(int sequence, const QString &column)
    {
        const OV_SqlDialect &d = database.fixture.dialect();
        return BackendFixture::scalar(database.db(),
                                      QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                          .arg(d.quote(column), d.quote(QStringLiteral("TstMedien")),
                                               d.quote(QStringLiteral("Sequence"))),
                                      {sequence});
    }

private Q_SLOTS:
    void initTestCase()
    {
        problem = database.setUp(QStringLiteral("med"));
        if (!problem.isEmpty())
            return;
        media = std::make_unique<MediaTable>();
        // The connection has to be in place before the table is created. An error from the
        // creation becomes the problem that init() reports.
        media->setConnection(database.connection);
        problem = TableTestSupport::createNamedTable(*media, database.db());
    }
    void init()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        // Each data row starts from an empty table, which lets the tests reuse sequences such as 2
        // and 3 without key clashes.
        BackendFixture::exec(database.db(), QStringLiteral("DELETE FROM ")
                                                + database.fixture.dialect().quote(QStringLiteral("TstMedien")));
    }
    void cleanupTestCase()
    {
        // The table object works on the database's connection, so it goes first.
        media.reset();
        database.tearDown();
    }

    void protocolHoldsThroughChanges()
    {
        OV_MediaObjectModel model;
        // Attached before the rows are loaded, so that the reset is checked along with the later
        // changes.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        setUpModel(model, {medium(2, 1, true), medium(3, 2, false), medium(4, 3, false)});
        QVERIFY(model.setData(model.index(2, 1), int(Qt::Checked), Qt::CheckStateRole));
        // Row 0 was the main image until the line above moved the mark to row 2, so it has no
        // order now, and 7 is free.
        QVERIFY(model.setData(model.index(0, 0), 7));
        QVERIFY(model.removeRows(1, 1));
        QCOMPARE(model.rowCount(), 2);
    }

    // Choosing a main image: the chosen row gets order 1 and the mark, the
    // previous main image loses both, and the database holds the same.
    void mainImageChoice_data()
    {
        QTest::addColumn<int>("chosen");
        QTest::newRow("row after the old main image") << 2;
        QTest::newRow("row before the old main image") << 0;
        QTest::newRow("the main image itself") << 1;
    }
    void mainImageChoice()
    {
        QFETCH(int, chosen);
        OV_MediaObjectModel model;
        setUpModel(model, {medium(2, 2, false), medium(3, 1, true), medium(4, 3, false)});
        QSignalSpy errors(&model, &OV_ItemModelBase::error);
        // The value sent is Unchecked, yet the row is expected to become or stay the main image: a
        // click on the box means "choose this one" whatever state it carries. With chosen = 1 the
        // main image therefore keeps its mark.
        QVERIFY(model.setData(model.index(chosen, 1), int(Qt::Unchecked), Qt::CheckStateRole));
        QCOMPARE(errors.count(), 0);
        for (int r = 0; r < 3; ++r) {
            const int sequence = r + 2;
            const bool isMain = r == chosen;
            QCOMPARE(model.data(model.index(r, 1), Qt::CheckStateRole).toInt() == Qt::Checked, isMain);
            QCOMPARE(stored(sequence, "KMZMainImage").toBool(), isMain);
            if (isMain) {
                QCOMPARE(model.data(model.index(r, 0)).toInt(), 1);
                QCOMPARE(stored(sequence, "REIHENFOLGE").toInt(), 1);
                // The main image's order is fixed at 1, so its order cell is neither editable nor
                // enabled.
                QCOMPARE(model.flags(model.index(r, 0)), Qt::NoItemFlags);
            } else if (r == 1) {
                // Row 1 was the main image at the start, and this branch runs only when another
                // row was chosen. An unset order also converts to 0, so both forms pass.
                QCOMPARE(model.data(model.index(r, 0)).toInt(), 0);
                QCOMPARE(stored(sequence, "REIHENFOLGE").toInt(), 0); // NULL or 0: no order
            }
        }
    }

    // A write that fails leaves the database and the rows as they were.
    void failedMainImageChoiceLeavesEverything()
    {
        OV_MediaObjectModel model;
        // A row outside the model already holds order 1.
        QVERIFY(media->insertItem(medium(9, 1, false)));
        // The old main image has order 5, not 1, so the only clash comes from the stored row 9,
        // which the model's own rows do not show. Choosing row 1 needs order 1 and the unique
        // index refuses it.
        setUpModel(model, {medium(2, 5, true), medium(3, 2, false)});
        QSignalSpy errors(&model, &OV_ItemModelBase::error);
        QVERIFY(!model.setData(model.index(1, 1), int(Qt::Checked), Qt::CheckStateRole));
        QCOMPARE(errors.count(), 1);
        // The old main image must keep its mark too: clearing it and marking the new one succeed
        // or fail together.
        QVERIFY(stored(2, "KMZMainImage").toBool());
        QVERIFY(!stored(3, "KMZMainImage").toBool());
        QCOMPARE(stored(3, "REIHENFOLGE").toInt(), 2);
        QCOMPARE(model.data(model.index(0, 1), Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(model.data(model.index(1, 0)).toInt(), 2);
        // A leftover original value would leave row 0 looking edited although nothing about it
        // changed.
        QVERIFY(model.rows.at(0).originalValues().isEmpty());
    }

    // An order another row (or the row itself) has is refused; a free one
    // is written.
    void orderColumn_data()
    {
        // The column is a QVariant so that text such as "zwei" can be passed as it is and not be
        // converted to a number beforehand.
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("taken by another row") << QVariant(3) << false;
        QTest::newRow("the row's own") << QVariant(2) << false;
        QTest::newRow("free") << QVariant(8) << true;
        QTest::newRow("not a number") << QVariant("zwei") << false;
    }
    void orderColumn()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, accepted);
        OV_MediaObjectModel model;
        setUpModel(model, {medium(2, 2, false), medium(3, 3, false)});
        QCOMPARE(model.setData(model.index(0, 0), value), accepted);
        // A refused value must leave the stored order at 2; an accepted 8 must be in the database
        // right after setData(), with no separate submit.
        QCOMPARE(stored(2, "REIHENFOLGE").toInt(), accepted ? value.toInt() : 2);
        QCOMPARE(model.flags(model.index(0, 0)), Qt::ItemIsEditable | Qt::ItemIsEnabled);
    }

    // The check box is offered for a KMZ source with a JPG or PNG file only;
    // lower case does not count, and each model reads its own rows.
    void mainImageOffered_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("offered");
        QTest::newRow("KMZ JPG") << "KMZ server" << "a.JPG" << true;
        QTest::newRow("KMZ PNG") << "KMZ" << "ä ö.PNG" << true;
        QTest::newRow("lower case kmz") << "kmz" << "a.JPG" << false;
        QTest::newRow("lower case jpg") << "KMZ" << "a.jpg" << false;
        QTest::newRow("PDF") << "KMZ" << "a.PDF" << false;
        QTest::newRow("other source") << "Lieferant" << "a.JPG" << false;
    }
    void mainImageOffered()
    {
        QFETCH(QString, source);
        QFETCH(QString, file);
        QFETCH(bool, offered);
        OV_MediaObjectModel model;
        setUpModel(model, {medium(2, 2, false, source, file)}, false);
        // A second model whose row does qualify is asked first. If the answer were kept in state
        // shared by models, the rows expecting false would wrongly come out as offered.
        OV_MediaObjectModel other;
        setUpModel(other, {medium(2, 2, false, "KMZ", "x.PNG")}, false);
        QVERIFY(other.flags(other.index(0, 1)) & Qt::ItemIsUserCheckable);
        QCOMPARE(bool(model.flags(model.index(0, 1)) & Qt::ItemIsUserCheckable), offered);
    }

    // New rows: sequence one past the largest, stored without an order; a
    // count of 3 inserts one row.
    void newRowsAreStoredWithoutOrder()
    {
        OV_MediaObjectModel model;
        setUpModel(model, {medium(2, 1, true)});
        model.dataDef.setSequenceField(QStringLiteral("Sequence"));
        model.setParentField(ArticleId);
        model.setParentValue(article);
        // Sequence 0 and order 4 are placeholders for the insert: 4 is free, so a missing order in
        // the database shows that it was dropped and not refused.
        Orvelo_Medien fresh = medium(0, 4, false);
        QVERIFY(model.insertRow(1, fresh, true));
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.rows.at(1).state(), int(OrveloItem::StateUnchanged));
        // The sequence is read back from the model because the insert may assign it; the lookup
        // then finds the row under the key it was stored with.
        QCOMPARE(stored(model.rows.at(1).value(Sequence).toInt(), "REIHENFOLGE").toInt(), 0); // NULL or 0: no order
        QCOMPARE(TableTestSupport::countRows(database.db(), database.fixture.dialect().quote("TstMedien")), 2);
    }
};

} // namespace

// The class is declared in a .cpp file, so its moc output has to be included below for the
// meta-object to be built.
IV_TEST_CLASS(TestMediaObjectModel)
#include "tst_media_object_model.moc"
