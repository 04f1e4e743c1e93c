/*
 * Collects a group system and a target folder, checks both, and hands the export to a worker on
 * the global thread pool. The chosen row supplies the id for the worker and the name for the two
 * file names. Progress, label text, errors and completion come back as queued signals, so the
 * widgets are touched only in the dialog's own thread. An error leaves the dialog open for another
 * try; completion closes it as accepted.
 */
#include "gui/groupsystem/GroupSystemExportDialog.h"

#include "articlelist/OV_GroupSystemModel.h"
#include "core/OV_PathHelper.h"
#include "core/items/OV_UuidValue.h"
#include "groupsystem/OV_GroupSystemExport.h"
#include "gui/widgets/OV_SmoothProgressBar.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QThreadPool>
#include <QVBoxLayout>

namespace {

// Room for the name in "GroupSystem_<name>_Dokuments.csv" within 255 bytes.
constexpr int kExportNameBytes = 200;

} // namespace

GroupSystemExportDialog::GroupSystemExportDialog(QAbstractItemModel *groupSystems, const Orvelo_DB_Connection &connection,
                                                 const QString &groupSystemName, QWidget *parent)
    : QDialog(parent)
    , m_connection(connection)
{
    setObjectName(QStringLiteral("GroupSystemExportDialog"));
    setWindowTitle(tr("Orvelo® Itemvault - Export GroupSystem"));
    auto *grid = new QGridLayout;
    auto *systemLabel = new QLabel(tr("Groupsystem:"), this);
    systemLabel->setObjectName(QStringLiteral("label"));
    m_systems = new QComboBox(this);
    m_systems->setObjectName(QStringLiteral("cbGroupSystem"));
    auto *pathLabel = new QLabel(tr("Export path:"), this);
    pathLabel->setObjectName(QStringLiteral("label_2"));
    m_path = new QLineEdit(this);
    m_path->setObjectName(QStringLiteral("lePath"));
    m_select = new QPushButton(this);
    m_select->setObjectName(QStringLiteral("pbPathSelect"));
    m_select->setIcon(QIcon(QStringLiteral(":/images/Icons/toolbar/search.png")));
    grid->addWidget(systemLabel, 0, 0);
    grid->addWidget(m_systems, 0, 1, 1, 2);
    grid->addWidget(pathLabel, 1, 0);
    grid->addWidget(m_path, 1, 1);
    grid->addWidget(m_select, 1, 2);
    m_progressLabel = new QLabel(this);
    m_progressLabel->setObjectName(QStringLiteral("labelProgress"));
    auto *bar = new QProgressBar(this);
    bar->setObjectName(QStringLiteral("progressBar"));
    bar->setValue(0);
    m_export = new QPushButton(tr("Export"), this);
    m_export->setObjectName(QStringLiteral("pbExport"));
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("pbCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_export);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_progressLabel);
    layout->addWidget(bar);
    layout->addLayout(buttons);
    m_progress = OV_SmoothProgressBar::replace(bar);
    m_systems->setModel(groupSystems);
    // Setting a model makes a combo box pick a first row by itself, so the index is set
    // afterwards. No name, or a name that is not found, gives -1 and leaves nothing chosen.
    m_systems->setCurrentIndex(groupSystemName.isEmpty() ? -1 : m_systems->findText(groupSystemName, Qt::MatchExactly | Qt::MatchCaseSensitive));
    QMetaObject::connectSlotsByName(this);
}

// Untranslated, folder "/tmp/out" and name "Tools" give "/tmp/out/GroupSystem_Tools.csv" and
// "/tmp/out/GroupSystem_Tools_Dokuments.csv". Callers get either both paths, entries first, or an
// empty list.
QStringList GroupSystemExportDialog::filePaths(const QString &folder, const QString &groupSystemName)
{
    // With 200 bytes for the name, the longer untranslated file name takes at most 12 + 200 + 14 =
    // 226 bytes, which leaves 29 for longer translations.
    const QString name = OV_PathHelper::cleanPart(groupSystemName, kExportNameBytes);
    const QString entries = OV_PathHelper::childPath(folder, tr("GroupSystem_") + name + QStringLiteral(".csv"));
    const QString documents
        = OV_PathHelper::childPath(folder, tr("GroupSystem_") + name + tr("_Dokuments") + QStringLiteral(".csv"));
    if (entries.isEmpty() || documents.isEmpty())
        return {};
    return {entries, documents};
}

void GroupSystemExportDialog::on_pbCancel_clicked()
{
    close();
}

void GroupSystemExportDialog::on_pbPathSelect_clicked()
{
    const QString folder = QFileDialog::getExistingDirectory(this, tr("Open Directory"), QStringLiteral("/home"),
                                                             QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    // A cancelled folder dialog returns an empty string, and the path already entered stays.
    if (!folder.isEmpty())
        m_path->setText(folder);
}

void GroupSystemExportDialog::on_pbExport_clicked()
{
    const QString folder = m_path->text();
    if (folder.isEmpty()) {
        QMessageBox::information(this, tr("No path"), tr("No path selected!\nPlease enter a output path!"));
        return;
    }
    const int row = m_systems->currentIndex();
    const QModelIndex current = m_systems->model() ? m_systems->model()->index(row, 0) : QModelIndex();
    const QUuid id = OV_UuidValue::read(current.data(OV_GroupSystemModel::idRole()));
    // With nothing chosen the row is -1 and the index is invalid; a row that carries no id is
    // turned away by the second test.
    if (row < 0 || id.isNull()) {
        QMessageBox::information(this, tr("Missing system"), tr("No system selected!\nPlease select a system!"));
        return;
    }
    const QStringList paths = filePaths(folder, current.data(OV_GroupSystemModel::nameRole()).toString());
    if (paths.size() != 2) {
        error(tr("Could not open file!\n%1").arg(folder));
        return;
    }
    // The question appears only if at least one file exists, and one Yes covers both. Any other
    // answer ends here before a job is created.
    if ((QFile::exists(paths.at(0)) || QFile::exists(paths.at(1)))
        && QMessageBox::question(this, tr("File exists"), tr("One of the files already exists!\nOverwrite them?"),
                                 QMessageBox::Yes | QMessageBox::No)
               != QMessageBox::Yes)
        return;
    auto *job = new OV_GroupSystemExport_Async(paths.at(0), paths.at(1), id, m_connection);
    using A = OV_GroupSystemExport_Async;
    // The job is wired up completely before it starts, so no early signal is lost. Queued delivery
    // moves each call from the pool thread to the thread of the receiving widget.
    connect(job, &A::done, this, &GroupSystemExportDialog::done, Qt::QueuedConnection);
    connect(job, &A::itemsProcessed, m_progress, &QProgressBar::setValue, Qt::QueuedConnection);
    connect(job, &A::itemsToProcess, m_progress, &QProgressBar::setMaximum, Qt::QueuedConnection);
    connect(job, &A::error, this, &GroupSystemExportDialog::error, Qt::QueuedConnection);
    connect(job, &A::sendLabelString, m_progressLabel, &QLabel::setText, Qt::QueuedConnection);
    // Locked before the start so that a second click cannot launch another export to the same
    // files. The path field stays editable, but the job already has its paths.
    setRunning(true);
    QThreadPool::globalInstance()->start(job, 0);
}

void GroupSystemExportDialog::setRunning(bool running)
{
    m_export->setEnabled(!running);
    m_select->setEnabled(!running);
    m_systems->setEnabled(!running);
}

// Serves the job's error signal and also the path check in on_pbExport_clicked(), where unlocking
// changes nothing because no export has begun.
void GroupSystemExportDialog::error(QString message)
{
    setRunning(false);
    QMessageBox::critical(this, tr("Error"), message);
}

void GroupSystemExportDialog::warnings(QStringList)
{
}

void GroupSystemExportDialog::done()
{
    // The controls are unlocked first because the message box blocks until it is closed; accept()
    // then ends the dialog.
    setRunning(false);
    QMessageBox::information(this, tr("Done"), tr("Export finihsed!"));
    accept();
}
