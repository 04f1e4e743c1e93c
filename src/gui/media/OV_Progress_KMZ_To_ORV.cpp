/*
 * Runs one background conversion per dialog and shows its outcome. Start checks the log path, the
 * log file and the client prefix in turn, then gives the database connection, the client id and
 * the media folder to a task. The signals of the task feed the progress bar, the log and a finish
 * handler, which reports the counts and lets the dialog be closed again. m_running blocks closing
 * from just before the task starts until that handler runs.
 */
#include "gui/media/OV_Progress_KMZ_To_ORV.h"

#include "core/shell/OV_PathSettings.h"
#include "db/ORV_Db_Controller.h"
#include "gui/widgets/OV_SmoothProgressBar.h"
#include "media/OV_KmzToOrveloTask.h"
#include "media/OV_LIB_Import_Orvelo_Pictures.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

OV_Progress_KMZ_To_ORV::OV_Progress_KMZ_To_ORV(QWidget *parent)
    : QDialog(parent)
{
    buildForm();
    // The field is read-only, so this is where its text comes from; Start refuses to run while it
    // is empty.
    le_log_output->setText(OV_ProductImageLog::folder(QStringLiteral("KMZ_to_OrveloImage")));
}

OV_Progress_KMZ_To_ORV::~OV_Progress_KMZ_To_ORV() = default;

void OV_Progress_KMZ_To_ORV::buildForm()
{
    setObjectName(QStringLiteral("OV_Progress_KMZ_To_ORV"));
    setWindowTitle(tr("Orvelo® Itemvault - KMZ to Orvelo Images"));
    resize(477, 180);
    progressBar = new QProgressBar(this);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setValue(0);
    label_processed_items = new QLabel(this);
    label_processed_items->setObjectName(QStringLiteral("label_processed_items"));
    lbDone = new QLabel(this);
    lbDone->setObjectName(QStringLiteral("lbDone"));
    lbDone->hide();
    auto *logLabel = new QLabel(tr("Log File path:"), this);
    logLabel->setObjectName(QStringLiteral("label_2"));
    le_log_output = new QLineEdit(this);
    le_log_output->setObjectName(QStringLiteral("le_log_output"));
    le_log_output->setReadOnly(true);
    le_log_output->setAcceptDrops(false);
    pb_Start = new QPushButton(tr("Start"), this);
    pb_Start->setObjectName(QStringLiteral("pb_Start"));
    pb_Close = new QPushButton(tr("Cancel"), this);
    pb_Close->setObjectName(QStringLiteral("pb_Close"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(progressBar);
    layout->addWidget(label_processed_items);
    layout->addWidget(lbDone);
    auto *grid = new QGridLayout;
    grid->addWidget(logLabel, 0, 0);
    grid->addWidget(le_log_output, 0, 1);
    layout->addLayout(grid);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(pb_Start);
    buttons->addWidget(pb_Close);
    layout->addLayout(buttons);
    // Connects the slots of pb_Start and pb_Close by object name, so the names set above must
    // match the slot names.
    QMetaObject::connectSlotsByName(this);
    // The returned bar is the one that Start passes to connectProgress.
    progressBar = OV_SmoothProgressBar::replace(progressBar);
}

// Escape and the close button of the window end here too, so disabling pb_Close alone would not
// keep the dialog open during a run.
void OV_Progress_KMZ_To_ORV::reject()
{
    // The run writes pictures and rows until it ends.
    if (m_running)
        return;
    QDialog::reject();
}

void OV_Progress_KMZ_To_ORV::on_pb_Close_clicked()
{
    reject();
}

// The checks come before the Start button is removed, so after a failed one the user can correct
// the settings and press it again.
void OV_Progress_KMZ_To_ORV::on_pb_Start_clicked()
{
    if (le_log_output->text().isEmpty()) {
        QMessageBox::critical(this, tr("No log path"), tr("Please enter a valid log path!"));
        return;
    }
    if (!log.open(le_log_output->text(), QStringLiteral("log_generate_Orvelo_image_from_KMZ_"))) {
        QMessageBox::critical(this, tr("Could not open log file"), tr("The log file could not be opened!"));
        return;
    }
    const OV_Result<QString> prefix = OV_LIB_Import_Orvelo_Pictures::currentClientPrefix();
    if (!prefix) {
        QMessageBox::critical(this, tr("Error"), tr("Can not read the client: %1").arg(prefix.errorMessage()));
        return;
    }
    // A client that was read but has no prefix is a case of its own: the result above is valid and
    // only its text is empty.
    if (prefix->isEmpty()) {
        QMessageBox::critical(this, tr("No prefix set"), tr("Please add a prefix in the client settings."));
        return;
    }
    // One run per dialog.
    pb_Start->hide();
    // This slot runs inside the clicked signal of the button, so the button may be deleted only
    // after control is back in the event loop. The pointer is cleared because it would dangle from
    // then on.
    pb_Start->deleteLater();
    pb_Start = nullptr;
    pb_Close->setEnabled(false);
    m_running = true;
    auto *task = new OV_KmzToOrveloTask(ORV_Db_Controller::instance()->connection(),
                                        ORV_Db_Controller::instance()->clientId(),
                                        OV_PathSettings::instance()->value(OV_PathSettings::MediaPath).toString());
    OV_WorkerTask::connectProgress(task, progressBar, label_processed_items, nullptr);
    connect(task, &OV_WorkerTask::logLine, this, &OV_Progress_KMZ_To_ORV::logOutput);
    // The counts are reported first, because showCounts writes to the log and copy_finished closes
    // it.
    connect(task, &OV_WorkerTask::taskFinished, this, [this, task](bool ok, const QString &error) {
        showCounts(task->productCount(), task->counts());
        copy_finished(ok, error);
    });
    OV_WorkerTask::start(task);
}

// Each line pairs one count with the same product total: 5 created for 20 products gives "5 ORVELO
// Image created for 20 Number of products". The label and the log get the same text.
void OV_Progress_KMZ_To_ORV::showCounts(int products, const OV_MediaCheck_ProductImages::Counts &counts)
{
    const QString text
        = tr("%1 ORVELO Image created for %2 Number of products\r\n").arg(counts.created).arg(products)
        + tr("%1 ORVELO Image skipped for %2 Number of products, because of ORVELO Image already available\r\n")
              .arg(counts.alreadyPresent)
              .arg(products)
        + tr("%1 ORVELO Image skipped for %2 Number of products, because of no KMZ main image available\r\n")
              .arg(counts.noKmzImage)
              .arg(products)
        + tr("%1 ORVELO Image skipped for %2 Number of products, because of no KMZ main image source file not found")
              .arg(counts.sourceMissing)
              .arg(products);
    label_processed_items->setText(text);
    logOutput(text);
}

void OV_Progress_KMZ_To_ORV::copy_finished(bool success, const QString &error)
{
    Q_UNUSED(success)
    m_running = false;
    // Until now the button was labelled "Cancel" and disabled; with m_running cleared, reject()
    // lets the dialog close again.
    pb_Close->setEnabled(true);
    pb_Close->setText(tr("Close"));
    lbDone->setText(error.isEmpty() ? tr("Done.") : error);
    lbDone->show();
    log.close();
    Q_EMIT runEnded();
}

void OV_Progress_KMZ_To_ORV::logOutput(const QString &text)
{
    log.write(text);
}
