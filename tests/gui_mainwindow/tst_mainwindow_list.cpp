// The real main window on an SQLite database seeded by the shared article
// generator: the first assortment loads, the counter, switching assortments,
// and F5 keeping the current and the expanded rows.

#include "ArticleGenerator.h"
#include "ComboFit.h"
#include "MainWindowFixture.h"
#include "TestMain.h"
#include "TestTimeouts.h"

#include "app/MainController.h"
#include "articlelist/OV_ArticleListTreeModel.h"
#include "articlelist/OV_ArticleListTreeProxyModel.h"
#include "core/datadef/OV_DataDefItem.h"
#include "core/items/OV_ArticleListItem.h"
#include "core/items/OV_ViewDefinition.h"
#include "db/ORV_Db_Controller.h"
#include "gui/articletools/ExpertSearch.h"

#include "ui_MainWindow.h"

#include <QApplication>
#include <QFile>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QTreeView>

#include <sys/stat.h>

namespace {

constexpr int listPoolArticles = 300;

OV_ArticleListTreeModel &listModel()
{
    return MainController::instance()->articleListModel();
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
        // The default filters (no spare parts, no end of life) hide some.
        const int shown = w->form()->tvArticles->model()->rowCount();
        QVERIFY(shown > 0 && shown < topLevel);
        QTRY_COMPARE(w->form()->lbArticleCount->text(), countText(shown, topLevel));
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
        // The dialogs read the selection from the controller.
        QCOMPARE(MainController::instance()->currentArticleId(), w->currentArticleId());
    }

    // The load after Connect shows its progress in the status line from
    // the first moment (the count arrives before the first row) and clears
    // it at its end, with every row in.
    void loadShowsProgressInTheStatusLine()
    {
        listModel().clearTreeCache();
        // Heard before the start-up steps run: the load begins among them.
        auto w = std::make_unique<MainWindow>(fixture.connectionText());
        const auto *status = w->findChild<QLabel *>(QStringLiteral("lbStatus"));
        const auto *bar = w->findChild<QWidget *>(QStringLiteral("statusProgressBar"));
        QVERIFY(status && bar);
        const int topLevel = expectedTopLevel(data.pool);
        QStringList atCount;
        bool barShown = false;
        connect(&listModel(), &OV_ArticleListTreeModel::loadProgress, w.get(), [&](int shown, int expected) {
            if (shown == 0 && expected >= 0)
                atCount << status->text();
            barShown = barShown || !bar->isHidden();
        });
        QVERIFY(QTest::qWaitFor([] { return !MainController::instance()->connectionPending(); },
                                IvTest::scaledTimeout(IvTest::programWaitMs)));
        QTRY_VERIFY_WITH_TIMEOUT(listLoaded(), 20000);
        QCOMPARE(atCount, QStringList{QStringLiteral("Loading products... 0 of %1").arg(topLevel)});
        QVERIFY(barShown);
        QCOMPARE(listModel().rowCount(), topLevel);
        QCOMPARE(listModel().expectedRowCount(), topLevel);
        QTRY_COMPARE(status->text(), QString());
        QVERIFY(bar->isHidden());
    }

    // The editor's portions wait for the list's first painted page or its
    // load's end: the editor is complete after a load begun with it, in a
    // window that paints the list and in one that never does.
    void editorBuiltAfterTheListLoad_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::newRow("hidden window") << false;
        QTest::newRow("shown window") << true;
    }
    void editorBuiltAfterTheListLoad()
    {
        QFETCH(bool, shown);
        auto w = fixture.open();
        QTRY_VERIFY_WITH_TIMEOUT(listLoaded() && !w->editorBuildPending(), 20000);
        if (shown) {
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        }
        // The editor is loaded while the list loads again, as after Connect.
        w->reloadArticleList();
        QVERIFY(listModel().isLoading());
        w->loadUi();
        QVERIFY(w->editorBuildPending());
        QTRY_VERIFY_WITH_TIMEOUT(listLoaded(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!w->editorBuildPending(), 20000);
        QVERIFY(w->form()->ArtikelTab->count() > 0);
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
        // The view stays: the settings file is not written again (each write
        // replaces the file, a new one in its place).
        const QString settingsFile = QSettings(QStringLiteral("ORVNetwork"), QStringLiteral("Itemvault")).fileName();
        const auto fileId = [&settingsFile] {
            struct stat status{};
            return ::stat(QFile::encodeName(settingsFile).constData(), &status) == 0 ? qint64(status.st_ino) : -1;
        };
        const qint64 settingsBefore = fileId();
        QVERIFY(settingsBefore >= 0);
        box->setCurrentIndex(second);
        QCOMPARE(w->currentAssortmentId(), data.assortmentId);
        QVERIFY(w->assortmentChanged());
        QTRY_VERIFY_WITH_TIMEOUT(listLoaded() && listModel().currentAssortmentId() == data.assortmentId, 20000);
        const int topLevel = expectedTopLevel(data.assortment);
        QCOMPARE(listModel().rowCount(), topLevel);
        QTRY_COMPARE(w->form()->lbArticleCount->text(),
                     countText(w->form()->tvArticles->model()->rowCount(), topLevel));
        // Back to the pool: its cached tree shows at once.
        box->setCurrentIndex(0);
        QCOMPARE(listModel().rowCount(), expectedTopLevel(data.pool));
        QTRY_COMPARE(w->form()->lbArticleCount->text(),
                     countText(w->form()->tvArticles->model()->rowCount(), expectedTopLevel(data.pool)));
        QCOMPARE(fileId(), settingsBefore);
    }

    // The filter pane opens wide enough for the assortment's whole name.
    void filterPaneShowsTheWholeAssortmentName()
    {
        auto w = fixture.open();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QTRY_VERIFY_WITH_TIMEOUT(listLoaded(), 20000);
        QComboBox *box = w->form()->cbAssortments;
        for (int i = 0; i < box->count(); ++i) {
            if (box->model()->index(i, 0).data(357).toUuid() == data.assortmentId)
                box->setCurrentIndex(i);
        }
        QCOMPARE(w->currentAssortmentId(), data.assortmentId);
        QCheckBox *filters = w->form()->cB_Show_Filters;
        if (filters->isChecked())
            filters->click();
        filters->click();
        QVERIFY(filters->isChecked());
        QTRY_VERIFY(box->isVisible() && box->width() > 0);
        QVERIFY2(comboShowsWholeText(box), qPrintable(QString::number(box->width())));
        filters->click();
        box->setCurrentIndex(0);
        QTRY_VERIFY_WITH_TIMEOUT(listLoaded(), 20000);
    }

    // A saved view shows its columns and is chosen again at the next start;
    // "default" gives the built-in columns back.
    void savedViewChangesTheColumns()
    {
        auto w = fixture.open();
        QTRY_VERIFY_WITH_TIMEOUT(listLoaded(), 20000);
        MainController *controller = MainController::instance();
        OV_ViewDefinition view;
        view.setName(QStringLiteral("Kurz – EAN & Text ✓"));
        OV_DataDefItemPtr root(new OV_DataDefItem);
        root->setDataDef(QStringLiteral("article"));
        const QStringList columns{QStringLiteral("TEXT1"), QStringLiteral("EAN"), QStringLiteral("AssortmentId")};
        for (const QString &field : columns) {
            OV_DataDefItemPtr node(new OV_DataDefItem);
            node->setDataDef(field);
            root->appendChild(OV_TreeItemPtr(node.data()));
        }
        view.setLayout(root);
        const int row = controller->viewDefinitionModel().rowCount();
        QVERIFY(controller->viewDefinitionModel().insertRow(row, view, true));

        QComboBox *views = w->form()->cbViews;
        const int index = views->findText(view.name());
        QVERIFY(index > 0);
        views->setCurrentIndex(index);
        w->on_cbViews_activated(index);
        QTRY_VERIFY_WITH_TIMEOUT(listLoaded(), 20000);
        const auto headers = [] {
            QStringList out;
            for (int c = 0; c < listModel().columnCount(); ++c)
                out << listModel().headerData(c, Qt::Horizontal).toString();
            return out;
        };
        QCOMPARE(headers(), columns);
        // The EAN column holds the EANs.
        const QModelIndex first = listModel().index(0, 1);
        QCOMPARE(first.data().toString(), first.data(OV_ArticleListItem::FieldEan).toString());
        QVERIFY(!first.data().toString().isEmpty());
        w.reset();

        auto again = fixture.open();
        QTRY_VERIFY_WITH_TIMEOUT(listLoaded(), 20000);
        QCOMPARE(again->form()->cbViews->currentText(), view.name());
        QCOMPARE(headers(), columns);
        again->form()->cbViews->setCurrentIndex(0);
        again->on_cbViews_activated(0);
        QCOMPARE(headers(), MainWindow::defaultViewFields());
    }

    // Without a saved width a column fits its header text, and the EAN
    // columns a whole 13-digit EAN; a width the user chose stays at the next
    // start.
    void columnsFitEansAndHeaders()
    {
        const QString ean = QStringLiteral("4006381333931");
        const QStringList fields = MainWindow::defaultViewFields();
        const int eanSection = int(fields.indexOf(QStringLiteral("EAN")));
        const int packageSection = int(fields.indexOf(QStringLiteral("UMVERPACKUNGEAN")));
        QVERIFY(eanSection >= 0 && packageSection >= 0);
        {
            auto w = fixture.open();
            QTRY_VERIFY_WITH_TIMEOUT(listLoaded(), 20000);
            QTreeView *view = w->form()->tvArticles;
            QHeaderView *header = view->header();
            QCOMPARE(header->count(), int(fields.size()));
            for (const int section : {eanSection, packageSection}) {
                const int indent = section == 0 ? view->indentation() : 0;
                QVERIFY2(header->sectionSize(section) >= indent + view->fontMetrics().horizontalAdvance(ean),
                         qPrintable(fields.at(section)));
            }
            for (int section = 0; section < header->count(); ++section)
                QVERIFY2(header->sectionSize(section) >= header->fontMetrics().horizontalAdvance(fields.at(section)),
                         qPrintable(fields.at(section)));
            // A move saves the header; moved back, the order is as before.
            header->resizeSection(packageSection, 61);
            header->moveSection(packageSection, packageSection + 1);
            header->moveSection(packageSection + 1, packageSection);
        }
        auto again = fixture.open();
        QTRY_VERIFY_WITH_TIMEOUT(listLoaded(), 20000);
        QHeaderView *header = again->form()->tvArticles->header();
        QCOMPARE(header->sectionSize(packageSection), 61);
        QCOMPARE(header->visualIndex(packageSection), packageSection);
        header->resizeSection(packageSection, header->defaultSectionSize());
        header->moveSection(packageSection, packageSection + 1);
        header->moveSection(packageSection + 1, packageSection);
    }

    // Each filter box and the search change what the counter shows; undoing
    // the change gives the former count back.
    void filtersAndSearchChangeTheCount_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("direction"); // +1 more rows, -1 fewer
        QTest::newRow("base products hidden") << QStringLiteral("basicArticle_rb") << -1;
        QTest::newRow("active products hidden") << QStringLiteral("rbActiveArticle") << -1;
        QTest::newRow("end of life shown") << QStringLiteral("cb_EOL_Products") << 0;
        QTest::newRow("search") << QString() << -1;
    }
    void filtersAndSearchChangeTheCount()
    {
        QFETCH(QString, box);
        QFETCH(int, direction);
        auto w = fixture.open();
        QTRY_VERIFY_WITH_TIMEOUT(listLoaded(), 20000);
        QAbstractItemModel *model = w->form()->tvArticles->model();
        const int total = listModel().rowCount();
        const int before = model->rowCount();
        QTRY_COMPARE(w->form()->lbArticleCount->text(), countText(before, total));
        QString ean;
        if (box.isEmpty()) {
            // A shown article's EAN finds it, and not every other row.
            const QModelIndex target = model->index(before / 2, 0);
            const QUuid targetId = rowId(target);
            ean = target.data(OV_ArticleListItem::FieldEan).toString();
            QVERIFY(!ean.isEmpty());
            QTest::keyClicks(w->form()->edSearch, ean);
            QTest::keyClick(w->form()->edSearch, Qt::Key_Return);
            QVERIFY(model->rowCount() >= 1);
            bool found = false;
            for (int row = 0; row < model->rowCount(); ++row)
                found = found || rowId(model->index(row, 0)) == targetId;
            QVERIFY(found);
        } else {
            auto *check = w->findChild<QCheckBox *>(box);
            QVERIFY(check);
            check->click();
        }
        const int after = model->rowCount();
        if (direction > 0)
            QVERIFY2(after > before, qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(after)));
        else if (direction < 0)
            QVERIFY2(after < before, qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(after)));
        else
            QVERIFY2(after >= before, qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(after)));
        QTRY_COMPARE(w->form()->lbArticleCount->text(), countText(after, total));

        // Undone: the former rows again. Clearing the search needs no Return.
        if (box.isEmpty())
            w->form()->edSearch->clear();
        else
            w->findChild<QCheckBox *>(box)->click();
        QCOMPARE(model->rowCount(), before);
        QTRY_COMPARE(w->form()->lbArticleCount->text(), countText(before, total));
    }

    // The pool lists each of its articles once (a variant keeps its row,
    // its base shows below it), and an expert search for a part of a
    // variant's EAN, typed without wildcards, lists that variant and names
    // the search in the counter.
    void expertSearchListsTheVariantItFound()
    {
        auto w = fixture.open();
        QTRY_VERIFY_WITH_TIMEOUT(listLoaded(), 20000);
        QSet<QUuid> topIds;
        for (int row = 0; row < listModel().rowCount(); ++row)
            topIds.insert(rowId(listModel().index(row, 0)));
        QCOMPARE(int(topIds.size()), listModel().rowCount());
        // A variant the default filters show: no spare part, no end of life,
        // its base no package.
        const ArticleGenerator::Article *variant = nullptr;
        for (int index : std::as_const(data.variants)) {
            if (index % 7 != 0 && !data.spareParts.contains(index) && !data.packages.contains(index - 1)) {
                variant = &data.pool.at(index);
                break;
            }
        }
        QVERIFY(variant);
        const QString part = variant->ean.mid(1, 11);
        int matching = 0;
        for (const ArticleGenerator::Article &a : std::as_const(data.pool))
            matching += a.ean.contains(part) ? 1 : 0;
        QCOMPARE(matching, 1);

        w->form()->actionSearch->trigger();
        auto *dialog = w->findChild<ExpertSearch *>();
        QVERIFY(dialog && dialog->isVisible());
        auto *field = dialog->findChild<QComboBox *>(QStringLiteral("cbField"));
        const int fieldRow = field->findText(QStringLiteral("EAN"), Qt::MatchExactly | Qt::MatchCaseSensitive);
        QVERIFY(fieldRow > 0);
        field->setCurrentIndex(fieldRow);
        Q_EMIT field->activated(fieldRow);
        auto *op = dialog->findChild<QComboBox *>(QStringLiteral("cbOperator"));
        op->setCurrentIndex(op->findText(QStringLiteral("contains"), Qt::MatchExactly | Qt::MatchCaseSensitive));
        QVERIFY(op->currentIndex() > 0);
        QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("edValue")), part);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btSearch")), Qt::LeftButton);
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("lbDisplayCount"))->text(),
                 QStringLiteral("The search resulted in 1 products (%1 total)").arg(data.pool.size()));
        QAbstractItemModel *shown = w->form()->tvArticles->model();
        QCOMPARE(shown->rowCount(), 1);
        QCOMPARE(rowId(shown->index(0, 0)), variant->id);
        QCOMPARE(w->form()->lbArticleCount->text(),
                 QStringLiteral("Showing 1 of %1 products (filter: expert search)").arg(listModel().rowCount()));
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnResetSearch")), Qt::LeftButton);
        QCOMPARE(w->form()->lbArticleCount->text(), countText(shown->rowCount(), listModel().rowCount()));
        dialog->close();
    }

    void currentRowChosenAtATurnAfterTheCount_data()
    {
        QTest::addColumn<bool>("chosenMeanwhile");
        QTest::newRow("none chosen meanwhile") << false;
        QTest::newRow("a row chosen meanwhile stays") << true;
    }
    // A change of the shown rows is counted when it arrives; the current
    // row is chosen (and its article read for the editor) at a later turn,
    // unless one was chosen meanwhile.
    void currentRowChosenAtATurnAfterTheCount()
    {
        QFETCH(bool, chosenMeanwhile);
        auto w = fixture.open();
        QTRY_VERIFY_WITH_TIMEOUT(listLoaded(), 20000);
        QTreeView *view = w->form()->tvArticles;
        QAbstractItemModel *model = view->model();
        QTRY_VERIFY(view->currentIndex().isValid());
        view->setCurrentIndex(QModelIndex());
        auto *box = w->findChild<QCheckBox *>(QStringLiteral("basicArticle_rb"));
        QVERIFY(box);
        box->click();
        const int shown = model->rowCount();
        QVERIFY(shown > 1);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(w->form()->lbArticleCount->text(), countText(shown, listModel().rowCount()));
        QVERIFY(!view->currentIndex().isValid());
        const QModelIndex chosen = model->index(shown - 1, 0);
        if (chosenMeanwhile)
            view->setCurrentIndex(chosen);
        QTRY_VERIFY(view->currentIndex().isValid());
        QCoreApplication::processEvents();
        if (chosenMeanwhile)
            QCOMPARE(view->currentIndex(), chosen);
        QCOMPARE(w->currentArticleId(), rowId(view->currentIndex()));
        box->click();
        QVERIFY(model->rowCount() > shown);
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
            if (model->rowCount(model->index(row, 0)) > 0)
                parents << model->index(row, 0);
        }
        QCOMPARE(parents.size(), 2);
        const QUuid firstParent = rowId(parents.at(0));
        const QUuid secondParent = rowId(parents.at(1));
        view->expand(parents.at(0));
        view->expand(parents.at(1));
        const QModelIndex child = model->index(0, 0, parents.at(0));
        view->setCurrentIndex(child);
        const QUuid childId = rowId(child);
        QCOMPARE(w->currentArticleId(), childId);

        // A change written behind the list's back shows after the reload.
        QSqlQuery update(ORV_Db_Controller::instance()->connection().database());
        update.prepare(QStringLiteral("UPDATE Article SET TEXT1 = ? WHERE EAN = ?"));
        const QString text = QStringLiteral("Neu geladen – 再読込 ✓");
        // The parent's text is changed behind the list's back.
        const QString ean = parents.at(0).data(OV_ArticleListItem::FieldEan).toString();
        QVERIFY(!ean.isEmpty());
        update.addBindValue(text);
        update.addBindValue(ean);
        QVERIFY2(update.exec(), qPrintable(update.lastError().text()));
        QVERIFY(update.numRowsAffected() >= 1);

        // Marks: the second parent and the current row.
        OV_ArticleListTreeProxyModel &proxy = MainController::instance()->articleListProxyModel();
        proxy.clearChecked();
        proxy.checkIndexes({parents.at(1), child});
        QCOMPARE(proxy.checkedCount(), 2);

        QTest::keyClick(w.get(), Qt::Key_F5);
        QTRY_VERIFY_WITH_TIMEOUT(listLoaded(), 20000);
        QTRY_COMPARE(rowId(view->currentIndex()), childId);
        QCOMPARE(rowId(view->currentIndex().parent()), firstParent);
        QVERIFY(view->isExpanded(view->currentIndex().parent()));
        const QModelIndex second = proxy.mapFromSource(listModel().indexOfArticle(secondParent));
        QCOMPARE(rowId(second), secondParent);
        QVERIFY(view->isExpanded(second));
        const int textColumn = int(MainWindow::defaultViewFields().indexOf(QStringLiteral("TEXT1")));
        QCOMPARE(listModel().indexOfArticle(firstParent, textColumn).data().toString(), text);
        QCOMPARE(w->currentArticleId(), childId);
        QCOMPARE(proxy.checkedCount(), 2);
        const QList<QUuid> marked = proxy.checkedArticleIds();
        QCOMPARE(QSet<QUuid>(marked.cbegin(), marked.cend()), (QSet<QUuid>{secondParent, childId}));
    }
};

IV_TEST_CLASS(MainWindowListTest)
#include "tst_mainwindow_list.moc"
