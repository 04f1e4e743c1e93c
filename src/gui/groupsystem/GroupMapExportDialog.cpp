/*
 * Lets the user choose an assortment, a group system and a folder, and writes the group map to a
 * CSV file on a pool thread. Choosing an assortment moves the group system box to the system
 * linked to it. The file name is built from both choices by exportFilePath, and the export button
 * checks the input, asks before overwriting and starts the job. The job reports back through
 * queued signals, ending in error, which leaves the dialog open, or in done, which closes it.
 */
#include "gui/groupsystem/GroupMapExportDialog.h"

#include "articlelist/OV_AssortmentGroupMap.h"
#include "articlelist/OV_GroupSystemModel.h"
#include "core/OV_PathHelper.h"
#include "core/items/Orvelo_Assortment.h"
#include "db/ORV_Db_Controller.h"
#include "gui/dialogs/OV_ReadFailureBox.h"
#include "gui/widgets/OV_SmoothProgressBar.h"
#include "import/OV_GroupMapExport.h"

#include "ui_GroupMapExportDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QThreadPool>

namespace {
namespace groupmapexportdialog {

// An empty text leaves the box as it is. A text that is not found gives index -1 and so clears the
// selection; upper and lower case must match.
void selectByText(QComboBox *box, const QString &text)
{
    if (!text.isEmpty())
        box->setCurrentIndex(box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

// A name from the data as a part of the file name; an empty one stays empty.
QString namePart(const QString &text)
{
    return text.isEmpty() ? QString() : OV_PathHelper::cleanPart(text);
}

} // namespace groupmapexportdialog
} // namespace

GroupMapExportDialog::GroupMapExportDialog(QAbstractItemModel *assortments, const QString &groupSystemName,
                                           const QString &assortmentName, QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::GroupMapExportDialog>())
{
    ui->setupUi(this);
    m_progress = OV_SmoothProgressBar::replace(ui->progressBar);
    m_groupSystems = new OV_GroupSystemModel(this);
    // A failed read does not stop the construction: the dialog still opens, and the message
    // follows later.
    if (!m_groupSystems->reload(false))
        showReadFailureLater(this, tr("The group systems could not be read: %1").arg(m_groupSystems->lastError));
    // The group systems must be in their box before the assortments are set. Filling the
    // assortment box, or selecting in it, can make an assortment current, and the slot then looks
    // up a row in m_groupSystems. A linked group system found that way replaces the one
    // preselected by groupSystemName.
    ui->cbGroupSystem->setModel(m_groupSystems);
    groupmapexportdialog::selectByText(ui->cbGroupSystem, groupSystemName);
    ui->cbAssortment->setModel(assortments);
    ui->cbAssortment->setModelColumn(1);
    groupmapexportdialog::selectByText(ui->cbAssortment, assortmentName);
}

GroupMapExportDialog::~GroupMapExportDialog() = default;

void GroupMapExportDialog::on_cbAssortment_currentIndexChanged(int index)
{
    if (index < 0)
        return;
    // Without a group map the box keeps its entry; when the map cannot be
    // read it shows none, as the entry may not be the assortment's.
    const OV_Result<OV_AssortmentGroupMap::Link> link = OV_AssortmentGroupMap::readGroupSystem(currentAssortmentId());
    if (!link) {
        ui->cbGroupSystem->setCurrentIndex(-1);
        showReadFailureLater(this, tr("The group system of the assortment could not be read: %1").arg(link.errorMessage()));
    } else if (link->outcome == OV_AssortmentGroupMap::Outcome::Linked) {
        // The link holds an id, while the box works with rows, so the model translates between
        // them.
        ui->cbGroupSystem->setCurrentIndex(m_groupSystems->rowOf(link->groupSystemId));
    }
}

QUuid GroupMapExportDialog::currentAssortmentId() const
{
    const int row = ui->cbAssortment->currentIndex();
    // The box displays column 1, but the id is read from column 0 of the same row, under the field
    // number as data role.
    return row < 0 ? QUuid() : ui->cbAssortment->model()->index(row, 0).data(Orvelo_Assortment::FieldId).toUuid();
}

QUuid GroupMapExportDialog::currentGroupSystemId() const
{
    const int row = ui->cbGroupSystem->currentIndex();
    return row < 0 ? QUuid() : m_groupSystems->idAt(row);
}

// Builds the path afresh from the current choices on each call. With the group system "Tools" and
// the short code "AB", and both left unchanged by cleanPart, the untranslated name is
// GroupMap_Tools_AB.csv. An empty short code keeps its separator: GroupMap_Tools_.csv.
QString GroupMapExportDialog::exportFilePath() const
{
    const int row = ui->cbAssortment->currentIndex();
    const int systemRow = ui->cbGroupSystem->currentIndex();
    if (row < 0 || systemRow < 0 || ui->lePath->text().isEmpty())
        return QString();
    const QString shortCode =
        ui->cbAssortment->model()->index(row, 0).data(Orvelo_Assortment::FieldHerstellerKuerzel).toString();
    const QString systemName = ui->cbGroupSystem->itemText(systemRow);
    const QString fileName = tr("GroupMap_") + groupmapexportdialog::namePart(systemName) + QLatin1Char('_')
                             + groupmapexportdialog::namePart(shortCode) + QStringLiteral(".csv");
    return OV_PathHelper::childPath(ui->lePath->text(), fileName);
}

void GroupMapExportDialog::on_pbPathSelect_clicked()
{
    const QString folder = QFileDialog::getExistingDirectory(
        this, tr("Open Directory"), QStringLiteral("/home"), QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    // A cancelled folder dialog returns an empty string; the path entered before is then kept.
    if (!folder.isEmpty())
        ui->lePath->setText(folder);
}

void GroupMapExportDialog::on_pbExport_clicked()
{
    const QUuid assortmentId = currentAssortmentId();
    const QUuid groupSystemId = currentGroupSystemId();
    // A null id stands for a box without a selection as well as for a row without a usable id.
    if (assortmentId.isNull() || groupSystemId.isNull()) {
        QMessageBox::information(this, tr("No selected"), tr("Please select a assortment and a groupsystem!"));
        return;
    }
    if (ui->lePath->text().isEmpty()) {
        QMessageBox::information(this, tr("No path"), tr("Please insert a output path!"));
        return;
    }
    const QString path = exportFilePath();
    if (path.isEmpty()) {
        QMessageBox::information(this, tr("No path"), tr("Please insert a output path!"));
        return;
    }
    // Closing the question with Escape counts as No, so the existing file stays untouched.
    if (QFileInfo::exists(path)
        && QMessageBox::question(this, tr("Exists"), tr("The file already exists.\nOverwrite it?"),
                                 QMessageBox::Yes | QMessageBox::No)
               == QMessageBox::No)
        return;
    auto *job = new OV_GroupMapExport_Async(OV_GroupMapExportParams{assortmentId, groupSystemId, path},
                                            ORV_Db_Controller::instance()->connection());
    // The job emits from a pool thread, while the receivers touch widgets. Queued connections
    // bring each call into the dialog's thread. They are made before the start, so that no early
    // signal is lost.
    connect(job, &OV_GroupMapExport_Async::error, this, &GroupMapExportDialog::error, Qt::QueuedConnection);
    connect(job, &OV_GroupMapExport_Async::itemsProcessed, m_progress, &QProgressBar::setValue, Qt::QueuedConnection);
    connect(job, &OV_GroupMapExport_Async::itemsToProcess, m_progress, &QProgressBar::setMaximum, Qt::QueuedConnection);
    connect(job, &OV_GroupMapExport_Async::sendLabel, ui->labelProgress, &QLabel::setText, Qt::QueuedConnection);
    connect(job, &OV_GroupMapExport_Async::done, this, &GroupMapExportDialog::done, Qt::QueuedConnection);
    // The buttons are locked before the job starts, so a second click cannot start another export
    // to the same file. Both error and done must call setRunning(false), otherwise they would stay
    // locked.
    setRunning(true);
    // The job belongs to the pool from here on and may finish at any time, so it must not be used
    // after this line.
    QThreadPool::globalInstance()->start(job);
}

void GroupMapExportDialog::setRunning(bool running)
{
    ui->pbExport->setEnabled(!running);
    ui->pbCancel->setEnabled(!running);
}

void GroupMapExportDialog::error(const QString &message)
{
    setRunning(false);
    QMessageBox::critical(this, tr("Error"), message);
}

// The buttons are released first, then the message waits for the user, and only after that does
// the dialog close.
void GroupMapExportDialog::done()
{
    setRunning(false);
    QMessageBox::information(this, tr("Done"), tr("Export finished!"));
    close();
}

void GroupMapExportDialog::on_pbCancel_clicked()
{
    close();
}
