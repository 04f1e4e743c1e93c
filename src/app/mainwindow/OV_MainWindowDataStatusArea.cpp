/*
 * Calculates the data status of articles on worker threads and brings the results back into the
 * article list and the caches. Articles and their classifications are gathered on the main thread,
 * copied into a job and checked in runDataStatusCheck() through a cloned database connection; a
 * future watcher then handles the returned run on the main thread. A run over an assortment
 * reloads the list afterwards, while updateArticles() patches the affected rows and cached
 * articles. The classification results of the last collection are kept and reused by later runs.
 */
#include "app/mainwindow/OV_MainWindowDataStatusArea.h"

#include "app/MainController.h"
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
#include <optional>

namespace {

// What a data-status run needs; copied to the worker.
struct DataStatusJob
{
    // The job is a plain value: the worker gets its own copies, so the main thread may change the
    // selection or the stored classifications during a run.
    Orvelo_DB_Connection connection; // cloned by the worker
    QString version;
    QUuid assortmentId;
    MainWindow::ClassificationResults classifications;
    // The check receives the bare pointer to this flag, so the job's share keeps it alive until
    // the run has ended.
    std::shared_ptr<std::atomic_bool> cancel;
    // Not owned. The worker emits signals to it, so it has to outlive the run.
    MainController *controller = nullptr;
};

struct DataStatusRun
{
    // An article missing here has no result; updateArticles() treats it like a failed save by
    // using -1 as the default.
    QHash<QUuid, int> states; // -1: the save failed
    QList<Orvelo_Artikel> articles; // with the calculated values
    // Filled on request only, with the classification used or read for each article, so that it
    // can be merged into the stored results.
    MainWindow::ClassificationResults tested;
    // When this is set the finish handlers show it and ignore the other members.
    QString error; // the run did not happen or broke off
};

// The batch check over the articles on the calling thread, through a
// connection of its own; its messages reach the controller queued.
DataStatusRun runDataStatusCheck(const DataStatusJob &job, QList<Orvelo_Artikel> articles,
                                 const std::function<void(OV_DataStatusCheck &)> &connectProgress, bool collectTested)
{
    DataStatusRun run;
    MainController *controller = job.controller;
    Orvelo_DB_Connection own = job.connection;
    // The clone has to be made here, on the worker: Qt lets a database connection be used only by
    // the thread that created it.
    const QString cloneName = own.cloneConnection();
    // An empty name means that the clone failed. There is nothing to clean up yet, so the run
    // returns at once with the error, which is also sent to the controller as a message.
    if (cloneName.isEmpty()) {
        run.error = own.lastError();
        emit controller->articleDataStatusErrorMsg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss ms")),
                                                   job.assortmentId.toString(), QString(), run.error);
        return run;
    }
    // The check lives inside this block so that it, and its copy of the connection, are gone
    // before the connection is removed below.
    try {
        OV_DataStatusCheck check;
        check.setDbConnection(own);
        check.setEClassMainVersion(job.version);
        check.setAssortmentId(job.assortmentId);
        check.setArticleClassificationHash(job.classifications);
        check.setCancelFlag(job.cancel.get());
        // The check emits on the worker thread; a queued connection makes the controller handle
        // the messages on its own thread.
        QObject::connect(&check, &OV_DataStatusCheck::articleDataStatusErrorMsg, controller,
                         &MainController::articleDataStatusErrorMsg, Qt::QueuedConnection);
        QObject::connect(&check, &OV_DataStatusCheck::articleDataStatusSuccessMsg, controller,
                         &MainController::articleDataStatusSuccessMsg, Qt::QueuedConnection);
        QObject::connect(&check, &OV_DataStatusCheck::articleDataStatusInfoMsg, controller,
                         &MainController::articleDataStatusInfoMsg, Qt::QueuedConnection);
        // An empty function is allowed and means that nobody wants progress; updateArticles()
        // passes one.
        if (connectProgress)
            connectProgress(check);
        // The articles were passed by value, so the calculated values go into this function's
        // list, which is then returned in the run; the caller's list stays as it was.
        run.states = check.calculate(articles);
        if (collectTested) {
            for (const Orvelo_Artikel &article : std::as_const(articles)) {
                // Classifications that came with the job are reused, and the others are asked from
                // the check, so the result has an entry for each article of the run.
                run.tested.insert(article.id(), job.classifications.contains(article.id())
                                                    ? job.classifications.value(article.id())
                                                    : check.articleClassification(article, job.version));
            }
        }
        run.articles = articles;
    } catch (const std::exception &e) {
        // Exceptions end here as text, so the finish handlers have a single place to look for a
        // failure.
        run.error = QString::fromLocal8Bit(e.what());
        if (run.error.isEmpty())
            run.error = MainWindow::tr("Unknown exception");
    } catch (...) {
        run.error = MainWindow::tr("Unknown exception");
    }
    // QSqlDatabase::removeDatabase() expects that no copy of the connection is left. Closing it is
    // not enough; own is therefore overwritten with an empty connection before the name is
    // removed.
    own.close();
    own = Orvelo_DB_Connection();
    QSqlDatabase::removeDatabase(cloneName);
    return run;
}

// The list of data-status messages of a run, fed by the window's signals.
DataStatusProgressDialog *dataStatusMessages(MainWindow *window)
{
    // The list is not modal, so work in the window can go on beside it, and it deletes itself when
    // closed. It listens to the window and not to one run, so an open list also shows what other
    // runs report there.
    auto *messages = new DataStatusProgressDialog(window);
    messages->setModal(false);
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
    // Filled by effectiveValue() but not needed here; what counts is whether the effective value
    // is null.
    bool own = false;
    if (!article.effectiveValue(Orvelo_Artikel_Db_Object::FieldOuterPackagingEan, &own).isNull())
        return false;
    // A status calculated at 10:00 for an article changed at 10:05 is out of date; equal times are
    // not. An article without a valid calculation time counts as never calculated.
    const QDateTime calculated = article.value(OV_DataStateRules::lastCalculationFieldId).toDateTime();
    return !calculated.isValid() || calculated < article.lastChanged();
}

} // namespace


OV_MainWindowDataStatusArea::OV_MainWindowDataStatusArea(MainWindow *window)
    : OV_MainWindowArea(window)
{
    handle(window->form()->actionAssortment_Data_Status, &OV_MainWindowDataStatusArea::runAssortment);
}

// The calculation must be switched on for the client. Then it is offered in the pool, and in other
// assortments when the controller shows the pool first.
bool OV_MainWindowDataStatusArea::available() const
{
    MainController *controller = MainController::instance();
    if (!ORV_Db_Controller::instance()->calcDataStatus())
        return false;
    return window()->currentAssortmentId() == controller->poolAssortmentId() || controller->showPoolFirst();
}

void OV_MainWindowDataStatusArea::updateActions()
{
    Ui::MainWindow *ui = window()->form();
    const bool offered = available();
    // A view without the status field gives -1, and then there is no column to hide.
    const int column = int(window()->viewFields().indexOf(QStringLiteral("PFLEGESTATUS")));
    if (column >= 0)
        ui->tvArticles->setColumnHidden(column, !offered);
    QAction *run = ui->actionAssortment_Data_Status;
    // Three cases: not offered, offered with the status column, and offered without it. Only the
    // second enables the action; the other two put the reason in the tool tip.
    if (!offered) {
        run->setEnabled(false);
        run->setToolTip(MainWindow::tr("Data Status calculation for the selected assortment not activated"));
    } else if (window()->viewHasDataStatusColumn()) {
        run->setEnabled(true);
        run->setToolTip(MainWindow::tr("Update data status of all the products of the selected assortment"));
    } else {
        run->setEnabled(false);
        run->setToolTip(MainWindow::tr("Your view has to have the pflegestatus column to see the result!"));
    }
    // The filter follows the action set just above, so it has to stay after the three cases.
    ui->actionFilter_Data_Status->setEnabled(run->isEnabled());
}

void OV_MainWindowDataStatusArea::runAssortment()
{
    const QString title = MainWindow::tr("Orvelo Itemvault - Assortment data status calculation");
    ORV_Db_Controller *db = ORV_Db_Controller::instance();
    // The conditions of updateActions() are tested again, this time with a message, because a call
    // need not come from the enabled action.
    if (!available()) {
        QMessageBox::critical(window(), title,
                              MainWindow::tr("Data Status calculation for the selected assortment is not activated"));
        return;
    }
    if (!window()->viewHasDataStatusColumn()) {
        QMessageBox::critical(window(), title,
                              MainWindow::tr("Your view has to have the pflegestatus column to see the result!"));
        return;
    }
    QMessageBox ask(QMessageBox::Question, MainWindow::tr("Calculate Data status"),
                    MainWindow::tr("Do you want to calculate data status?"), QMessageBox::Abort, window());
    QPushButton *all = ask.addButton(MainWindow::tr("All articles"), QMessageBox::ActionRole);
    QPushButton *changed = ask.addButton(MainWindow::tr("Only changed"), QMessageBox::ActionRole);
    ask.setDefaultButton(all);
    ask.exec();
    // Abort, Escape and closing the box all end up here, as neither of the two added buttons was
    // clicked.
    if (ask.clickedButton() != all && ask.clickedButton() != changed)
        return;
    const bool onlyChanged = ask.clickedButton() == changed;
    // The version is fetched before any article is read, so a failure costs no long collection.
    // mainVersion() has already shown the error when it returns nothing.
    const std::optional<QString> version = mainVersion();
    if (!version)
        return;

    MainController *controller = MainController::instance();
    // Created before the articles are collected, because the collection already sends messages
    // through the window. It becomes visible only when there is something to calculate.
    DataStatusProgressDialog *messages = dataStatusMessages(window());

    const QList<Orvelo_Artikel> articles = collectArticles(
        onlyChanged ? OV_BaseArticleExtraction::ChangedArticles : OV_BaseArticleExtraction::AllArticles);
    if (articles.isEmpty()) {
        // The list was never shown, so no close event would delete it; it is deleted explicitly.
        messages->deleteLater();
        QMessageBox::information(window(), MainWindow::tr("Calculate Data Status"),
                                 MainWindow::tr("No articles found for data status update"));
        return;
    }
    messages->show();

    QProgressDialog *progress = OV_MainWindowCleanupArea::jobProgress(
        window(), MainWindow::tr("Calculating the data status of %1 articles...").arg(articles.size()));
    // The flag is shared by the dialog's lambda, the worker's job and the finish handler, which
    // may end in a different order.
    auto cancel = std::make_shared<std::atomic_bool>(false);
    progress->setCancelButton(new QPushButton(MainWindow::tr("Cancel"), progress));
    connect(progress, &QProgressDialog::canceled, progress, [cancel, progress] {
        *cancel = true;
        progress->setLabelText(MainWindow::tr("Stopping after the current chunk..."));
        progress->show();
    });
    // The dialog deletes itself when exec() ends, possibly before the run has finished. The
    // guarded pointer is null from then on, and the finish handler tests it.
    QPointer<QProgressDialog> progressPointer(progress);
    auto *watcher = new QFutureWatcher<DataStatusRun>(this);
    // Connected before setFuture(), as even a very short run must not finish unnoticed.
    connect(watcher, &QFutureWatcher<DataStatusRun>::finished, this, [this, watcher, progressPointer, cancel] {
        const DataStatusRun run = watcher->result();
        watcher->deleteLater();
        if (progressPointer)
            progressPointer->close();
        if (!run.error.isEmpty()) {
            QMessageBox::critical(window(), MainWindow::tr("Error"), run.error);
            return;
        }
        const QHash<QUuid, int> &states = run.states;
        // With 10 states of which 2 are -1, the text reports 8 calculated articles and adds a line
        // for the 2 that could not be saved.
        const qsizetype failed = std::count_if(states.cbegin(), states.cend(), [](int state) { return state < 0; });
        QString text = MainWindow::tr("The data status of %1 articles was calculated.").arg(states.size() - failed);
        if (failed > 0)
            text += QLatin1Char('\n') + MainWindow::tr("%1 articles could not be saved.").arg(failed);
        if (*cancel)
            text += QLatin1Char('\n') + MainWindow::tr("The calculation was cancelled.");
        QMessageBox::information(window(), MainWindow::tr("Calculate Data Status"), text);
        window()->reloadArticleList();
    });
    // This is called on the worker, where the check lives. The direct connections run the lambdas
    // there too, and the queued calls by name pass the numbers to the dialog's thread.
    const auto showProgress = [progressPointer](OV_DataStatusCheck &check) {
        QObject::connect(&check, &OV_DataStatusCheck::setMaximum, &check, [progressPointer](int maximum) {
            QMetaObject::invokeMethod(progressPointer, "setMaximum", Qt::QueuedConnection, Q_ARG(int, maximum));
        }, Qt::DirectConnection);
        QObject::connect(&check, &OV_DataStatusCheck::progressValueChanged, &check, [progressPointer](int value) {
            QMetaObject::invokeMethod(progressPointer, "setValue", Qt::QueuedConnection, Q_ARG(int, value));
        }, Qt::DirectConnection);
    };
    // Has to come after collectArticles(), which fills the classification results copied here.
    DataStatusJob job{db->connection(), *version, window()->currentAssortmentId(),
                      m_classificationResults, cancel, controller};
    watcher->setFuture(QtConcurrent::run([job, articles, showProgress] {
        // The last argument is false because the classifications of these articles were just
        // collected and need not be merged back.
        return runDataStatusCheck(job, articles, showProgress, false);
    }));
    progress->exec();
}

QList<Orvelo_Artikel> OV_MainWindowDataStatusArea::collectArticles(int mode)
{
    // The guard restores the cursor however the function is left. Override cursors are stacked, so
    // each one set must be taken back exactly once.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    MainController *controller = MainController::instance();
    OV_BaseArticleExtraction extraction;
    // The extraction works on the calling thread and its signals go straight to the window, so the
    // connections must exist before baseArticles() is called.
    connect(&extraction, &OV_BaseArticleExtraction::startedBA, window(), &MainWindow::startedBA);
    connect(&extraction, &OV_BaseArticleExtraction::progressTextChangedBA, window(),
            &MainWindow::progressTextChangedBA);
    connect(&extraction, &OV_BaseArticleExtraction::doneBA, window(), &MainWindow::doneBA);
    connect(&extraction, &OV_BaseArticleExtraction::articleDataStatusInfoMsg, window(),
            &MainWindow::articleDataStatusInfoMsg);
    connect(&extraction, &OV_BaseArticleExtraction::articleDataStatusErrorMsg, window(),
            &MainWindow::articleDataStatusErrorMsg);
    const QUuid poolId = controller->poolAssortmentId();
    const QList<Orvelo_Artikel> articles = extraction.baseArticles(window()->currentAssortmentId(), poolId, mode);
    extraction.classification(articles, window()->currentAssortmentId(), poolId);
    // The stored results are replaced, not merged: from here on they belong to the articles of
    // this collection.
    m_classificationResults = extraction.baseArticleClassification();
    return articles;
}

// Adds results to stored ones at three levels: article, key and value id. New values win and
// values missing from the new results stay. If an article has p = 1 and q = 2 under a key and the
// new result has p = 3, it ends with p = 3 and q = 2.
void OV_MainWindowDataStatusArea::mergeClassificationResults(ClassificationResults &into,
                                                             const ClassificationResults &from)
{
    for (auto article = from.cbegin(); article != from.cend(); ++article) {
        auto known = into.find(article.key());
        // An unknown article has nothing to be merged with, so its results are taken over whole.
        if (known == into.end()) {
            into.insert(article.key(), article.value());
            continue;
        }
        for (auto key = article->cbegin(); key != article->cend(); ++key) {
            // The index operator creates an empty entry for a key the article did not have yet, so
            // new and known keys take the same path.
            QHash<QUuid, QString> &values = (*known)[key.key()];
            for (auto value = key->cbegin(); value != key->cend(); ++value)
                values.insert(value.key(), value.value());
        }
    }
}

void OV_MainWindowDataStatusArea::mergeSingleArticleResult(const ClassificationResults &articleClassificationHash)
{
    // An empty store stays empty, which means that no collection has filled it. Articles without
    // an entry are then classified by the check itself in the next run.
    if (!m_classificationResults.isEmpty())
        mergeClassificationResults(m_classificationResults, articleClassificationHash);
}

// Recalculates the given articles in the background without a progress dialog and returns at once.
// Several calls may overlap, as each has its own watcher and job. The message list is opened for
// more than one article.
void OV_MainWindowDataStatusArea::updateArticles(QList<Orvelo_Artikel> articles, QString eClassMainVersion)
{
    if (articles.isEmpty())
        return;
    MainController *controller = MainController::instance();
    if (articles.size() > 1) {
        dataStatusMessages(window())->show();
    }
    // Counts the runs under way. The finish handler takes it down before it looks at the error, so
    // failed runs are counted off as well.
    ++m_runs;
    auto *watcher = new QFutureWatcher<DataStatusRun>(this);
    connect(watcher, &QFutureWatcher<DataStatusRun>::finished, this, [this, watcher] {
        const DataStatusRun run = watcher->result();
        watcher->deleteLater();
        --m_runs;
        if (!run.error.isEmpty()) {
            QMessageBox::critical(window(), MainWindow::tr("Error"), run.error);
            return;
        }
        QList<Orvelo_Artikel> saved;
        for (const Orvelo_Artikel &article : run.articles) {
            // Articles whose save failed are left out, so the list and the caches keep showing the
            // status that is stored.
            if (run.states.value(article.id(), -1) >= 0)
                saved << article;
        }
        applyStates(saved);
        mergeSingleArticleResult(run.tested);
    });
    // The cancel flag is a new one that nobody else holds, so a run started here goes on to its
    // end.
    const DataStatusJob job{ORV_Db_Controller::instance()->connection(), eClassMainVersion,
                            window()->currentAssortmentId(), m_classificationResults,
                            std::make_shared<std::atomic_bool>(false), controller};
    watcher->setFuture(QtConcurrent::run([job, articles] { return runDataStatusCheck(job, articles, {}, true); }));
}

// Carries new status values to the places that hold copies of an article: the article cache, the
// list model and, when there is one, the cache of list rows. It writes nothing to the database
// itself.
void OV_MainWindowDataStatusArea::applyStates(const QList<Orvelo_Artikel> &articles)
{
    if (articles.isEmpty())
        return;
    MainController *controller = MainController::instance();
    for (const Orvelo_Artikel &article : articles) {
        // Articles that are not in the cache are skipped, so that the lookup below is made just
        // for ones already held.
        if (!controller->articleCache().contains(article.id()))
            continue;
        // The editor's article shows the stored status; its own state stays.
        Orvelo_Artikel *cached = controller->articleCache().article(article.id());
        // Setting a value can change the article's state. The old state is put back, so that a
        // pending edit keeps its state and the status update does not look like an edit by the
        // user.
        const int state = cached->state();
        for (const int field : {OV_DataStateRules::articleStateFieldId, OV_DataStateRules::lastCalculationFieldId})
            cached->setValue(field, article.value(field));
        if (cached->state() != state)
            cached->setState(state);
    }
    MainController::instance()->articleListModel().updateArticleRows(articles);
    if (OV_ArticleListItemCache *rows = controller->articleListItemCache()) {
        const QList<int> fields = MainController::instance()->articleListModel().valuesForKey(OV_ArticleListTreeModel::articleDataDefNo());
        for (const Orvelo_Artikel &article : articles)
            rows->updateRow(article, fields);
    }
}

// Returns the window's main version, or nothing after it has shown the error; callers simply stop
// in that case.
std::optional<QString> OV_MainWindowDataStatusArea::mainVersion()
{
    const OV_Result<QString> version = window()->eClassMainVersion();
    if (!version) {
        QMessageBox::critical(window(), MainWindow::tr("Error"), version.errorMessage());
        return std::nullopt;
    }
    return *version;
}

void OV_MainWindowDataStatusArea::updateSelected()
{
    if (!window()->viewHasDataStatusColumn() || !available())
        return;
    OV_ArticleCache &cache = MainController::instance()->articleCache();
    QList<Orvelo_Artikel> articles;
    for (const QUuid &id : window()->selectedArticleIds()) {
        const Orvelo_Artikel *article = cache.article(id);
        // Articles that are not found, packages and those with a current status are passed over,
        // so selecting 50 articles of which 3 have changed calculates 3.
        if (article && !article->id().isNull() && dataStatusOutOfDate(*article))
            articles << *article;
    }
    if (const std::optional<QString> version = mainVersion())
        updateArticles(articles, *version);
}

// Reacts to a changed package value. An empty value means that the article is not a package now,
// so its status may have to be calculated; any other value resets the status, since packages have
// none calculated.
void OV_MainWindowDataStatusArea::packageChanged(QString val)
{
    const Orvelo_Artikel *current = window()->currentArticle();
    if (!available() || !current)
        return;
    if (val.isEmpty()) {
        updateCurrentWhenOutOfDate();
        return;
    }
    MainController *controller = MainController::instance();
    OV_DataStateArticle reset;
    reset.setDbConnection(ORV_Db_Controller::instance()->connection());
    QList<Orvelo_Artikel> changed;
    if (window()->currentAssortmentId() == controller->poolAssortmentId()) {
        const QString ean = current->ean();
        // In the pool the reset works by EAN and returns no articles, so they are read afterwards
        // to give applyStates() the values after the reset.
        reset.resetArticleStatesByEan(ean, QUuid());
        Orvelo_Artikel_Db_Object::instance()->select(changed, {ean}, Orvelo_Artikel_Db_Object::WhereEan);
    } else if (const Orvelo_Artikel *cached = controller->articleCache().article(window()->currentArticleId());
               cached && !cached->id().isNull()) {
        // The cached article is const here, so the reset works on a copy, and applyStates() brings
        // its status fields back into the cache.
        Orvelo_Artikel copy = *cached;
        reset.resetArticleState(copy);
        changed << copy;
    }
    applyStates(changed);
}

void OV_MainWindowDataStatusArea::updateCurrentWhenOutOfDate()
{
    // The test looks at the current article alone. In the pool its result also decides for the
    // articles with the same EAN, which are not tested one by one.
    const Orvelo_Artikel *current = window()->currentArticle();
    if (!available() || !current || !dataStatusOutOfDate(*current))
        return;
    MainController *controller = MainController::instance();
    const QUuid poolId = controller->poolAssortmentId();
    QList<Orvelo_Artikel> articles;
    if (window()->currentAssortmentId() != poolId) {
        const Orvelo_Artikel *cached = controller->articleCache().article(window()->currentArticleId());
        if (cached && !cached->id().isNull())
            articles << *cached;
    } else {
        // In the pool: the articles with its EAN in the other assortments.
        QList<Orvelo_Artikel> sameEan;
        Orvelo_Artikel_Db_Object::instance()->select(sameEan, {current->ean()},
                                                     Orvelo_Artikel_Db_Object::WhereEan);
        for (const Orvelo_Artikel &article : std::as_const(sameEan)) {
            // The pool article itself is left out; with one EAN in the pool and two other
            // assortments, two articles are calculated.
            if (article.assortmentId() != poolId)
                articles << article;
        }
    }
    if (const std::optional<QString> version = mainVersion())
        updateArticles(articles, *version);
}
