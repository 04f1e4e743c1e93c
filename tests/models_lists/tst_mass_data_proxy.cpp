// The check marks and filter of the mass data change's data-group tree:
// which entries show for a search text and "only selected", and that marks
// survive filtering and buttons touch only what they are given.

#include "TreePaths.h"
#include "TestMain.h"

#include "models/OV_MassDataTypeProxyModel.h"

#include <QAbstractItemModelTester>
#include <QStandardItemModel>
#include <QTest>

namespace {

// Artikel > Preise > Staffelpreis, Artikel > Texte, Medien > Bilder 😀,
// Klassifikation ETIM > Merkmal.
void fill(QStandardItemModel &model)
{
    // Items are created with new and not deleted here: appendRow() hands a child to its parent
    // item, and the model takes over the three top-level items with their branches.
    auto *article = new QStandardItem(QStringLiteral("Artikel"));
    auto *prices = new QStandardItem(QStringLiteral("Preise"));
    prices->appendRow(new QStandardItem(QStringLiteral("Staffelpreis")));
    article->appendRow(prices);
    article->appendRow(new QStandardItem(QStringLiteral("Texte")));
    auto *media = new QStandardItem(QStringLiteral("Medien"));
    media->appendRow(new QStandardItem(QStringLiteral("Bilder 😀")));
    auto *classes = new QStandardItem(QStringLiteral("Klassifikation ETIM"));
    classes->appendRow(new QStandardItem(QStringLiteral("Merkmal")));
    model.appendRow(article);
    model.appendRow(media);
    model.appendRow(classes);
}

} // namespace

// Checks the proxy over a small QStandardItemModel tree. Entries are named by paths with "/"
// between the levels; find() turns a path into an index and shown() lists the paths the proxy
// presents. Marks are set through the proxy with Qt::CheckStateRole, and the filter is then
// changed through setSearchText() and setShowOnlySelected().
class TestMassDataProxy : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void filter_data()
    {
        QTest::addColumn<QStringList>("checked");
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("onlySelected");
        QTest::addColumn<QStringList>("expected");

        // The order counts, since the lists are compared as a whole: a parent comes before its
        // children, and siblings keep the order in which fill() appended them.
        const QStringList all{"Artikel", "Artikel/Preise", "Artikel/Preise/Staffelpreis", "Artikel/Texte",
                              "Medien", "Medien/Bilder 😀", "Klassifikation ETIM", "Klassifikation ETIM/Merkmal"};
        QTest::newRow("nothing set") << QStringList{} << QString() << false << all;
        // A mark hides nothing until "only selected" is switched on.
        QTest::newRow("checked but not only selected")
            << QStringList{"Medien"} << QString() << false << all;
        // An empty search text must not count as a match for everything here, or the whole tree
        // would stay visible.
        QTest::newRow("only selected, nothing checked") << QStringList{} << QString() << true << QStringList{};
        // "staffel" is found inside "Staffelpreis" regardless of case. "Artikel" and "Preise" do
        // not match themselves but stay so that the leaf can be reached, while their neighbour
        // "Texte" goes.
        QTest::newRow("leaf match keeps ancestors")
            << QStringList{} << QStringLiteral("staffel") << false
            << QStringList{"Artikel", "Artikel/Preise", "Artikel/Preise/Staffelpreis"};
        // "m*l" matches "Merkmal". "Klassifikation ETIM" has no l after its M, so it is shown as
        // the parent and not as a match.
        QTest::newRow("wildcard inside")
            << QStringList{} << QStringLiteral("m*l") << false
            << QStringList{"Klassifikation ETIM", "Klassifikation ETIM/Merkmal"};
        // The question mark stands for one character, here the e of "Texte".
        QTest::newRow("question mark") << QStringList{} << QStringLiteral("T?xte") << false
                                       << QStringList{"Artikel", "Artikel/Texte"};
        QTest::newRow("emoji") << QStringList{} << QStringLiteral("😀") << false
                               << QStringList{"Medien", "Medien/Bilder 😀"};
        QTest::newRow("no match") << QStringList{} << QStringLiteral("xyz") << false << QStringList{};
        QTest::newRow("only selected: checked leaf with ancestors")
            << QStringList{"Artikel/Preise/Staffelpreis"} << QString() << true
            << QStringList{"Artikel", "Artikel/Preise", "Artikel/Preise/Staffelpreis"};
        // A mark pulls in ancestors but not descendants: "Bilder 😀" is unmarked and stays hidden.
        QTest::newRow("only selected: checked parent without its children")
            << QStringList{"Medien"} << QString() << true << QStringList{"Medien"};
        // The two conditions are joined by or: "Texte" shows because of the search, "Bilder 😀"
        // because of its mark, both with their parents.
        QTest::newRow("search and only selected: both kinds")
            << QStringList{"Medien/Bilder 😀"} << QStringLiteral("texte") << true
            << QStringList{"Artikel", "Artikel/Texte", "Medien", "Medien/Bilder 😀"};
        // Pattern characters of regular expressions are plain text here.
        QTest::newRow("regex characters are literal") << QStringList{} << QStringLiteral("(.") << false
                                                      << QStringList{};
    }

    void filter()
    {
        QFETCH(QStringList, checked);
        QFETCH(QString, search);
        QFETCH(bool, onlySelected);
        QFETCH(QStringList, expected);

        QStandardItemModel source;
        fill(source);
        OV_MassDataTypeProxyModel proxy;
        QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
        proxy.setSourceModel(&source);
        // Marks are set while the filter is still open, because find() goes through the proxy and
        // could not reach a row that the search already hides.
        for (const QString &path : checked)
            QVERIFY(proxy.setData(find(proxy, path), int(Qt::Checked), Qt::CheckStateRole));
        proxy.setSearchText(search);
        proxy.setShowOnlySelected(onlySelected);
        QCOMPARE(shown(proxy), expected);
        for (const QString &path : expected) {
            const QModelIndex index = find(proxy, path);
            // Marks do not spread to ancestors: with "Staffelpreis" marked, "Artikel" and "Preise"
            // are shown but must read Unchecked, not PartiallyChecked.
            QCOMPARE(index.data(Qt::CheckStateRole).toInt(), int(checked.contains(path) ? Qt::Checked : Qt::Unchecked));
            QVERIFY(proxy.flags(index).testFlag(Qt::ItemIsUserCheckable));
        }
    }

    void marksSurviveFiltering()
    {
        QStandardItemModel source;
        fill(source);
        OV_MassDataTypeProxyModel proxy;
        proxy.setSourceModel(&source);
        QVERIFY(proxy.setData(find(proxy, "Medien/Bilder 😀"), int(Qt::Checked), Qt::CheckStateRole));
        // Marking the same entry again still reports success but must not add a second mark, as
        // the count of 1 below shows.
        QVERIFY(proxy.setData(find(proxy, "Medien/Bilder 😀"), int(Qt::Checked), Qt::CheckStateRole));
        QCOMPARE(proxy.checkedItems().size(), 1);
        proxy.setSearchText(QStringLiteral("Preise"));
        // With "Preise" as the search, the marked branch has no row in the proxy at all, so its
        // mark cannot be kept in the proxy's rows.
        QVERIFY(!find(proxy, "Medien").isValid());
        proxy.setSearchText(QString());
        QCOMPARE(find(proxy, "Medien/Bilder 😀").data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(proxy.checkedSourceIndexes().size(), 1);
        // The returned indexes belong to the source model, so data() reads the text from there
        // without the proxy.
        QCOMPARE(proxy.checkedSourceIndexes().first().data().toString(), QStringLiteral("Bilder 😀"));
        QVERIFY(proxy.setData(find(proxy, "Medien/Bilder 😀"), int(Qt::Unchecked), Qt::CheckStateRole));
        QVERIFY(proxy.checkedItems().isEmpty());
    }

    // Covers the calls behind the buttons: they act on the indexes passed in and do not reach down
    // to children.
    void selectButtonsTouchTopLevelOnly()
    {
        QStandardItemModel source;
        fill(source);
        OV_MassDataTypeProxyModel proxy;
        QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
        proxy.setSourceModel(&source);
        QVERIFY(proxy.setData(find(proxy, "Artikel/Texte"), int(Qt::Checked), Qt::CheckStateRole));
        QModelIndexList topLevel;
        for (int row = 0; row < proxy.rowCount(); ++row)
            topLevel.append(proxy.index(row, 0));
        proxy.selectIndexes(topLevel);
        // Three top-level entries plus the earlier mark on "Texte" make four.
        QCOMPARE(proxy.checkedSourceIndexes().size(), 4);
        // The indexes are fetched anew, as a QModelIndex is not meant to be kept across calls that
        // may change the model.
        for (int row = 0; row < proxy.rowCount(); ++row)
            topLevel[row] = proxy.index(row, 0);
        proxy.deselectIndexes(topLevel);
        const QModelIndexList left = proxy.checkedSourceIndexes();
        QCOMPARE(left.size(), 1);
        QCOMPARE(left.first().data().toString(), QStringLiteral("Texte"));

        // Hidden by a search, the shown top-level rows are all the buttons get.
        proxy.setSearchText(QStringLiteral("Merkmal"));
        // The search leaves "Klassifikation ETIM" as the single top-level row, so index(0, 0)
        // below is that entry and not "Artikel".
        QCOMPARE(proxy.rowCount(), 1);
        proxy.selectIndexes({proxy.index(0, 0)});
        proxy.setSearchText(QString());
        proxy.setShowOnlySelected(true);
        // "Artikel" is back as the unmarked parent of "Texte", and "Merkmal" is missing because
        // the mark went to its parent. The extra parentheses keep the commas of the list from
        // being read as macro arguments.
        QCOMPARE(shown(proxy), (QStringList{"Artikel", "Artikel/Texte", "Klassifikation ETIM"}));
    }
};

IV_TEST_CLASS(TestMassDataProxy)
#include "tst_mass_data_proxy.moc"
