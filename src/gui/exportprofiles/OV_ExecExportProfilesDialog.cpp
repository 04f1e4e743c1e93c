/*
 * Lists the profiles of one client with their entries and starts the export of the chosen profile.
 * Both lists are read through table objects bound to the connection given to the constructor and
 * copied into item models, so the views do not write to the database. The profile id travels as
 * IdRole data on the name cell, from where the selection handler and the start button read it.
 * Starting runs the media checks first, then hands the profile to the controller and follows the
 * returned job in a progress dialog.
 */
#include "gui/exportprofiles/OV_ExecExportProfilesDialog.h"

#include "core/items/OV_UuidValue.h"
#include "core/items/OrveloItem.h"
#include "core/shell/OV_PathSettings.h"
#include "db/tables/OV_ExportProfileEntries_DB_Object.h"
#include "db/tables/OV_ExportProfiles_DB_Object.h"
#include "export/OV_ExportProfileController.h"
#include "gui/exportprofiles/ExportProgressDialog.h"
#include "gui/mediacheck/OV_MediaCheckRun.h"
#include "profiles/OV_ExportProfileEntry.h"

#include "ui_OV_ExecExportProfilesDialog.h"

#include <QHeaderView>
#include <QMessageBox>
#include <QStandardItemModel>

namespace {
namespace execexport {

using Profiles = OV_ExportProfiles_DB_Object;
using Entries = OV_ExportProfileEntries_DB_Object;

// Stores the value as display data in its own type. The item has no owner until appendRow hands it
// to a model.
QStandardItem *cell(const QVariant &value)
{
    auto *item = new QStandardItem;
    item->setData(value, Qt::DisplayRole);
    return item;
}

QString dateText(const QDateTime &time)
{
    // A date that was not set gives an empty cell instead of the text of an invalid date.
    return time.isValid() ? QLocale().toString(time, QLocale::ShortFormat) : QString();
}

} // namespace execexport
} // namespace

OV_ExecExportProfilesDialog::OV_ExecExportProfilesDialog(OV_ExportProfileController *controller,
                                                         const Orvelo_DB_Connection &connection,
                                                         const QUuid &clientId, QWidget *parent)
    : QDialog(parent)
    , m_profiles(new QStandardItemModel(0, 3, this))
    , m_entries(new QStandardItemModel(0, 5, this))
    , ui(new Ui::OV_ExportProfiles)
    , m_controller(controller)
    , m_connection(connection)
    , m_clientId(clientId)
{
    ui->setupUi(this);
    m_profiles->setHorizontalHeaderLabels({tr("Profile name"), tr("Id"), tr("Client Id")});
    m_entries->setHorizontalHeaderLabels(
        {tr("Entry name"), tr("Id"), tr("Export state"), tr("Last Exportdate"), tr("Last Mediaexportdate")});
    const OV_PathSettings *paths = OV_PathSettings::instance();
    // The three folders are only shown: nothing in this class reads the edits back or writes them
    // to the path settings.
    ui->edExportOutputDir->setText(paths->value(OV_PathSettings::IvuExport).toString());
    ui->edCookieOutputDir->setText(paths->value(OV_PathSettings::IvuCookie).toString());
    ui->edLogfileDir->setText(paths->value(OV_PathSettings::LogExportXML).toString());

    ui->tvExportProfiles->setModel(m_profiles);
    ui->tvExportProfiles->hideColumn(1);
    ui->tvExportProfiles->hideColumn(2);
    ui->tvExportProfiles->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    loadProfiles();
    // setModel has replaced the selection model above, so the connection can be made only now. As
    // loadProfiles has already run, filling the list does not trigger the handler.
    connect(ui->tvExportProfiles->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &OV_ExecExportProfilesDialog::currentProfileChanged);
    ui->tvExportProfileEntries->setModel(m_entries);
    ui->tvExportProfileEntries->hideColumn(1);
    ui->tvExportProfileEntries->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ui->tvExportProfileEntries->horizontalHeader()->setStretchLastSection(true);
}

OV_ExecExportProfilesDialog::~OV_ExecExportProfilesDialog()
{
    delete ui;
}

void OV_ExecExportProfilesDialog::loadProfiles()
{
    using execexport::Profiles;
    // A table object of its own is used instead of a shared instance, because it is bound to this
    // dialog's connection. The connection must be set before select.
    Profiles table;
    table.setConnection(m_connection);
    QList<OrveloItem> rows;
    // No condition is passed, so the choice by client happens in the loop below.
    table.select(rows, {});
    // removeRows is used because clear() would also throw away the column headers set in the
    // constructor.
    m_profiles->removeRows(0, m_profiles->rowCount());
    for (const OrveloItem &row : std::as_const(rows)) {
        // One client at a time: another client's profiles are not run here.
        if (OV_UuidValue::read(row.value(Profiles::FieldClientId)) != m_clientId)
            continue;
        const QUuid id = OV_UuidValue::read(row.value(Profiles::FieldId));
        QStandardItem *name = execexport::cell(row.value(Profiles::FieldName).toString());
        // Only the name cell in column 0 carries the id as a QUuid; the hidden column 1 holds it
        // as text. Code that needs the id therefore goes to column 0 of the row.
        name->setData(id, IdRole);
        m_profiles->appendRow(
            {name, execexport::cell(id.toString()), execexport::cell(m_clientId.toString())});
    }
}

QList<OrveloItem> OV_ExecExportProfilesDialog::entriesOf(const QUuid &profileId) const
{
    execexport::Entries table;
    table.setConnection(m_connection);
    QList<OrveloItem> rows;
    // A null id runs no query and returns an empty list, which is how the entry table is emptied
    // when no profile is current.
    if (!profileId.isNull())
        table.select(rows, {profileId});
    return rows;
}

void OV_ExecExportProfilesDialog::currentProfileChanged(const QModelIndex &current, const QModelIndex &previous)
{
    Q_UNUSED(previous)
    m_profileId = current.isValid() ? m_profiles->index(current.row(), 0).data(IdRole).toUuid() : QUuid();
    m_entries->removeRows(0, m_entries->rowCount());
    for (const OrveloItem &row : entriesOf(m_profileId)) {
        const OV_ExportProfileEntry entry(row);
        // The order of the cells must match the five header labels from the constructor, and
        // column 1, the id, is the one hidden there.
        m_entries->appendRow({execexport::cell(entry.name()),
                              execexport::cell(OV_UuidValue::read(row.value(execexport::Entries::FieldId)).toString()),
                              execexport::cell(OV_ExportProfileEntry::exportStateName(entry.exportState())),
                              execexport::cell(execexport::dateText(entry.lastExportDate())),
                              execexport::cell(execexport::dateText(
                                  row.value(execexport::Entries::FieldLastMediaExportDate).toDateTime()))});
    }
}

void OV_ExecExportProfilesDialog::runMediaChecks(const QList<OrveloItem> &entries)
{
    using execexport::Entries;
    // What a check returns is not looked at here, so the following entries and the export itself
    // go ahead whatever its outcome.
    for (const OrveloItem &entry : entries) {
        if (!entry.value(Entries::FieldCheckChangedMedia).toBool())
            continue;
        OV_MediaCheckOptions options;
        // Media of deleted products only when the entry exports them.
        options.deletedArticles = !entry.value(Entries::FieldExportDeletedArticlesMedia).toBool();
        options.downloadUrl = entry.value(Entries::FieldDownloadUrl).toBool();
        options.downloadNotUrl = entry.value(Entries::FieldDownloadNotUrl).toBool();
        OV_MediaCheckRun::run(this, options, m_connection, m_clientId, windowTitle(),
                              tr("Checking media of %1 ...").arg(OV_ExportProfileEntry(entry).name()));
    }
}

void OV_ExecExportProfilesDialog::on_btStartExport_clicked()
{
    const QModelIndex current = ui->tvExportProfiles->currentIndex();
    if (!current.isValid()) {
        QMessageBox::warning(this, tr("Multiple publishing"), tr("No Profile was selected. Please select one!!!"),
                             QMessageBox::Ok);
        return;
    }
    // The id comes from the row that is current now, read from column 0 because the current index
    // may lie in another column.
    const QUuid profileId = m_profiles->index(current.row(), 0).data(IdRole).toUuid();
    // The entries are read again from the database, so options changed since the table was filled
    // count. The checks must come before startExport, as the export is meant to follow them.
    runMediaChecks(entriesOf(profileId));
    // The controller is held by a QPointer, which turns null when the controller is destroyed. It
    // is tested after the checks, so these run even without a controller.
    if (!m_controller)
        return;
    const QUuid jobId = m_controller->startExport(profileId);
    // A null job id means there is no job to follow, so no progress dialog opens.
    if (jobId.isNull())
        return;
    auto *progress = new ExportProgressDialog(m_controller, this);
    progress->setAttribute(Qt::WA_DeleteOnClose);
    progress->setWindowFlags(Qt::Window);
    // The job has to be set before exec(), which returns only when the dialog is closed. With
    // WA_DeleteOnClose the dialog is gone by then, so the pointer must not be used afterwards.
    progress->setJob(jobId);
    progress->exec();
}

void OV_ExecExportProfilesDialog::on_btClose_clicked()
{
    close();
}
