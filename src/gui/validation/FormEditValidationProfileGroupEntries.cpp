/*
 * Manages validation profiles, groups and the checks in a group through three linked tables, and
 * runs a profile against an assortment. Each table shows a sorting proxy over its own model, so a
 * view index has to be mapped to the source before the model is asked, and a source row mapped
 * back before it is selected. Control flows downwards: the current profile is handed to the group
 * model, and the current group decides which checks are loaded. The models share one store,
 * created in setSources, which has to be called before they can load or write. Buttons and context
 * menus end in the same add and delete methods. Import reloads the tables, while validation
 * collects its findings and shows them in a window.
 */
#include "gui/validation/FormEditValidationProfileGroupEntries.h"

#include "gui/widgets/OV_TextInput.h"
#include "core/Uuid.h"
#include "core/shell/OV_PathSettings.h"
#include "gui/validation/EditValidationEntryDialog.h"
#include "gui/validation/FormEditValidationEntries.h"
#include "gui/validation/OV_ValidationRunProgress.h"
#include "gui/validation/ValidationErrorDialog.h"
#include "ui_FormEditValidationProfileGroupEntries.h"
#include "validation/OV_ValidationDefEntryModel.h"
#include "validation/OV_ValidationGroupModel.h"
#include "validation/OV_ValidationProfileEntryModel.h"
#include "validation/OV_ValidationProfileFile.h"
#include "validation/OV_ValidationStore.h"

#include <QAction>
#include <QDateTime>
#include <QDebug>
#include <QFileDialog>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMessageBox>
#include <QSortFilterProxyModel>

FormEditValidationProfileGroupEntries::FormEditValidationProfileGroupEntries(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::FormEditValidationProfileGroupEntries>())
    , m_profileModel(new OV_ValidationProfileEntryModel(this))
    , m_groupModel(new OV_ValidationGroupModel(this))
    , m_entryModel(new OV_ValidationDefEntryModel(this))
    , m_profileProxy(new QSortFilterProxyModel(this))
    , m_groupProxy(new QSortFilterProxyModel(this))
    , m_entryProxy(new QSortFilterProxyModel(this))
    , m_deleteAction(new QAction(tr("Delete Entry"), this))
    , m_addAction(new QAction(tr("Add Entry"), this))
{
    ui->setupUi(this);
    ui->splitter->setSizes({ui->widget_3->minimumWidth(), ui->widget_2->maximumWidth()});

    m_profileProxy->setSourceModel(m_profileModel);
    ui->tvValidationProfiles->setModel(m_profileProxy);
    ui->tvValidationProfiles->setSortingEnabled(true);
    ui->tvValidationProfiles->sortByColumn(0, Qt::AscendingOrder);
    // A view gets its selection model together with its model, so this connection must come after
    // setModel. The same holds for the groups below.
    connect(ui->tvValidationProfiles->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &FormEditValidationProfileGroupEntries::currentProfileChanged);
    connect(m_profileModel, &OV_ValidationProfileEntryModel::noValidMail, this,
            &FormEditValidationProfileGroupEntries::noValidMail);
    connect(m_profileModel, &OV_ItemModelBase::error, this, &FormEditValidationProfileGroupEntries::dbError);

    m_groupProxy->setSourceModel(m_groupModel);
    ui->tvGroups->setModel(m_groupProxy);
    ui->tvGroups->setSortingEnabled(true);
    // Groups are sorted by column 1, the column deleteGroupEntry reads the name from.
    ui->tvGroups->sortByColumn(1, Qt::AscendingOrder);
    ui->tvGroups->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->tvGroups, &QWidget::customContextMenuRequested, this,
            &FormEditValidationProfileGroupEntries::showGroupContextMenu);
    connect(ui->tvGroups->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &FormEditValidationProfileGroupEntries::currentGroupChanged);
    connect(m_groupModel, &OV_ItemModelBase::error, this, &FormEditValidationProfileGroupEntries::error);

    m_entryProxy->setSourceModel(m_entryModel);
    ui->tvValidationDefEntries->setModel(m_entryProxy);
    ui->tvValidationDefEntries->setSortingEnabled(true);
    ui->tvValidationDefEntries->sortByColumn(0, Qt::AscendingOrder);
    ui->tvValidationDefEntries->setContextMenuPolicy(Qt::CustomContextMenu);
    // Leaves only the platform's edit key to start editing in the cell, because a double click
    // opens the full editor dialog instead.
    ui->tvValidationDefEntries->setEditTriggers(QAbstractItemView::EditKeyPressed);
    connect(ui->tvValidationDefEntries, &QWidget::customContextMenuRequested, this,
            &FormEditValidationProfileGroupEntries::showEntryContextMenu);
}

FormEditValidationProfileGroupEntries::~FormEditValidationProfileGroupEntries()
{
    // The models write through the store: they go first.
    m_profileModel->setStore(nullptr);
    // The models are children of this widget and are deleted by the QObject base, after the member
    // m_store has already been destroyed. Without the reset they would hold a dangling pointer in
    // between.
    m_groupModel->setStore(nullptr);
    m_entryModel->setStore(nullptr);
}

void FormEditValidationProfileGroupEntries::setSources(const Orvelo_DB_Connection &connection,
                                                       QAbstractItemModel *assortments,
                                                       OV_ArticleListTreeModel *articleList,
                                                       OV_ArticleListTreeProxyModel *articleProxy,
                                                       OV_ArticleCache *cache)
{
    m_connection = connection;
    m_assortments = assortments;
    m_articleList = articleList;
    m_articleProxy = articleProxy;
    m_cache = cache;
    // The store is owned here; the models get a bare pointer to it and must have it before the
    // load calls below.
    m_store = std::make_unique<OV_ValidationStore>(connection);
    m_profileModel->setStore(m_store.get());
    m_groupModel->setStore(m_store.get());
    m_entryModel->setStore(m_store.get());
    loadProfiles();
    loadGroups();
    loadEntries();
    // Making the first row current triggers currentProfileChanged, which hands its id to the group
    // model. With no profiles the index is invalid and nothing becomes current.
    ui->tvValidationProfiles->setCurrentIndex(m_profileProxy->index(0, 0));
}

void FormEditValidationProfileGroupEntries::loadProfiles()
{
    m_profileModel->load();
}

void FormEditValidationProfileGroupEntries::loadGroups()
{
    m_groupModel->load();
}

void FormEditValidationProfileGroupEntries::loadEntries()
{
    // Passes the null id, meaning no group, just as currentGroupChanged does when no group is
    // current. The checks of a real group are loaded from there.
    m_entryModel->loadGroup(QUuid());
}

// Returns a null id when no profile is current. Export and the validate button test for that
// before they go on.
QUuid FormEditValidationProfileGroupEntries::currentProfileId() const
{
    const QModelIndex current = ui->tvValidationProfiles->currentIndex();
    return current.isValid() ? m_profileProxy->mapToSource(current).data(OV_ValidationProfileEntry::FieldId).toUuid()
                             : QUuid();
}

void FormEditValidationProfileGroupEntries::currentProfileChanged(const QModelIndex &current, const QModelIndex &)
{
    // An invalid index stays invalid through the mapping and yields empty data, so without a
    // current row the group model gets a null id and the name becomes empty.
    const QModelIndex source = m_profileProxy->mapToSource(current);
    m_groupModel->setProfile(source.data(OV_ValidationProfileEntry::FieldId).toUuid());
    m_currentProfileName = source.data(OV_ValidationProfileEntry::FieldName).toString();
}

void FormEditValidationProfileGroupEntries::currentGroupChanged(const QModelIndex &current, const QModelIndex &)
{
    const QModelIndex source = m_groupProxy->mapToSource(current);
    // Kept because on_btAddEntry_clicked puts a new check into this group; a null id makes it
    // refuse.
    m_currentGroupId = source.isValid() ? source.data(OV_ValidationGroup::FieldId).toUuid() : QUuid();
    m_entryModel->loadGroup(m_currentGroupId);
}

// Reads profiles and groups again once the connection is up. Losing the connection leaves the
// shown rows untouched.
void FormEditValidationProfileGroupEntries::dbConnected(bool connected)
{
    if (!connected)
        return;
    loadProfiles();
    loadGroups();
}

// Trimming turns a name made of blanks into an empty one, which the callers treat like a cancelled
// input.
QString FormEditValidationProfileGroupEntries::askName(const QString &title, const QString &label)
{
    return OV_TextInput::getText(this, title, label, QLineEdit::Normal, QString()).trimmed();
}

void FormEditValidationProfileGroupEntries::on_btNewProfile_clicked()
{
    const QString name = askName(tr("Orvelo Itemvault - Create validation profile"), tr("Profile name:"));
    if (name.isEmpty())
        return;
    OV_ValidationProfileEntry profile;
    profile.setId(createUuid(1));
    profile.setName(name);
    // The description starts out as a copy of the name; groups and checks begin the same way.
    profile.setDescription(name);
    profile.setWithoutDeletedArticles(true);
    profile.setMergePoolAndAssortmentData(true);
    // Row 0 is the place in the source model. Where the profile appears in the table is up to the
    // sorting proxy.
    m_profileModel->insertRow(0, profile, true);
}

void FormEditValidationProfileGroupEntries::on_btCreateValidationGroup_clicked()
{
    const QString name = askName(tr("Orvelo Itemvault - Create validation group"), tr("Group name:"));
    if (name.isEmpty())
        return;
    OV_ValidationGroup group;
    group.setId(createUuid(1));
    group.setName(name);
    group.setDescription(name);
    // If the insert fails, the selection stays and validationGroupCreated is not emitted.
    if (!m_groupModel->insertRow(0, group, true))
        return;
    makeGroupCurrent(0);
    Q_EMIT validationGroupCreated();
}

// Takes a row of the source model, not of the view. A change of the current index also runs
// currentGroupChanged, so the checks of that group are loaded.
void FormEditValidationProfileGroupEntries::makeGroupCurrent(int sourceRow)
{
    ui->tvGroups->setCurrentIndex(m_groupProxy->mapFromSource(m_groupModel->index(sourceRow, 1)));
}

// Takes a source row as well. The proxy may show the check at another position, because it sorts
// by column 0.
void FormEditValidationProfileGroupEntries::makeEntryCurrent(int sourceRow)
{
    ui->tvValidationDefEntries->setCurrentIndex(m_entryProxy->mapFromSource(m_entryModel->index(sourceRow, 0)));
}

void FormEditValidationProfileGroupEntries::on_btAddEntry_clicked()
{
    // A check stores the id of its group, so it can't be created without a current one. This is
    // tested first, before the user is asked for a name.
    if (m_currentGroupId.isNull()) {
        QMessageBox::critical(this, tr("Error"), tr("No group selected!"));
        return;
    }
    const QString name = askName(tr("Orvelo Itemvault - Create validation entry"), tr("Entry name:"));
    if (name.isEmpty())
        return;
    OV_ValidationDefEntry entry;
    entry.setId(createUuid(1));
    entry.setGroupId(m_currentGroupId);
    entry.setName(name);
    entry.setDescription(name);
    // The count before the insert is the row the new check will get: with four checks in rows 0 to
    // 3 it becomes row 4.
    const int row = m_entryModel->rowCount();
    if (m_entryModel->insertRow(row, entry, true))
        makeEntryCurrent(row);
}

void FormEditValidationProfileGroupEntries::on_btDeleteValidationGroup_clicked()
{
    const QModelIndexList selected = ui->tvGroups->selectionModel()->selectedIndexes();
    // The selection may hold several cells of one row; the first is enough, as only its row is
    // used. With nothing selected the click does nothing.
    if (!selected.isEmpty())
        deleteGroupEntry(m_groupProxy->mapToSource(selected.first()));
}

void FormEditValidationProfileGroupEntries::on_btDeleteEntry_clicked()
{
    const QModelIndexList selected = ui->tvValidationDefEntries->selectionModel()->selectedIndexes();
    if (!selected.isEmpty())
        deleteEntry(m_entryProxy->mapToSource(selected.first()));
}

void FormEditValidationProfileGroupEntries::deleteEntry(const QModelIndex &sourceIndex)
{
    // entry() is asked by row number, so an invalid index has to be turned away first. It arrives
    // here when the context menu was opened below the last row.
    if (!sourceIndex.isValid())
        return;
    const QString name = m_entryModel->entry(sourceIndex.row()).name();
    // Only an explicit Yes deletes; closing the box counts as No.
    if (QMessageBox::question(this, tr("Orvelo® Itemvault - Delete Entry"),
                              tr("Do you really want to delete the selected '%1' test?").arg(name),
                              QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    m_entryModel->removeRows(sourceIndex.row(), 1);
}

void FormEditValidationProfileGroupEntries::deleteGroupEntry(const QModelIndex &sourceIndex)
{
    if (!sourceIndex.isValid())
        return;
    // The name is taken from column 1, whichever cell of the row was selected or clicked.
    const QString name = sourceIndex.siblingAtColumn(1).data().toString();
    if (QMessageBox::question(this, tr("Orvelo® Itemvault - Delete Group"),
                              tr("Do you really want to delete the selected '%1' group?").arg(name),
                              QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    m_groupModel->removeRows(sourceIndex.row(), 1);
    // The view moved on to a neighbour row (or none): its checks show.
    currentGroupChanged(ui->tvGroups->currentIndex(), QModelIndex());
}

void FormEditValidationProfileGroupEntries::showGroupContextMenu(const QPoint &pos)
{
    QMenu menu(this);
    // The two actions belong to this widget and are shared by both context menus, so they outlive
    // the local menu. Since each menu runs until it is closed, comparing the returned pointer is
    // enough to tell what was chosen.
    menu.addAction(m_deleteAction);
    menu.addAction(m_addAction);
    const QAction *chosen = menu.exec(ui->tvGroups->viewport()->mapToGlobal(pos));
    // Deletes the row under the pointer, which need not be the selected one. A menu closed without
    // a choice returns null and matches neither branch.
    if (chosen == m_deleteAction)
        deleteGroupEntry(m_groupProxy->mapToSource(ui->tvGroups->indexAt(pos)));
    else if (chosen == m_addAction)
        on_btCreateValidationGroup_clicked();
}

void FormEditValidationProfileGroupEntries::showEntryContextMenu(const QPoint &pos)
{
    QMenu menu(this);
    menu.addAction(m_deleteAction);
    menu.addAction(m_addAction);
    const QAction *chosen = menu.exec(ui->tvValidationDefEntries->viewport()->mapToGlobal(pos));
    // The position is in viewport coordinates, which is what indexAt expects and why the viewport
    // does the mapping to the screen above.
    if (chosen == m_deleteAction)
        deleteEntry(m_entryProxy->mapToSource(ui->tvValidationDefEntries->indexAt(pos)));
    else if (chosen == m_addAction)
        on_btAddEntry_clicked();
}

void FormEditValidationProfileGroupEntries::on_tvValidationDefEntries_doubleClicked(const QModelIndex &index)
{
    // The index comes from the view and so belongs to the proxy; the model below needs the source
    // row.
    const QModelIndex source = m_entryProxy->mapToSource(index);
    if (!source.isValid())
        return;
    const OV_ValidationDefEntry stored = m_entryModel->entry(source.row());
    m_lastEntryId = stored.id();
    qDebug() << "current entry id " << m_lastEntryId;
    EditValidationEntryDialog dialog(this);
    dialog.setWindowFlags(dialog.windowFlags() | Qt::Window);
    // The live test takes the article cache from the editor's script object, so the sources are
    // set before the entry brings its expression.
    dialog.editor()->setSources(m_assortments, m_articleList, m_articleProxy, m_cache);
    dialog.editor()->getProfileId(currentProfileId());
    dialog.setEntry(stored);
    // If the dialog is cancelled, nothing has been written to the model yet.
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Copies of a check share its payload: the edits go into a new record
    // so the row sees them only through the writes below.
    OV_ValidationDefEntry edited;
    dialog.getEntry(edited);
    using D = OV_ValidationDefEntry;
    // The fields are written one at a time through the model. The id and group are not among them,
    // so the row keeps its own. Writing the name may re-sort the proxy, but source.row() counts in
    // the source model and still hits the same check.
    for (const int field : {D::FieldExpression, D::FieldErrorMessage, D::FieldFinalScript, D::FieldName,
                            D::FieldDescription, D::FieldCustomErrorMessage})
        m_entryModel->setData(m_entryModel->index(source.row(), 0), edited.value(field), field);
}

void FormEditValidationProfileGroupEntries::noValidMail(const QString &message)
{
    QMessageBox::warning(this, tr("No valid mail"), message);
}

void FormEditValidationProfileGroupEntries::dbError(const QString &error, const QString &, int errorId)
{
    QMessageBox::critical(this, tr("Error"), tr("Error: %1, ErrorID: %2").arg(error).arg(errorId));
}

void FormEditValidationProfileGroupEntries::error(const QString &msg, const QString &, int)
{
    QMessageBox::critical(this, tr("error"), tr("General error: %1").arg(msg));
}

OV_Result<> FormEditValidationProfileGroupEntries::exportCurrentProfile(const QString &path)
{
    const QUuid profileId = currentProfileId();
    // The store is dereferenced below and exists only after setSources, so it is tested along with
    // the profile id. The error is returned, not shown; the button handler shows it.
    if (profileId.isNull() || !m_store)
        return OV_ResultError(tr("No profile selected!"));
    return OV_ValidationProfileFile::exportProfile(*m_store, profileId, path);
}

void FormEditValidationProfileGroupEntries::on_btExportProfile_clicked()
{
    const QString folder = OV_PathSettings::instance()->value(OV_PathSettings::ValidationReport).toString();
    // A profile named Basic is suggested as Basic_, eight digits for the day, an underscore and
    // six digits for the time, so exports made at different seconds get different names.
    const QString suggested = folder + QLatin1Char('/') + m_currentProfileName + QLatin1Char('_')
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmss"));
    const QString path = QFileDialog::getSaveFileName(this, tr("Export validation profile"), suggested);
    if (path.isEmpty())
        return;
    const OV_Result<> exported = exportCurrentProfile(path);
    if (!exported)
        QMessageBox::critical(this, tr("Export validation profile"), exported.errorMessage());
}

bool FormEditValidationProfileGroupEntries::importProfile(const QString &path)
{
    // m_importer is a replaceable function that does the actual import. If it is not set or
    // reports failure, the tables are not reloaded and the result is false.
    if (!m_importer || !m_importer(path))
        return false;
    // The import does not go through the models, so they have to read their rows again to show it.
    loadProfiles();
    loadGroups();
    loadEntries();
    return true;
}

void FormEditValidationProfileGroupEntries::on_btImportProfile_clicked()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("Import validation profile"));
    if (!path.isEmpty())
        importProfile(path);
}

QList<OV_ValidationError> FormEditValidationProfileGroupEntries::validateAssortment(const QUuid &assortmentId)
{
    OV_ValidationRunProgress run(this);
    // Connected before run() so that an error reported during the run reaches the user.
    connect(&run, &OV_ValidationRunProgress::errorReported, this, [this](const OV_Error &error) {
        QMessageBox::critical(this, tr("Fatal error while validating"), error.message(), QMessageBox::Ok);
    });
    run.run(m_connection, assortmentId, currentProfileId());
    // The findings are returned by value because the run object ends with this method.
    return run.findings();
}

void FormEditValidationProfileGroupEntries::on_btValidateAssortment_clicked()
{
    // Checked before the assortments are offered, since validateAssortment takes the current
    // profile without a test of its own.
    if (currentProfileId().isNull()) {
        QMessageBox::critical(this, tr("Error"), tr("No profile selected!"));
        return;
    }
    if (!m_assortments || m_assortments->rowCount() == 0)
        return;
    // The names are gathered in row order, so a position in this list is also a row of the
    // assortment model.
    QStringList names;
    for (int row = 0; row < m_assortments->rowCount(); ++row)
        names << m_assortments->index(row, 1).data().toString();
    bool ok = false;
    const QString chosen = QInputDialog::getItem(this, tr("Select assortment to validate"), tr("Assortment:"), names,
                                                 0, false, &ok);
    // A name that is not in the list gives -1. This and a cancelled choice both end here, before
    // the row is used.
    const int row = int(names.indexOf(chosen));
    if (!ok || row < 0)
        return;
    // The id is held in column 0 under role 357, while the names shown come from column 1.
    const QUuid assortmentId = m_assortments->index(row, 0).data(357).toUuid();
    if (assortmentId.isNull())
        return;
    const QList<OV_ValidationError> findings = validateAssortment(assortmentId);
    // Receivers get the findings before the modal window opens, not after it is closed. Both steps
    // also happen when the list is empty.
    Q_EMIT assortmentValidated(findings);
    ValidationErrorDialog window(this);
    window.setErrors(findings);
    window.exec();
}
