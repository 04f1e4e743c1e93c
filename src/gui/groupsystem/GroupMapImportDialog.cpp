/*
 * Imports a CSV file into the group system linked to the chosen assortment, on a pool thread. Each
 * change of the assortment reads that link, sets the group system box and explains an empty box in
 * a hint label. The import button checks the file name and both choices and reads the link once
 * more before it builds the parameters and starts the job. Progress, warnings, errors and the end
 * come back through queued signals; done closes the dialog, error leaves it ready for another
 * attempt.
 */
#include "gui/groupsystem/GroupMapImportDialog.h"

#include "articlelist/OV_AssortmentGroupMap.h"
#include "articlelist/OV_GroupSystemModel.h"
#include "core/items/Orvelo_Assortment.h"
#include "db/ORV_Db_Controller.h"
#include "gui/groupsystem/GroupMapImportWarnings.h"
#include "gui/widgets/OV_SmoothProgressBar.h"
#include "import/OV_GroupMapImport.h"

#include "ui_GroupMapImportDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QThreadPool>

namespace {
namespace groupmapimportdialog {

// A text that is not in the box gives index -1, so the box is cleared rather than keeping its old
// entry. The comparison is exact and respects case.
void selectByText(QComboBox *box, const QString &text)
{
    box->setCurrentIndex(box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

} // namespace groupmapimportdialog
} // namespace

GroupMapImportDialog::GroupMapImportDialog(QAbstractItemModel *assortments, QAbstractItemModel *codecNames,
                                           QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::GroupMapImportDialog>())
{
    ui->setupUi(this);
    m_progress = OV_SmoothProgressBar::replace(ui->progressBar);
    ui->cbEncoding->setModel(codecNames);
    groupmapimportdialog::selectByText(ui->cbEncoding, QStringLiteral("UTF-8"));
    // The group system model has to exist before the assortment box gets its model: that can make
    // the first assortment current, and the slot called by it uses m_groupSystems.
    m_groupSystems = new OV_GroupSystemModel(this);
    m_groupSystems->reload(false);
    ui->cbGroupSystem->setModel(m_groupSystems);
    ui->cbAssortment->setModel(assortments);
    ui->cbAssortment->setModelColumn(1);
    // Ties each radio button to its import option; on_pbImport_clicked looks the checked button up
    // here. A new button needs an entry, or it would count as CreateOrUpdate.
    m_options.insert(ui->rbCreate, OV_GroupMapImport::CreateOrUpdate);
    m_options.insert(ui->rbDelete, OV_GroupMapImport::Delete);
    m_options.insert(ui->rbDeleteCreate, OV_GroupMapImport::DeleteAndCreate);
    // Called directly because the signal comes only when the index changes. With an empty
    // assortment list it stays at -1, and the group system box and the hint would otherwise keep
    // their initial state.
    on_cbAssortment_currentIndexChanged(ui->cbAssortment->currentIndex());
}

GroupMapImportDialog::~GroupMapImportDialog() = default;

void GroupMapImportDialog::selectAssortment(const QString &name)
{
    groupmapimportdialog::selectByText(ui->cbAssortment, name);
}

// Call this after selectAssortment, as a change of the assortment sets the group system box again.
// It changes only the box, not the link, so on_pbImport_clicked still refuses a system that is not
// the assortment's own.
void GroupMapImportDialog::selectGroupSystem(const QString &name)
{
    groupmapimportdialog::selectByText(ui->cbGroupSystem, name);
}

void GroupMapImportDialog::on_cbAssortment_currentIndexChanged(int index)
{
    // The box shows the assortment's own group system, none without one.
    QUuid groupSystemId;
    QString problem;
    if (index >= 0) {
        // There are three results: a failed read fills problem, a link fills groupSystemId, and an
        // assortment without a link leaves both empty. The hint below is chosen from these two
        // values.
        const OV_Result<OV_AssortmentGroupMap::Link> link = OV_AssortmentGroupMap::readGroupSystem(currentAssortmentId());
        if (!link)
            problem = link.errorMessage();
        else if (link->outcome == OV_AssortmentGroupMap::Outcome::Linked)
            groupSystemId = link->groupSystemId;
    }
    ui->cbGroupSystem->setCurrentIndex(groupSystemId.isNull() ? -1 : m_groupSystems->rowOf(groupSystemId));
    // The box follows the assortment and cannot be chosen: an empty box says why.
    QString hint;
    // A read error goes first, because the id is null in that case too and the assortment would
    // wrongly be called unlinked. Without a selected assortment there is no hint at all.
    if (index >= 0 && !problem.isEmpty())
        hint = problem;
    else if (index >= 0 && groupSystemId.isNull())
        hint = tr("The assortment \"%1\" is linked to no group system, so there is none to import into. "
                  "Assign a group system to it in the assortment configuration first.")
                   .arg(ui->cbAssortment->currentText());
    ui->lbGroupSystemHint->setText(hint);
    // An empty hint hides the label.
    ui->lbGroupSystemHint->setVisible(!hint.isEmpty());
}

QUuid GroupMapImportDialog::currentAssortmentId() const
{
    const QAbstractItemModel *model = ui->cbAssortment->model();
    const int row = ui->cbAssortment->currentIndex();
    return row < 0 ? QUuid() : model->index(row, 0).data(Orvelo_Assortment::FieldId).toUuid();
}

QUuid GroupMapImportDialog::currentGroupSystemId() const
{
    const int row = ui->cbGroupSystem->currentIndex();
    return row < 0 ? QUuid() : m_groupSystems->idAt(row);
}

void GroupMapImportDialog::on_pbSelectFile_clicked()
{
    // Cancelling returns an empty string and so empties the path field; the import then stops at
    // the test for the csv suffix.
    ui->leImportPath->setText(
        QFileDialog::getOpenFileName(this, tr("Open File"), QStringLiteral("/home"), QStringLiteral("*.csv")));
}

void GroupMapImportDialog::on_pbImport_clicked()
{
    const QString path = ui->leImportPath->text();
    // Only what follows the last dot counts, in any case: "map.CSV" passes, "map.csv.txt" has the
    // suffix "txt" and is refused, and so is an empty path.
    if (QFileInfo(path).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) != 0) {
        QMessageBox::information(this, tr("No file"), tr("Please select a csv file!"));
        return;
    }
    QAbstractButton *checked = ui->bGOptions->checkedButton();
    // The map's default applies when no button is checked, so the import then creates or updates.
    const int option = m_options.value(checked, OV_GroupMapImport::CreateOrUpdate);
    const QUuid groupSystemId = currentGroupSystemId();
    const QUuid assortmentId = currentAssortmentId();
    if (groupSystemId.isNull() || assortmentId.isNull()) {
        QMessageBox::information(this, tr("Missing input"), tr("Please select a groupsystem and an assortment!"));
        return;
    }
    // Only into the assortment's own group system.
    const OV_Result<OV_AssortmentGroupMap::Link> own = OV_AssortmentGroupMap::readGroupSystem(assortmentId);
    // The link is read again because it may have changed in the database since the box was filled.
    // A failed read, a missing link and a link to another group system all stop the import here.
    if (!own || own->outcome != OV_AssortmentGroupMap::Outcome::Linked || own->groupSystemId != groupSystemId) {
        // The message tells the cases apart: it has a text when the read failed, otherwise the
        // general advice to assign a group system is shown.
        const QString problem = own.errorMessage();
        QMessageBox::information(this, tr("No group system"),
                                 problem.isEmpty()
                                     ? tr("This assortment does not have this group system assigned to!\nPlease first "
                                          "assign a group system in the assortment configuration!")
                                     : problem);
        return;
    }
    // All input is taken from the widgets here, in the dialog's thread, and handed to the job as
    // parameters.
    OV_GroupMapImportParams params;
    params.groupSystemId = groupSystemId;
    params.assortmentId = assortmentId;
    params.filePath = path;
    params.option = option;
    params.codecName = ui->cbEncoding->currentText();
    ORV_Db_Controller *controller = ORV_Db_Controller::instance();
    auto *job = new OV_GroupMapImport_Async(params, controller->connection(), controller->clientId());
    // The job runs on a pool thread, so its signals are queued into the dialog's thread, where
    // widgets may be touched. Connecting before the start keeps early signals from being lost.
    connect(job, &OV_GroupMapImport_Async::itemsProcessed, m_progress, &QProgressBar::setValue, Qt::QueuedConnection);
    connect(job, &OV_GroupMapImport_Async::itemsToProcess, m_progress, &QProgressBar::setMaximum, Qt::QueuedConnection);
    connect(job, &OV_GroupMapImport_Async::sendLabelText, ui->labelProgress, &QLabel::setText, Qt::QueuedConnection);
    connect(job, &OV_GroupMapImport_Async::error, this, &GroupMapImportDialog::error, Qt::QueuedConnection);
    connect(job, &OV_GroupMapImport_Async::sendWarnings, this, &GroupMapImportDialog::warnings, Qt::QueuedConnection);
    connect(job, &OV_GroupMapImport_Async::done, this, &GroupMapImportDialog::done, Qt::QueuedConnection);
    // Keeps a second import from being started by the button while this one runs; error and done
    // undo it.
    setRunning(true);
    QThreadPool::globalInstance()->start(job);
}

void GroupMapImportDialog::setRunning(bool running)
{
    ui->pbImport->setEnabled(!running);
    ui->pbCancel->setEnabled(!running);
}

void GroupMapImportDialog::error(const QString &message)
{
    setRunning(false);
    // The dialog stays open after an error, so the progress of the failed run is cleared for the
    // next attempt.
    m_progress->setValue(0);
    ui->labelProgress->clear();
    QMessageBox::critical(this, tr("Error"), message);
}

void GroupMapImportDialog::warnings(const QStringList &warnings)
{
    // An empty list opens no window. Otherwise exec() keeps the window, a local object, alive
    // until the user closes it.
    if (warnings.isEmpty())
        return;
    GroupMapImportWarnings window(warnings, this);
    window.exec();
}

void GroupMapImportDialog::done()
{
    setRunning(false);
    QMessageBox::information(this, tr("Done"), tr("Import finished!"));
    close();
}

void GroupMapImportDialog::on_pbCancel_clicked()
{
    close();
}
