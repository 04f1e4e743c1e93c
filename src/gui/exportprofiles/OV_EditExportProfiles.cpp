/*
 * Shows the export profiles in one table and the entries of the current profile in another, and
 * passes additions, deletions and edits on to the two table models. A change of the current row in
 * the profile table runs currentProfileChanged, which stores the profile id and reloads the
 * entries; a new entry is later attached to that stored id. Buttons, context menus and double
 * clicks end in the same slots, and the slots that write ask mayWrite before they touch a model.
 * Both models report database errors through their error signal to dbError.
 */
#include "gui/exportprofiles/OV_EditExportProfiles.h"

#include "gui/widgets/OV_TextInput.h"
#include "gui/users/OV_RightsGuard.h"
#include "core/items/OV_UuidValue.h"
#include "db/ORV_Db_Controller.h"
#include "db/tables/OV_ExportProfileEntries_DB_Object.h"
#include "db/tables/OV_ExportProfiles_DB_Object.h"
#include "gui/exportprofiles/EditExportProfileEntryDialog.h"
#include "gui/widgets/OV_NewEntryRow.h"
#include "models/OV_ExportProfileModels.h"
#include "profiles/OV_ExportProfile.h"
#include "ui_OV_EditExportProfiles.h"

#include <QAction>
#include <QHeaderView>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMessageBox>

OV_EditExportProfiles::OV_EditExportProfiles(QWidget *parent)
    : QWidget(parent)
    , m_profiles(new OV_ExportProfileModel)
    , m_entries(new OV_ExportProfileEntryModel)
    , ui(new Ui::OV_EditExportProfiles)
{
    // The models are created without a parent in the initialiser list; from here on the widget
    // owns them and deletes them, so the destructor only has to delete ui.
    m_profiles->setParent(this);
    m_entries->setParent(this);
    ui->setupUi(this);
    m_profileMenu = new QMenu(this);
    m_entryMenu = new QMenu(this);
    m_addProfile = new QAction(tr("Add new Profile"), this);
    m_deleteProfile = new QAction(tr("Delete Profile"), this);
    m_addEntry = new QAction(tr("Add new Profile Entry"), this);
    m_deleteEntry = new QAction(tr("Delete Profile Entry"), this);
    m_editEntry = new QAction(tr("Edit Profile Entry"), this);

    OV_NewEntryRow::attachWithButton(ui->tvExportProfiles, ui->btAddProfile, tr("+ New profile"));
    OV_NewEntryRow::attachWithButton(ui->tvExportProfileEntries, ui->btAddProfileEntry, tr("+ New profile entry"));

    ui->tvExportProfiles->setModel(m_profiles);
    // Columns can be hidden only once the model is set, because the header has no sections before
    // that. The hidden columns stay in the model.
    ui->tvExportProfiles->setColumnHidden(1, true);
    ui->tvExportProfiles->setColumnHidden(2, true);
    ui->tvExportProfiles->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_profiles->dbObject = OV_ExportProfiles_DB_Object::instance();
    m_profiles->updateWhereDefId = -1;
    connect(m_profiles, &OV_ExportProfileModel::error, this, &OV_EditExportProfiles::dbError);
    loadProfiles();
    // This has to come after setModel, which gives the view a new selection model; a connection
    // made earlier would hang on the old one. It also comes after loadProfiles, so filling the
    // table does not call currentProfileChanged while the entry model is still without its table.
    connect(ui->tvExportProfiles->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &OV_EditExportProfiles::currentProfileChanged);

    ui->tvExportProfileEntries->setModel(m_entries);
    ui->tvExportProfileEntries->setColumnHidden(1, true);
    m_entries->dbObject = OV_ExportProfileEntries_DB_Object::instance();
    m_entries->setEntryTable(OV_ExportProfileEntries_DB_Object::instance());
    m_entries->updateWhereDefId = -1;
    connect(m_entries, &OV_ExportProfileEntryModel::error, this, &OV_EditExportProfiles::dbError);

    m_profileMenu->addActions({m_addProfile, m_deleteProfile});
    m_entryMenu->addActions({m_addEntry, m_deleteEntry, m_editEntry});
    using Scope = OV_AccessRights::Scope;
    // The guards cover the controls only. The slots are public and can be called without a button,
    // so deleteCurrent, saveEntry and the two add slots ask mayWrite themselves as well.
    OV_RightsGuard::guardWidgets({ui->btAddProfile, ui->btDeleteCurrentProfile, ui->btAddProfileEntry,
                                  ui->btDeleteCurrentProfileEntry},
                                 Scope::ExportSetup);
    // The edit action is not in the list: opening the editor writes nothing, and the right is
    // asked for in saveEntry when the editor saves.
    for (QAction *action : {m_addProfile, m_deleteProfile, m_addEntry, m_deleteEntry})
        OV_RightsGuard::guardAction(action, Scope::ExportSetup);
    OV_RightsGuard::guardView(ui->tvExportProfiles, Scope::ExportSetup);
    OV_RightsGuard::guardView(ui->tvExportProfileEntries, Scope::ExportSetup);
}

bool OV_EditExportProfiles::mayWrite()
{
    return OV_RightsGuard::allowed(this, OV_AccessRights::Scope::ExportSetup);
}

OV_EditExportProfiles::~OV_EditExportProfiles()
{
    delete ui;
}

void OV_EditExportProfiles::loadProfiles()
{
    // One client at a time: the current client's profiles only.
    QList<OrveloItem> rows;
    OV_ExportProfiles_DB_Object::instance()->select(
        rows, {QVariant(ORV_Db_Controller::instance()->clientId())}, OV_ExportProfiles_DB_Object::WhereByClient);
    m_profiles->setItems(rows);
}

void OV_EditExportProfiles::currentProfileChanged(QModelIndex current, QModelIndex)
{
    // The id is taken from column 0 of the row whichever column became current. Without a valid
    // row the id becomes null, which on_btAddProfileEntry_clicked later reads as "no profile
    // selected".
    m_currentProfileId = current.isValid()
                             ? OV_UuidValue::read(current.siblingAtColumn(0).data(int(OV_ExportProfile::FieldId)))
                             : QUuid();
    QList<OrveloItem> rows;
    if (!m_currentProfileId.isNull())
        OV_ExportProfileEntries_DB_Object::instance()->select(rows, {QVariant(m_currentProfileId)}, -1);
    // Runs for a null id too: the list is then empty, so the entries of the profile shown before
    // disappear.
    m_entries->setItems(rows);
}

void OV_EditExportProfiles::dbError(QString error, QString errorDetail, int)
{
    QMessageBox::critical(this, QStringLiteral("dbError"), error + QLatin1Char(' ') + errorDetail, QMessageBox::Ok);
}

QString OV_EditExportProfiles::askName()
{
    return OV_TextInput::getText(this, tr("Get Profile Name"), tr("Profile name:"), QLineEdit::Normal, QString());
}

void OV_EditExportProfiles::on_btAddProfile_clicked()
{
    if (!mayWrite())
        return;
    const QString name = askName();
    if (name.isEmpty())
        return;
    OV_ExportProfile profile;
    // loadProfiles selects by client id, so a profile stored without this value would be missing
    // the next time the list is loaded.
    profile.setValue(int(OV_ExportProfile::FieldClientId), ORV_Db_Controller::instance()->clientId());
    profile.setValue(int(OV_ExportProfile::FieldName), name);
    // The id is made here, so the row has its key before it reaches the model.
    profile.setValue(int(OV_ExportProfile::FieldId), QUuid::createUuid());
    m_profiles->insertRow(999, profile, true);
}

void OV_EditExportProfiles::on_btAddProfileEntry_clicked()
{
    // An entry is found again only through its profile id, so there must be a current profile
    // before a name is asked for.
    if (m_currentProfileId.isNull()) {
        QMessageBox::information(this, tr("No Profile selected"), tr("No Export Profile is selected."), QMessageBox::Ok);
        return;
    }
    if (!mayWrite())
        return;
    const QString name = askName();
    if (name.isEmpty())
        return;
    // The record's defaults are written, so the export reads what the
    // record says of an unset field (the table's defaults differ).
    OV_ExportProfileEntry entry = OV_ExportProfileEntry::withDefaults();
    // These three values are set after withDefaults, so they replace whatever the defaults hold
    // for the same fields.
    entry.setValue(int(OV_ExportProfileEntry::FieldProfileId), m_currentProfileId);
    entry.setValue(int(OV_ExportProfileEntry::FieldName), name);
    entry.setValue(int(OV_ExportProfileEntry::FieldId), QUuid::createUuid());
    m_entries->insertRow(999, entry, true);
}

// Shared by both tables: which table loses a row depends only on the view passed in. The right is
// checked before the question, so a user without it is not asked to confirm something that would
// then be refused.
void OV_EditExportProfiles::deleteCurrent(QTableView *view, const QString &title, const QString &text)
{
    if (!mayWrite())
        return;
    if (QMessageBox::question(this, title, text, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // The row is read after the question has been answered, so it is the view's current row at
    // that moment. It is -1 when the view has no current row, and then nothing is removed.
    const int row = view->currentIndex().row();
    // A failed delete reports through dbError and keeps the row.
    if (row >= 0)
        view->model()->removeRow(row);
}

void OV_EditExportProfiles::on_btDeleteCurrentProfile_clicked()
{
    deleteCurrent(ui->tvExportProfiles, tr("Delete profile?"), tr("Do you want to delete the selected profile?"));
}

void OV_EditExportProfiles::on_btDeleteCurrentProfileEntry_clicked()
{
    deleteCurrent(ui->tvExportProfileEntries, tr("Delete profile entry?"),
                  tr("Do you want to delete the selected profile entry?"));
}

void OV_EditExportProfiles::on_btEditProfileEntry_clicked()
{
    // Without a current row this is -1. The upper bound protects the direct access to rows below.
    const int row = ui->tvExportProfileEntries->currentIndex().row();
    if (row < 0 || row >= m_entries->rowCount())
        return;
    // The editor is not modal: show() returns at once, and several editors can be open side by
    // side. Each works on an entry built from the row, and the model hears of a change only when
    // the dialog emits saveEntry. The dialog deletes itself on closing, so no pointer to it is
    // kept.
    auto *dialog = new EditExportProfileEntryDialog(this, m_assortments);
    connect(dialog, &EditExportProfileEntryDialog::saveEntry, this, &OV_EditExportProfiles::saveEntry);
    dialog->setEntry(OV_ExportProfileEntry(m_entries->rows.at(row)));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    dialog->raise();
}

void OV_EditExportProfiles::on_tvExportProfileEntries_doubleClicked(QModelIndex index)
{
    // The index is only tested for being valid; the row that is edited is the view's current one,
    // which the double click has just made current.
    if (index.isValid())
        on_btEditProfileEntry_clicked();
}

// Called by the signal of an open editor, possibly long after it was opened, so the right is asked
// for again at the time of saving.
void OV_EditExportProfiles::saveEntry(OV_ExportProfileEntry &entry)
{
    if (!mayWrite())
        return;
    m_entries->saveEntry(entry);
}

void OV_EditExportProfiles::on_tvExportProfiles_customContextMenuRequested(QPoint pos)
{
    // exec() waits until the menu closes and returns null when it is dismissed; null equals none
    // of the actions, so nothing happens then.
    const QAction *chosen = m_profileMenu->exec(ui->tvExportProfiles->mapToGlobal(pos));
    if (chosen == m_addProfile)
        on_btAddProfile_clicked();
    else if (chosen == m_deleteProfile)
        on_btDeleteCurrentProfile_clicked();
}

void OV_EditExportProfiles::on_tvExportProfileEntries_customContextMenuRequested(QPoint pos)
{
    const QAction *chosen = m_entryMenu->exec(ui->tvExportProfileEntries->mapToGlobal(pos));
    if (chosen == m_addEntry)
        on_btAddProfileEntry_clicked();
    else if (chosen == m_deleteEntry)
        on_btDeleteCurrentProfileEntry_clicked();
    else if (chosen == m_editEntry)
        on_btEditProfileEntry_clicked();
}
