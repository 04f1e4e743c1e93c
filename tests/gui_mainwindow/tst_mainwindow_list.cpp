// The real main window on an SQLite database seeded by the shared article
// generator: the first assortment loads, the counter, switching assortments,
// and F5 keeping the current and the expanded rows.

#include "ArticleGenerator.h"
#include "MainWindowFixture.h"
#include "TestMain.h"

#include "app/MainController.h"
#include "articlelist/OV_ArticleListTreeModel.h"
#include "core/items/OV_ArticleListItem.h"
#include "db/ORV_Db_Controller.h"

#include "ui_MainWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QTreeView>

namespace {

constexpr int listPoolArticles = 300;

OV_ArticleListTreeModel &listModel()
{
    return MainController::instance()->articleListModel;
}

bool listLoaded()
{
    return !listModel().isLoading() && listModel().rowCount() > 0;
}

QString countText(int shown, int total)
{
    return QStringLiteral("Showing %1 of %2 products (filter: none)").arg(shown).arg(total);
}

QUuid rowId(const QModelIndex &index)
{
    return index.siblingAtColumn(0).data(OV_ArticleListItem::FieldId).toUuid();
}

} // namespace

class MainWindowListTest : public QObject
{
    Q_OBJECT

    MainWindowFixture fixture;
    ArticleGenerator::Dataset data;

    // Every article of an assortment is a top-level row (packages and
    // alternatives show below their articles as well).
    static int expectedTopLevel(const QList<ArticleGenerator::Article> &articles)
    {
        return int(articles.size());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QCOMPARE(ArticleGenerator::loadModel(), QString());
        // A first start creates the schema, the client and the pool.
        auto w = fixture.open();
        MainController *controller = MainController::instance();
        QVERIFY(controller->isConnected());
        ArticleGenerator::Profile profile;
        profile.poolArticles = listPoolArticles;
        profile.seed = 12;
        profile.clientId = controller->clientId();
        profile.poolAssortmentId = controller->poolAssortmentId();
        data = ArticleGenerator::generate(profile);
        Orvelo_DB_Connection connection = ORV_Db_Controller::instance()->connection();
        QCOMPARE(ArticleGenerator::write(connection, data), QString());
        QVERIFY(!data.packages.isEmpty() && !data.variants.isEmpty());
        QTRY_VERIFY(!listModel().isLoading());
        QVERIFY(w->close());
        // The empty pool of the first start is not shown again.
        listModel().clearTreeCache();
    }

    void firstAssortmentLoaded()
    {
        auto w = fixture.open();
        QCOMPARE(w->form()->cbAssortments->currentIndex(), 0);
        QCOMPARE(w->currentAssortmentId(), data.poolAssortmentId);
        QTRY_VERIFY_WITH_TIMEOUT(listLoaded(), 20000);
        const int topLevel = expectedTopLevel(data.pool);
        QCOMPARE(listModel().rowCount(), topLevel);
        QCOMPARE(w->form()->tvArticles->model()->rowCount(), topLevel);
        QTRY_COMPARE(w->form()->lbArticleCount->text(), countText(topLevel, topLevel));
        // The default view's columns, in order.
        QStringList headers;
        for (int c = 0; c < listModel().columnCount(); ++c)
            headers << listModel().headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headers, MainWindow::defaultViewFields());
        // The first load already reads the view's columns.
        QHash<QUuid, QString> eans;
        for (const auto &a : data.pool)
            eans.insert(a.id, a.ean);
        for (int row = 0; row < listModel().rowCount(); ++row) {
            const QModelIndex index = listModel().index(row, 0);
            QCOMPARE(index.data().toString(), eans.value(rowId(index)));
        }
        // A current row is chosen and followed.
        QTRY_VERIFY(w->form()->tvArticles->currentIndex().isValid());
        QCOMPARE(w->currentArticleId(), rowId(w->form()->tvArticles->currentIndex()));
        QVERIFY(w->currentArticle());
        QCOMPARE(w->currentArticle()->id(), w->currentArticleId());
    }

    // Switching to the second assortment shows its articles and counts them.
    void switchingAssortmentChangesTheCount()
    {
        auto w = fixture.open();
        QTRY_VERIFY_WITH_TIMEOUT(listLoaded(), 20000);
        QComboBox *box = w->form()->cbAssortments;
        int second = -1;
        for (int i = 0; i < box->count(); ++i) {
            if (box->model()->index(i, 0).data(357).toUuid() == data.assortmentId)
                second = i;
        }
        QVERIFY(second > 0);
        QCOMPARE(box->itemText(second), QStringLiteral("Baumarkt Süd – Sortiment 🛠 12"));
        box->setCurrentIndex(second);
        QCOMPARE(w->currentAssortmentId(), data.assortmentId);
        QVERIFY(w->assortmentChanged());
        QTRY_VERIFY_WITH_TIMEOUT(listLoaded() && listModel().currentAssortmentId() == data.assortmentId, 20000);
        const int topLevel = expectedTopLevel(data.assortment);
        QCOMPARE(listModel().rowCount(), topLevel);
        QTRY_COMPARE(w->form()->lbArticleCount->text(), countText(topLevel, topLevel));
        // Back to the pool: its cached tree shows at once.
        box->setCurrentIndex(0);
        QCOMPARE(listModel().rowCount(), expectedTopLevel(data.pool));
        QTRY_COMPARE(w->form()->lbArticleCount->text(),
                     countText(expectedTopLevel(data.pool), expectedTopLevel(data.pool)));
    }

    // F5 reads the list again from the database and keeps the current row
    // (below a top-level row) and the expanded rows.
    void refreshKeepsCurrentAndExpandedRows()
    {
        auto w = fixture.open();
        w->show();
        QApplication::setActiveWindow(w.get());
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QTRY_VERIFY_WITH_TIMEOUT(listLoaded(), 20000);
        QTreeView *view = w->form()->tvArticles;
        QAbstractItemModel *model = view->model();

        // Two top-level rows with rows below them: one expanded holding the
        // current row, one expanded only.
        QList<QModelIndex> parents;
        for (int row = 0; row < model->rowCount() && parents.size() < 2; ++row) {
            const QModelIndex top = model->index(row, 0);
            for (int c = 0; c < model->rowCount(top); ++c) {
                if (listModel().indexOfArticle(rowId(model->index(c, 0, top))).isValid()) {
                    parents << top;
                    break;
                }
            }
        }
        QCOMPARE(parents.size(), 2);
        const QUuid firstParent = rowId(parents.at(0));
        const QUuid secondParent = rowId(parents.at(1));
        view->expand(parents.at(0));
        view->expand(parents.at(1));
        // A pool article below another (a package or a variant).
        QModelIndex child;
        for (int row = 0; row < model->rowCount(parents.at(0)) && !child.isValid(); ++row) {
            const QModelIndex candidate = model->index(row, 0, parents.at(0));
            if (listModel().indexOfArticle(rowId(candidate)).isValid())
                child = candidate;
        }
        QVERIFY(child.isValid());
        view->setCurrentIndex(child);
        const QUuid childId = rowId(child);
        QCOMPARE(w->currentArticleId(), childId);

        // A change written behind the list's back shows after the reload.
        QSqlQuery update(ORV_Db_Controller::instance()->connection().database());
        update.prepare(QStringLiteral("UPDATE Article SET TEXT1 = ? WHERE EAN = ?"));
        const QString text = QStringLiteral("Neu geladen – 再読込 ✓");
        const QString ean = listModel().indexOfArticle(childId).data(OV_ArticleListItem::FieldEan).toString();
        QVERIFY(!ean.isEmpty());
        update.addBindValue(text);
        update.addBindValue(ean);
        QVERIFY2(update.exec(), qPrintable(update.lastError().text()));
        QVERIFY(update.numRowsAffected() >= 1);

        QTest::keyClick(w.get(), Qt::Key_F5);
        QTRY_VERIFY_WITH_TIMEOUT(listLoaded(), 20000);
        QTRY_COMPARE(rowId(view->currentIndex()), childId);
        QCOMPARE(rowId(view->currentIndex().parent()), firstParent);
        QVERIFY(view->isExpanded(view->currentIndex().parent()));
        const QModelIndex second = view->model()->index(
            listModel().indexOfArticle(secondParent).row(), 0);
        QCOMPARE(rowId(second), secondParent);
        QVERIFY(view->isExpanded(second));
        const int textColumn = int(MainWindow::defaultViewFields().indexOf(QStringLiteral("TEXT1")));
        // The article's own row at the top level shows it as well.
        QCOMPARE(listModel().indexOfArticle(childId, textColumn).data().toString(), text);
        QCOMPARE(view->currentIndex().siblingAtColumn(textColumn).data().toString(), text);
        QCOMPARE(w->currentArticleId(), childId);
    }
};

IV_TEST_CLASS(MainWindowListTest)
#include "tst_mainwindow_list.moc"
