// The clean-up jobs of the Functions menu and the data-state calculation of
// an assortment: asked first, run on a worker with progress, reported.

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"

#include "core/items/Orvelo_Artikel.h"
#include "datastate/OV_AsyncPricesCleanup.h"
#include "datastate/OV_DataStateRules.h"
#include "datastate/OV_DataStatusCheck.h"
#include "db/ORV_Db_Controller.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "gui/datastate/CleanUpAllProductsDialog.h"
#include "gui/datastate/CleanupSelectedProductsListsDialog.h"
#include "gui/datastate/DataStatusProgressDialog.h"

#include <QFutureWatcher>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSqlDatabase>
#include <QThreadPool>
#include <QtConcurrent>

#include <atomic>
#include <memory>

namespace {

QProgressDialog *jobProgress(QWidget *parent, const QString &label)
{
    auto *progress = new QProgressDialog(parent);
    progress->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint | Qt::CustomizeWindowHint);
    progress->setRange(0, 0);
    progress->setValue(0);
    progress->setLabelText(label);
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    progress->setAttribute(Qt::WA_DeleteOnClose);
    return progress;
}

} // namespace

void MainWindow::on_actionCleanPrices_triggered()
{
    if (QMessageBox::question(this, tr("Delete outdated prices?"),
                              tr("Are you sure you want to delete all outdated prices of every article?\n"
                                 "This action cannot be canceled or undone."),
                              QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Cancel)
        == QMessageBox::Cancel)
        return;
    QProgressDialog *progress = jobProgress(this, tr("Fetching outdated prices from database..."));
    ORV_Db_Controller *controller = ORV_Db_Controller::instance();
    auto *job = new OV_AsyncPricesCleanup(controller->connection(), controller->clientId());
    // Cancel stops the job before its next batch; what was deleted stays
    // deleted with its history rows.
    const std::shared_ptr<std::atomic_bool> cancel = job->cancelFlag();
    auto *cancelButton = new QPushButton(tr("Cancel"), progress);
    progress->setCancelButton(cancelButton);
    connect(progress, &QProgressDialog::canceled, progress, [cancel, progress] {
        *cancel = true;
        progress->setLabelText(tr("Stopping after the current batch..."));
        progress->show();
    });
    connect(job, &OV_AsyncPricesCleanup::finished, this, &MainWindow::priceCleanupFinished, Qt::QueuedConnection);
    connect(job, &OV_AsyncPricesCleanup::finished, progress, &QProgressDialog::close, Qt::QueuedConnection);
    connect(job, &OV_AsyncPricesCleanup::error, this, &MainWindow::priceCleanupError, Qt::QueuedConnection);
    connect(job, &OV_AsyncPricesCleanup::error, progress, &QProgressDialog::close, Qt::QueuedConnection);
    connect(job, &OV_AsyncPricesCleanup::setMax, progress, [progress](uint max) { progress->setMaximum(int(max)); },
            Qt::QueuedConnection);
    connect(job, &OV_AsyncPricesCleanup::setLabel, progress, &QProgressDialog::setLabelText, Qt::QueuedConnection);
    connect(job, &OV_AsyncPricesCleanup::progress, progress, [progress](uint value) { progress->setValue(int(value)); },
            Qt::QueuedConnection);
    QThreadPool::globalInstance()->start(job);
    progress->exec();
}

void MainWindow::priceCleanupFinished(uint amountDeleted)
{
    const QString text = amountDeleted == 0 ? tr("Successfully deleted all outdated prices.")
                                            : tr("Successfully deleted %1 outdated prices.").arg(amountDeleted);
    QMessageBox::information(this, tr("Deleted outdated prices"), text, QMessageBox::Ok);
}

void MainWindow::priceCleanupError(QString message)
{
    QMessageBox::critical(this, tr("Error while cleaning prices"), tr("Error while cleaning up prices: %1").arg(message));
}

void MainWindow::on_actionClean_up_lists_all_products_triggered()
{
    MainController *controller = MainController::instance();
    CleanUpAllProductsDialog dialog(&controller->assortmentModel, &controller->languageFilterModel, this);
    dialog.setWindowFlag(Qt::Window, true);
    dialog.exec();
}

void MainWindow::cleanUpSelectedProductsLists()
{
    const QList<QUuid> ids = selectedArticleIds();
    if (ids.isEmpty())
        return;
    CleanupSelectedProductsListsDialog dialog(this);
    dialog.setWindowFlag(Qt::Window, true);
    dialog.setArticleIds(ids);
    dialog.exec();
    // The list shows what is stored now.
    reloadArticleList();
}

void MainWindow::on_actionAssortment_Data_Status_triggered()
{
    const QString title = tr("Orvelo Itemvault - Assortment data status calculation");
    ORV_Db_Controller *db = ORV_Db_Controller::instance();
    if (!db->calcDataStatus()) {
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
    if (ask.clickedButton() != all && ask.clickedButton() != changed)
        return;
    const bool onlyChanged = ask.clickedButton() == changed;

    QList<Orvelo_Artikel> articles;
    {
        QList<Orvelo_Artikel> loaded;
        Orvelo_Artikel_Db_Object::instance()->selectArticles(loaded, m_currentAssortmentId, false);
        for (const Orvelo_Artikel &article : std::as_const(loaded)) {
            const QDateTime calculated = article.value(OV_DataStateRules::lastCalculationFieldId).toDateTime();
            if (!onlyChanged || !calculated.isValid() || article.lastChanged() > calculated)
                articles.append(article);
        }
    }
    if (articles.isEmpty()) {
        QMessageBox::information(this, tr("Calculate Data Status"), tr("No articles found for data status update"));
        return;
    }

    auto *messages = new DataStatusProgressDialog(this);
    messages->setModal(false);
    MainController *controller = MainController::instance();
    connect(controller, &MainController::articleDataStatusInfoMsg, messages,
            &DataStatusProgressDialog::articleDataStatusInfoMsg);
    connect(controller, &MainController::articleDataStatusErrorMsg, messages,
            &DataStatusProgressDialog::articleDataStatusErrorMsg);
    connect(controller, &MainController::articleDataStatusSuccessMsg, messages,
            &DataStatusProgressDialog::articleDataStatusSuccessMsg);
    messages->show();

    QProgressDialog *progress = jobProgress(this, tr("Calculating the data status of %1 articles...").arg(articles.size()));
    auto cancel = std::make_shared<std::atomic_bool>(false);
    progress->setCancelButton(new QPushButton(tr("Cancel"), progress));
    connect(progress, &QProgressDialog::canceled, progress, [cancel, progress] {
        *cancel = true;
        progress->setLabelText(tr("Stopping after the current chunk..."));
        progress->show();
    });
    const Orvelo_DB_Connection main = db->connection();
    const QString version = OV_DataStatusCheck::clientMainVersion(db->connection(), QUuid(), db->clientId());
    const QUuid assortmentId = m_currentAssortmentId;
    QPointer<QProgressDialog> progressPointer(progress);
    auto *watcher = new QFutureWatcher<QHash<QUuid, int>>(this);
    connect(watcher, &QFutureWatcher<QHash<QUuid, int>>::finished, this, [this, watcher, progressPointer, cancel] {
        const QHash<QUuid, int> states = watcher->result();
        watcher->deleteLater();
        if (progressPointer)
            progressPointer->close();
        const qsizetype failed = std::count_if(states.cbegin(), states.cend(), [](int state) { return state < 0; });
        QString text = tr("The data status of %1 articles was calculated.").arg(states.size() - failed);
        if (failed > 0)
            text += QLatin1Char('\n') + tr("%1 articles could not be saved.").arg(failed);
        if (*cancel)
            text += QLatin1Char('\n') + tr("The calculation was cancelled.");
        QMessageBox::information(this, tr("Calculate Data Status"), text);
        reloadArticleList();
    });
    watcher->setFuture(QtConcurrent::run([main, version, assortmentId, articles, cancel, progressPointer,
                                          controller]() mutable {
        Orvelo_DB_Connection own = main;
        const QString cloneName = own.cloneConnection();
        QHash<QUuid, int> states;
        if (cloneName.isEmpty()) {
            emit controller->articleDataStatusErrorMsg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss ms")),
                                                       assortmentId.toString(), QString(), own.lastError());
            return states;
        }
        {
            OV_DataStatusCheck check;
            check.setDbConnection(own);
            check.setEClassMainVersion(version);
            check.setAssortmentId(assortmentId);
            check.setCancelFlag(cancel.get());
            QObject::connect(&check, &OV_DataStatusCheck::articleDataStatusErrorMsg, controller,
                             &MainController::articleDataStatusErrorMsg, Qt::QueuedConnection);
            QObject::connect(&check, &OV_DataStatusCheck::articleDataStatusSuccessMsg, controller,
                             &MainController::articleDataStatusSuccessMsg, Qt::QueuedConnection);
            QObject::connect(&check, &OV_DataStatusCheck::articleDataStatusInfoMsg, controller,
                             &MainController::articleDataStatusInfoMsg, Qt::QueuedConnection);
            QObject::connect(&check, &OV_DataStatusCheck::setMaximum, &check, [progressPointer](int maximum) {
                QMetaObject::invokeMethod(progressPointer, "setMaximum", Qt::QueuedConnection, Q_ARG(int, maximum));
            }, Qt::DirectConnection);
            QObject::connect(&check, &OV_DataStatusCheck::progressValueChanged, &check, [progressPointer](int value) {
                QMetaObject::invokeMethod(progressPointer, "setValue", Qt::QueuedConnection, Q_ARG(int, value));
            }, Qt::DirectConnection);
            states = check.calculate(articles);
        }
        own.close();
        own = Orvelo_DB_Connection();
        QSqlDatabase::removeDatabase(cloneName);
        return states;
    }));
    progress->exec();
}
