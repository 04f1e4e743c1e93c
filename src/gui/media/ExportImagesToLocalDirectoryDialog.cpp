#include "gui/media/ExportImagesToLocalDirectoryDialog.h"

#include "gui/dialogs/ErrorListDialog.h"
#include "media/OV_ImportMediaController.h"

#include "ui_ExportImagesToLocalDirectoryDialog.h"

#include <QAbstractItemModel>
#include <QFileDialog>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QSqlDatabase>
#include <QtConcurrent>

#include <atomic>

namespace {

// Role of the assortment id in the assortment model.
constexpr int kImageExportAssortmentIdRole = 357;
// The channel under which local image exports are recorded (a null id
// matches no stored channel, so "changed since" found every medium again).
const QUuid kLocalExportChannel(QStringLiteral("{7a3c1e52-0b6d-4f1a-9c1e-1a6f1d0e0001}"));

struct ImageExportJob
{
    Orvelo_DB_Connection connection;
    QString mediaFolder;
    QUuid assortmentId;
    QString folder;
    bool onlyChanged = false;
    QDateTime changedSince;
};

using Outcome = ExportImagesToLocalDirectoryDialog::Outcome;

// Runs on a pool thread: a controller of its own (its error list starts
// empty) on a connection of this thread.
Outcome runImageExportJob(ImageExportJob job, const std::shared_ptr<std::atomic_bool> &cancel,
                          const QPointer<QProgressDialog> &progress)
{
    Outcome outcome;
    const QString cloneName = job.connection.cloneConnection();
    if (cloneName.isEmpty()) {
        outcome.errors.append(job.connection.lastError());
        return outcome;
    }
    {
        OV_ImportMediaController media;
        media.setDbConnection(job.connection);
        media.setMediaPath(QUuid(), job.mediaFolder);
        media.setCurrentClient(QUuid());
        media.setChangedSince(job.onlyChanged ? job.changedSince : QDateTime());
        media.setProgress([&](int done, int total) {
            outcome.done = done;
            outcome.total = total;
            if (progress) {
                QMetaObject::invokeMethod(
                    progress.data(),
                    [progress, done, total] {
                        if (progress) {
                            progress->setMaximum(total);
                            progress->setValue(done);
                        }
                    },
                    Qt::QueuedConnection);
            }
            return !cancel->load();
        });
        outcome.recorded = media.importMedia(job.assortmentId, job.folder, job.onlyChanged, kLocalExportChannel);
        outcome.stopped = media.wasStopped();
        outcome.copied = media.copiedCount();
        outcome.errors = media.errors();
    }
    job.connection = Orvelo_DB_Connection();
    QSqlDatabase::removeDatabase(cloneName);
    return outcome;
}

} // namespace

ExportImagesToLocalDirectoryDialog::ExportImagesToLocalDirectoryDialog(const QString &mediaFolder,
                                                                       QAbstractItemModel *assortments,
                                                                       const Orvelo_DB_Connection &connection,
                                                                       const QString &lastFolder, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::ExportImagesToLocalDirectoryDialog)
    , m_mediaFolder(mediaFolder)
    , m_connection(connection)
{
    ui->setupUi(this);
    if (assortments) {
        ui->cbAssortment->setModel(assortments);
        ui->cbAssortment->setModelColumn(1);
    }
    ui->rbChangedSince->setChecked(true);
    ui->edExportPath->setText(lastFolder);
    ui->dtChangedSince->setDateTime(QDateTime::currentDateTime());
    updateDateEnabled();
}

ExportImagesToLocalDirectoryDialog::~ExportImagesToLocalDirectoryDialog()
{
    delete ui;
}

void ExportImagesToLocalDirectoryDialog::updateDateEnabled()
{
    ui->dtChangedSince->setEnabled(ui->rbChangedSince->isChecked());
}

void ExportImagesToLocalDirectoryDialog::on_rbFullExport_toggled(bool)
{
    updateDateEnabled();
}

void ExportImagesToLocalDirectoryDialog::on_rbChangedSince_toggled(bool)
{
    updateDateEnabled();
}

void ExportImagesToLocalDirectoryDialog::on_btSelectExportPath_clicked()
{
    const QString folder = QFileDialog::getExistingDirectory(this, tr("Export Directory"), ui->edExportPath->text(),
                                                             QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return;
    ui->edExportPath->setText(folder);
    Q_EMIT exportFolderChosen(folder);
}

void ExportImagesToLocalDirectoryDialog::on_btCancel_clicked()
{
    reject();
}

void ExportImagesToLocalDirectoryDialog::on_btExport_clicked()
{
    const QString text = ui->edExportPath->text();
    // The files go into a folder: a file of that name is no target.
    if (text.isEmpty() || !QFileInfo(text).isDir()) {
        QMessageBox::critical(this, tr("error"), tr("export path %1 does not exists!").arg(text));
        return;
    }
    const QAbstractItemModel *model = ui->cbAssortment->model();
    const int row = ui->cbAssortment->currentIndex();
    const QUuid assortmentId
        = model && row >= 0 ? model->index(row, 0).data(kImageExportAssortmentIdRole).toUuid() : QUuid();
    if (assortmentId.isNull()) {
        QMessageBox::critical(this, tr("error"), tr("Assortment id invalid!"));
        return;
    }
    runExport(assortmentId, QFileInfo(text).absoluteFilePath());

    if (!m_outcome.recorded || !m_outcome.errors.isEmpty()) {
        ErrorListDialog errors(this);
        errors.setMessage(tr("not all images could be exported"));
        errors.setErrors(m_outcome.errors);
        errors.exec();
    } else if (m_outcome.stopped) {
        QMessageBox::information(this, windowTitle(),
                                 tr("Export cancelled after %1 of %2 files.").arg(m_outcome.done).arg(m_outcome.total));
    }
}

void ExportImagesToLocalDirectoryDialog::runExport(const QUuid &assortmentId, const QString &folder)
{
    ImageExportJob job{m_connection, m_mediaFolder, assortmentId, folder, ui->rbChangedSince->isChecked(),
                       ui->dtChangedSince->dateTime()};
    QProgressDialog progress(tr("Exporting images ..."), tr("Cancel"), 0, 0, this);
    progress.setObjectName(QStringLiteral("imageExportProgress"));
    progress.setWindowTitle(windowTitle());
    progress.setModal(true);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setMinimumDuration(0);
    auto cancel = std::make_shared<std::atomic_bool>(false);
    connect(&progress, &QProgressDialog::canceled, &progress, [cancel] { cancel->store(true); });

    QFutureWatcher<Outcome> watcher;
    connect(&watcher, &QFutureWatcher<Outcome>::finished, &progress, &QProgressDialog::close);
    watcher.setFuture(QtConcurrent::run(runImageExportJob, job, cancel, QPointer<QProgressDialog>(&progress)));
    if (!watcher.isFinished())
        progress.exec();
    // Cancel closes the progress dialog before the run has stopped.
    watcher.waitForFinished();
    m_outcome = watcher.result();
}
