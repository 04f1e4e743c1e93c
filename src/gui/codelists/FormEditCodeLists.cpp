/*
 * Reads the code lists from their table into m_stored and a row model, shows the rows of one kind
 * through a filter proxy, and copies the selected list into the fields and the entry model. Each
 * row carries its list's key and type as item data, and the key leads back to the full list in
 * m_stored. m_current is the list being edited; a null key in it means that none is shown. Edits
 * stay in the widgets until PendingEdits calls writeList, which stores them and then refreshes
 * m_current, m_stored and the row. Steps that would replace the shown fields call settle first and
 * stop when the write fails.
 */
#include "gui/codelists/FormEditCodeLists.h"
#include "gui/widgets/OV_TextInput.h"
#include "gui/codelists/CodeListEditing.h"
#include "ui_FormEditCodeLists.h"

#include "gui/users/OV_RightsGuard.h"

#include "classsystem/OV_ClassSystemManager.h"
#include "codelists/OV_CodeListTables.h"
#include "core/OV_CsvReader.h"
#include "core/OV_VersionRule.h"
#include "core/Uuid.h"
#include "db/OV_TableFailure.h"
#include "db/OV_TransactionScope.h"
#include "gui/widgets/OV_NewEntryRow.h"

#include <QFileInfo>
#include <QInputDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QSaveFile>

namespace {
namespace formeditcodelists {

using L = OV_CodeListTableObject;
using M = OV_CodeListMappingTableObject;

const QString deleteListTitle = QStringLiteral("Orvelo Itemvault - Delete Codelist");
const QString deleteEntryTitle = QStringLiteral("Orvelo Itemvault - Delete codelist entry");

QUuid keyOf(const Orvelo_CodeList &list)
{
    return list.key();
}

} // namespace formeditcodelists
} // namespace

using namespace formeditcodelists;

// The order matters here: m_edits must exist before any signal is connected, because markModified
// and setModified dereference it, and reload comes last because it needs the proxy, the view and
// the connections.
FormEditCodeLists::FormEditCodeLists(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::FormEditCodeLists)
{
    ui->setupUi(this);
    // The callbacks tell PendingEdits whether a list is shown, how to write it, how to show
    // another row and how to empty the fields. They capture this, and m_edits is a member, so it
    // does not outlive the form.
    m_edits = std::make_unique<PendingEdits>(PendingEdits::Page {
        this, ui->tvCodeList, ui->btSave, ui->lbState, [this] { return !keyOf(m_current).isNull(); },
        [this] { return writeList(); }, [this](const QModelIndex &index) { showRow(index); },
        [this] { clearFields(); }});
    const QIcon minus(QStringLiteral(":/images/Icons/other/minus_1.png"));
    const QIcon plus(QStringLiteral(":/images/Icons/other/plus_1.png"));
    // The caption is cleared only when there is an icon to replace it; with a null icon the button
    // keeps its text and stays recognisable.
    for (QPushButton *button : {ui->btDeleteCodelist, ui->btDeleteCurrententry})
        if (!minus.isNull()) {
            button->setIcon(minus);
            button->setText(QString());
        }
    for (QPushButton *button : {ui->btAddCodeList, ui->btAddEntry})
        if (!plus.isNull()) {
            button->setIcon(plus);
            button->setText(QString());
        }

    // The filter compares the TypeRole string that putRow sets from the list's type. A fixed
    // string matches as a substring, so "10" and "20" keep the kinds apart because neither
    // contains the other.
    m_proxy.setSourceModel(&m_lists);
    m_proxy.setFilterRole(TypeRole);
    m_proxy.setFilterFixedString(QStringLiteral("10"));
    m_proxy.setSortCaseSensitivity(Qt::CaseInsensitive);
    ui->tvCodeList->setModel(&m_proxy);
    ui->tvCodeList->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ui->tvCodeListEntries->setModel(&m_entries);
    ui->tvCodeListEntries->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ui->tvCodeListEntries->verticalHeader()->hide();
    OV_NewEntryRow::attachWithButton(ui->tvCodeList, ui->btAddCodeList, tr("+ New code list"));
    OV_NewEntryRow::attachWithButton(ui->tvCodeListEntries, ui->btAddEntry, tr("+ New entry"));

    // This has to follow setModel, which gives the view a new selection model; a connection made
    // earlier would stay with the old one.
    connect(ui->tvCodeList->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &FormEditCodeLists::currentCodeListChanged);
    // textEdited reports typing but not setText, whereas textChanged of the description also fires
    // when the code fills it. That is why showRow and clearFields work inside a
    // PendingEdits::Quiet scope and reset the modified state afterwards.
    connect(ui->edName, &QLineEdit::textEdited, this, &FormEditCodeLists::markModified);
    connect(ui->Version_tb, &QLineEdit::textEdited, this, &FormEditCodeLists::markModified);
    connect(ui->teDescription, &QTextEdit::textChanged, this, &FormEditCodeLists::markModified);
    connect(&m_entries, &QAbstractItemModel::dataChanged, this, &FormEditCodeLists::markModified);
    connect(&m_entries, &QAbstractItemModel::rowsInserted, this, &FormEditCodeLists::markModified);
    connect(&m_entries, &QAbstractItemModel::rowsRemoved, this, &FormEditCodeLists::markModified);

    reload();
}

// ui holds just pointers to the widgets. The widgets are children of the form and are deleted by
// the QWidget destructor, after members such as m_proxy and m_entries are gone.
FormEditCodeLists::~FormEditCodeLists()
{
    delete ui;
}

// New and CSV-imported lists take their type from here, so they belong to the kind the view is
// showing and pass its filter.
int FormEditCodeLists::checkedType() const
{
    return ui->rbUser->isChecked() ? int(Orvelo_CodeList::UserList) : int(Orvelo_CodeList::SystemList);
}

void FormEditCodeLists::critical(const QString &title, const QString &text)
{
    QMessageBox::critical(this, title, text);
}

// Searches the source model, not the proxy, so a list hidden by the filter is found as well. The
// returned item belongs to m_lists; callers must not delete it or keep it across a reload.
QStandardItem *FormEditCodeLists::rowOf(const QUuid &key) const
{
    for (int row = 0; row < m_lists.rowCount(); ++row) {
        QStandardItem *item = m_lists.item(row);
        if (item->data(KeyRole).toUuid() == key)
            return item;
    }
    return nullptr;
}

// Keeps m_stored and the rows in step: an existing row is updated in place, a missing one is
// created. atTop matters only for a new row.
void FormEditCodeLists::putRow(const Orvelo_CodeList &list, bool atTop)
{
    const QUuid key = keyOf(list);
    m_stored.insert(key, list);
    QStandardItem *item = rowOf(key);
    if (!item) {
        item = new QStandardItem;
        item->setEditable(false);
        if (atTop)
            m_lists.insertRow(0, item);
        else
            m_lists.appendRow(item);
    }
    item->setText(list.name());
    item->setData(key, KeyRole);
    // The proxy filters on this value, so a new row can appear in the view only once it is set.
    item->setData(QString::number(list.type()), TypeRole);
}

// Drops unsaved changes, so a caller that wants to keep them has to settle first. The key of the
// shown list is remembered before the models are cleared, so that the same list can be selected
// again afterwards.
void FormEditCodeLists::reload()
{
    const QUuid shown = keyOf(m_current);
    {
        const PendingEdits::Quiet quiet(*m_edits);
        m_lists.clear();
        m_stored.clear();
        QList<Orvelo_CodeList> lists;
        if (!L::instance()->select(lists, {}, -1))
            critical(tr("Error"), L::instance()->lastError());
        for (const Orvelo_CodeList &list : std::as_const(lists))
            putRow(list, false);
    }
    // Must be emptied before showList runs. Otherwise showList could find the wanted key already
    // in m_current and leave the fields with their old content instead of filling them from the
    // rows just read.
    m_current = Orvelo_CodeList();
    setModified(false);
    if (shown.isNull() || !showList(shown))
        applyFilter();
}

bool FormEditCodeLists::showList(const QUuid &key)
{
    QStandardItem *item = rowOf(key);
    if (!item)
        return false;
    const bool user = item->data(TypeRole).toString() == QLatin1String("20");
    // A list of the other kind is filtered out, and mapFromSource would give an invalid index for
    // it. setChecked does not emit clicked, so the radio button handlers do not run and the filter
    // has to be applied here.
    if (user != ui->rbUser->isChecked()) {
        (user ? ui->rbUser : ui->rbSystem)->setChecked(true);
        applyFilter();
    }
    const QModelIndex index = m_proxy.mapFromSource(item->index());
    ui->tvCodeList->setCurrentIndex(index);
    ui->tvCodeList->scrollTo(index);
    // Selecting a row normally fills the fields through currentCodeListChanged. If the row was
    // already current, no signal comes and the fields are filled here.
    if (keyOf(m_current) != key)
        showRow(index);
    return true;
}

// Besides filtering, this refills the fields from whichever row is current afterwards, or clears
// them when there is none. Unsaved input would be overwritten, which is why the radio button
// handlers settle before calling it.
void FormEditCodeLists::applyFilter()
{
    const bool user = ui->rbUser->isChecked();
    m_proxy.setFilterFixedString(user ? QStringLiteral("20") : QStringLiteral("10"));
    ui->btAddEntry->setEnabled(user);
    ui->btDeleteCurrententry->setEnabled(user);
    const QModelIndex current = ui->tvCodeList->currentIndex();
    if (current.isValid())
        showRow(current);
    else
        clearFields();
}

void FormEditCodeLists::on_rbSystem_clicked()
{
    if (!settle()) {
        // setChecked does not emit clicked, so the other handler is not triggered; the filter is
        // left alone and the form keeps the changes that could not be written.
        ui->rbUser->setChecked(true);
        return;
    }
    applyFilter();
}

void FormEditCodeLists::on_rbUser_clicked()
{
    if (!settle()) {
        ui->rbSystem->setChecked(true);
        return;
    }
    applyFilter();
}

void FormEditCodeLists::clearFields()
{
    {
        const PendingEdits::Quiet quiet(*m_edits);
        m_current = Orvelo_CodeList();
        ui->edId->clear();
        ui->edName->clear();
        ui->teDescription->clear();
        ui->Version_tb->clear();
        // Without a list the entries are locked, so the add and delete handlers return early even
        // while their buttons are enabled for the user kind.
        m_entries.setReadOnly(true);
        m_entries.setEntries({});
    }
    setModified(false);
}

// Fills the form from the copy in m_stored, without reading the database. An invalid index yields
// a null key, which normally has no stored list, and the form is cleared.
void FormEditCodeLists::showRow(const QModelIndex &proxyIndex)
{
    const QUuid key = proxyIndex.data(KeyRole).toUuid();
    const auto it = m_stored.constFind(key);
    if (it == m_stored.constEnd()) {
        clearFields();
        return;
    }
    {
        const PendingEdits::Quiet quiet(*m_edits);
        m_current = it.value();
        ui->edId->setText(key.toString(QUuid::WithoutBraces));
        ui->edName->setText(m_current.name());
        ui->teDescription->setPlainText(m_current.description());
        ui->Version_tb->setText(m_current.version());
        // This locks the entries of a system list, not its name, description or version, which
        // writeList takes from the fields for either kind.
        m_entries.setReadOnly(m_current.type() != Orvelo_CodeList::UserList);
        m_entries.setEntries(m_current.codes());
    }
    setModified(false);
}

void FormEditCodeLists::currentCodeListChanged(const QModelIndex &current, const QModelIndex &previous)
{
    m_edits->currentChanged(current, previous);
}

void FormEditCodeLists::setModified(bool modified)
{
    m_edits->setModified(modified);
}

void FormEditCodeLists::markModified()
{
    m_edits->markModified();
}

bool FormEditCodeLists::isModified() const
{
    return m_edits->isModified();
}

bool FormEditCodeLists::save()
{
    return m_edits->save();
}

// Checks the fields, updates the table and only then changes the copies in memory. On any failure
// m_current and m_stored still hold the last stored state, while the widgets keep the input.
bool FormEditCodeLists::writeList()
{
    const QString name = ui->edName->text().trimmed();
    if (name.isEmpty()) {
        critical(tr("Error"), tr("The codelist name must not be empty."));
        return false;
    }
    const QString version = ui->Version_tb->text().trimmed();
    // An empty version is accepted; a non-empty one must satisfy OV_VersionRule.
    if (!version.isEmpty() && !OV_VersionRule::isVersion(version)) {
        critical(tr("Error"), tr("Version is empty or has wrong format (XX.XX.XX.XX)"));
        return false;
    }
    // Starting from a copy of the shown list keeps its key and type, which the form does not edit;
    // the key has to stay the same for putRow to find the existing row.
    Orvelo_CodeList list = m_current;
    list.setName(name);
    list.setDescription(ui->teDescription->toPlainText());
    list.setVersion(version);
    list.setCodes(m_entries.entries());
    if (!L::instance()->update(QList<Orvelo_CodeList> {list})) {
        critical(tr("Error"), tr("Can't save codelist name. Error: \"%1\"").arg(L::instance()->lastError()));
        return false;
    }
    m_current = list;
    putRow(list, false);
    return true;
}

void FormEditCodeLists::on_btSave_clicked()
{
    save();
}

bool FormEditCodeLists::settle()
{
    return save();
}

// Inserts into the table first, so a refused or failed insert leaves no row behind. putRow must
// come before showList, which looks the list up among the rows.
bool FormEditCodeLists::insertList(const Orvelo_CodeList &list)
{
    if (!OV_RightsGuard::allowed(this, OV_AccessRights::Scope::DataModel))
        return false;
    if (!L::instance()->insertItem(list)) {
        critical(tr("Error"), tr("Can't save codelist name. Error: \"%1\"").arg(L::instance()->lastError()));
        return false;
    }
    putRow(list, true);
    showList(keyOf(list));
    return true;
}

void FormEditCodeLists::on_btAddCodeList_clicked()
{
    if (!settle())
        return;
    bool ok = false;
    const QString name = OV_TextInput::getText(this, tr("Codelist name"), tr("Enter codelist name:"),
                                               QLineEdit::Normal, QString(), &ok)
                             .trimmed();
    // Cancelling ends silently, while confirming an empty or blank name gives a message.
    if (!ok)
        return;
    if (name.isEmpty()) {
        critical(tr("Error"), tr("The codelist name must not be empty."));
        return;
    }
    Orvelo_CodeList list;
    list.setKey(QUuid::createUuid());
    list.setName(name);
    list.setDescription(name);
    list.setType(checkedType());
    insertList(list);
}

void FormEditCodeLists::on_btDeleteCodelist_clicked()
{
    const QModelIndex current = ui->tvCodeList->currentIndex();
    if (!current.isValid())
        return;
    // Key and name are copied now because the index no longer refers to this list once its row is
    // removed.
    const QUuid key = current.data(KeyRole).toUuid();
    const QString name = current.data(Qt::DisplayRole).toString();
    if (QMessageBox::question(this, deleteListTitle,
                              tr("Do you really want to delete the selected codelist \"%1\"?").arg(name),
                              QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    if (!OV_RightsGuard::allowed(this, OV_AccessRights::Scope::DataModel))
        return;
    // The list and the mappings that use it go together, or neither.
    const QString error = OV_TransactionScope::run(L::instance()->connection(), [&]() -> OV_Result<> {
        // These two objects serve as search values: one carries the key for the list itself, the
        // other the same key as the code list of a mapping. Mappings are deleted first, and a
        // failure there returns before the list is touched.
        Orvelo_CodeList byKey;
        byKey.setKey(key);
        OV_CodeListMapping byList;
        byList.setCodeListId(key);
        if (!M::instance()->deleteRecords(byList, M::WhereDeleteByCodeList))
            return OV_TableFailure(*M::instance());
        if (!L::instance()->deleteRecords(byKey, L::WhereDeleteById))
            return OV_TableFailure(*L::instance());
        return {};
    }).errorMessage();
    if (!error.isEmpty()) {
        critical(deleteListTitle, tr("The codelist \"%1\" could not be deleted: %2").arg(name, error));
        return;
    }
    // The pending state and m_current are cleared before the row goes. Removing the row can move
    // the current index and so reach currentCodeListChanged, which must not find changes to write
    // for a list that no longer exists.
    m_stored.remove(key);
    setModified(false);
    m_current = Orvelo_CodeList();
    if (QStandardItem *item = rowOf(key))
        m_lists.removeRow(item->row());
    applyFilter();
}

void FormEditCodeLists::on_btAddEntry_clicked()
{
    // The button alone is not enough of a guard: applyFilter enables it for the user kind even
    // when no list is selected, whereas clearFields has then made the entries read-only.
    if (m_entries.isReadOnly())
        return;
    // The entry lives in m_entries until writeList stores the whole set of entries; choosing
    // another list or saving triggers that.
    m_entries.insertEntry(-1, OV_CodeListEntry(QStringLiteral("0"), tr("new entry"), -1));
    const QModelIndex top = m_entries.index(0, 1);
    ui->tvCodeListEntries->setCurrentIndex(top);
    ui->tvCodeListEntries->scrollTo(top);
}

void FormEditCodeLists::on_btDeleteCurrententry_clicked()
{
    if (m_entries.isReadOnly())
        return;
    const QModelIndex current = ui->tvCodeListEntries->currentIndex();
    if (!current.isValid()) {
        critical(deleteEntryTitle, tr("No selected codelist entry to delete."));
        return;
    }
    const QString text = m_entries.data(current, Orvelo_Codelist_Model::DisplayTextRole).toString();
    if (QMessageBox::question(this, deleteEntryTitle,
                              tr("Do you really want to delete the selected codelist entry \"%1\"?").arg(text),
                              QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // This too changes only the model; the stored list keeps the entry until the next successful
    // write.
    m_entries.removeRows(current.row(), 1);
}

void FormEditCodeLists::on_btImportCsv_clicked()
{
    if (!settle())
        return;
    importCsvFiles(chooseCodeListFiles(this, QString(), QString(), true, false));
}

// Settles again because it can be called without the button; after the button's own settle there
// is nothing left to write. The files are handled one by one, so one that fails gives its message
// and the next is still tried.
void FormEditCodeLists::importCsvFiles(const QStringList &paths)
{
    if (!settle())
        return;
    for (const QString &path : paths)
        importCsvFile(path);
}

void FormEditCodeLists::importCsvFile(const QString &path)
{
    if (!QFileInfo::exists(path)) {
        critical(tr("Error"), QLatin1Char('"') + path + tr("\" can't be found."));
        return;
    }
    OV_CsvReader reader;
    QString readError;
    // Keeps the first reported error, which is then added to the message. readError is captured by
    // reference and is declared in the same function as the reader that uses it.
    reader.setErrorHandler([&readError](const QString &text, int) {
        if (readError.isEmpty())
            readError = text;
    });
    OV_CsvReader::CsvOptions options;
    options.separator = QStringLiteral(";");
    options.quoted = true;
    QList<QStringList> rows;
    // A reported error rejects the file even when the read returns true, so no list is created
    // from partly read rows.
    if (!reader.readQuotedCsvFile(path, rows, nullptr, nullptr, options) || !readError.isEmpty()) {
        critical(tr("Error"), QLatin1Char('"') + path + tr("\" can't be opened.")
                                  + (readError.isEmpty() ? QString() : QLatin1Char(' ') + readError));
        return;
    }
    QList<OV_CodeListEntry> entries;
    // The first row is the header; the sequence counts rows from it.
    for (int row = 1; row < rows.size(); ++row) {
        const QStringList &fields = rows.at(row);
        // Rows with fewer than two fields are skipped but still counted. With a header, "a;Red",
        // "b" and "c;Blue", the entries get the sequence numbers 1 and 3. Fields after the second
        // are ignored, and a file with just a header gives a list without entries.
        if (fields.size() < 2)
            continue;
        entries.append(OV_CodeListEntry(fields.at(0), fields.at(1), row));
    }
    Orvelo_CodeList list;
    list.setKey(createUuid(1));
    // The name keeps the suffix, so "colors.csv" becomes a list called "colors.csv".
    list.setName(QFileInfo(path).fileName());
    list.setDescription(QStringLiteral("New Entry: ") + path);
    list.setType(checkedType());
    list.setCodes(entries);
    insertList(list);
}

void FormEditCodeLists::on_btLoadCodeList_clicked()
{
    if (!settle())
        return;
    const QStringList files = chooseCodeListFiles(this, tr("Import Codelist"), QString(), false, false);
    if (!files.isEmpty())
        loadCodeListFile(files.first());
}

void FormEditCodeLists::loadCodeListFile(const QString &path)
{
    // Needed before the load because the reload below discards whatever is still unsaved in the
    // form.
    if (!settle())
        return;
    Orvelo_CodeList list;
    const OV_Result<> loaded = OV_ClassSystemManager::instance()->loadCodeListFile(path, list);
    if (!loaded) {
        critical(tr("error"), tr("Error while importing codelists: %1").arg(loaded.error().message()));
        return;
    }
    const QUuid key = keyOf(list);
    // Shown as stored: the file's list, or a newer one already there.
    reload();
    // The loaded list may be of the other kind, in which case showList switches the radio button
    // and the filter. With a null key the form stays on what reload has shown.
    if (!key.isNull())
        showList(key);
}

void FormEditCodeLists::on_btExportCodeList_clicked()
{
    if (keyOf(m_current).isNull() || !settle())
        return;
    const QStringList files = chooseCodeListFiles(this, tr("Export Codelist"), QString(), false, true);
    if (!files.isEmpty())
        exportCurrentList(files.first());
}

void FormEditCodeLists::exportCurrentList(const QString &path)
{
    // The export takes m_current, not the widgets, so pending changes must be written first to be
    // included. If that fails, no file is written.
    if (keyOf(m_current).isNull() || !settle())
        return;
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed export
    // leaves an existing file as it was. A failed open, write or commit ends at the message below.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        // With the list's version, which a later load compares.
        QJsonObject object = m_current.writeJson();
        // insert replaces a "version" value that writeJson may already have set, so the key occurs
        // once.
        object.insert(QStringLiteral("version"), m_current.version());
        file.write(QJsonDocument(object).toJson(QJsonDocument::Indented));
        if (file.commit())
            return;
    }
    critical(tr("Error"), tr("The codelist could not be written to \"%1\": %2").arg(path, file.errorString()));
}
