/*
 * Runs a dictionary import as a background job and shows its progress, outcome and report. m_job
 * is the single sign of a running import: startImport() sets it, jobFinished() clears it, and
 * updateButtons() derives the state of the controls from it, so it must be called after each
 * change. The job is a QThread whose signals reach the widgets through the GUI thread's event
 * loop. Closing during an import is a two-step process: reject() asks the job to cancel, and
 * jobFinished() closes the dialog.
 */
#include "gui/eclass/OV_eClass_Import_XML.h"

#include "core/shell/OV_PathSettings.h"
#include "db/ORV_Db_Controller.h"
#include "gui/users/OV_RightsGuard.h"
#include "import/eclass/OV_EClassDictionaryImportJob.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

OV_eClass_Import_XML::OV_eClass_Import_XML(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("OV_eClass_Import_XML"));
    setWindowTitle(tr("Import classification dictionary (XML)"));
    m_file = new QLineEdit(this);
    m_file->setObjectName(QStringLiteral("fileEdit"));
    m_file->setPlaceholderText(tr("Classification XML file of one release and language"));
    m_browse = new QPushButton(tr("..."), this);
    m_browse->setObjectName(QStringLiteral("browseButton"));
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(m_browse);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("progressBar"));
    // A starting range only; the job sends its own maximum through progressMaximum.
    m_progress->setRange(0, 1000);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("statusLabel"));
    m_status->setWordWrap(true);
    m_report = new QPlainTextEdit(this);
    m_report->setObjectName(QStringLiteral("reportEdit"));
    m_report->setReadOnly(true);
    auto *buttons = new QDialogButtonBox(this);
    m_start = buttons->addButton(tr("Import"), QDialogButtonBox::AcceptRole);
    m_start->setObjectName(QStringLiteral("importButton"));
    m_close = buttons->addButton(QDialogButtonBox::Close);
    m_close->setObjectName(QStringLiteral("closeButton"));
    auto *form = new QFormLayout;
    form->addRow(tr("File:"), fileRow);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_progress);
    layout->addWidget(m_status);
    layout->addWidget(m_report, 1);
    layout->addWidget(buttons);
    resize(560, 360);

    connect(m_browse, &QPushButton::clicked, this, &OV_eClass_Import_XML::browse);
    connect(m_start, &QPushButton::clicked, this, &OV_eClass_Import_XML::startImport);
    // Goes to this class's reject(), as do Escape and the window's close button through QDialog,
    // so a running job is cancelled on each of these ways out.
    connect(m_close, &QPushButton::clicked, this, &OV_eClass_Import_XML::reject);
    // textChanged also fires for setText(), so setFileName() and browse() enable Import without
    // further calls.
    connect(m_file, &QLineEdit::textChanged, this, &OV_eClass_Import_XML::updateButtons);
    updateButtons();
}

OV_eClass_Import_XML::~OV_eClass_Import_XML()
{
    // The job's destructor cancels and waits.
    delete m_job;
}

void OV_eClass_Import_XML::setFileName(const QString &fileName)
{
    m_file->setText(fileName);
}

QString OV_eClass_Import_XML::fileName() const
{
    return m_file->text().trimmed();
}

bool OV_eClass_Import_XML::isRunning() const
{
    return m_job != nullptr;
}

// The close button does two jobs. Its text switches to "Cancel" while a job runs, but the slot
// behind it stays the same.
void OV_eClass_Import_XML::updateButtons()
{
    const bool running = isRunning();
    m_start->setEnabled(!running && !fileName().isEmpty());
    m_browse->setEnabled(!running);
    m_file->setEnabled(!running);
    m_close->setText(running ? tr("Cancel") : tr("Close"));
}

void OV_eClass_Import_XML::browse()
{
    QString folder = QFileInfo(fileName()).absolutePath();
    if (fileName().isEmpty())
        folder = OV_PathSettings::instance()->value(OV_PathSettings::LocalImportPath).toString();
    const QString chosen = QFileDialog::getOpenFileName(this, tr("Classification XML file"), folder,
                                                        tr("XML files (*.xml);;All files (*)"));
    if (!chosen.isEmpty())
        setFileName(chosen);
}

// The tests run from left to right, so the rights are checked only when there is a file and no
// import is running.
void OV_eClass_Import_XML::startImport()
{
    if (isRunning() || fileName().isEmpty() || !OV_RightsGuard::allowed(this, OV_AccessRights::Scope::DataModel))
        return;
    m_report->clear();
    m_progress->setValue(0);
    m_status->setText(tr("Importing %1 ...").arg(QFileInfo(fileName()).fileName()));
    // Setting m_job marks the import as running, which locks the file field and Import until
    // jobFinished().
    m_job = new OV_EClassDictionaryImportJob(ORV_Db_Controller::instance()->connection(), fileName());
    connect(m_job, &OV_EClassDictionaryImportJob::progressTextChanged, m_status, &QLabel::setText);
    connect(m_job, &OV_EClassDictionaryImportJob::progressMaximum, m_progress, &QProgressBar::setMaximum);
    connect(m_job, &OV_EClassDictionaryImportJob::progressValueChanged, m_progress, &QProgressBar::setValue);
    // Everything is connected before start(), so no early signal is lost. This object lives in the
    // GUI thread, so jobFinished() runs there and may touch the widgets.
    connect(m_job, &QThread::finished, this, &OV_eClass_Import_XML::jobFinished);
    updateButtons();
    m_job->start();
}

void OV_eClass_Import_XML::jobFinished()
{
    OV_EClassDictionaryImportJob *job = m_job;
    // Cleared first, so that isRunning() is already false for updateButtons() and for receivers of
    // importFinished(). The local pointer keeps the job for reading and deleting.
    m_job = nullptr;
    if (!job)
        return;
    // finished is emitted just before the thread really ends, and destroying a QThread that still
    // runs aborts the program. wait() closes that gap.
    job->wait();
    // A reference into the job, so every use of r must come before the delete below.
    const OV_EClassDictionaryImportResult &r = job->result();
    const bool ok = job->succeeded();
    if (ok) {
        // Fills the bar whatever maximum the job has set, even if its last progress value was
        // lower.
        m_progress->setValue(m_progress->maximum());
        m_status->setText(tr("%1 %2 (%3) imported: %4 rows written.")
                              .arg(r.system, r.version, r.language)
                              .arg(r.total()));
        QStringList lines;
        // One report line for each entry of written, as "key: number". An entry "abc" with 12
        // gives "abc: 12".
        for (auto it = r.written.cbegin(); it != r.written.cend(); ++it)
            lines << QStringLiteral("%1: %2").arg(it.key()).arg(it.value());
        // Cut texts do not make the import fail. Their number is added to the status and the texts
        // follow in the report after a blank line.
        if (!r.cutTexts.isEmpty()) {
            m_status->setText(m_status->text() + QLatin1Char(' ')
                              + tr("%1 texts were cut to their columns' lengths.").arg(r.cutTexts.size()));
            lines << QString() << r.cutTexts;
        }
        m_report->setPlainText(lines.join(QLatin1Char('\n')));
    } else {
        m_progress->setValue(0);
        m_status->setText(r.cancelled ? tr("Cancelled.") : tr("The import failed; nothing was written."));
        m_report->setPlainText(r.error);
    }
    // Deleted only now, after the last read of r; ok was copied out earlier for the signal.
    delete job;
    updateButtons();
    emit importFinished(ok);
    // exchange() reads the flag and resets it in one step, so a later import in the same dialog
    // does not close it. The dialog closes even if the job finished successfully before the cancel
    // took effect.
    if (std::exchange(m_closeWhenDone, false))
        QDialog::reject();
}

void OV_eClass_Import_XML::reject()
{
    if (m_job) {
        // Cancel first; the dialog closes once the job has ended.
        m_status->setText(tr("Cancelling ..."));
        // Set before cancel(), so that jobFinished() finds the request whenever the job ends.
        m_closeWhenDone = true;
        m_job->cancel();
        // Returns without waiting, which keeps the window responsive. A further click while the
        // job winds down just repeats the request.
        return;
    }
    QDialog::reject();
}
