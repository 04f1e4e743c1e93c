/*
 * Drives one CSV import from loading to closing. loadProfile keeps the controller's job id in
 * m_loadingJob; when that id comes back, jobFinished takes over the rows and moves the id to
 * m_importJob, which the button then starts. While the job runs, progressInfo turns the worker's
 * messages into changes of m_rows, which the tree view shows. m_running and m_finished decide
 * whether the button starts, cancels or closes, and finish is the one way into the end state.
 */
#include "gui/import/ImportCsvDialog.h"

#include "db/tables/OV_Mapping_Db_Object.h"
#include "gui/import/ImportErrorDialog.h"
#include "gui/import/ImportProgressViewDelegate.h"
#include "import/OV_ImportCSVController.h"
#include "import/OV_ImportJobRunner.h"

#include "ui_ImportCsvDialog.h"

#include <QMessageBox>
#include <QPushButton>

namespace {
namespace importcsvdialog {

// The status column, drawn as a progress bar.
constexpr int statusColumn = 8;
constexpr int statusWidth = 120;

} // namespace importcsvdialog
} // namespace

ImportCsvDialog::ImportCsvDialog(OV_ImportCSVController *controller, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::ImportCsvDialog)
    , m_controller(controller)
{
    ui->setupUi(this);
    ui->tvImportStatus->setModel(&m_rows);
    ui->tvImportStatus->setRootIsDecorated(false);
    if (m_controller)
        m_controller->ensureThreadRunning();
    m_delegate = new ImportProgressViewDelegate(ui->tvImportStatus);
    ui->tvImportStatus->setItemDelegateForColumn(importcsvdialog::statusColumn, m_delegate);
    if (m_controller) {
        connect(m_controller, &OV_ImportCSVController::jobFinished, this,
                qOverload<const QUuid &, int>(&ImportCsvDialog::jobFinished));
        // A load ends with its rows: the worker reports no end of its own
        // for it (the console's import takes the rows' job id for the run).
        connect(m_controller, &OV_ImportCSVController::entrylistLoaded, this,
                [this](const QUuid &id) { jobFinished(id, 0); });
    }
}

ImportCsvDialog::~ImportCsvDialog()
{
    delete ui;
}

void ImportCsvDialog::loadProfile(const QUuid &profileId)
{
    // Until the rows are there m_importJob is null, so a click would have no job to start.
    ui->btImportButton->setEnabled(false);
    m_loadingJob = m_controller ? m_controller->loadProfile(profileId) : QUuid();
    // Nothing is loading: there is nothing to start.
    if (m_loadingJob.isNull())
        finish();
}

// End state for a completed, cancelled, refused or empty job. Nothing clears m_finished again, so
// a dialog runs at most one import, and the button's next click closes it. A second call changes
// nothing.
void ImportCsvDialog::finish()
{
    m_running = false;
    m_finished = true;
    ui->btImportButton->setText(tr("Close"));
    ui->btImportButton->setEnabled(true);
}

void ImportCsvDialog::jobFinished(const QUuid &id, int)
{
    // After a load m_loadingJob is null, so a null id would match it and reset the rows.
    if (id.isNull())
        return;
    // Load and import share one id. Clearing m_loadingJob here sends the next signal with that id
    // to the branch below, where m_running keeps it from ending an import that has not been
    // started.
    if (id == m_loadingJob) {
        m_rows.resetRows(m_controller->jobEntries(id));
        m_importJob = id;
        m_loadingJob = QUuid();
        for (int c = 0; c < m_rows.columnCount(); ++c)
            ui->tvImportStatus->resizeColumnToContents(c);
        // Room for the bar, which the empty status texts do not ask for.
        ui->tvImportStatus->setColumnWidth(importcsvdialog::statusColumn,
                                           qMax(ui->tvImportStatus->columnWidth(importcsvdialog::statusColumn),
                                                importcsvdialog::statusWidth));
        ui->btImportButton->setEnabled(true);
        // A profile that could not be loaded, or that found no file.
        if (m_rows.rowCount() == 0)
            finish();
    } else if (id == m_importJob && m_running) {
        finish();
    }
}

void ImportCsvDialog::jobFinished(const QUuid &id)
{
    jobFinished(id, 0);
}

// One button with three meanings, tested from the last state back: close when finished, cancel
// when running, otherwise start. With a null controller loadProfile has already called finish, so
// the click ends in the first branch.
void ImportCsvDialog::on_btImportButton_clicked()
{
    if (m_finished) {
        accept();
        return;
    }
    if (m_running) {
        // finish does not wait for the worker: it clears m_running, so the job's own end signal is
        // ignored later.
        m_controller->cancelJob(m_importJob);
        finish();
        return;
    }
    m_running = true;
    ui->btImportButton->setText(tr("Cancel import"));
    OV_ImportJobRunner *thread = nullptr;
    if (m_controller->startJob(m_importJob, true))
        thread = m_controller->jobThread(m_importJob);
    if (!thread) {
        // Refused (another job runs): nothing to wait for.
        finish();
        return;
    }
    connect(thread, &OV_ImportJobRunner::progressInfo, this, &ImportCsvDialog::progressInfo, Qt::UniqueConnection);
    // Direct: the worker waits in its emit until this answers.
    connect(m_controller, &OV_ImportCSVController::errorInfo, this, &ImportCsvDialog::errorInfo,
            Qt::UniqueConnection);
}

// Escape and the window's close button end up here as well. No leaves the dialog open and the job
// running; Yes cancels the job before the window goes.
void ImportCsvDialog::reject()
{
    if (m_running && !m_finished) {
        const auto answer = QMessageBox::question(this, tr("Standard Import"),
                                                  tr("The import is still running. Cancel it and close?"),
                                                  QMessageBox::Yes | QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return;
        m_controller->cancelJob(m_importJob);
        finish();
    }
    QDialog::reject();
}

// accept and reject both end in done, so this is the one place to report the close; m_closed keeps
// a repeated call from emitting again.
void ImportCsvDialog::done(int result)
{
    QDialog::done(result);
    if (m_closed)
        return;
    m_closed = true;
    Q_EMIT csvImportFinished();
}

void ImportCsvDialog::currentImportItemChanged(int index)
{
    m_rows.currentImportItemChanged(index);
}

void ImportCsvDialog::statusChanged(int index, const QString &newStatus)
{
    m_rows.currentImportItemChanged(index);
    m_rows.statusChanged(newStatus);
}

void ImportCsvDialog::statusChanged(const QString &newStatus)
{
    m_rows.statusChanged(newStatus);
}

void ImportCsvDialog::setMaximum(int max)
{
    m_rows.setMaxProgress(max);
}

void ImportCsvDialog::setValue(int value)
{
    m_rows.setProgress(value);
}

void ImportCsvDialog::setElapsedTime(qlonglong elapsed)
{
    m_rows.setDuration(elapsed);
}

void ImportCsvDialog::setElapsedTime(int index, int sec, const QString &message)
{
    statusChanged(index, message);
    m_rows.setDuration(sec);
}

void ImportCsvDialog::setImportInfo(int newItems, int changedItems, int errors, int warnings, int itemsProcessed)
{
    m_rows.setImportInfo(newItems, changedItems, errors, warnings, itemsProcessed);
}

void ImportCsvDialog::setCodePage(const QString &codePage)
{
    m_rows.setCodePage(codePage);
}

void ImportCsvDialog::setChangeLog(int index, const QString &changeLogfilePathName)
{
    m_rows.setChangeLogPath(index, changeLogfilePathName);
}

void ImportCsvDialog::progressInfo(const QUuid &jobId, const OV_WorkerInfo &info)
{
    // The null check matters before the load has ended, when m_importJob is null itself and a null
    // id would match.
    if (jobId != m_importJob || jobId.isNull())
        return;
    switch (info.type()) {
    case OV_WorkerInfo::LogText:
        statusChanged(info.value1(), info.text());
        break;
    case OV_WorkerInfo::RowFinished:
        // Here value2 is the row and value1 the duration, the other way round than in the messages
        // where value1 is the row.
        setElapsedTime(info.value2(), info.value1(), info.text());
        // A finished row shows full, whatever its last detail value was.
        if (const int row = m_rows.currentRow(); row >= 0 && row < m_rows.rowCount()) {
            // A maximum of 0 becomes 1 of 1; a row that stopped at 240 of 250 becomes 250 of 250.
            const int maximum = qMax(1, m_rows.rows.at(row).maxProgress());
            m_rows.setMaxProgress(maximum);
            m_rows.setProgress(maximum);
        }
        break;
    case OV_WorkerInfo::JobCancelled:
        statusChanged(tr("Import cancelled"));
        break;
    // The three detail messages carry no row: they go to the row that an earlier message with an
    // index made current, so the order of arrival matters.
    case OV_WorkerInfo::DetailMessage:
        statusChanged(info.text());
        break;
    case OV_WorkerInfo::DetailMaximum:
        setMaximum(info.value1());
        break;
    case OV_WorkerInfo::DetailValue:
        setValue(info.value1());
        break;
    case OV_WorkerInfo::RowState:
        if (info.value2() == OV_WorkerInfo::RowInactive)
            statusChanged(info.value1(), tr("Inactive"));
        else if (info.value2() == OV_WorkerInfo::RowProcessing)
            statusChanged(info.value1(), tr("Processing"));
        break;
    case OV_WorkerInfo::ChangeLogFile:
        setChangeLog(info.value1(), info.text());
        break;
    case OV_WorkerInfo::RowStatistics:
    case OV_WorkerInfo::RowFinalStatistics:
        m_rows.currentImportItemChanged(info.value1());
        setImportInfo(info.newItems(), info.changedItems(), info.errorCount(), 0, info.value2());
        break;
    case OV_WorkerInfo::ErrorList:
        // Appended, not replaced: a row with 3 errors that gets 2 more holds 5. Without a current
        // row the list is dropped.
        if (const int row = m_rows.currentRow(); row >= 0 && row < m_rows.rowCount())
            m_rows.setImportErrors(m_rows.rows.at(row).importErrors() + info.errors());
        break;
    default:
        break;
    }
}

bool ImportCsvDialog::errorInfo(const OV_WorkerInfo &info)
{
    ImportErrorDialog errors(this);
    errors.setWindowFlags(Qt::Window);
    if (info.type() == OV_WorkerInfo::ErrorList) {
        errors.setErrors(info.errors());
        errors.exec();
    }
    return QMessageBox::question(this, QStringLiteral("Error"), QStringLiteral("Continue?"),
                                 QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
}

QString ImportCsvDialog::codePageOf(const OV_ImportCsvEntry &row) const
{
    // A code page on the row wins; the mapping's encoding is only the fallback. An empty result is
    // valid, as loadImportFile accepts an empty name.
    if (!row.codePage().isEmpty() || row.mappingId().isNull())
        return row.codePage();
    const QList<OrveloItem> mappings =
        OV_Mapping_Db_Object::instance()->select(QVariantList{row.mappingId()}, OV_Mapping_Db_Object::WhereById);
    return mappings.isEmpty() ? QString() : mappings.first().value(OV_Mapping_Db_Object::FieldEncoding).toString();
}

void ImportCsvDialog::on_tvImportStatus_doubleClicked(const QModelIndex &index)
{
    if (!index.isValid() || index.row() >= m_rows.rowCount())
        return;
    // A copy, because progress messages can change m_rows while the dialog below is open.
    const OV_ImportCsvEntry row = m_rows.rows.at(index.row());
    ImportErrorDialog dialog(this);
    dialog.setWindowFlags(Qt::Window);
    dialog.setErrors(row.importErrors());
    dialog.loadImportFile(row.filePath(), codePageOf(row));
    dialog.setChangeLogFile(row.changeLogPath());
    dialog.exec();
}
