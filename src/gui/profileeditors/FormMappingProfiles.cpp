/*
 * Runs the window for import profiles: a sorted profile list on one side, the fields and entries
 * of the current profile on the other. Selecting a row leads through currentProfileChanged to
 * reloadEntries, which fills one widget per entry. Field edits travel back through storeField into
 * the list model, while entry edits arrive as signals and are written to the entry table here.
 * m_currentProfileId ties both halves together and is null while no profile is selected. Entry
 * widgets are recycled through m_spareWidgets instead of being deleted, and the write paths ask
 * mayWrite first.
 */
#include "gui/profileeditors/FormMappingProfiles.h"

#include "gui/widgets/OV_TextInput.h"
#include "gui/users/OV_RightsGuard.h"

#include "core/shell/OV_PathSettings.h"
#include "db/tables/OV_ImportProfileEntry_DB_Object.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "gui/dialogs/DialogDatabaseError.h"
#include "gui/profileeditors/FormMappingProfileEntry.h"
#include "gui/widgets/OV_NewEntryRow.h"
#include "import/OV_ImportMappingController.h"
#include "models/OV_MappingController.h"
#include "profiles/OV_ImportProfileStore.h"
#include "profiles/OV_ProfileExchange.h"

#include "ui_FormMappingProfiles.h"

#include <QPushButton>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QSortFilterProxyModel>

#include <algorithm>

namespace {

QFont entryIconFont()
{
    // A local static registers the font once, on the first call. It cannot be a namespace constant
    // like AppTitle, because Qt needs the application object before fonts can be added.
    static const int loaded = QFontDatabase::addApplicationFont(QStringLiteral(":/files/FontAwesome.otf"));
    Q_UNUSED(loaded);
    QFont font(QStringLiteral("FontAwesome"));
    font.setPixelSize(24);
    return font;
}

const QString AppTitle = QStringLiteral("Orvelo® Itemvault");

} // namespace

bool OV_ImportProfileListModel::deleteRow(int row)
{
    // A row still in StateNew is reported as deleted without asking the store.
    if (rows.at(row).state() == OrveloItem::StateNew)
        return true;
    if (const OV_Result<> removed = OV_ImportProfileStore(m_connection).remove(rows.at(row).id()); !removed)
        return reportFailure(removed.errorMessage(), QString());
    return true;
}

FormMappingProfiles::FormMappingProfiles(const ProfileEditorContext &context, QWidget *parent)
    : QWidget(parent), ui(new Ui::FormMappingProfiles), m_context(context), m_profiles(context.connection)
{
    ui->setupUi(this);
    // The window is a dialog: Return in a field must not press a button.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);
    OV_NewEntryRow::attachWithButton(ui->tvImportProfiles, ui->btNewProfile, tr("+ New profile"));
    ui->profileEntryLayout->setAlignment(Qt::AlignTop);
    m_iconFont = entryIconFont();
    // Must be read before the event filter goes in: eventFilter raises the pane's minimum and uses
    // this value as the lower bound, so a later reading could be an already raised one.
    m_leftPaneMinimum = ui->leftPane->minimumWidth();
    ui->leftPane->installEventFilter(this);
    ui->splitter->setSizes({ui->leftPane->minimumWidth(), ui->rightPane->maximumWidth()});

    m_profileTable.setConnection(m_context.connection);
    m_profiles.resetRows(m_profileTable.select(QVariantList()));
    // The model gets the address of the member table, so the table has to stay alive as long as
    // the model uses it.
    m_profiles.dbObject = &m_profileTable;
    connect(&m_profiles, &OV_ItemModelBase::error, this, [this](const QString &text) { error(text, -1); });

    // The proxy only sorts. Indexes from the view belong to it, so they need mapToSource before
    // their row number means anything to m_profiles.
    m_proxy = new QSortFilterProxyModel(this);
    m_proxy->setSourceModel(&m_profiles);
    ui->tvImportProfiles->setModel(m_proxy);
    ui->tvImportProfiles->sortByColumn(0, Qt::AscendingOrder);
    // Has to follow setModel, which gives the view a new selection model, and precede
    // setCurrentIndex below, so that selecting the first row already loads its profile.
    connect(ui->tvImportProfiles->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &FormMappingProfiles::currentProfileChanged);
    ui->edDescription->installEventFilter(this);
    ui->edLogfilePath->setText(OV_PathSettings::instance()->value(OV_PathSettings::LogImportCSV).toString());
    // startImport is an optional callback of the context; without one the button stays off.
    ui->btStartImport->setEnabled(bool(m_context.startImport));
    ui->tvImportProfiles->setCurrentIndex(m_proxy->index(0, 0));
    OV_RightsGuard::guardWidgets({ui->btNewProfile, ui->btDeleteProfile, ui->btImportProfile, ui->edName,
                                  ui->cbProfileActive, ui->edDescription, ui->edImportPath, ui->btSelectImportPath,
                                  ui->edLogfilePath, ui->edSqlFilePath, ui->selectSqlPath_btn, ui->rbBeforeImport,
                                  ui->rbAfterImport, ui->cbPSberechnung, ui->deleteOldPrices_cb,
                                  ui->cbConsistencyCheck, ui->btActivateAll, ui->btDeactibvateAll, ui->btClearAll,
                                  ui->btCreateEntriesFormFiles, ui->btNewProfileentry},
                                 OV_AccessRights::Scope::ImportSetup);
    // A guard cannot see this form switch off a control it already holds
    // off: after each change of the rights (and the guards' turn) the form
    // and its entries apply their own enabling again.
    connect(
        OV_AccessRights::instance(), &OV_AccessRights::changed, this,
        [this] {
            enableSqlChoice();
            reloadEntries();
        },
        Qt::QueuedConnection);
}

// Uses the same scope as the guarded controls. Slots ask again at the moment of writing, so an
// enabled control alone is not enough to change data.
bool FormMappingProfiles::mayWrite()
{
    return OV_RightsGuard::allowed(this, OV_AccessRights::Scope::ImportSetup);
}

FormMappingProfiles::~FormMappingProfiles()
{
    // Frees only the holder of the widget pointers. The widgets themselves, spare entry widgets
    // included, are children of this form and are destroyed by Qt.
    delete ui;
}

// Field ids serve as item data roles, so one index gives access to every field of the profile.
// With no current row the result is an invalid QVariant.
QVariant FormMappingProfiles::currentField(int fieldId) const
{
    return ui->tvImportProfiles->currentIndex().data(fieldId);
}

void FormMappingProfiles::storeField(int fieldId, const QVariant &value)
{
    const QModelIndex current = ui->tvImportProfiles->currentIndex();
    // An unchanged value ends here, before the rights are asked: leaving the description field
    // without an edit neither writes nor triggers a rights check.
    if (!current.isValid() || m_currentProfileId.isNull() || current.data(fieldId) == value)
        return;
    if (!mayWrite())
        return;
    // Writing through the proxy takes the view's index as it is. A changed name may move the row
    // in the sorted list, so don't rely on its row number afterwards.
    m_proxy->setData(current, value, fieldId);
}

// Loads the fields without writing them back: setText and setChecked emit neither textEdited,
// editingFinished nor clicked, the signals the storing slots listen to. Switching a slot to
// textChanged or toggled would make mere selection store values.
void FormMappingProfiles::currentProfileChanged(const QModelIndex &current, const QModelIndex &)
{
    if (!current.isValid()) {
        clearEntryWidgets();
        // The null id makes storeField and the slots that create entries refuse work until a
        // profile is selected again.
        m_currentProfileId = QUuid();
        return;
    }
    showProfileEntries(current.data(OV_ImportProfile::FieldId).toUuid());
    // Keeps the name as loaded, so that on_edName_editingFinished can tell a real rename from a
    // field that was merely left.
    m_acceptedName = current.data(OV_ImportProfile::FieldName).toString();
    ui->edName->setText(m_acceptedName);
    ui->edDescription->setPlainText(current.data(OV_ImportProfile::FieldDescription).toString());
    ui->cbProfileActive->setChecked(current.data(OV_ImportProfile::FieldActive).toBool());
    ui->cbConsistencyCheck->setChecked(current.data(OV_ImportProfile::FieldConsistencyCheck).toBool());
    ui->deleteOldPrices_cb->setChecked(current.data(OV_ImportProfile::FieldDeleteOldPrices).toBool());
    ui->cbPSberechnung->setChecked(current.data(OV_ImportProfile::FieldDataStatusCheck).toBool());
    ui->edImportPath->setText(current.data(OV_ImportProfile::FieldImportPath).toString());
    ui->edSqlFilePath->setText(current.data(OV_ImportProfile::FieldSqlfilePath).toString());
    if (ui->edSqlFilePath->text().isEmpty()) {
        ui->rbBeforeImport->setChecked(false);
        ui->rbAfterImport->setChecked(false);
    } else {
        const int execution = current.data(OV_ImportProfile::FieldSqlExecution).toInt();
        // These numbers match what the two radio button slots store: 1 runs the SQL file before
        // the import, 2 after it.
        if (execution == 1 || execution == 2) {
            ui->rbBeforeImport->setChecked(execution == 1);
            ui->rbAfterImport->setChecked(execution == 2);
        }
    }
    enableSqlChoice();
}

// The choice between before and after is available only with a file path. It is also reapplied
// after a change of rights, since a guard may have switched the buttons on for a profile without a
// file.
void FormMappingProfiles::enableSqlChoice()
{
    const bool on = !ui->edSqlFilePath->text().isEmpty();
    ui->rbBeforeImport->setEnabled(on);
    ui->rbAfterImport->setEnabled(on);
}

void FormMappingProfiles::showProfileEntries(const QUuid &id)
{
    // Selecting the profile already shown keeps its widgets. Code that needs fresh data for the
    // same profile must call reloadEntries directly.
    if (id == m_currentProfileId)
        return;
    m_currentProfileId = id;
    reloadEntries();
}

// Rebuilds the entry list from the database, so it also discards whatever the widgets show but the
// table doesn't hold.
void FormMappingProfiles::reloadEntries()
{
    clearEntryWidgets();
    OV_ImportProfileEntry_DB_Object table;
    table.setConnection(m_context.connection);
    QList<OV_ImportProfileEntry> entries = table.select({QVariant(m_currentProfileId)});
    // Stable, so entries that compare equal keep the order in which the table returned them.
    std::stable_sort(entries.begin(), entries.end());
    for (const OV_ImportProfileEntry &entry : std::as_const(entries))
        addEntryWidget(entry);
}

// Hides the widgets and keeps them for reuse. Deleting them here would be dangerous: reloadEntries
// can run inside a signal sent by one of these widgets, which must still exist when the call
// returns to it.
void FormMappingProfiles::clearEntryWidgets()
{
    for (FormMappingProfileEntry *widget : std::as_const(m_entryWidgets)) {
        ui->profileEntryLayout->removeWidget(widget);
        widget->hide();
        m_spareWidgets.append(widget);
    }
    m_entryWidgets.clear();
}

// Changes m_entryWidgets, so a caller that loops over the widgets has to loop over a copy. The
// widget keeps its entry until the next setEntry, which lets deleteEntry read it afterwards.
void FormMappingProfiles::takeOutWidget(FormMappingProfileEntry *widget)
{
    ui->profileEntryLayout->removeWidget(widget);
    widget->hide();
    m_entryWidgets.removeOne(widget);
    m_spareWidgets.append(widget);
}

void FormMappingProfiles::addEntryWidget(const OV_ImportProfileEntry &entry)
{
    // Spares are taken from the front and returned at the back. With no other spares, widgets A, B
    // and C come back in that order on a reload, and A receives the first entry.
    FormMappingProfileEntry *widget = m_spareWidgets.isEmpty() ? nullptr : m_spareWidgets.takeFirst();
    if (!widget) {
        widget = new FormMappingProfileEntry(m_context, m_iconFont, this);
        // Connected once, at creation. A reused widget keeps its connections; connecting it again
        // would run each slot twice per signal.
        connect(widget, &FormMappingProfileEntry::entryChanged, this, &FormMappingProfiles::importProfileEntryChanged);
        connect(widget, &FormMappingProfileEntry::createMapping, this, &FormMappingProfiles::createMapping);
        connect(widget, &FormMappingProfileEntry::deleteMapping, this, &FormMappingProfiles::deleteMapping);
        connect(widget, &FormMappingProfileEntry::editMapping, this, &FormMappingProfiles::editMapping);
        connect(widget, &FormMappingProfileEntry::duplicateMapping, this, &FormMappingProfiles::duplicateMapping);
        connect(widget, &FormMappingProfileEntry::deleteEntry, this, &FormMappingProfiles::deleteEntry);
        connect(widget, &FormMappingProfileEntry::duplicateEntry, this, &FormMappingProfiles::duplicateEntry);
    }
    widget->setEntry(entry);
    // Layout and m_entryWidgets are both extended at the end, which keeps their order the same.
    // Sorting is left to reloadEntries.
    ui->profileEntryLayout->addWidget(widget, 0, Qt::AlignTop);
    widget->show();
    m_entryWidgets.append(widget);
}

// Reaches only entries that are on display; for an id of another profile nothing happens.
void FormMappingProfiles::setEntryMapping(const QUuid &entryId, const QUuid &mappingId)
{
    for (FormMappingProfileEntry *widget : std::as_const(m_entryWidgets)) {
        if (widget->currentEntry().id() == entryId)
            widget->selectMapping(mappingId);
    }
}

// Compares exactly and with case, so "Daily" and "daily" count as two names. It looks at the
// loaded rows, not the database, and includes the current profile, which is why a rename first
// checks for unchanged text.
bool FormMappingProfiles::isProfileNameFree(const QString &name) const
{
    for (const OV_ImportProfile &profile : m_profiles.rows) {
        if (profile.name() == name)
            return false;
    }
    return true;
}

void FormMappingProfiles::on_edName_editingFinished()
{
    const QString text = ui->edName->text();
    if (text == m_acceptedName || m_currentProfileId.isNull())
        return;
    if (!isProfileNameFree(text)) {
        QMessageBox::critical(this, AppTitle, tr("Profile name already exists. Please choose another Profile name."),
                              QMessageBox::Yes);
        // m_acceptedName stays as it was, so the refused text is checked again the next time
        // editing finishes.
        return;
    }
    storeField(OV_ImportProfile::FieldName, text);
    m_acceptedName = text;
}

bool FormMappingProfiles::eventFilter(QObject *watched, QEvent *event)
{
    // A multi-line text field has no editingFinished signal, so losing the focus takes its place.
    // The event is still passed on below.
    if (watched == ui->edDescription && event->type() == QEvent::FocusOut)
        storeField(OV_ImportProfile::FieldDescription, ui->edDescription->toPlainText());
    // The pane's fixed minimum must not clip the buttons above the list,
    // whatever font the window gets.
    if (watched == ui->leftPane && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show))
        ui->leftPane->setMinimumWidth(qMax(m_leftPaneMinimum, ui->leftLayout->minimumSize().width()));
    return QWidget::eventFilter(watched, event);
}

// Stores on each edit by the user, not only when the field is left.
void FormMappingProfiles::on_edImportPath_textEdited(const QString &text)
{
    storeField(OV_ImportProfile::FieldImportPath, text);
}

void FormMappingProfiles::on_btSelectImportPath_clicked()
{
    const QString folder = QFileDialog::getExistingDirectory(this, tr("Select import path"), ui->edImportPath->text(),
                                                             QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return;
    ui->edImportPath->setText(folder);
    // setText does not emit textEdited, so the chosen folder has to be stored here.
    storeField(OV_ImportProfile::FieldImportPath, folder);
}

void FormMappingProfiles::on_edLogfilePath_editingFinished()
{
    storeField(OV_ImportProfile::FieldLogfilePath, ui->edLogfilePath->text());
}

void FormMappingProfiles::on_edSqlFilePath_editingFinished()
{
    storeField(OV_ImportProfile::FieldSqlfilePath, ui->edSqlFilePath->text());
    ui->rbBeforeImport->setChecked(false);
    ui->rbAfterImport->setChecked(false);
    enableSqlChoice();
}

void FormMappingProfiles::on_selectSqlPath_btn_clicked()
{
    const QStringList files = QFileDialog::getOpenFileNames(this, tr("Select sql file path"), ui->edSqlFilePath->text(),
                                                            tr("SQL file (*.sql)"));
    // Cancel changes nothing.
    if (files.isEmpty())
        return;
    // The dialog lets the user mark several files, but only the first is used.
    ui->edSqlFilePath->setText(files.first());
    // Setting the text by code emits no editingFinished, hence the direct call, which stores the
    // path and resets the choice below it.
    on_edSqlFilePath_editingFinished();
}

void FormMappingProfiles::on_rbBeforeImport_clicked()
{
    ui->rbAfterImport->setChecked(false);
    ui->rbBeforeImport->setChecked(true);
    storeField(OV_ImportProfile::FieldSqlExecution, 1);
}

void FormMappingProfiles::on_rbAfterImport_clicked()
{
    ui->rbBeforeImport->setChecked(false);
    ui->rbAfterImport->setChecked(true);
    storeField(OV_ImportProfile::FieldSqlExecution, 2);
}

void FormMappingProfiles::on_cbProfileActive_clicked()
{
    storeField(OV_ImportProfile::FieldActive, ui->cbProfileActive->isChecked());
}

void FormMappingProfiles::on_cbConsistencyCheck_clicked()
{
    storeField(OV_ImportProfile::FieldConsistencyCheck, ui->cbConsistencyCheck->isChecked());
}

void FormMappingProfiles::on_deleteOldPrices_cb_clicked()
{
    storeField(OV_ImportProfile::FieldDeleteOldPrices, ui->deleteOldPrices_cb->isChecked());
}

void FormMappingProfiles::on_cbPSberechnung_clicked()
{
    storeField(OV_ImportProfile::FieldDataStatusCheck, ui->cbPSberechnung->isChecked());
}

// Shared by the button and the context menu, which differ only in their texts. The rights come
// first, so nobody types a name that could not be stored.
void FormMappingProfiles::newProfile(const QString &label, const QString &takenTitle, const QString &takenText,
                                     bool yesButton)
{
    if (!mayWrite())
        return;
    const QString name = OV_TextInput::getText(this, tr("Enter profile name"), label);
    if (name.isEmpty())
        return;
    if (!isProfileNameFree(name)) {
        QMessageBox::critical(this, takenTitle, takenText, yesButton ? QMessageBox::Yes : QMessageBox::Ok);
        return;
    }
    OV_ImportProfile profile;
    // The id is made here, so the profile has its key before it enters the model.
    profile.setId(QUuid::createUuid());
    profile.setImportTrigger(OV_ImportProfile::TriggerManual);
    profile.setName(name);
    m_profiles.insertRow(9999, profile, true);
}

void FormMappingProfiles::on_btNewProfile_clicked()
{
    newProfile(tr("profile name: "), AppTitle, tr("Profile name already exists.\nPlease choose another profile name."),
               false);
}

void FormMappingProfiles::deleteCurrentProfile()
{
    // Mapping an invalid index gives an invalid one, so having no selection ends quietly below.
    // The mapping matters because of the sorting: the top row of the view may be row 4 of
    // m_profiles, and removing row 0 would hit another profile.
    const QModelIndex source = m_proxy->mapToSource(ui->tvImportProfiles->currentIndex());
    if (!source.isValid() || !mayWrite())
        return;
    if (QMessageBox::question(this, tr("Orvelo Itemvault - Edit Profile"),
                              tr("Do you really want to delete the selected profile?"),
                              QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // A failed delete keeps the row (the model reports why).
    m_profiles.removeRow(source.row());
}

void FormMappingProfiles::on_btDeleteProfile_clicked()
{
    deleteCurrentProfile();
}

// Both actions work on profiles. The position only places the menu; deleting applies to the
// current row.
void FormMappingProfiles::on_tvImportProfiles_customContextMenuRequested(const QPoint &pos)
{
    QMenu menu(this);
    QAction *remove = menu.addAction(tr("Delete mapping"));
    QAction *add = menu.addAction(tr("Add mapping"));
    OV_RightsGuard::guardAction(remove, OV_AccessRights::Scope::ImportSetup);
    OV_RightsGuard::guardAction(add, OV_AccessRights::Scope::ImportSetup);
    // Returns null when the menu is closed without a choice, which matches neither branch.
    QAction *chosen = menu.exec(ui->tvImportProfiles->viewport()->mapToGlobal(pos));
    if (chosen == remove)
        deleteCurrentProfile();
    else if (chosen == add)
        newProfile(tr("Profile name: "), tr("Profile already exists"),
                   tr("Profile name already exists. Please choose a different profile name."), true);
}

// Writes to the table first and adds the widget only on success, so no entry is shown that was not
// stored. The new widget goes to the end, whatever its sequence, until the next reload sorts it
// in.
bool FormMappingProfiles::insertEntry(const OV_ImportProfileEntry &entry)
{
    if (!mayWrite())
        return false;
    OV_ImportProfileEntry_DB_Object table;
    table.setConnection(m_context.connection);
    if (!table.insertItem(entry)) {
        QMessageBox::critical(this, tr("Error"), tr("Error : %1").arg(table.lastError()));
        return false;
    }
    addEntryWidget(entry);
    return true;
}

void FormMappingProfiles::on_btNewProfileentry_clicked()
{
    if (m_currentProfileId.isNull()) {
        QMessageBox::critical(this, tr("Error"), tr("Please select a profile."));
        return;
    }
    const QUuid pool = poolForNewEntries();
    // The user has already been told why by poolForNewEntries.
    if (pool.isNull())
        return;
    OV_ImportProfileEntry entry;
    entry.setId(QUuid::createUuid());
    entry.setProfileId(m_currentProfileId);
    entry.setAssortmentId(pool);
    insertEntry(entry);
}

// Returns the pool assortment of the client, or null after showing the error, so callers simply
// stop.
QUuid FormMappingProfiles::poolForNewEntries()
{
    Orvelo_Assortment_Db_Object assortments;
    assortments.setConnection(m_context.connection);
    const QUuid pool = assortments.poolAssortmentId(m_context.clientId);
    if (pool.isNull())
        QMessageBox::critical(this, tr("Error"),
                              tr("The client has no article pool (assortment \"POOL\"): no entry was created."));
    return pool;
}

void FormMappingProfiles::on_btCreateEntriesFormFiles_clicked()
{
    if (m_currentProfileId.isNull()) {
        QMessageBox::critical(this, tr("Error"), tr("Please select a profile."));
        return;
    }
    const QUuid pool = poolForNewEntries();
    if (pool.isNull())
        return;
    // Cancelling gives an empty list, and the loop below then creates nothing.
    const QStringList files = QFileDialog::getOpenFileNames(this);
    for (int i = 0; i < files.size(); ++i) {
        const QFileInfo info(files.at(i));
        OV_ImportProfileEntry entry;
        entry.setId(QUuid::createUuid());
        entry.setProfileId(m_currentProfileId);
        // Each file becomes one entry that matches exactly its name. Choosing /in/a.csv and
        // /in/b.csv gives the patterns a.csv and b.csv, both with the folder /in, and the
        // sequences 0 and 1.
        entry.setWildcard(info.fileName());
        entry.setImportPath(info.absolutePath());
        entry.setAssortmentId(pool);
        entry.setSequence(i);
        // Stops at the first failure, so one cause doesn't bring up a message per file. Entries
        // inserted before it remain.
        if (!insertEntry(entry))
            return;
    }
}

void FormMappingProfiles::duplicateEntry(FormMappingProfileEntry *widget)
{
    OV_ImportProfileEntry copy = widget->currentEntry();
    // Comes before the setters, so that the new ids are set on a copy already separated from the
    // entry the widget holds.
    copy.detach();
    copy.setProfileId(m_currentProfileId);
    copy.setId(QUuid::createUuid());
    insertEntry(copy);
}

void FormMappingProfiles::deleteEntry(FormMappingProfileEntry *widget)
{
    if (!mayWrite())
        return;
    if (QMessageBox::warning(this, tr("Delete entry"), tr("Do you really want to delete this entry?"),
                             QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // The question runs its own event loop, in which a change of rights can reload the entries. A
    // widget that has meanwhile become a spare is left alone.
    if (!m_entryWidgets.contains(widget))
        return;
    takeOutWidget(widget);
    OV_ImportProfileEntry_DB_Object table;
    table.setConnection(m_context.connection);
    if (!table.deleteRecords(widget->currentEntry()))
        QMessageBox::critical(this, tr("error"), tr("Failed deleting the mapping entry, error: %1").arg(table.lastError()));
}

void FormMappingProfiles::on_btClearAll_clicked()
{
    if (m_entryWidgets.isEmpty() || !mayWrite())
        return;
    if (QMessageBox::question(this, tr("Clear all"), tr("Do you really want to delete all entries of this profile?"),
                              QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    OV_ImportProfileEntry_DB_Object table;
    table.setConnection(m_context.connection);
    QStringList failures;
    // Loops over a copy because takeOutWidget removes from m_entryWidgets. If 2 of 5 deletions
    // fail, 3 widgets disappear, 2 stay, and a single message lists both errors.
    for (FormMappingProfileEntry *widget : QList<FormMappingProfileEntry *>(m_entryWidgets)) {
        if (table.deleteRecords(widget->currentEntry()))
            takeOutWidget(widget);
        else
            failures.append(table.lastError());
    }
    if (!failures.isEmpty())
        QMessageBox::critical(this, tr("error"),
                              tr("Failed deleting %n entries, error: %1", nullptr, int(failures.size()))
                                  .arg(failures.join(QLatin1Char('\n'))));
}

void FormMappingProfiles::on_btActivateAll_clicked()
{
    // Works on a copy: a change announced by a widget can end in reloadEntries, which empties and
    // refills m_entryWidgets. The copied pointers stay valid because widgets are never deleted
    // there.
    for (FormMappingProfileEntry *widget : QList<FormMappingProfileEntry *>(m_entryWidgets))
        widget->setActive(true);
}

void FormMappingProfiles::on_btDeactibvateAll_clicked()
{
    for (FormMappingProfileEntry *widget : QList<FormMappingProfileEntry *>(m_entryWidgets))
        widget->setActive(false);
}

// The entry is a reference into the sending widget, not a copy.
void FormMappingProfiles::importProfileEntryChanged(OV_ImportProfileEntry &entry, bool sequenceChanged)
{
    if (!mayWrite()) {
        // The entries show what is stored again.
        reloadEntries();
        return;
    }
    OV_ImportProfileEntry_DB_Object table;
    table.setConnection(m_context.connection);
    if (!table.update(QList<OV_ImportProfileEntry>{entry})) {
        QMessageBox::critical(this, tr("Error"), tr("Can not save data , error : %1").arg(table.lastError()));
        return;
    }
    // Only a new sequence can change the order, so other edits leave the widgets in place. Don't
    // read entry after the reload: its widget may by then hold a different one.
    if (sequenceChanged)
        reloadEntries();
}

void FormMappingProfiles::startImport(const QUuid &profileId)
{
    // Calling an empty callback would throw, so it is tested along with the id.
    if (m_context.startImport && !profileId.isNull())
        m_context.startImport(profileId);
}

void FormMappingProfiles::on_btStartImport_clicked()
{
    startImport(m_currentProfileId);
}

// The number is ignored; it only completes the signature.
void FormMappingProfiles::error(QString sError, int)
{
    QMessageBox::critical(this, tr("error"), tr("General error: %1").arg(sError));
}

void FormMappingProfiles::on_pushButton_clicked()
{
    close();
}

void FormMappingProfiles::on_btExportProfile_clicked()
{
    if (m_currentProfileId.isNull())
        return;
    const QString file =
        QFileDialog::getSaveFileName(this, tr("Export Profile"), QStringLiteral("importprofiles.json"));
    if (file.isEmpty())
        return;
    // The result may be dereferenced only when it tests true; otherwise it carries the error used
    // for the message.
    const OV_Result<OV_ProfileExchange::Done> exported
        = OV_ProfileExchange(m_context.connection).exportProfile(m_currentProfileId, file);
    if (exported)
        QMessageBox::information(this, exported->title, exported->message);
    else
        QMessageBox::critical(this, OV_ProfileExchange::failureTitle(exported.error()), exported.errorMessage());
}

void FormMappingProfiles::on_btImportProfile_clicked()
{
    if (!mayWrite())
        return;
    const QString file = QFileDialog::getOpenFileName(this, tr("Import Mapping Definition"));
    if (file.isEmpty())
        return;
    // Passed to importProfile to let the user settle a name clash.
    const auto ask = [this](const QString &name) {
        const QMessageBox::StandardButton answer = QMessageBox::question(
            this, tr("Constraint already exists"),
            tr("The constraint \"%1\" already exists with a different definition.\n\n"
               "Yes: import the constraint of the file under a new name\n"
               "No: use the existing constraint\nCancel: cancel the import")
                .arg(name),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
        if (answer == QMessageBox::Yes)
            return OV_ProfileExchange::Clash::NewName;
        // Anything but Yes or No cancels, including closing the box with Escape.
        return answer == QMessageBox::No ? OV_ProfileExchange::Clash::UseExisting : OV_ProfileExchange::Clash::Cancel;
    };
    const OV_Result<OV_ProfileExchange::Done> imported
        = OV_ProfileExchange(m_context.connection).importProfile(file, m_context.clientId, ask);
    if (!imported) {
        const OV_Error &error = imported.error();
        // The user cancelled on purpose, so no message follows.
        if (error.code() == OV_ProfileExchange::Cancelled)
            return;
        // An error with detail goes to the database error dialog, which gets both texts; one
        // without needs only a plain message.
        if (error.detail().isEmpty())
            QMessageBox::critical(this, OV_ProfileExchange::failureTitle(error), error.message());
        else
            DialogDatabaseError::showError(this, error.message(), error.detail());
        return;
    }
    // The order counts: profiles, mappings and assortments are refreshed before the imported
    // profile is selected, because the selection fills entry widgets that refer to them.
    m_profiles.resetRows(m_profileTable.select(QVariantList()));
    if (m_context.mappingController)
        m_context.mappingController->dbConnected();
    OV_ImportMappingController::instance()->dbConnected();
    if (m_context.reloadAssortments)
        m_context.reloadAssortments();
    // Searches the proxy, since the view needs its indexes and the sorting decides where the new
    // profile lands. Making it current loads its fields and entries.
    for (int row = 0; row < m_proxy->rowCount(); ++row) {
        const QModelIndex index = m_proxy->index(row, 0);
        if (index.data(OV_ImportProfile::FieldId).toUuid() == imported->profileId)
            ui->tvImportProfiles->setCurrentIndex(index);
    }
    QMessageBox::information(this, imported->title, imported->message);
}
