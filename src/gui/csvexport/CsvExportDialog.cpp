/*
 * Lets the user pick an export mapping and an assortment, asks for a target file and runs the
 * export as a job on the global thread pool. The combo box slots keep the current choice in
 * m_mapping and m_assortmentId, and OK reads these members rather than the boxes. The job reports
 * back through queued signals, so progress and messages are handled on the dialog's thread. Result
 * messages pass through showInTurn(), which shows them one after the other.
 */
#include "gui/csvexport/CsvExportDialog.h"

#include "core/OV_PathHelper.h"
#include "core/shell/OV_PathSettings.h"
#include "csvexport/OV_Thread_ImportExportController.h"
#include "gui/dialogs/OV_ReadFailureBox.h"
#include "profiles/OV_MappingStore.h"

#include "ui_CsvExportDialog.h"

#include <QAbstractItemModel>
#include <QFileDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QThreadPool>

namespace {

// Role of the assortment id in the assortment model.
constexpr int kCsvExportAssortmentIdRole = 357;

} // namespace

CsvExportDialog::CsvExportDialog(OV_ImportExportController *exporter, QAbstractItemModel *assortments,
                                 const Orvelo_DB_Connection &connection, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::CsvExportDialog)
    , m_exporter(exporter)
    , m_clock([] { return QDateTime::currentDateTime(); })
{
    // setupUi also connects the on_<object>_<signal> slots by name. It has to run before the
    // models are set, because a combo box picks its first row on setModel() and that signal fills
    // the initial choice.
    ui->setupUi(this);
    const OV_Result<QList<OV_MappingDefinition>> mappings =
        OV_MappingStore(connection).loadAll(OV_MappingDefinition::ExportMapping);
    if (!mappings)
        showReadFailureLater(this, tr("The export mappings could not be read: %1").arg(mappings.errorMessage()));
    // A failed read gives an empty list here, so the dialog still opens, and OK does nothing
    // because the mapping id stays null.
    m_mappings.resetRows(mappings.value_or(QList<OV_MappingDefinition>()));
    if (m_mappings.rowCount() > 0)
        ui->mappingCb->setModel(&m_mappings);
    if (assortments) {
        ui->AssotmentCb->setModel(assortments);
        // The box displays column 1, while on_AssotmentCb_currentIndexChanged() reads the id from
        // column 0 of the same row.
        ui->AssotmentCb->setModelColumn(1);
    }
}

CsvExportDialog::~CsvExportDialog()
{
    delete ui;
}

QString CsvExportDialog::proposedPath(const QString &folder, const QString &mappingName, const QDateTime &at)
{
    QString path = folder;
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    // The time is written with dots, 14:07:09 as "14.07.09", since Windows allows no colon in a
    // file name. The folder gets a slash only if it lacks one, so "C:/out" and "C:/out/" give the
    // same path.
    return path + QStringLiteral("IVcsvExport ") + OV_PathHelper::cleanPart(mappingName) + QLatin1Char(' ')
           + at.toString(QStringLiteral("yyyy-MM-dd hh.mm.ss")) + QStringLiteral(".csv");
}

QString CsvExportDialog::withCsvSuffix(const QString &path)
{
    // "list.CSV" is returned unchanged, while "list.txt" becomes "list.txt.csv": another suffix is
    // kept, not replaced.
    if (path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
        return path;
    return path + QStringLiteral(".csv");
}

void CsvExportDialog::messageInformation(const QString &title, const QString &text)
{
    showInTurn(QMessageBox::Information, title, text);
}

void CsvExportDialog::messageCritical(const QString &title, const QString &text)
{
    showInTurn(QMessageBox::Critical, title, text);
}

void CsvExportDialog::showInTurn(int icon, const QString &title, const QString &text)
{
    // A message that arrives while a box is open waits for it to close,
    // so the boxes stack in the order of the messages.
    m_pendingMessages.append({icon, {title, text}});
    if (m_showingMessage)
        return;
    m_showingMessage = true;
    // exec() runs an event loop, so a message delivered meanwhile enters this method again, is
    // appended and returns at the flag above. This loop then finds it once the open box is closed.
    // The flag is cleared after the list has run empty.
    while (!m_pendingMessages.isEmpty()) {
        const auto [kind, message] = m_pendingMessages.takeFirst();
        QMessageBox box(QMessageBox::Icon(kind), message.first, message.second, QMessageBox::Ok, this);
        box.exec();
    }
    m_showingMessage = false;
}

void CsvExportDialog::on_mappingCb_currentIndexChanged(int index)
{
    // A cleared box reports index -1; the range check turns that into an empty definition, whose
    // null id stops OK.
    m_mapping = index >= 0 && index < m_mappings.rowCount() ? *m_mappings.item(index) : OV_MappingDefinition();
}

void CsvExportDialog::on_AssotmentCb_currentIndexChanged(int index)
{
    const QAbstractItemModel *model = ui->AssotmentCb->model();
    // For index -1 the model index is invalid and its data empty, which gives a null id as well.
    m_assortmentId = model ? model->index(index, 0).data(kCsvExportAssortmentIdRole).toUuid() : QUuid();
}

void CsvExportDialog::on_OkBtn_clicked()
{
    // Both choices are needed; without them OK leaves the dialog open and starts nothing.
    if (m_mapping.id().isNull() || m_assortmentId.isNull())
        return;
    const QString folder = OV_PathSettings::instance()->value(OV_PathSettings::ExportCSV).toString();
    const QString proposed = proposedPath(folder, m_mapping.name(), m_clock());
    const QString chosen = QFileDialog::getSaveFileName(this, tr("export mapping as csv"), proposed);
    if (chosen.isEmpty())
        return;

    // Deleted once on this thread after finished, neither by the pool nor
    // by this dialog: a run outlives a closed dialog.
    auto *job = new OV_Thread_ImportExportController(m_exporter);
    // The pool would otherwise delete the job on its worker thread as soon as run() returns,
    // although the job still has to receive its queued deleteLater.
    job->setAutoDelete(false);
    job->setJob(withCsvSuffix(chosen), m_mapping.mappingEntries(), m_assortmentId, m_mapping.encoding(),
                m_mapping.articleType(), m_mapping.articlePackagingType());

    QProgressDialog progress(this);
    progress.setObjectName(QStringLiteral("csvExportProgress"));
    progress.setWindowTitle(tr("Exporting to CSV files"));
    progress.setModal(true);
    // Reaching the maximum neither closes nor resets the progress dialog; the job's finished
    // signal does the closing, so later steps can still set a new range or text.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    // The job emits from a pool thread, and widgets may be touched on the GUI thread alone, hence
    // the queued connections. They are made before start(), so the first signals are not lost.
    connect(job, &OV_Thread_ImportExportController::setMaximum, &progress, &QProgressDialog::setMaximum,
            Qt::QueuedConnection);
    connect(job, &OV_Thread_ImportExportController::setValue, &progress, &QProgressDialog::setValue,
            Qt::QueuedConnection);
    connect(job, &OV_Thread_ImportExportController::setDialogText, &progress, &QProgressDialog::setLabelText,
            Qt::QueuedConnection);
    connect(job, &OV_Thread_ImportExportController::finished, &progress, &QProgressDialog::close,
            Qt::QueuedConnection);
    connect(job, &OV_Thread_ImportExportController::messageInformation, this, &CsvExportDialog::messageInformation,
            Qt::QueuedConnection);
    connect(job, &OV_Thread_ImportExportController::messageCritical, this, &CsvExportDialog::messageCritical,
            Qt::QueuedConnection);
    connect(job, &OV_Thread_ImportExportController::finished, job, &QObject::deleteLater, Qt::QueuedConnection);
    QThreadPool::globalInstance()->start(job);
    // A job that finishes before this line still closes the dialog, because its queued signal is
    // delivered inside this event loop. Closing the dialog early merely ends exec(); the job runs
    // on, and Qt drops the connections to the destroyed progress dialog.
    progress.exec();
}

void CsvExportDialog::on_cancelBtn_clicked()
{
    reject();
}
