/*
 * Runs data clean-ups started from menu actions and reports how they ended. The price and
 * classification clean-ups ask first, then put a job in the global thread pool and stay in the
 * progress dialog's own event loop; the job's queued signals move the bar, close the dialog and
 * call the method that shows the result. The consistency check follows the same pattern with a
 * thread object and shows the check's log afterwards. The two list clean-ups leave the work to
 * modal dialogs.
 */
#include "app/mainwindow/OV_MainWindowCleanupArea.h"

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"
#include "datastate/OV_AsyncForeingClassificationPropertiesCleanup.h"
#include "datastate/OV_AsyncPricesCleanup.h"
#include "datastate/OV_ConsistencyCheck.h"
#include "datastate/OV_ConsistencyCheck_Thread.h"
#include "db/ORV_Db_Controller.h"
#include "gui/datastate/CleanUpAllProductsDialog.h"
#include "gui/datastate/CleanupSelectedProductsListsDialog.h"
#include "gui/users/OV_RightsGuard.h"
#include "ui_MainWindow.h"

#include <QKeyEvent>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QThreadPool>

#include <atomic>
#include <memory>

namespace {

// The user confirms a change of every article that cannot be undone, then
// the right to bulk changes is checked.
bool confirmBulkChange(QWidget *parent, const QString &title, const QString &question)
{
    // Cancel is the default button and also what Escape or closing the box returns, so the change
    // goes ahead only after a deliberate Yes.
    if (QMessageBox::question(parent, title, question, QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Cancel)
        == QMessageBox::Cancel)
        return false;
    return OV_RightsGuard::allowed(parent, OV_AccessRights::Scope::BulkChanges);
}

// Keeps a progress dialog open while its job runs: neither Escape nor a
// close request ends the dialog's loop before the job has finished.
class KeepOpenWhileRunning : public QObject
{
public:
    // The dialog is both the watched object and the parent, so the filter is deleted together with
    // it and callers need not keep or free the pointer.
    explicit KeepOpenWhileRunning(QWidget *dialog)
        : QObject(dialog)
    {
        dialog->installEventFilter(this);
    }
    // The job has ended: the dialog may close now.
    void release() { m_running = false; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (m_running) {
            // Ignoring the event and returning true keeps it from QDialog, which would otherwise
            // end its exec() loop. A programmatic close() passes through here as well, so
            // release() has to be called before it.
            if (event->type() == QEvent::Close) {
                event->ignore();
                return true;
            }
            // QDialog turns Escape into reject(), which can end the loop without a close event
            // from the user, so the key needs a case of its own.
            if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
                return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // True from construction on: the dialog is already held open before the job has been started.
    bool m_running = true;
};

// "Success"/"Errors" and one line per entry, CR LF after each.
QString cleanupDetails(const QString &heading, const QList<QString> &entries)
{
    // The heading "Errors" with the entries a and b gives three lines, each closed by a line
    // break. Since the last line is closed too, two such blocks can simply be joined.
    QString text = heading + QStringLiteral("\r\n");
    for (const QString &entry : entries)
        text += entry + QStringLiteral("\r\n");
    return text;
}

} // namespace

OV_MainWindowCleanupArea::OV_MainWindowCleanupArea(MainWindow *window)
    : OV_MainWindowArea(window)
{
    // Each menu action is tied to one public method, so the same clean-up can also be called
    // directly without going through the menu.
    handle(window->form()->actionCleanPrices, &OV_MainWindowCleanupArea::cleanPrices);
    handle(window->form()->actionClean_up_lists_all_products, &OV_MainWindowCleanupArea::cleanUpAllLists);
    handle(window->form()->actionClean_up_classification_properties,
           &OV_MainWindowCleanupArea::cleanUpClassificationProperties);
    handle(window->form()->actionConsistency_check, &OV_MainWindowCleanupArea::checkConsistency);
}

QProgressDialog *OV_MainWindowCleanupArea::jobProgress(QWidget *parent, const QString &label)
{
    auto *progress = new QProgressDialog(parent);
    // With the customize hint the title bar has just the listed parts: a title and a minimise
    // button, but no close button.
    progress->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint | Qt::CustomizeWindowHint);
    // Equal limits make Qt show a busy bar without a percentage. It turns into a normal bar once
    // the job reports its maximum.
    progress->setRange(0, 0);
    progress->setValue(0);
    progress->setLabelText(label);
    // With both switched off, reaching the maximum neither hides nor resets the dialog. It stays
    // until the caller closes it, normally on the job's finished or error signal.
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    // QDialog::exec() honours this attribute by deleting the dialog when its loop ends, so a
    // caller must not use the pointer after exec() has returned.
    progress->setAttribute(Qt::WA_DeleteOnClose);
    return progress;
}

void OV_MainWindowCleanupArea::cleanPrices()
{
    if (!confirmBulkChange(window(), MainWindow::tr("Delete outdated prices?"),
                           MainWindow::tr("Are you sure you want to delete all outdated prices of every article?\n"
                                          "This action cannot be canceled or undone.")))
        return;
    QProgressDialog *progress = jobProgress(window(), MainWindow::tr("Fetching outdated prices from database..."));
    ORV_Db_Controller *controller = ORV_Db_Controller::instance();
    auto *job = new OV_AsyncPricesCleanup(controller->connection(), controller->clientId());
    // Cancel stops the job before its next batch; what was deleted stays
    // deleted with its history rows.
    const std::shared_ptr<std::atomic_bool> cancel = job->cancelFlag();
    auto *cancelButton = new QPushButton(MainWindow::tr("Cancel"), progress);
    progress->setCancelButton(cancelButton);
    // The lambda holds its own share of the flag, so setting it stays valid whatever the lifetime
    // of the job object.
    connect(progress, &QProgressDialog::canceled, progress, [cancel, progress] {
        *cancel = true;
        progress->setLabelText(MainWindow::tr("Stopping after the current batch..."));
        progress->show();
    });
    // Queued, so that the message box opens on the main thread and not on the pool thread that
    // runs the job.
    connect(job, &OV_AsyncPricesCleanup::finished, this, &OV_MainWindowCleanupArea::priceCleanupFinished,
            Qt::QueuedConnection);
    // This close is queued behind the report above. The report's message box runs a nested event
    // loop, in which the close is delivered, so the progress window goes away while the result is
    // still being shown.
    connect(job, &OV_AsyncPricesCleanup::finished, progress, &QProgressDialog::close, Qt::QueuedConnection);
    connect(job, &OV_AsyncPricesCleanup::error, this, &OV_MainWindowCleanupArea::priceCleanupError,
            Qt::QueuedConnection);
    connect(job, &OV_AsyncPricesCleanup::error, progress, &QProgressDialog::close, Qt::QueuedConnection);
    // The dialog is the context object of the progress connections: once it is deleted, signals
    // still queued for it are dropped and the lambda never sees a dead pointer.
    connect(job, &OV_AsyncPricesCleanup::setMax, progress, [progress](uint max) { progress->setMaximum(int(max)); },
            Qt::QueuedConnection);
    connect(job, &OV_AsyncPricesCleanup::setLabel, progress, &QProgressDialog::setLabelText, Qt::QueuedConnection);
    connect(job, &OV_AsyncPricesCleanup::progress, progress, [progress](uint value) { progress->setValue(int(value)); },
            Qt::QueuedConnection);
    // The job starts after the last connect(), because a signal emitted earlier would be lost; a
    // lost finished or error would leave the dialog waiting.
    QThreadPool::globalInstance()->start(job);
    progress->exec();
}

void OV_MainWindowCleanupArea::priceCleanupFinished(uint amountDeleted)
{
    // Zero gets a text without a number; 7, for example, gives "Successfully deleted 7 outdated
    // prices."
    const QString text = amountDeleted == 0
        ? MainWindow::tr("Successfully deleted all outdated prices.")
        : MainWindow::tr("Successfully deleted %1 outdated prices.").arg(amountDeleted);
    QMessageBox::information(window(), MainWindow::tr("Deleted outdated prices"), text, QMessageBox::Ok);
}

void OV_MainWindowCleanupArea::priceCleanupError(QString message)
{
    QMessageBox::critical(window(), MainWindow::tr("Error while cleaning prices"),
                          MainWindow::tr("Error while cleaning up prices: %1").arg(message));
}

void OV_MainWindowCleanupArea::cleanUpAllLists()
{
    // No question is asked at this point; the right to bulk changes alone decides whether the
    // dialog opens.
    if (!OV_RightsGuard::allowed(window(), OV_AccessRights::Scope::BulkChanges))
        return;
    MainController *controller = MainController::instance();
    // The dialog gets pointers to the controller's own models, not copies, so the controller keeps
    // owning them.
    CleanUpAllProductsDialog dialog(&controller->assortmentModel(), &controller->languageFilterModel(), window());
    dialog.setWindowFlag(Qt::Window, true);
    dialog.exec();
}

void OV_MainWindowCleanupArea::cleanUpSelectedLists()
{
    // The ids are taken before the dialog opens, so it works on the selection as it was at the
    // time of the call. Without a selection nothing opens.
    const QList<QUuid> ids = window()->selectedArticleIds();
    if (ids.isEmpty())
        return;
    CleanupSelectedProductsListsDialog dialog(window());
    dialog.setWindowFlag(Qt::Window, true);
    dialog.setArticleIds(ids);
    dialog.exec();
    // The list shows what is stored now.
    window()->reloadArticleList();
}

void OV_MainWindowCleanupArea::cleanUpClassificationProperties()
{
    if (!confirmBulkChange(window(), MainWindow::tr("Clean up classification properties"),
                           MainWindow::tr("Are you sure you want to delete all classification foreign properties "
                                          "of every article?\nThis action cannot be canceled or undone.")))
        return;
    QProgressDialog* progress
        = jobProgress(window(), MainWindow::tr("Fetching classification foreign properties from database..."));
    // A null button removes Cancel altogether, since this job is not given any way to be stopped
    // from the dialog.
    progress->setCancelButton(nullptr);
    auto *keepOpen = new KeepOpenWhileRunning(progress);
    // The order matters: closing before release() would be swallowed by the event filter, and
    // exec() below would never return.
    const auto done = [progress, keepOpen] {
        keepOpen->release();
        progress->close();
    };
    auto *job = new OV_AsyncForeingClassificationPropertiesCleanup(ORV_Db_Controller::instance()->connection());
    // The job has to know the pool assortment before it is started; it is read here on the main
    // thread.
    job->setAssortmentId(MainController::instance()->poolAssortmentId());
    using Job = OV_AsyncForeingClassificationPropertiesCleanup;
    connect(job, &Job::finished, this, &OV_MainWindowCleanupArea::classificationCleanupFinished, Qt::QueuedConnection);
    connect(job, &Job::finished, progress, done, Qt::QueuedConnection);
    connect(job, &Job::error, this, &OV_MainWindowCleanupArea::classificationCleanupError, Qt::QueuedConnection);
    // An error ends the wait in the same way as success. Without this connection a failed job
    // would leave a dialog that the user cannot close.
    connect(job, &Job::error, progress, done, Qt::QueuedConnection);
    connect(
        job, &Job::setMax, progress, [progress](uint max) { progress->setMaximum(int(max)); }, Qt::QueuedConnection);
    connect(job, &Job::setLabel, progress, &QProgressDialog::setLabelText, Qt::QueuedConnection);
    connect(job, &Job::progress, progress, [progress](uint value) { progress->setValue(int(value)); },
            Qt::QueuedConnection);
    QThreadPool::globalInstance()->start(job);
    progress->exec();
}

void OV_MainWindowCleanupArea::classificationCleanupFinished(QList<QString> success, QList<QString> errorsDeleting)
{
    QMessageBox box;
    box.setWindowTitle(MainWindow::tr("Delete classification foreign properties"));
    box.setStandardButtons(QMessageBox::Ok);
    // The two lists select one of four texts: nothing found, deletions alone, failures alone, or
    // both. With 12 deleted and 3 failed the last case reports both numbers, and the details hold
    // the Success block followed by the Errors block.
    if (success.isEmpty() && errorsDeleting.isEmpty()) {
        box.setIcon(QMessageBox::Information);
        box.setText(MainWindow::tr("No classification foreign properties found."));
    } else if (errorsDeleting.isEmpty()) {
        box.setText(MainWindow::tr("Successfully deleted %1 classification foreign properties.").arg(success.size()));
        box.setDetailedText(cleanupDetails(QStringLiteral("Success"), success));
    } else if (success.isEmpty()) {
        box.setText(MainWindow::tr("%1 records couldn't be deleted.").arg(errorsDeleting.size()));
        box.setDetailedText(cleanupDetails(QStringLiteral("Errors"), errorsDeleting));
    } else {
        box.setText(
            MainWindow::tr(
                "Successfully deleted %1 classification foreign properties.\r\n %2 records couldn't be deleted.")
                .arg(success.size())
                .arg(errorsDeleting.size()));
        box.setDetailedText(cleanupDetails(QStringLiteral("Success"), success)
                            + cleanupDetails(QStringLiteral("Errors"), errorsDeleting));
    }
    box.exec();
}

void OV_MainWindowCleanupArea::classificationCleanupError(QString message)
{
    QMessageBox::critical(window(), MainWindow::tr("Error while cleaning classification properties"),
                          MainWindow::tr("Error while cleaning up classification properties: %1").arg(message),
                          QMessageBox::Ok);
}

void OV_MainWindowCleanupArea::checkConsistency()
{
    // Any answer but Yes, closing the box included, returns without a check.
    if (QMessageBox::question(window(), MainWindow::tr("Consistency Check"),
                              MainWindow::tr("Do you want to check consistency and delete invalid data?"),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton)
        != QMessageBox::Yes)
        return;
    runConsistencyCheck();
}

void OV_MainWindowCleanupArea::runConsistencyCheck()
{
    MainController *controller = MainController::instance();
    const QUuid poolId = controller->poolAssortmentId();
    // The thread gets a copy of the id and name pairs, so it need not read the controller's model
    // while it runs. The pool is left out here and handed over separately.
    QHash<QUuid, QString> assortments;
    for (const Orvelo_Assortment &assortment : std::as_const(controller->assortmentModel().rows)) {
        if (assortment.id() != poolId)
            assortments.insert(assortment.id(), assortment.name());
    }
    // This dialog lives on the stack and is therefore not made by jobProgress(): delete-on-close
    // would make exec() delete an object that was not allocated on the heap.
    QProgressDialog progress(window());
    progress.setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    // The check cannot be stopped: its Cancel button stays disabled.
    auto *cancel = new QPushButton(MainWindow::tr("Cancel"), &progress);
    cancel->setEnabled(false);
    progress.setCancelButton(cancel);
    auto *keepOpen = new KeepOpenWhileRunning(&progress);
    // As a child of the dialog the thread is deleted with it at the latest; deleteLater() may do
    // so earlier, which also removes it from its parent.
    auto *thread = new OV_ConsistencyCheck_Thread(&progress);
    // Both members are set before start(), so the new thread sees them complete.
    thread->poolAssortmentId = poolId;
    thread->assortments = assortments;
    connect(thread, &QThread::finished, thread, &QObject::deleteLater, Qt::QueuedConnection);
    // Capturing the local dialog by reference works because it is also the context object and
    // exec() keeps this function from returning before release().
    connect(thread, &QThread::finished, &progress, [&progress, keepOpen] {
        keepOpen->release();
        progress.close();
    }, Qt::QueuedConnection);
    thread->start(QThread::InheritPriority);
    progress.exec();

    QMessageBox box(QMessageBox::Information, MainWindow::tr("Consistency Check"),
                    MainWindow::tr("Consistency check finished"));
    // The log is read after exec() has returned, which the filter delays until the thread has
    // finished.
    box.setDetailedText(OV_ConsistencyCheck::instance()->log());
    box.exec();
}
