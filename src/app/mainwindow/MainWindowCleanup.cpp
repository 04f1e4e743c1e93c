// The data status: of an assortment, of given articles and after package
// changes in the editor, calculated on a worker with a connection of its
// own; and the clean-up of the selected articles' lists.

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/OV_MainWindowCleanupArea.h"

#include "articlelist/OV_ArticleCache.h"
#include "articlelist/OV_ArticleListItemCache.h"
#include "articlelist/OV_ArticleListTreeModel.h"
#include "articlelist/OV_BaseArticleExtraction.h"

#include "core/items/Orvelo_Artikel.h"
#include "datastate/OV_DataStateArticle.h"
#include "datastate/OV_DataStateRules.h"
#include "datastate/OV_DataStatusCheck.h"
#include "db/ORV_Db_Controller.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "gui/datastate/CleanupSelectedProductsListsDialog.h"
#include "gui/datastate/DataStatusProgressDialog.h"
#include "ui_MainWindow.h"

#include <QApplication>
#include <QDateTime>
#include <QPointer>
#include <QFutureWatcher>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QtConcurrent>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>

namespace {

// What a data-status run needs; copied to the worker.
struct DataStatusJob
{
    Orvelo_DB_Connection connection; // cloned by the worker
    QString version;
    QUuid assortmentId;
    // Classifications known before the run, keyed by article id. The worker reads this copy, so a
    // merge into the window's results during a run does not reach it.
    MainWindow::ClassificationResults classifications;
    // Shared between the worker and whoever may cancel, so the flag lives until the last of them
    // is done with it.
    std::shared_ptr<std::atomic_bool> cancel;
    MainController *controller = nullptr;
};

// The outcome handed back through the future. Handlers must look at error first: when calculate()
// throws, states and articles stay empty.
struct DataStatusRun
{
    QHash<QUuid, int> states; // -1: the save failed
    QList<Orvelo_Artikel> articles; // with the calculated values
    // Stays empty unless the caller asked for it with collectTested.
    MainWindow::ClassificationResults tested;
    QString error; // the run did not happen or broke off
};

// The batch check over the articles on the calling thread, through a
// connection of its own; its messages reach the controller queued.
DataStatusRun runDataStatusCheck(const DataStatusJob &job, QList<Orvelo_Artikel> articles,
                                 const std::function<void(OV_DataStatusCheck &)> &connectProgress, bool collectTested)
{
    DataStatusRun run;
    MainController *controller = job.controller;
    // Qt allows an SQL connection to be used only in the thread that created it, so the worker
    // clones the handle before its first query.
    Orvelo_DB_Connection own = job.connection;
    const QString cloneName = own.cloneConnection();
    // An empty name means that no clone exists, so the early return skips no clean-up.
    if (cloneName.isEmpty()) {
        run.error = own.lastError();
        emit controller->articleDataStatusErrorMsg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss ms")),
                                                   job.assortmentId.toString(), QString(), run.error);
        return run;
    }
    // Both catch blocks fall through to the clean-up below. The check lives inside the try block
    // and is therefore destroyed before its connection is closed and removed.
    try {
        OV_DataStatusCheck check;
        check.setDbConnection(own);
        check.setEClassMainVersion(job.version);
        check.setAssortmentId(job.assortmentId);
        check.setArticleClassificationHash(job.classifications);
        // A raw pointer; the job's shared pointer keeps the flag alive for the whole call.
        check.setCancelFlag(job.cancel.get());
        QObject::connect(&check, &OV_DataStatusCheck::articleDataStatusErrorMsg, controller,
                         &MainController::articleDataStatusErrorMsg, Qt::QueuedConnection);
        QObject::connect(&check, &OV_DataStatusCheck::articleDataStatusSuccessMsg, controller,
                         &MainController::articleDataStatusSuccessMsg, Qt::QueuedConnection);
        QObject::connect(&check, &OV_DataStatusCheck::articleDataStatusInfoMsg, controller,
                         &MainController::articleDataStatusInfoMsg, Qt::QueuedConnection);
        // An empty function is allowed and means that nobody follows the progress, as in
        // updateDataStatus().
        if (connectProgress)
            connectProgress(check);
        // articles is this function's own copy, so the calculation works on it and leaves the
        // caller's list alone.
        run.states = check.calculate(articles);
        if (collectTested) {
            // A classification that came with the job wins; the check is asked only for the rest.
            // With a job that knows article A and a run over A and B, A is copied from the job and
            // B is classified here.
            for (const Orvelo_Artikel &article : std::as_const(articles)) {
                run.tested.insert(article.id(), job.classifications.contains(article.id())
                                                    ? job.classifications.value(article.id())
                                                    : check.articleClassification(article, job.version));
            }
        }
        run.articles = articles;
    } catch (const std::exception &e) {
        run.error = QString::fromLocal8Bit(e.what());
        // Callers read an empty error as success, so an exception without a text needs a
        // substitute.
        if (run.error.isEmpty())
            run.error = MainWindow::tr("Unknown exception");
    } catch (...) {
        run.error = MainWindow::tr("Unknown exception");
    }
    // The order matters: removeDatabase() expects that no handle to the connection is left, so own
    // is closed and overwritten with an empty one first.
    own.close();
    own = Orvelo_DB_Connection();
    QSqlDatabase::removeDatabase(cloneName);
    return run;
}

// The list of data-status messages of a run, fed by the window's signals.
DataStatusProgressDialog *dataStatusMessages(MainWindow *window)
{
    auto *messages = new DataStatusProgressDialog(window);
    messages->setModal(false);
    // Closing the window deletes it and thereby ends its signal connections. A dialog that is
    // never shown has to be deleted by its creator.
    messages->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(window, &MainWindow::articleDataStatusInfoMsg, messages,
                     &DataStatusProgressDialog::articleDataStatusInfoMsg);
    QObject::connect(window, &MainWindow::articleDataStatusErrorMsg, messages,
                     &DataStatusProgressDialog::articleDataStatusErrorMsg);
    QObject::connect(window, &MainWindow::articleDataStatusSuccessMsg, messages,
                     &DataStatusProgressDialog::articleDataStatusSuccessMsg);
    return messages;
}

// Not a package (its effective package EAN is null) and changed since its
// status was last calculated.
bool dataStatusOutOfDate(const Orvelo_Artikel &article)
{
    bool own = false;
    if (!article.effectiveValue(Orvelo_Artikel_Db_Object::FieldOuterPackagingEan, &own).isNull())
        return false;
    const QDateTime calculated = article.value(OV_DataStateRules::lastCalculationFieldId).toDateTime();
    // A status never calculated gives an invalid time and counts as out of date. Calculated at
    // 10:00 and changed at 10:05 is out of date; equal times are not.
    return !calculated.isValid() || calculated < article.lastChanged();
}

} // namespace

void MainWindow::cleanUpSelectedProductsLists()
{
    const QList<QUuid> ids = selectedArticleIds();
    if (ids.isEmpty())
        return;
    CleanupSelectedProductsListsDialog dialog(this);
    dialog.setWindowFlag(Qt::Window, true);
    dialog.setArticleIds(ids);
    // The dialog's result is not looked at: the list is reloaded after a rejected dialog too.
    dialog.exec();
    // The list shows what is stored now.
    reloadArticleList();
}

// The database-wide switch must be on, and either the pool is the current assortment or the pool
// is shown first. In another assortment with showPoolFirst() off, the answer is false.
bool MainWindow::dataStatusAvailable() const
{
    MainController *controller = MainController::instance();
    if (!ORV_Db_Controller::instance()->calcDataStatus())
        return false;
    return m_currentAssortmentId == controller->poolAssortmentId() || controller->showPoolFirst();
}

void MainWindow::updateDataStatusActions()
{
    const bool available = dataStatusAvailable();
    // The index is -1 when the view lacks the column; then there is nothing to hide.
    const int column = int(m_viewFields.indexOf(QStringLiteral("PFLEGESTATUS")));
    if (column >= 0)
        ui->tvArticles->setColumnHidden(column, !available);
    QAction *run = ui->actionAssortment_Data_Status;
    if (!available) {
        run->setEnabled(false);
        run->setToolTip(tr("Data Status calculation for the selected assortment not activated"));
    } else if (m_viewHasDataStatusColumn) {
        run->setEnabled(true);
        run->setToolTip(tr("Update data status of all the products of the selected assortment"));
    } else {
        run->setEnabled(false);
        run->setToolTip(tr("Your view has to have the pflegestatus column to see the result!"));
    }
    // Copies the state set by the branches above, so it has to stay after them.
    ui->actionFilter_Data_Status->setEnabled(run->isEnabled());
}

void MainWindow::on_actionAssortment_Data_Status_triggered()
{
    const QString title = tr("Orvelo Itemvault - Assortment data status calculation");
    ORV_Db_Controller *db = ORV_Db_Controller::instance();
    // Repeats the conditions under which updateDataStatusActions() disables the action, so that a
    // trigger arriving anyway ends with a message and not with a run.
    if (!dataStatusAvailable()) {
        QMessageBox::critical(this, title, tr("Data Status calculation for the selected assortment is not activated"));
        return;
    }
    if (!m_viewHasDataStatusColumn) {
        QMessageBox::critical(this, title, tr("Your view has to have the pflegestatus column to see the result!"));
        return;
    }
    QMessageBox ask(QMessageBox::Question, tr("Calculate Data status"), tr("Do you want to calculate data status?"),
                    QMessageBox::Abort, this);
    QPushButton *all = ask.addButton(tr("All articles"), QMessageBox::ActionRole);
    QPushButton *changed = ask.addButton(tr("Only changed"), QMessageBox::ActionRole);
    ask.setDefaultButton(all);
    ask.exec();
    // Abort and closing the box both end here, as neither leaves one of the two added buttons as
    // the clicked one.
    if (ask.clickedButton() != all && ask.clickedButton() != changed)
        return;
    const bool onlyChanged = ask.clickedButton() == changed;

    MainController *controller = MainController::instance();
    // Created before the articles are collected, because the extraction already sends messages
    // through the window's signals. It becomes visible only once there is something to calculate.
    DataStatusProgressDialog *messages = dataStatusMessages(this);

    const QList<Orvelo_Artikel> articles = collectDataStatusArticles(
        onlyChanged ? OV_BaseArticleExtraction::ChangedArticles : OV_BaseArticleExtraction::AllArticles);
    if (articles.isEmpty()) {
        // Never shown, so it will not be closed by the user and would otherwise stay until the
        // main window goes.
        messages->deleteLater();
        QMessageBox::information(this, tr("Calculate Data Status"), tr("No articles found for data status update"));
        return;
    }
    messages->show();

    QProgressDialog *progress = OV_MainWindowCleanupArea::jobProgress(
        this, tr("Calculating the data status of %1 articles...").arg(articles.size()));
    auto cancel = std::make_shared<std::atomic_bool>(false);
    progress->setCancelButton(new QPushButton(tr("Cancel"), progress));
    // Cancelling is only a request: the flag is set and the worker returns when the check reacts
    // to it. QProgressDialog hides itself on cancel, hence the show() for the remaining wait.
    connect(progress, &QProgressDialog::canceled, progress, [cancel, progress] {
        *cancel = true;
        progress->setLabelText(tr("Stopping after the current chunk..."));
        progress->show();
    });
    // Looked up here because it uses the window's own connection, which the worker must not touch.
    const QString version = OV_DataStatusCheck::clientMainVersion(db->connection(), QUuid(), db->clientId());
    // Becomes null when the dialog is destroyed, so the finished handler can tell whether there is
    // still one to close.
    QPointer<QProgressDialog> progressPointer(progress);
    auto *watcher = new QFutureWatcher<DataStatusRun>(this);
    // Connected before setFuture(), so that even a very short run cannot finish unnoticed.
    connect(watcher, &QFutureWatcher<DataStatusRun>::finished, this, [this, watcher, progressPointer, cancel] {
        const DataStatusRun run = watcher->result();
        watcher->deleteLater();
        if (progressPointer)
            progressPointer->close();
        if (!run.error.isEmpty()) {
            QMessageBox::critical(this, tr("Error"), run.error);
            return;
        }
        const QHash<QUuid, int> &states = run.states;
        // Negative states are failed saves. With 10 states of which 2 are -1, the text reports 8
        // calculated articles and 2 that could not be saved.
        const qsizetype failed = std::count_if(states.cbegin(), states.cend(), [](int state) { return state < 0; });
        QString text = tr("The data status of %1 articles was calculated.").arg(states.size() - failed);
        if (failed > 0)
            text += QLatin1Char('\n') + tr("%1 articles could not be saved.").arg(failed);
        // A cancelled run still reports the articles it got through and reloads the list for them.
        if (*cancel)
            text += QLatin1Char('\n') + tr("The calculation was cancelled.");
        QMessageBox::information(this, tr("Calculate Data Status"), text);
        reloadArticleList();
    });
    // Called on the worker. The direct connections run the lambdas there as well, and the queued
    // invokeMethod() carries each number over to the dialog's thread, since widgets may be used
    // only in the GUI thread.
    const auto showProgress = [progressPointer](OV_DataStatusCheck &check) {
        QObject::connect(&check, &OV_DataStatusCheck::setMaximum, &check, [progressPointer](int maximum) {
            QMetaObject::invokeMethod(progressPointer, "setMaximum", Qt::QueuedConnection, Q_ARG(int, maximum));
        }, Qt::DirectConnection);
        QObject::connect(&check, &OV_DataStatusCheck::progressValueChanged, &check, [progressPointer](int value) {
            QMetaObject::invokeMethod(progressPointer, "setValue", Qt::QueuedConnection, Q_ARG(int, value));
        }, Qt::DirectConnection);
    };
    // Must be built after collectDataStatusArticles(), which fills m_classificationResults for
    // exactly these articles.
    DataStatusJob job{db->connection(), version, m_currentAssortmentId, m_classificationResults, cancel, controller};
    // Everything is captured by value, as the worker may outlast this function. Tested
    // classifications are not collected, since the window already holds those of the extraction.
    watcher->setFuture(QtConcurrent::run([job, articles, showProgress] {
        return runDataStatusCheck(job, articles, showProgress, false);
    }));
    // Runs an event loop, in which the queued progress values and the finished handler are
    // delivered.
    progress->exec();
}

// Runs on the calling thread with a wait cursor; mode is one of the extraction's article modes,
// such as ChangedArticles. Besides returning the articles it refreshes m_classificationResults.
QList<Orvelo_Artikel> MainWindow::collectDataStatusArticles(int mode)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor however the function is left, also by an exception.
    const auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    MainController *controller = MainController::instance();
    OV_BaseArticleExtraction extraction;
    connect(&extraction, &OV_BaseArticleExtraction::startedBA, this, &MainWindow::startedBA);
    connect(&extraction, &OV_BaseArticleExtraction::progressTextChangedBA, this, &MainWindow::progressTextChangedBA);
    connect(&extraction, &OV_BaseArticleExtraction::doneBA, this, &MainWindow::doneBA);
    connect(&extraction, &OV_BaseArticleExtraction::articleDataStatusInfoMsg, this,
            &MainWindow::articleDataStatusInfoMsg);
    connect(&extraction, &OV_BaseArticleExtraction::articleDataStatusErrorMsg, this,
            &MainWindow::articleDataStatusErrorMsg);
    const QUuid poolId = controller->poolAssortmentId();
    const QList<Orvelo_Artikel> articles = extraction.baseArticles(m_currentAssortmentId, poolId, mode);
    extraction.classification(articles, m_currentAssortmentId, poolId);
    // Replaces the earlier results and does not merge them, so classifications of a previous
    // collection are gone afterwards.
    m_classificationResults = extraction.baseArticleClassification();
    return articles;
}

// Merges on three levels: article, key, value id. Where both sides have a value, from wins; what
// only into has stays. {x: "1", z: "4"} merged with {x: "2", y: "3"} under the same key gives {x:
// "2", y: "3", z: "4"}.
void MainWindow::mergeClassificationResults(ClassificationResults &into, const ClassificationResults &from)
{
    for (auto article = from.cbegin(); article != from.cend(); ++article) {
        auto known = into.find(article.key());
        if (known == into.end()) {
            into.insert(article.key(), article.value());
            continue;
        }
        for (auto key = article->cbegin(); key != article->cend(); ++key) {
            // The [] operator creates an empty hash for a key the article did not have yet.
            QHash<QUuid, QString> &values = (*known)[key.key()];
            for (auto value = key->cbegin(); value != key->cend(); ++value)
                values.insert(value.key(), value.value());
        }
    }
}

void MainWindow::singleArticlePsResult(ClassificationResults articleClassificationHash)
{
    // While no results have been collected, those of single runs are dropped; later jobs then
    // carry an empty hash and the check classifies by itself.
    if (!m_classificationResults.isEmpty())
        mergeClassificationResults(m_classificationResults, articleClassificationHash);
}

// Starts the calculation and returns at once; the result is applied in the finished handler.
// Nothing here waits for an earlier run, so several can be under way.
void MainWindow::updateDataStatus(QList<Orvelo_Artikel> articles, QString eClassMainVersion)
{
    if (articles.isEmpty())
        return;
    MainController *controller = MainController::instance();
    if (articles.size() > 1) {
        dataStatusMessages(this)->show();
    }
    // Counts the runs under way. The handler decrements it before looking at the error, so a
    // failed run is counted down too.
    ++m_dataStatusRuns;
    auto *watcher = new QFutureWatcher<DataStatusRun>(this);
    connect(watcher, &QFutureWatcher<DataStatusRun>::finished, this, [this, watcher] {
        const DataStatusRun run = watcher->result();
        watcher->deleteLater();
        --m_dataStatusRuns;
        if (!run.error.isEmpty()) {
            QMessageBox::critical(this, tr("Error"), run.error);
            return;
        }
        QList<Orvelo_Artikel> saved;
        for (const Orvelo_Artikel &article : run.articles) {
            // An article without an entry counts as failed through the default of -1. A state of 0
            // or more means saved, and only those articles reach the cache and the list.
            if (run.states.value(article.id(), -1) >= 0)
                saved << article;
        }
        applyDataStatus(saved);
        // Merged for every tested article, including those whose status could not be saved.
        singleArticlePsResult(run.tested);
    });
    // The assortment is fixed at the start, so changing it in the window does not affect this run.
    // The flag is there because the check is given one; no one sets it here.
    const DataStatusJob job{ORV_Db_Controller::instance()->connection(), eClassMainVersion, m_currentAssortmentId,
                            m_classificationResults, std::make_shared<std::atomic_bool>(false), controller};
    watcher->setFuture(QtConcurrent::run([job, articles] { return runDataStatusCheck(job, articles, {}, true); }));
}

void MainWindow::applyDataStatus(const QList<Orvelo_Artikel> &articles)
{
    if (articles.isEmpty())
        return;
    MainController *controller = MainController::instance();
    for (const Orvelo_Artikel &article : articles) {
        // An article outside the cache is skipped only here; its row is still handed to the model
        // and the row cache below.
        if (!controller->articleCache().contains(article.id()))
            continue;
        // The editor's article shows the stored status; its own state stays.
        Orvelo_Artikel *cached = controller->articleCache().article(article.id());
        const int state = cached->state();
        // Only these two fields are copied, so other edits in the cached article survive.
        // setValue() may change the article's state, which is why the state is remembered before
        // and put back after.
        for (const int field : {OV_DataStateRules::articleStateFieldId, OV_DataStateRules::lastCalculationFieldId})
            cached->setValue(field, article.value(field));
        if (cached->state() != state)
            cached->setState(state);
    }
    listModel()->updateArticleRows(articles);
    // The row cache may not exist; it gets just the fields listed by the model.
    if (OV_ArticleListItemCache *rows = controller->articleListItemCache()) {
        const QList<int> fields = listModel()->valuesForKey(OV_ArticleListTreeModel::articleDataDefNo());
        for (const Orvelo_Artikel &article : articles)
            rows->updateRow(article, fields);
    }
}

void MainWindow::updateSelectedDataStatus()
{
    if (!m_viewHasDataStatusColumn || !dataStatusAvailable())
        return;
    OV_ArticleCache &cache = MainController::instance()->articleCache();
    QList<Orvelo_Artikel> articles;
    for (const QUuid &id : selectedArticleIds()) {
        const Orvelo_Artikel *article = cache.article(id);
        // Packages and articles with a current status are left out. If nothing remains,
        // updateDataStatus() returns without starting a run.
        if (article && !article->id().isNull() && dataStatusOutOfDate(*article))
            articles << *article;
    }
    updateDataStatus(articles, eClassMainVersion());
}

void MainWindow::articleBAandVPEChanged(QString val)
{
    if (!dataStatusAvailable() || !m_pCurrentArticle)
        return;
    // val matters only by being empty or not: empty leads to a recalculation, anything else only
    // resets the stored status.
    if (val.isEmpty()) {
        articleDataChangedWhenInactiv();
        return;
    }
    MainController *controller = MainController::instance();
    OV_DataStateArticle reset;
    reset.setDbConnection(ORV_Db_Controller::instance()->connection());
    QList<Orvelo_Artikel> changed;
    if (m_currentAssortmentId == controller->poolAssortmentId()) {
        const QString ean = m_pCurrentArticle->ean();
        // The reset comes before the select, so that the articles read by EAN already carry the
        // reset status.
        reset.resetArticleStatesByEan(ean, QUuid());
        Orvelo_Artikel_Db_Object::instance()->select(changed, {ean}, Orvelo_Artikel_Db_Object::WhereEan);
    } else if (const Orvelo_Artikel *cached = controller->articleCache().article(m_currentArticleId);
               cached && !cached->id().isNull()) {
        // The reset works on a copy; applyDataStatus() then brings the status into the cached
        // article without altering its edit state.
        Orvelo_Artikel copy = *cached;
        reset.resetArticleState(copy);
        changed << copy;
    }
    applyDataStatus(changed);
}

void MainWindow::articleDataChangedWhenInactiv()
{
    // Only the current article is tested for being out of date. In the pool, the articles found by
    // its EAN are then recalculated without a test of their own.
    if (!dataStatusAvailable() || !m_pCurrentArticle || !dataStatusOutOfDate(*m_pCurrentArticle))
        return;
    MainController *controller = MainController::instance();
    const QUuid poolId = controller->poolAssortmentId();
    QList<Orvelo_Artikel> articles;
    if (m_currentAssortmentId != poolId) {
        const Orvelo_Artikel *cached = controller->articleCache().article(m_currentArticleId);
        // Without a usable cached article the list stays empty and no run starts.
        if (cached && !cached->id().isNull())
            articles << *cached;
    } else {
        // In the pool: the articles with its EAN in the other assortments.
        QList<Orvelo_Artikel> sameEan;
        Orvelo_Artikel_Db_Object::instance()->select(sameEan, {m_pCurrentArticle->ean()},
                                                     Orvelo_Artikel_Db_Object::WhereEan);
        for (const Orvelo_Artikel &article : std::as_const(sameEan)) {
            // The select also finds the pool's own article, which is left out here.
            if (article.assortmentId() != poolId)
                articles << article;
        }
    }
    updateDataStatus(articles, eClassMainVersion());
}
