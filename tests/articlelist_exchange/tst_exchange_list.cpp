// The flat exchange-article model and its proxy: columns over the article
// field table from id 10 on, values, editing by the display role, inserting
// and removing rows, replacing the list.

#include "ExchangeArticles.h"
#include "TestMain.h"

#include "articlelist/Orvelo_ArtikelModel.h"
#include "core/datadef/OV_SqlField.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using ExchangeArticles::article;

// The field table behind the columns is shared by the whole process, not held by a model. Qt Test
// runs the slots in the order of their declaration, so the field added in columnsGrowWithTheTable
// is still there for the tests after it. For that reason they look columns up by name and do not
// rely on fixed numbers.
class TestExchangeList : public QObject
{
    Q_OBJECT

    static QStringList eans(Orvelo_ArtikelModel &model)
    {
        // Rows run from 0 to rowCount() - 1, the range in which article() gives a pointer that can
        // be dereferenced. A row without an EAN adds an empty string, so the result has one entry
        // per row.
        QStringList result;
        for (int row = 0; row < model.rowCount(); ++row)
            result.append(model.article(row)->ean());
        return result;
    }

    // The column that shows the article field of that name; -1 when none.
    static int columnOf(const QAbstractItemModel &model, const QString &name)
    {
        for (int c = 0; c < model.columnCount(); ++c) {
            if (model.headerData(c, Qt::Horizontal).toString() == name)
                return c;
        }
        return -1;
    }
    // A temporary model is enough here, because the columns follow from the shared field table and
    // not from the articles a model holds. The number found is valid for the model under test as
    // well.
    static int column(const char *name) { return columnOf(Orvelo_ArtikelModel(), QString::fromUtf8(name)); }


    static QVariant valueOf(const Orvelo_Artikel &article, const char *name)
    {
        return article.value(QString::fromLatin1(name));
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(ExchangeArticles::initFields()); }

    // Every article field once, in ascending order of the field table's ids.
    void columnsFollowTheFieldTable()
    {
        Orvelo_ArtikelModel model;
        // The hash has no order of its own, so the header order is checked through the ids: the
        // header of column c must be the name stored under fieldIdForColumn(c). Strictly ascending
        // ids rule out a field shown twice, and together with the equal count this means that none
        // is left out.
        const QHash<int, QString> names = Orvelo_Artikel::articleFieldNames();
        QCOMPARE(model.columnCount(), int(names.size()));
        QStringList headers;
        for (int c = 0; c < model.columnCount(); ++c) {
            headers.append(model.headerData(c, Qt::Horizontal).toString());
            const int id = model.fieldIdForColumn(c);
            QCOMPARE(headers.last(), names.value(id));
            if (c > 0)
                QVERIFY(model.fieldIdForColumn(c - 1) < id);
        }
        for (const char *name : {"Id", "EAN", "ARTIKELNAME", "ArticleState", "DeleteDate"})
            QVERIFY2(headers.contains(QLatin1String(name)), name);
        // Outside the columns: an empty string, not an invalid value.
        const QVariant outside = model.headerData(model.columnCount(), Qt::Horizontal);
        // toString() gives an empty string for an invalid QVariant too, so the type has to be
        // compared to tell the two apart.
        QCOMPARE(outside.typeId(), QMetaType::QString);
        QVERIFY(outside.toString().isEmpty());
        QVERIFY(!model.headerData(0, Qt::Vertical).isValid());
        QVERIFY(!model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
        QCOMPARE(model.rowCount(), 0);
    }

    // A connect that adds document fields adds their columns.
    void columnsGrowWithTheTable()
    {
        // The model is made before the table grows, which shows that the columns are not fixed at
        // construction.
        Orvelo_ArtikelModel model;
        const int before = model.columnCount();
        // Known names keep their ids; the new one gets its position, 2000.
        QList<OV_SqlField> fields(2000, OV_SqlField(QStringLiteral("EAN"), QMetaType::QString, false));
        // The list holds 2000 entries at positions 0 to 1999, so this one lands at position 2000
        // and takes that as its id.
        fields.append(OV_SqlField(QStringLiteral("NEU_🆕"), QMetaType::QString, false));
        // Checks the precondition: if id 2000 were taken already, the growth by one column below
        // would prove nothing.
        QVERIFY(!Orvelo_Artikel::articleFieldNames().contains(2000));
        Orvelo_Artikel::addDocumentArticleFields(fields);
        // 2001 fields are handed over, but 2000 of them repeat the known name EAN and add no
        // column.
        QCOMPARE(model.columnCount(), before + 1);
        const int c = columnOf(model, QStringLiteral("NEU_🆕"));
        QVERIFY(c >= 0);
        QCOMPARE(model.fieldIdForColumn(c), 2000);
        // The article definition has no such field: nothing to show or write.
        model.setArticles({article(QStringLiteral("1"))});
        // A column without a matching field in the article definition gives an invalid value, and
        // setData reports the refusal by returning false.
        QVERIFY(!model.index(0, c).data().isValid());
        QVERIFY(!model.setData(model.index(0, c), QStringLiteral("x"), Qt::DisplayRole));
    }

    // Cells show the value the article holds for the column's field.
    void valuesByColumn_data()
    {
        // The value column is a QVariant so that the test can compare type and content together.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("EAN") << QStringLiteral("EAN") << QVariant(QStringLiteral("4006381333931"));
        QTest::newRow("name with emoji") << QStringLiteral("ARTIKELNAME") << QVariant(QStringLiteral("Hammer 🔨 groß"));
        QTest::newRow("Greek brand") << QStringLiteral("MARKENNAME") << QVariant(QStringLiteral("Ελληνικά"));
        QTest::newRow("control characters") << QStringLiteral("TEXT1") << QVariant(QStringLiteral("a\tb\r\nc\x01"));
        QTest::newRow("Hindi maker") << QStringLiteral("HERSTELLER") << QVariant(QStringLiteral("हिन्दी उपकरण"));
    }
    void valuesByColumn()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        Orvelo_Artikel a = article(QStringLiteral("1"));
        // setValue answers whether the article took the value. Checking it here keeps a misspelt
        // field name from showing up later as a fault of the model.
        QVERIFY(a.setValue(field, value));
        Orvelo_ArtikelModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The article under test sits in row 1 behind another one, so a model that ignored the row
        // would be caught.
        model.setArticles({article(QStringLiteral("0")), a});
        const int c = columnOf(model, field);
        QVERIFY(c >= 0);
        const QModelIndex cell = model.index(1, c);
        // Both roles give the same value, although only the display role is accepted for writing.
        QCOMPARE(cell.data(Qt::DisplayRole), value);
        QCOMPARE(cell.data(Qt::EditRole), value);
        QVERIFY(!cell.data(Qt::ToolTipRole).isValid());
        // The other row does not carry the field (its EAN is "0").
        if (field == QLatin1String("EAN"))
            QCOMPARE(model.index(0, c).data().toString(), QStringLiteral("0"));
        else
            QVERIFY(!model.index(0, c).data().isValid());
    }

    void editByDisplayRoleOnly()
    {
        Orvelo_ArtikelModel model;
        model.setArticles({article(QStringLiteral("4006381333931"), QStringLiteral("alt"))});
        const QModelIndex name = model.index(0, column("ARTIKELNAME"));
        QVERIFY(model.flags(name).testFlag(Qt::ItemIsEditable));
        QCOMPARE(model.flags(QModelIndex()), Qt::NoItemFlags);
        // QAbstractItemModel::setData has Qt::EditRole as its default role, so a caller of this
        // model has to name Qt::DisplayRole for an edit to take effect. The refused call leaves
        // the old text in place.
        QVERIFY(!model.setData(name, QStringLiteral("neu"), Qt::EditRole));
        QCOMPARE(name.data().toString(), QStringLiteral("alt"));
        // The spy starts after the refused edit, so the single dataChanged counted below belongs
        // to the accepted one.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QVERIFY(model.setData(name, QStringLiteral("Zange – 日本語"), Qt::DisplayRole));
        QCOMPARE(name.data().toString(), QStringLiteral("Zange – 日本語"));
        QCOMPARE(valueOf(*model.article(0), "ARTIKELNAME").toString(), QStringLiteral("Zange – 日本語"));
        QCOMPARE(changed.count(), 1);
        // Changing a value does not mark the model as modified; inserting and removing rows does,
        // as insertRows and removeRows check.
        QVERIFY(!model.isModified());
    }

    // Editing the model leaves the list it was given as it was.
    void editDoesNotReachTheCallersList()
    {
        // QList shares its data between copies until one of them is written to. The edit through
        // the model must therefore detach both the list and the article in it, or "neu" would
        // appear here too.
        const QList<Orvelo_Artikel> given {article(QStringLiteral("1"), QStringLiteral("alt"))};
        Orvelo_ArtikelModel model;
        model.setArticles(given);
        QVERIFY(model.setData(model.index(0, column("ARTIKELNAME")), QStringLiteral("neu"), Qt::DisplayRole));
        QCOMPARE(valueOf(given.first(), "ARTIKELNAME").toString(), QStringLiteral("alt"));
        QVERIFY(model.removeRows(0, 1));
        QCOMPARE(given.size(), 1);
    }

    // "after" lists the EANs expected in row order. A row outside the model is moved to the
    // nearest end, while a count of 0 is refused and changes nothing.
    void insertRows_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("after");
        const QString e; // a new row has no EAN
        QTest::newRow("front") << 0 << 1 << true << QStringList {e, "a", "b"};
        QTest::newRow("between, two") << 1 << 2 << true << QStringList {"a", e, e, "b"};
        QTest::newRow("end") << 2 << 1 << true << QStringList {"a", "b", e};
        QTest::newRow("beyond: clamped to the end") << 5 << 1 << true << QStringList {"a", "b", e};
        QTest::newRow("negative: clamped to 0") << -3 << 1 << true << QStringList {e, "a", "b"};
        QTest::newRow("none") << 0 << 0 << false << QStringList {"a", "b"};
    }
    void insertRows()
    {
        QFETCH(int, row);
        QFETCH(int, count);
        QFETCH(bool, result);
        QFETCH(QStringList, after);
        Orvelo_ArtikelModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setArticles({article(QStringLiteral("a")), article(QStringLiteral("b"))});
        QCOMPARE(model.insertRows(row, count), result);
        QCOMPARE(eans(model), after);
        // The expected result serves twice: the model counts as modified exactly when the
        // insertion succeeded.
        QCOMPARE(model.isModified(), result);
        if (result) {
            // New rows are articles of their own.
            const int at = std::clamp(row, 0, 2);
            // With row 1 and count 2 the new rows are 1 and 2. Writing "x" to row 1 must leave row
            // 2 empty, which would fail if both shared one article. For row 5 the clamp gives 2,
            // for row -3 it gives 0.
            QVERIFY(model.setData(model.index(at, column("EAN")), QStringLiteral("x"), Qt::DisplayRole));
            QCOMPARE(model.article(at)->ean(), QStringLiteral("x"));
            if (count > 1)
                QVERIFY(model.article(at + 1)->ean().isEmpty());
        }
    }

    void insertIntoEmptyModel()
    {
        Orvelo_ArtikelModel model;
        // Row 5 is clamped to 0, the one possible place in an empty model.
        QVERIFY(model.insertRows(5, 1));
        QCOMPARE(model.rowCount(), 1);
        QVERIFY(model.article(0));
        // article() answers null just past the last row and for a negative row, so callers can
        // test the pointer instead of the range.
        QVERIFY(!model.article(1));
        QVERIFY(!model.article(-1));
    }

    // Nothing is clamped here, unlike in insertRows. Row 2 with count 2 reaches beyond the three
    // rows, and the whole call is refused instead of removing the one row that exists.
    void removeRows_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("first") << 0 << 1 << true << QStringList {"b", "c"};
        QTest::newRow("middle two") << 1 << 2 << true << QStringList {"a"};
        QTest::newRow("all") << 0 << 3 << true << QStringList {};
        QTest::newRow("past the end") << 2 << 2 << false << QStringList {"a", "b", "c"};
        QTest::newRow("negative row") << -1 << 1 << false << QStringList {"a", "b", "c"};
        QTest::newRow("none") << 1 << 0 << false << QStringList {"a", "b", "c"};
    }
    void removeRows()
    {
        QFETCH(int, row);
        QFETCH(int, count);
        QFETCH(bool, result);
        QFETCH(QStringList, after);
        Orvelo_ArtikelModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setArticles({article(QStringLiteral("a")), article(QStringLiteral("b")), article(QStringLiteral("c"))});
        QCOMPARE(model.removeRows(row, count), result);
        QCOMPARE(eans(model), after);
        // A refused removal must not mark the model as modified.
        QCOMPARE(model.isModified(), result);
    }

    void setArticlesResets()
    {
        Orvelo_ArtikelModel model;
        const QList<Orvelo_Artikel> list {article(QStringLiteral("a")), article(QStringLiteral("b"))};
        model.setArticles(list);
        // Puts the model into the modified state, so that the check after setArticles shows the
        // mark being taken back. The spies are made after this call and see just the reset.
        QVERIFY(model.insertRows(0, 1));
        QVERIFY(model.isModified());
        QSignalSpy aboutToReset(&model, &QAbstractItemModel::modelAboutToBeReset);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        // Again with what the model holds: reset, kept, not modified.
        const QList<Orvelo_Artikel> held {*model.article(0), *model.article(1), *model.article(2)};
        model.setArticles(held);
        QCOMPARE(aboutToReset.count(), 1);
        QCOMPARE(reset.count(), 1);
        QCOMPARE(eans(model), (QStringList {QString(), "a", "b"}));
        QVERIFY(!model.isModified());
        // An empty list is a valid argument and leaves a model without rows.
        model.setArticles({});
        QCOMPARE(model.rowCount(), 0);
    }

    // Out-of-range indexes are refused, not read.
    void indexesInsideTheTable()
    {
        Orvelo_ArtikelModel model;
        model.setArticles({article(QStringLiteral("a"))});
        QVERIFY(!model.index(1, 0).isValid());
        QVERIFY(!model.index(0, model.columnCount()).isValid());
        QVERIFY(!model.index(-1, 0).isValid());
        // The table is flat: a cell has no rows below it and no parent.
        QCOMPARE(model.rowCount(model.index(0, 0)), 0);
        QVERIFY(!model.parent(model.index(0, 0)).isValid());
    }

    void proxyAcceptsAndSorts()
    {
        Orvelo_ArtikelModel model;
        // The third article has an empty EAN, to show where it ends up in the sorted order.
        model.setArticles({article(QStringLiteral("4012345678901"), QStringLiteral("Zange")),
                           article(QStringLiteral("4006381333931"), QStringLiteral("Ärmel")),
                           article(QString(), QStringLiteral("\t")),
                           article(QStringLiteral("4000000000000"), QStringLiteral("Bohrer 🔩"))});
        ORVArtikelSortFilterProxyModel proxy;
        QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The source is set after the tester is attached, so the tester also watches the proxy
        // take it over.
        proxy.setSourceModel(&model);
        // A plain QSortFilterProxyModel would hide all four rows with this filter. The proxy
        // accepts every row whatever the filter says.
        proxy.setFilterFixedString(QStringLiteral("nothing matches this"));
        QCOMPARE(proxy.rowCount(), 4);
        QCOMPARE(proxy.columnCount(), model.columnCount());
        // The proxy passes the columns on in the same order, so a column number found in the
        // source model can be used on it directly.
        QCOMPARE(proxy.headerData(column("EAN"), Qt::Horizontal).toString(), QStringLiteral("EAN"));
        const int eanColumn = column("EAN");
        proxy.sort(eanColumn, Qt::AscendingOrder);
        QStringList sorted;
        for (int row = 0; row < proxy.rowCount(); ++row)
            sorted.append(proxy.index(row, eanColumn).data().toString());
        // The EANs are sorted as text. The empty one comes first, and since the others all have 13
        // digits, their text order is also their numeric order.
        QCOMPARE(sorted, (QStringList {QString(), "4000000000000", "4006381333931", "4012345678901"}));
    }
};

IV_TEST_CLASS(TestExchangeList)
#include "tst_exchange_list.moc"
