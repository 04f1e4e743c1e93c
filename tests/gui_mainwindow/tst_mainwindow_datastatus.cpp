// The data status of given articles on the real main window over a test
// database of the back end the run names: "Update Data Status" of the
// list's context menu and a change of the package EAN in the editor write
// PFLEGESTATUS, off the main thread, and the list rows show what is stored;
// the assortment run calculates the base articles of the pool.

#include "ArticleGenerator.h"
#include "BackendFixture.h"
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
#include "db/OV_SqlValue.h"
#include "db/dialect/OV_SqlDriver.h"
#include "gui/datastate/DataStatusProgressDialog.h"
#include "gui/editor/OV_ItemObject.h"

#include "ui_MainWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QTreeView>

#include <memory>

namespace {

// No status of four bits: the value the articles hold before a run.
constexpr int notCalculated = 99;

// The order matters twice: initTestCase() builds the view's columns from this list, and
// shownStatus() uses the position of PFLEGESTATUS in it, here 1, as the column of the list model.
const QStringList statusColumns{QStringLiteral("EAN"), QStringLiteral("PFLEGESTATUS"), QStringLiteral("TEXT1")};

// Converts a value for binding with the dialect and driver of the connection in use at the time of
// the call, so ids, dates and texts match whichever back end the run names. The type is a
// QMetaType id.
QVariant statusSqlValue(const QVariant &value, int type)
{
    Orvelo_DB_Connection &connection = ORV_Db_Controller::instance()->connection();
    return OV_SqlValue::toSql(value, type, OV_SqlDialect::dialect(connection.dialectKind()),
                              OV_SqlDriver(connection.driverName()));
}

// Returns an empty string on success and the driver's error text on failure, so a QCOMPARE with
// QString() prints the reason. The values are bound to the ? marks in order and as given; ids,
// dates and texts go through statusSqlValue() first.
QString statusExec(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(ORV_Db_Controller::instance()->connection().database());
    query.prepare(sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    return query.exec() ? QString() : query.lastError().text();
}

// PFLEGESTATUS and whether LastDataStatusCalc is set, as stored.
std::pair<QVariant, bool> storedStatus(const QUuid &id)
{
    QSqlQuery query(ORV_Db_Controller::instance()->connection().database());
    query.prepare(QStringLiteral("SELECT PFLEGESTATUS, LastDataStatusCalc FROM Article WHERE Id = ?"));
    query.addBindValue(statusSqlValue(QVariant(id), QMetaType::QUuid));
    // A failed query or a missing row gives the text "missing". It is neither null nor a number,
    // so it passes neither isCalculated() nor the check for a reset status, and toInt() makes it
    // 0, not 99.
    if (!query.exec() || !query.next())
        return {QVariant(QStringLiteral("missing")), false};
    return {query.value(0), !query.value(1).isNull()};
}

// Answers the window's modal boxes: a box with the question's title gets
// its button of the given text clicked, any other is recorded and closed;
// progress dialogs run on.
class DataStatusAnswers
{
public:
    // A modal box runs its own event loop inside the call that opened it, so the test cannot go on
    // to answer it. The timer still fires in that loop; the object therefore has to exist before
    // the action is triggered.
    DataStatusAnswers(const QString &question, const QString &button)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, question, button] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // The cast gives null for a modal window that is no message box, which leaves progress
            // dialogs alone. A box that was answered at an earlier tick is skipped while it is
            // still closing.
            if (!box || box == m_last)
                return;
            m_last = box;
            // The comparison is case-sensitive. If the title matches but no button has the wanted
            // text, the box falls through and is recorded, so a renamed button shows up in `boxes`
            // and does not hang the test.
            if (box->windowTitle() == question) {
                for (QAbstractButton *candidate : box->buttons()) {
                    if (candidate->text() == button) {
                        candidate->click();
                        return;
                    }
                }
            }
            boxes << box->windowTitle() + QLatin1Char('|') + box->text();
            // done() ends the box with the Ok code whatever buttons it has, so a box without an OK
            // button closes too.
            box->done(QMessageBox::Ok);
        });
        m_timer.start(10);
    }
    // One "title|text" entry for a box that was closed, in the order of appearance. A question
    // answered by its button is not in it.
    QStringList boxes;

private:
    QTimer m_timer;
    // The pointer turns null when its box is deleted, so a later box allocated at the same address
    // is not mistaken for the one already answered.
    QPointer<QMessageBox> m_last;
};

// Accepts 0 to 15: 15 passes, the marker 99 does not. Null is ruled out separately because a typed
// null from a database driver can convert to 0 and report success.
bool isCalculated(const QVariant &status)
{
    bool number = false;
    const int value = status.toInt(&number);
    return !status.isNull() && number && value >= 0 && value <= 15;
}

} // namespace

// The cases share one window and one set of rows, told apart by their index in shownPool:
// updateSelectedRows() changes 0 and 1, packageEanChanged() uses 2 and 3, and 4 is the control
// that has to keep 99. assortmentRun() comes last because it marks all rows afresh.
class MainWindowDataStatusTest : public QObject
{
    Q_OBJECT

    BackendFixture fixture;
    // Reset in cleanupTestCase() before the fixture is torn down, so the window is gone while its
    // database still exists.
    std::unique_ptr<MainWindow> window;
    // Filled by seedPool() with the pool articles and their copies; copyOf() finds a copy in it
    // through baseArticleId.
    ArticleGenerator::Dataset data;
    // Pool articles the list shows (the filters hide some states).
    QList<QUuid> shownPool;

    // The source model. The view works on the proxy model above it, so an index from here has to
    // be mapped before it is used for selecting.
    OV_ArticleListTreeModel &model() { return MainController::instance()->articleListModel(); }
    // An idle model without rows does not count as loaded; otherwise a wait could end before the
    // first load has begun.
    bool listLoaded() { return !model().isLoading() && model().rowCount() > 0; }

    // The status the list row of the article shows ("" for none).
    QString shownStatus(const QUuid &id)
    {
        // A stored NULL comes out as an empty text, while "no row" tells that the article is not
        // in the model at all.
        const QModelIndex row = model().indexOfArticle(id, int(statusColumns.indexOf(QStringLiteral("PFLEGESTATUS"))));
        return row.isValid() ? row.data().toString() : QStringLiteral("no row");
    }

    // Selects the pool rows of the articles and makes the first current.
    void selectArticles(const QList<QUuid> &ids)
    {
        QTreeView *view = window->form()->tvArticles;
        QItemSelectionModel *selection = view->selectionModel();
        // Maps to the proxy index the view needs. An article hidden by the filters gives an
        // invalid index, which the check in the loop reports with its id.
        const auto shown = [this](const QUuid &id) {
            return MainController::instance()->articleListProxyModel().mapFromSource(model().indexOfArticle(id));
        };
        // The current row is what the editor follows and the selection is what the menu entry
        // works on, so both are set. ClearAndSelect drops the rows of an earlier case before the
        // loop adds the others.
        view->setCurrentIndex(shown(ids.first()));
        selection->select(shown(ids.first()), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        for (const QUuid &id : ids) {
            QVERIFY2(shown(id).isValid(), qPrintable(id.toString()));
            selection->select(shown(id), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        QCOMPARE(selection->selectedRows(0).size(), ids.size());
    }

    // The copy in the second assortment of a pool article.
    QUuid copyOf(const QUuid &poolId) const
    {
        // Without a match the loop ends and a null id is returned, which the caller has to check.
        for (const auto &article : data.assortment) {
            if (article.baseArticleId == poolId)
                return article.id;
        }
        return QUuid();
    }

private Q_SLOTS:
    void initTestCase()
    {
        IV_REQUIRE_NO_PROBLEM(fixture.setUp(QStringLiteral("mwdatastatus")) ? QString() : fixture.problem());
        ORV_Db_Controller::instance()->setSchemaName(fixture.schemaName());
        QCOMPARE(ArticleGenerator::loadModel(), QString());
        // The constructor only starts the connection. The wait below ends when the attempt is
        // over, whether it succeeded or failed, so isConnected() is checked after it.
        window = std::make_unique<MainWindow>(fixture.connectionText());
        MainController *controller = MainController::instance();
        QVERIFY(QTest::qWaitFor([controller] { return !controller->connectionPending(); },
                                IvTest::scaledTimeout(IvTest::programWaitMs)));
        QVERIFY(controller->isConnected());
        // Plain pool articles, each with a copy in a second assortment.
        ArticleGenerator::Profile profile;
        profile.poolArticles = 8;
        profile.seed = 23;
        profile.details = false;
        profile.packagePercent = 0;
        profile.variantPercent = 0;
        profile.sparePartPercent = 0;
        // With 100 percent the 8 pool articles get 8 copies. The comparison of the two sizes below
        // confirms it, and packageEanChanged() depends on a copy being there.
        profile.assortmentPercent = 100;
        QCOMPARE(MainWindowFixture::seedPool(profile, &data), QString());
        QCOMPARE(data.assortment.size(), data.pool.size());
        // Marks all rows with 99 and no calculation time before the list loads, so a row that was
        // written to later can be told from one left alone, in the table and in the list.
        QCOMPARE(statusExec(QStringLiteral("UPDATE Article SET PFLEGESTATUS = ?, LastDataStatusCalc = NULL"),
                            {notCalculated}),
                 QString());

        // The flag belongs to the controller singleton and outlives the window, so
        // cleanupTestCase() switches it off again.
        ORV_Db_Controller::instance()->setCalcDataStatus(true);
        const QString viewName = QStringLiteral("Pflegestatus");
        OV_ViewDefinition view;
        view.setName(viewName);
        // The layout is a tree with "article" as its root and one child per column, in the order
        // of statusColumns.
        OV_DataDefItemPtr root(new OV_DataDefItem);
        root->setDataDef(QStringLiteral("article"));
        for (const QString &field : statusColumns) {
            OV_DataDefItemPtr node(new OV_DataDefItem);
            node->setDataDef(field);
            root->appendChild(OV_TreeItemPtr(node.data()));
        }
        view.setLayout(root);
        QVERIFY(controller->viewDefinitionModel().insertRow(controller->viewDefinitionModel().rowCount(), view, true));
        QComboBox *views = window->form()->cbViews;
        const int index = views->findText(viewName);
        QVERIFY(index >= 0);
        // setCurrentIndex() does not emit activated(), which Qt keeps for a choice by the user, so
        // the slot is called directly to load the view.
        views->setCurrentIndex(index);
        window->on_cbViews_activated(index);
        QTRY_VERIFY_WITH_TIMEOUT(listLoaded(), IvTest::scaledTimeout(20000));
        // The pool has to be the current assortment: its rows are the ones selected below, and
        // assortmentRun() runs over the current assortment.
        QCOMPARE(window->currentAssortmentId(), controller->poolAssortmentId());
        QVERIFY(window->form()->actionAssortment_Data_Status->isEnabled());
        // shownPool keeps the order of data.pool, not that of the list, and leaves out what the
        // proxy filters away.
        for (const auto &article : std::as_const(data.pool)) {
            if (MainController::instance()->articleListProxyModel().mapFromSource(model().indexOfArticle(article.id)).isValid())
                shownPool << article.id;
        }
        // The cases use the indexes 0 to 4, so fewer than five shown articles would leave one of
        // them without its row.
        QVERIFY(shownPool.size() >= 5);
        QCOMPARE(shownStatus(shownPool.at(0)), QString::number(notCalculated));
    }
    void cleanupTestCase()
    {
        // Status work runs off the main thread. The pool is drained first so that no task still
        // uses the window or the database when they go.
        QThreadPool::globalInstance()->waitForDone(IvTest::scaledTimeout(30000));
        ORV_Db_Controller::instance()->setCalcDataStatus(false);
        window.reset();
        fixture.tearDown();
    }

    // The menu offers the entry for one selected row only.
    void menuEntryFollowsTheSelection_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("toolTip");
        QTest::newRow("one row") << 1 << true << QStringLiteral("Update data status of the product");
        // This view does have the PFLEGESTATUS column, so it is the number of selected rows alone
        // that disables the entry here.
        QTest::newRow("two rows") << 2 << false
                                  << QStringLiteral("Your view has to have the pflegestatus column to see the result!");
    }
    void menuEntryFollowsTheSelection()
    {
        QFETCH(int, rows);
        QFETCH(bool, enabled);
        QFETCH(QString, toolTip);
        selectArticles(shownPool.mid(0, rows));
        // The menu is built but not shown, so no popup loop blocks the test; the caller deletes
        // it.
        std::unique_ptr<QMenu> menu(window->buildArticleContextMenu());
        QAction *entry = nullptr;
        for (QAction *action : menu->actions()) {
            // A separator without data would convert to 0 and could be taken for an entry whose id
            // is 0.
            if (!action->isSeparator() && action->data().toInt() == MainWindow::MenuUpdateDataStatus)
                entry = action;
        }
        QVERIFY(entry);
        QCOMPARE(entry->text(), QStringLiteral("Update Data Status"));
        QCOMPARE(entry->isEnabled(), enabled);
        QCOMPARE(entry->toolTip(), toolTip);
    }

    // The selected rows get a calculated status, stored and shown; the
    // others keep theirs.
    void updateSelectedRows()
    {
        const QList<QUuid> selected{shownPool.at(0), shownPool.at(1)};
        const QUuid untouched = shownPool.at(4);
        selectArticles(selected);
        // Run by its id and not through the menu, which disables the entry for two rows. The
        // update itself covers the whole selection.
        window->runArticleMenuEntry(MainWindow::MenuUpdateDataStatus);
        // The running flag has to be set when the call above returns, or this wait would end at
        // once. The checks below do not wait, so table and list have to be up to date when the
        // flag falls.
        QTRY_VERIFY_WITH_TIMEOUT(!window->dataStatusRunning(), IvTest::scaledTimeout(20000));
        for (const QUuid &id : selected) {
            const auto [status, calculatedAt] = storedStatus(id);
            QVERIFY2(isCalculated(status), qPrintable(status.toString()));
            QVERIFY(calculatedAt);
            QCOMPARE(shownStatus(id), status.toString());
        }
        QCOMPARE(storedStatus(untouched).first.toInt(), notCalculated);
        QCOMPARE(shownStatus(untouched), QString::number(notCalculated));
    }

    // The editor's package EAN of a pool article: a new value resets the
    // status of every article with its EAN; cleared, the copies in the
    // other assortments are calculated again.
    void packageEanChanged_data()
    {
        QTest::addColumn<int>("article");
        QTest::addColumn<QString>("packageEan");
        // The two rows use different articles, so the second one still finds 99 in its rows after
        // the first has reset its own.
        QTest::newRow("set") << 2 << QStringLiteral("4006381333931");
        QTest::newRow("cleared") << 3 << QString();
    }
    void packageEanChanged()
    {
        QFETCH(int, article);
        QFETCH(QString, packageEan);
        const QUuid poolId = shownPool.at(article);
        const QUuid copyId = copyOf(poolId);
        QVERIFY(!copyId.isNull());
        selectArticles({poolId});
        // The signal below carries just the EAN and no article id, so the editor has to hold the
        // wanted article before it is emitted.
        QTRY_VERIFY_WITH_TIMEOUT(window->currentArticle() && window->currentArticleId() == poolId,
                                 IvTest::scaledTimeout(20000));
        // Emitted directly in place of typing in the editor: this tests the reaction to the
        // signal, not the saving of the EAN itself.
        emit MainController::instance()->ui().itemObject().articleBAandVPEChanged(packageEan);
        // The reaction is queued behind the editor's save.
        QTest::qWait(0);
        QTRY_VERIFY_WITH_TIMEOUT(!window->dataStatusRunning(), IvTest::scaledTimeout(20000));
        if (packageEan.isEmpty()) {
            QTRY_VERIFY_WITH_TIMEOUT(isCalculated(storedStatus(copyId).first), IvTest::scaledTimeout(20000));
            // Clearing concerns the copies; the pool article itself keeps the 99 it was marked
            // with.
            QCOMPARE(storedStatus(poolId).first.toInt(), notCalculated);
        } else {
            // A reset is a NULL status together with a set calculation time, unlike the starting
            // mark of 99 without a time. It has to reach the pool article and its copy alike.
            for (const QUuid &id : {poolId, copyId}) {
                const auto [status, calculatedAt] = storedStatus(id);
                QVERIFY2(status.isNull(), qPrintable(status.toString()));
                QVERIFY(calculatedAt);
            }
            QCOMPARE(shownStatus(poolId), QString());
        }
        QCOMPARE(storedStatus(shownPool.at(4)).first.toInt(), notCalculated);
    }
    // The assortment run over the pool takes its base articles, all or
    // those changed since their last calculation, with their
    // classification: a package is never calculated, an article calculated
    // after its last change only in "All articles".
    void assortmentRun_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("freshCalculated");
        QTest::newRow("all articles") << QStringLiteral("All articles") << true;
        QTest::newRow("only changed") << QStringLiteral("Only changed") << false;
    }
    void assortmentRun()
    {
        QFETCH(QString, button);
        QFETCH(bool, freshCalculated);
        // Three roles for one run: a package, an article calculated after its last change, and one
        // with no calculation time, which counts as changed.
        const QUuid package = shownPool.at(0);
        const QUuid fresh = shownPool.at(1);
        const QUuid changed = shownPool.at(2);
        // Earlier cases, and the first data row of this one, have left calculated values behind;
        // both rows have to start from the same state.
        QCOMPARE(statusExec(QStringLiteral("UPDATE Article SET PFLEGESTATUS = ?, LastDataStatusCalc = NULL"),
                            {notCalculated}),
                 QString());
        // A filled UMVERPACKUNGEAN is what makes this article a package for the run. The last
        // statement of the test clears it again.
        QCOMPARE(statusExec(QStringLiteral("UPDATE Article SET UMVERPACKUNGEAN = ? WHERE Id = ?"),
                            {statusSqlValue(QStringLiteral("4006381333931"), QMetaType::QString),
                             statusSqlValue(QVariant(package), QMetaType::QUuid)}),
                 QString());
        // A calculation time one day ahead lies after any change made by this test, so "Only
        // changed" has to pass the article over while "All articles" takes it.
        QCOMPARE(statusExec(QStringLiteral("UPDATE Article SET LastDataStatusCalc = ? WHERE Id = ?"),
                            {statusSqlValue(QDateTime::currentDateTime().addDays(1), QMetaType::QDateTime),
                             statusSqlValue(QVariant(fresh), QMetaType::QUuid)}),
                 QString());
        // The table is emptied first because the previous data row left its entry there. The new
        // id is also the key under which the result is looked up at the end.
        const QUuid classRow = QUuid::createUuid();
        QCOMPARE(statusExec(QStringLiteral("DELETE FROM Classification")), QString());
        QCOMPARE(statusExec(QStringLiteral("INSERT INTO Classification (Id, ArticleId, System, GroupId) VALUES (?, ?, ?, ?)"),
                            {statusSqlValue(QVariant(classRow), QMetaType::QUuid),
                             statusSqlValue(QVariant(changed), QMetaType::QUuid),
                             statusSqlValue(QStringLiteral("ECLASS-13.0"), QMetaType::QString),
                             statusSqlValue(QStringLiteral("23110101"), QMetaType::QString)}),
                 QString());
        // The run reports through the window's signals; its message window
        // lists what they carried.
        QSignalSpy started(window.get(), &MainWindow::startedBA);
        QSignalSpy done(window.get(), &MainWindow::doneBA);
        QSignalSpy texts(window.get(), &MainWindow::progressTextChangedBA);
        QSignalSpy infos(window.get(), &MainWindow::articleDataStatusInfoMsg);
        QSignalSpy successes(window.get(), &MainWindow::articleDataStatusSuccessMsg);
        QSignalSpy errors(window.get(), &MainWindow::articleDataStatusErrorMsg);
        {
            // The question is titled "Calculate Data status" and the closing box "Calculate Data
            // Status". The capital S keeps the two apart: the first gets its button clicked, the
            // second is recorded.
            DataStatusAnswers answers(QStringLiteral("Calculate Data status"), button);
            window->form()->actionAssortment_Data_Status->trigger();
            // The block ends once the closing box is recorded, and the timer that answers boxes
            // ends with it.
            QTRY_VERIFY_WITH_TIMEOUT(!answers.boxes.isEmpty(), IvTest::scaledTimeout(20000));
            QCOMPARE(answers.boxes.first().section(QLatin1Char('|'), 0, 0), QStringLiteral("Calculate Data Status"));
        }
        QTRY_VERIFY_WITH_TIMEOUT(listLoaded(), IvTest::scaledTimeout(20000));
        QCOMPARE(started.size(), 1);
        QCOMPARE(done.size(), 1);
        QCOMPARE(texts.last().first().toString(), QStringLiteral("Finished extracting classification data from base articles..."));
        // The message text is the fourth argument of the info signal.
        QCOMPARE(infos.first().at(3).toString(), QStringLiteral("Start extracting base articles from current assortement..."));
        QTRY_VERIFY_WITH_TIMEOUT(!successes.isEmpty(), IvTest::scaledTimeout(20000));
        QTableWidget *listed = nullptr;
        // Windows from an earlier data row may still be children of the main window after closing,
        // so the visible one is picked.
        for (auto *messages : window->findChildren<DataStatusProgressDialog *>()) {
            if (messages->isVisible())
                listed = messages->findChild<QTableWidget *>(QStringLiteral("twProgress"));
        }
        QVERIFY(listed);
        // The table shows one row per info, success and error message. Both sides are evaluated
        // again at each try, so messages that still arrive are counted.
        QTRY_COMPARE(listed->rowCount(), int(infos.size() + successes.size() + errors.size()));
        for (auto *messages : window->findChildren<DataStatusProgressDialog *>())
            messages->close();
        QVERIFY2(isCalculated(storedStatus(changed).first), qPrintable(storedStatus(changed).first.toString()));
        QCOMPARE(storedStatus(package).first.toInt(), notCalculated);
        QCOMPARE(isCalculated(storedStatus(fresh).first), freshCalculated);
        // The results are nested: article id, then classification system, then the id of the
        // Classification row, which leads to the group id.
        const MainWindow::ClassificationResults classes = window->classificationResults();
        QCOMPARE(classes.value(changed).value(QStringLiteral("ECLASS-13.0")).value(classRow), QStringLiteral("23110101"));
        QVERIFY(!classes.contains(package));
        QCOMPARE(statusExec(QStringLiteral("UPDATE Article SET UMVERPACKUNGEAN = NULL")), QString());
    }
};

IV_TEST_CLASS(MainWindowDataStatusTest)
#include "tst_mainwindow_datastatus.moc"
