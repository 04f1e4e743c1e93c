/*
 * Edits one import profile entry: source directory, file wildcard, codec, mapping, assortment,
 * action, options and flags. setEntry copies an entry into m_entry and fills the widgets with
 * their signals blocked; user edits then reach slots that compare the widget with m_entry and
 * return if nothing changed. On a change they set their field and call updateCurrentEntry, which
 * also collects the text fields, codec, sequence and flags and emits entryChanged with the whole
 * entry. The mapping box decides more than the mapping: its first two rows are special imports
 * that write flags into m_entry and enable or disable other widgets.
 */
#include "gui/profileeditors/FormMappingProfileEntry.h"

#include "gui/users/OV_RightsGuard.h"

#include "core/items/OV_FlagEntry.h"
#include "core/items/Orvelo_Assortment.h"
#include "datadefadmin/OV_ImportProfileModels.h"
#include "db/tables/OV_FlagEntry_DB_Object.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "gui/delegates/OV_TextDelegates.h"
#include "gui/profileeditors/ImportMappingDeleteDialog.h"
#include "models/OV_MappingController.h"

#include "ui_FormMappingProfileEntry.h"

#include <QPushButton>
#include <QButtonGroup>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontInfo>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStandardItemModel>

#include <vector>

namespace {

// Item data roles read from the combo box models. RoleId serves both the mapping and the
// assortment box, so both models must answer it with an id.
constexpr int RoleId = 356;
constexpr int RoleIdUuid = 357;
constexpr int RoleCode = 358;
// Fixed rows at the top of the mapping box. Stored mappings start at row 2, so the mapping model
// has to keep these two rows in front.
constexpr int XmlImportRow = 0;
constexpr int ArticleGroupRow = 1;
const QString PoolCode = QStringLiteral("POOL");

} // namespace

// The first string is the codec name that is stored, the second the label shown. The order here is
// the order in the box.
const QList<std::pair<QString, QString>> &FormMappingProfileEntry::commonCodecs()
{
    // Built at the first call and kept, so the labels stay in the language whose translator was
    // installed at that moment.
    static const QList<std::pair<QString, QString>> codecs{
        {QStringLiteral("UTF-8"), tr("Unicode (UTF-8)")},
        {QStringLiteral("windows-1252"), tr("Western European (Windows-1252)")},
        {QStringLiteral("ISO-8859-1"), tr("Western European (ISO-8859-1)")},
        {QStringLiteral("ISO-8859-15"), tr("Western European with euro sign (ISO-8859-15)")},
        {QStringLiteral("UTF-16LE"), tr("Unicode (UTF-16 LE)")},
        {QStringLiteral("UTF-16BE"), tr("Unicode (UTF-16 BE)")},
        {QStringLiteral("IBM850"), tr("Western European DOS (IBM850)")},
        {QStringLiteral("windows-1250"), tr("Central European (Windows-1250)")},
        {QStringLiteral("ISO-8859-2"), tr("Central European (ISO-8859-2)")},
        {QStringLiteral("IBM437"), tr("DOS United States (IBM437)")},
        {QStringLiteral("macintosh"), tr("Mac OS Roman (macintosh)")}};
    return codecs;
}

FormMappingProfileEntry::FormMappingProfileEntry(const ProfileEditorContext &context, QFont iconFont,
                                                 QWidget *parent)
    : QWidget(parent), ui(new Ui::FormMappingProfileEntry), m_context(context), m_iconFont(iconFont)
{
    // setupUi also connects the on_<widget>_<signal> slots by name, so from here on filling a box
    // can run its slot unless signals are blocked. Renaming such a slot or its widget breaks the
    // connection without a compile error.
    ui->setupUi(this);
    // The window is a dialog: Return in a field must not press a button.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);
    // The position in this list is what the entry stores: 0 creates or updates, 1 deletes, 2
    // deletes and creates. Reordering the texts would change the meaning of stored entries.
    ui->cbArticleXGroupOption->addItems({tr("Create or Update"), tr("Delete"), tr("Delete and Create")});
    ui->cbArticleXGroupOption->hide();
    ui->cbAssortments->setSizeAdjustPolicy(QComboBox::AdjustToContents);

    m_actions = new QButtonGroup(this);
    connect(m_actions, &QButtonGroup::idToggled, this, &FormMappingProfileEntry::actionChanged);
    // The button id is the action code itself, so actionChanged can store the id as it comes and
    // setEntry finds the button with the entry's action.
    for (const auto &[code, text] : OV_ImportProfileEntry::actionRows()) {
        auto *button = new QRadioButton(text, ui->gbActions);
        m_actions->addButton(button, code);
        ui->gbActions->layout()->addWidget(button);
    }

    {
        // Setting a model or adding the first item selects a row. Without the blockers the slots
        // would take that row for a user's choice and write it into m_entry.
        const QSignalBlocker blocker(this);
        const QSignalBlocker mappings(ui->cbMapping);
        const QSignalBlocker assortments(ui->cbAssortments);
        const QSignalBlocker options(ui->cbImportOptions);
        if (m_context.importMappings)
            ui->cbMapping->setModel(m_context.importMappings);
        if (m_context.assortments) {
            ui->cbAssortments->setModel(m_context.assortments);
            // The box shows column 1, while the ids and the code are read through roles on column
            // 0.
            ui->cbAssortments->setModelColumn(1);
        }
        for (const auto &[code, text] : OV_ImportProfileEntry::importOptionRows())
            ui->cbImportOptions->addItem(text, code);
    }
    fillCodecs();
    connect(ui->cbCodec, &QComboBox::activated, this, &FormMappingProfileEntry::codecChanged);
    // The blockers kept the mapping slot from running, so the widget states for the row now shown
    // are set here.
    applyMappingChoice(ui->cbMapping->currentIndex());
    connect(ui->leDescrption, &QLineEdit::editingFinished, this, &FormMappingProfileEntry::saveDescription);
    loadFlags();
    // Without the icon font the buttons keep their short texts.
    if (QFontInfo(m_iconFont).family() == m_iconFont.family()) {
        // QFontInfo names the font really in use. If the system substituted another family, the
        // test fails and these code points are not shown in a font that may lack them.
        ui->btDuplicateEntry->setFont(m_iconFont);
        ui->btDuplicateEntry->setText(QString(QChar(0xF0C5)));
        ui->edDeleteEntry->setFont(m_iconFont);
        ui->edDeleteEntry->setText(QString(QChar(0xF1F8)));
    }
    // Puts the assortment of the first row, or the pool's id for the pool row, into the still
    // empty entry. It runs after loadFlags because a change ends in updateCurrentEntry, which
    // reads m_flags when it exists.
    on_cbAssortments_currentIndexChanged(0);
    // "Edit mapping" stays: it shows the mapping, whose save is guarded.
    OV_RightsGuard::guardWidgets({ui->btActive, ui->cbAssortments, ui->cbAssortmentHeader, ui->edSourceDirectory,
                                  ui->btSelectSourceDir, ui->edWildCard, ui->btSelectWildcardFile, ui->cbMapping,
                                  ui->cbArticleXGroupOption, ui->btCreateMapping, ui->btDuplicate, ui->btDelete,
                                  ui->cbImportOptions, ui->gbActions, ui->RecoverArticles_cb,
                                  ui->cbStoreDataWithAssortment, ui->cbCheckCodelistEntries, ui->cbAddZeros,
                                  ui->tvFlags, ui->btDuplicateEntry, ui->edDeleteEntry, ui->spSequence, ui->cbCodec,
                                  ui->leDescrption},
                                 OV_AccessRights::Scope::ImportSetup);
}

FormMappingProfileEntry::~FormMappingProfileEntry()
{
    // The generated ui object is not a QObject child, so it needs its own delete; the widgets it
    // points to belong to this form.
    delete ui;
}

// Common codecs appear twice, first with a label and again by name in the full list. findData
// returns the first match, so showCodec selects the labelled row.
void FormMappingProfileEntry::fillCodecs()
{
    QStringList names;
    if (m_context.codecs) {
        for (int row = 0; row < m_context.codecs->rowCount(); ++row)
            names.append(m_context.codecs->index(row, 0).data().toString());
    }
    // The encodings suppliers use come first, by their common names; the
    // item data is the codec name that is stored.
    bool common = false;
    for (const auto &[codec, label] : commonCodecs()) {
        // A common codec is offered only if the context's codec list contains it, spelled the same
        // way.
        if (!names.contains(codec))
            continue;
        ui->cbCodec->addItem(label, codec);
        common = true;
    }
    if (common)
        ui->cbCodec->insertSeparator(ui->cbCodec->count());
    for (const QString &name : std::as_const(names))
        ui->cbCodec->addItem(name, name);
    // The first item added to an empty box becomes current. Resetting to -1 keeps shownCodec empty
    // until a codec is chosen or an entry is shown.
    ui->cbCodec->setCurrentIndex(-1);
}

QString FormMappingProfileEntry::shownCodec() const
{
    return ui->cbCodec->currentIndex() < 0 ? QString() : ui->cbCodec->currentData().toString();
}

// Finds the box row for an assortment id. A null id stands for the article pool and is matched by
// the pool's code instead; -1 means that no row fits.
int FormMappingProfileEntry::assortmentRow(const QUuid &id) const
{
    const QAbstractItemModel *model = ui->cbAssortments->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        if (id.isNull() ? index.data(RoleCode).toString() == PoolCode : index.data(RoleId).toUuid() == id)
            return row;
    }
    return -1;
}

// Selects the stored codec, or nothing for an empty one. The match is case sensitive: with "UTF-8"
// listed, a stored "utf-8" gets a row of its own at the end. Without that row updateCurrentEntry
// would replace the stored name with an empty one at the next edit.
void FormMappingProfileEntry::showCodec(const QString &codec)
{
    // The extra row is the last one and belongs to the entry shown before, so it has to go before
    // the search. Otherwise such rows would pile up from entry to entry.
    if (m_extraCodecRow) {
        ui->cbCodec->removeItem(ui->cbCodec->count() - 1);
        m_extraCodecRow = false;
    }
    int row = codec.isEmpty()
                  ? -1
                  : ui->cbCodec->findData(codec, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // A stored codec the system does not list stays as stored.
    if (row < 0 && !codec.isEmpty()) {
        ui->cbCodec->addItem(codec, codec);
        m_extraCodecRow = true;
        row = ui->cbCodec->count() - 1;
    }
    ui->cbCodec->setCurrentIndex(row);
}

void FormMappingProfileEntry::setEntry(const OV_ImportProfileEntry &entry)
{
    m_entry = entry;
    {
        // The blockers last until the end of this scope. A slot running in between would call
        // updateCurrentEntry, which reads widgets not filled yet and would overwrite m_entry with
        // values of the previous entry.
        std::vector<QSignalBlocker> blockers;
        for (QObject *object : std::initializer_list<QObject *>{
                 ui->cbAssortments, ui->cbCodec, ui->cbStoreDataWithAssortment, ui->cbCheckCodelistEntries,
                 ui->cbAssortmentHeader, ui->edSourceDirectory, ui->edWildCard, ui->cbMapping,
                 ui->cbArticleXGroupOption, ui->cbImportOptions, ui->spSequence, ui->RecoverArticles_cb,
                 ui->btActive, m_actions})
            blockers.emplace_back(object);
        ui->edSourceDirectory->setText(m_entry.importPath());
        ui->edWildCard->setText(m_entry.wildcard());
        int mappingRow = -1;
        if (m_context.importMappings) {
            const QModelIndex found = m_context.importMappings->indexOfMapping(m_entry.mappingId());
            mappingRow = found.isValid() ? found.row() : -1;
        }
        // The two special imports win over a stored mapping id, and the article group import wins
        // if both flags are set.
        if (m_entry.articleXGroup())
            mappingRow = ArticleGroupRow;
        else if (m_entry.xmlImport())
            mappingRow = XmlImportRow;
        ui->cbMapping->setCurrentIndex(mappingRow);
        ui->cbArticleXGroupOption->setCurrentIndex(m_entry.articleXGroupOption());
        if (QAbstractButton *button = m_actions->button(m_entry.action()))
            button->setChecked(true);
        showAssortment();
        ui->cbImportOptions->setCurrentIndex(ui->cbImportOptions->findData(m_entry.importOption()));
        ui->spSequence->setValue(m_entry.sequence());
        ui->RecoverArticles_cb->setChecked(m_entry.recoverDeletedArticles());
        ui->btActive->setChecked(!m_entry.inactive());
        ui->cbStoreDataWithAssortment->setChecked(m_entry.updateAssortmentData());
        ui->cbCheckCodelistEntries->setChecked(m_entry.checkCodelistEntries());
        ui->cbAssortmentHeader->setChecked(m_entry.assortmentNotFromHeader());
        ui->cbAddZeros->setChecked(m_entry.addLeadingZeros());
        ui->leDescrption->setText(m_entry.description());
        showCodec(m_entry.codec());
    }
    // The signals were blocked, so the steps the slots would have taken follow here by hand. They
    // need the widgets filled, as they read the mapping row and the active button.
    enableByActive(ui->btActive->isChecked());
    applyMappingChoice(ui->cbMapping->currentIndex());
    showArticleGroupOption(ui->cbMapping->currentIndex());
    enableActionSettings(m_entry.action() != OV_ImportProfileEntry::ActionDelProductsNotInMaster);
    if (m_flags) {
        // The ids are stored as one comma separated text. Empty parts are dropped, so "3,,7" gives
        // 3 and 7, and an empty text selects nothing.
        QStringList ids = m_entry.uiFlags().split(QLatin1Char(','), Qt::SkipEmptyParts);
        m_flags->setSelectedIds(ids);
        // Hands the model the same rows again so that it shows the new selection. The argument is
        // a separate copy, not the list the model itself holds.
        m_flags->resetRows(QList<OV_FlagEntry>(m_flags->rows));
    }
    if (!m_delegate)
        m_delegate = new OV_Assortment_KzIdName_delegate(this);
    ui->cbAssortments->setItemDelegate(m_delegate);
}

// Common end of the edit slots. It collects the directory, wildcard, codec, sequence and flags
// from the widgets; other fields, such as the description or the action, must be in m_entry before
// the call.
void FormMappingProfileEntry::updateCurrentEntry()
{
    m_entry.setImportPath(ui->edSourceDirectory->text());
    m_entry.setWildcard(ui->edWildCard->text());
    m_entry.setCodec(shownCodec());
    // Taken before the new value is set, so that the signal can tell whether the sequence changed:
    // 3 to 5 sends true, 3 to 3 sends false.
    const int storedSequence = m_entry.sequence();
    m_entry.setSequence(ui->spSequence->value());
    if (m_flags)
        m_entry.setUiFlags(m_flags->selectedIds().join(QLatin1Char(',')));
    refreshRecoverOption();
    Q_EMIT entryChanged(m_entry, storedSequence != m_entry.sequence());
}

// Selects a mapping from outside. If the row changes, the box's signal lets
// on_cbMapping_currentIndexChanged store it; an unknown id clears the box but leaves the entry's
// mapping as it is, because that slot ignores -1.
void FormMappingProfileEntry::selectMapping(const QUuid &mappingId)
{
    int row = -1;
    if (m_context.importMappings) {
        const QModelIndex found = m_context.importMappings->indexOfMapping(mappingId);
        row = found.isValid() ? found.row() : -1;
    }
    ui->cbMapping->setCurrentIndex(row);
}

// setChecked does not emit clicked, so on_btActive_clicked does not run and the entry is updated
// here. The entry holds the opposite flag: inactive equal to active means that the two disagree.
void FormMappingProfileEntry::setActive(bool active)
{
    ui->btActive->setChecked(active);
    if (m_entry.inactive() == active) {
        m_entry.setInactive(!active);
        updateCurrentEntry();
        enableByActive(active);
    }
}

// Stores a check box under its field id and writes back only on a real change.
void FormMappingProfileEntry::storeFlag(int fieldId, bool on)
{
    if (m_entry.value(fieldId).toBool() == on)
        return;
    m_entry.setValue(fieldId, on);
    updateCurrentEntry();
}

// Switching radio buttons reports both the one released and the one pressed; only the pressed one
// counts. The deletion of products not in the master is kept twice, as a flag and as the action
// code, and both have to be set together.
void FormMappingProfileEntry::actionChanged(int id, bool checked)
{
    if (!checked || id == m_entry.action())
        return;
    enableActionSettings(id != OV_ImportProfileEntry::ActionDelProductsNotInMaster);
    m_entry.setDelProdsNotInMaster(id == OV_ImportProfileEntry::ActionDelProductsNotInMaster);
    m_entry.setAction(id);
    updateCurrentEntry();
}

void FormMappingProfileEntry::codecChanged(int)
{
    updateCurrentEntry();
}

void FormMappingProfileEntry::on_btSelectSourceDir_clicked()
{
    const QString folder = QFileDialog::getExistingDirectory(this, tr("Select import Path"), m_entry.importPath(),
                                                             QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return;
    ui->edSourceDirectory->setText(folder);
    updateCurrentEntry();
}

// Uses the plain name of the chosen file as wildcard and fills the directory only if it is empty.
// Choosing /data/in/prices.csv with no directory gives "prices.csv" and "/data/in".
void FormMappingProfileEntry::on_btSelectWildcardFile_clicked()
{
    const QString file = QFileDialog::getOpenFileName(this, tr("Select File"), m_entry.importPath());
    if (file.isEmpty())
        return;
    const QFileInfo info(file);
    ui->edWildCard->setText(info.fileName());
    if (ui->edSourceDirectory->text().isEmpty())
        ui->edSourceDirectory->setText(info.absolutePath());
    // setText does not emit editingFinished, so the write-back is called here.
    updateCurrentEntry();
}

// editingFinished also comes when the field merely loses focus; the comparison avoids a write-back
// without a change.
void FormMappingProfileEntry::on_edSourceDirectory_editingFinished()
{
    if (ui->edSourceDirectory->text() != m_entry.importPath())
        updateCurrentEntry();
}

void FormMappingProfileEntry::on_edWildCard_editingFinished()
{
    if (ui->edWildCard->text() != m_entry.wildcard())
        updateCurrentEntry();
}

void FormMappingProfileEntry::saveDescription()
{
    if (ui->leDescrption->text() == m_entry.description())
        return;
    // updateCurrentEntry does not collect the description, so it is set here first.
    m_entry.setDescription(ui->leDescrption->text());
    updateCurrentEntry();
}

void FormMappingProfileEntry::on_spSequence_editingFinished()
{
    if (ui->spSequence->value() != m_entry.sequence())
        updateCurrentEntry();
}

void FormMappingProfileEntry::on_cbMapping_currentIndexChanged(int index)
{
    if (index < 0)
        return;
    // Both calls come before the comparison below because they write the XML and article group
    // flags into m_entry, and those must follow the row even if the mapping id is unchanged.
    applyMappingChoice(index);
    showArticleGroupOption(index);
    const QUuid id = ui->cbMapping->itemData(index, RoleId).toUuid();
    if (index >= 2 && id == m_entry.mappingId())
        return;
    // The special rows have no mapping, so rows 0 and 1 store a null id and are always written
    // back.
    m_entry.setMappingId(index >= 2 ? id : QUuid());
    updateCurrentEntry();
}

void FormMappingProfileEntry::on_cbArticleXGroupOption_currentIndexChanged(int index)
{
    if (index < 0 || index == m_entry.articleXGroupOption())
        return;
    m_entry.setValue(OV_ImportProfileEntry::FieldArticleXGroupOption, index);
    updateCurrentEntry();
}

// Shows the entry's assortment. An id without a row leaves the box empty and the entry untouched.
void FormMappingProfileEntry::showAssortment()
{
    const int row = assortmentRow(m_entry.assortmentId());
    ui->cbAssortments->setCurrentIndex(row);
    if (!m_entry.assortmentId().isNull() || row < 0)
        return;
    // An entry without assortment shows the article pool: the entry holds
    // the pool's id, stored at the next write-back; without a pool the box
    // shows nothing.
    const QUuid pool = poolAssortmentId();
    if (pool.isNull())
        ui->cbAssortments->setCurrentIndex(-1);
    else
        m_entry.setAssortmentId(pool);
}

QUuid FormMappingProfileEntry::poolAssortmentId()
{
    Orvelo_Assortment_Db_Object table;
    table.setConnection(m_context.connection);
    return table.poolAssortmentId(m_context.clientId);
}

void FormMappingProfileEntry::on_cbAssortments_currentIndexChanged(int index)
{
    if (index < 0)
        return;
    const QModelIndex row = ui->cbAssortments->model()->index(index, 0);
    // The second id role is preferred; RoleId is the fallback for rows that do not fill it.
    QUuid id = row.data(RoleIdUuid).toUuid();
    if (id.isNull())
        id = row.data(RoleId).toUuid();
    // The pool row, or a row without an id, is replaced by the client's pool assortment from the
    // database. If there is none, the entry keeps its assortment.
    if (id.isNull() || row.data(RoleCode).toString() == PoolCode) {
        const QUuid pool = poolAssortmentId();
        if (pool.isNull())
            return;
        id = pool;
    }
    if (id == m_entry.assortmentId())
        return;
    m_entry.setAssortmentId(id);
    updateCurrentEntry();
}

void FormMappingProfileEntry::on_cbAssortmentHeader_clicked()
{
    const bool on = ui->cbAssortmentHeader->isChecked();
    if (on == m_entry.assortmentNotFromHeader())
        return;
    // Has to precede applyMappingChoice, which reads this flag from m_entry to decide whether the
    // assortment can be chosen.
    m_entry.setAssortmentNotFromHeader(on);
    if (ui->cbMapping->currentIndex() == XmlImportRow) {
        ui->cbAssortments->setEnabled(on);
        applyMappingChoice(XmlImportRow);
    }
    refreshRecoverOption();
    updateCurrentEntry();
}

void FormMappingProfileEntry::on_cbImportOptions_currentIndexChanged(int index)
{
    if (index < 0)
        return;
    const int code = ui->cbImportOptions->itemData(index).toInt();
    if (code == m_entry.importOption())
        return;
    m_entry.setImportOption(code);
    updateCurrentEntry();
}

void FormMappingProfileEntry::on_RecoverArticles_cb_clicked()
{
    storeFlag(OV_ImportProfileEntry::FieldRecoverDeletedArticles, ui->RecoverArticles_cb->isChecked());
}

void FormMappingProfileEntry::on_cbStoreDataWithAssortment_clicked()
{
    storeFlag(OV_ImportProfileEntry::FieldUpdateAssortmentData, ui->cbStoreDataWithAssortment->isChecked());
}

void FormMappingProfileEntry::on_cbCheckCodelistEntries_clicked()
{
    storeFlag(OV_ImportProfileEntry::FieldCheckCodelistEntries, ui->cbCheckCodelistEntries->isChecked());
}

void FormMappingProfileEntry::on_cbAddZeros_clicked()
{
    storeFlag(OV_ImportProfileEntry::FieldAddLeadingZeros, ui->cbAddZeros->isChecked());
}

void FormMappingProfileEntry::on_btActive_clicked()
{
    const bool active = ui->btActive->isChecked();
    // The entry stores the inverse, so differing values mean that the button and the entry already
    // agree.
    if (active != m_entry.inactive())
        return;
    m_entry.setInactive(!active);
    updateCurrentEntry();
    enableByActive(active);
}

void FormMappingProfileEntry::on_btCreateMapping_clicked()
{
    QString path = ui->edSourceDirectory->text();
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    Q_EMIT createMapping(m_entry.id(), path + ui->edWildCard->text());
}

void FormMappingProfileEntry::on_btEditMapping_clicked()
{
    Q_EMIT editMapping(m_entry.mappingId());
}

void FormMappingProfileEntry::on_btDuplicate_clicked()
{
    Q_EMIT duplicateMapping(m_entry.mappingId());
}

void FormMappingProfileEntry::on_btDelete_clicked()
{
    ImportMappingDeleteDialog dialog(m_entry.mappingId(), m_context.connection, m_context.importMappings, this);
    dialog.exec();
}

void FormMappingProfileEntry::on_btDuplicateEntry_clicked()
{
    Q_EMIT duplicateEntry(this);
}

void FormMappingProfileEntry::on_edDeleteEntry_clicked()
{
    Q_EMIT deleteEntry(this);
}

// Adapts the form to the mapping row and stores the XML flag in m_entry without emitting
// entryChanged; a caller that wants it saved calls updateCurrentEntry. Row -1, no selection,
// counts as a file mapping.
void FormMappingProfileEntry::applyMappingChoice(int row)
{
    const bool fileMapping = row != XmlImportRow;
    m_entry.setValue(OV_ImportProfileEntry::FieldXmlImport, !fileMapping);
    if (fileMapping) {
        ui->cbAssortments->setEnabled(true);
        ui->cbAssortmentHeader->setEnabled(false);
        {
            // Only the display is cleared. The entry keeps its assortmentNotFromHeader flag, which
            // is read again when the XML row is chosen.
            const QSignalBlocker blocker(ui->cbAssortmentHeader);
            ui->cbAssortmentHeader->setChecked(false);
        }
    } else if (m_entry.assortmentNotFromHeader()) {
        // Blocked because the row shown is display only: the slot would otherwise store the
        // assortment of row 0 when the entry's own is null or not in the list.
        const QSignalBlocker blocker(ui->cbAssortments);
        const int stored = assortmentRow(m_entry.assortmentId());
        ui->cbAssortments->setCurrentIndex(m_entry.assortmentId().isNull() || stored < 0 ? 0 : stored);
        ui->cbAssortments->setEnabled(true);
        ui->cbAssortmentHeader->setChecked(true);
        ui->cbAssortmentHeader->setEnabled(true);
    } else {
        const QSignalBlocker blocker(ui->cbAssortments);
        ui->cbAssortments->setCurrentIndex(0);
        ui->cbAssortments->setEnabled(false);
    }
    for (QWidget *widget : std::initializer_list<QWidget *>{ui->cbStoreDataWithAssortment, ui->cbCodec,
                                                             ui->btEditMapping, ui->btDuplicate, ui->btDelete})
        widget->setEnabled(fileMapping);
    for (QAbstractButton *button : m_actions->buttons())
        button->setEnabled(fileMapping);
    // A file mapping enables the import options; the XML row leaves them as they were.
    if (fileMapping)
        ui->cbImportOptions->setEnabled(true);
    refreshRecoverOption();
}

// The option box is visible only for the article group row, and the entry's flag follows the same
// test, so any other row, -1 included, clears it.
void FormMappingProfileEntry::showArticleGroupOption(int row)
{
    ui->cbArticleXGroupOption->setVisible(row == ArticleGroupRow);
    m_entry.setValue(OV_ImportProfileEntry::FieldArticleXGroupImport, row == ArticleGroupRow);
}

void FormMappingProfileEntry::enableByActive(bool active)
{
    for (QWidget *widget : std::initializer_list<QWidget *>{
             ui->lbAssortment, ui->lbCodec, ui->lbFilenameWildcard, ui->lbImportOptions, ui->lbMapping,
             ui->lbSequence, ui->lbSourceDir, ui->cbAssortments, ui->cbCheckCodelistEntries,
             ui->cbAssortmentHeader, ui->cbStoreDataWithAssortment, ui->edSourceDirectory, ui->edWildCard,
             ui->cbMapping, ui->cbImportOptions, ui->spSequence, ui->cbCodec, ui->gbActions, ui->btSelectSourceDir,
             ui->btSelectWildcardFile, ui->btCreateMapping, ui->btDuplicate, ui->btDelete, ui->btEditMapping,
             ui->btDuplicateEntry, ui->edDeleteEntry, ui->cbAddZeros, ui->leDescrption})
        widget->setEnabled(active);
    // The loop enabled the widgets regardless of the mapping; this narrows them again to what the
    // chosen row allows.
    if (active)
        applyMappingChoice(ui->cbMapping->currentIndex());
}

void FormMappingProfileEntry::enableActionSettings(bool on)
{
    for (QWidget *widget : std::initializer_list<QWidget *>{ui->cbCheckCodelistEntries, ui->cbStoreDataWithAssortment,
                                                             ui->RecoverArticles_cb, ui->cbAssortmentHeader,
                                                             ui->cbImportOptions})
        widget->setEnabled(on);
}

// Recovering deleted articles is offered only if the entry's assortment has FieldGhKatalog set.
// Otherwise the box is unchecked and disabled while the entry keeps its stored value. With no
// assortment, or a query that fails or finds nothing, the box stays as it is. updateCurrentEntry
// calls this, so each write-back of an entry with an assortment runs the query.
void FormMappingProfileEntry::refreshRecoverOption()
{
    if (m_entry.assortmentId().isNull())
        return;
    Orvelo_Assortment_Db_Object table;
    table.setConnection(m_context.connection);
    QList<Orvelo_Assortment> rows;
    if (!table.select(rows, {QVariant(m_entry.assortmentId())}, Orvelo_Assortment_Db_Object::ByIdAll)
        || rows.isEmpty())
        return;
    const QSignalBlocker blocker(ui->RecoverArticles_cb);
    if (rows.first().value(Orvelo_Assortment::FieldGhKatalog).toBool()) {
        ui->RecoverArticles_cb->setChecked(m_entry.recoverDeletedArticles());
        ui->RecoverArticles_cb->setEnabled(true);
    } else {
        ui->RecoverArticles_cb->setChecked(false);
        ui->RecoverArticles_cb->setEnabled(false);
    }
}

void FormMappingProfileEntry::loadFlags()
{
    OV_FlagEntry_DB_Object table;
    table.setConnection(m_context.connection);
    const QList<OV_FlagEntry> flags = table.select(QVariantList());
    // The model is created and connected once, even if there are no flags; a repeated call only
    // replaces its rows and does not connect twice.
    if (!m_flags) {
        m_flags = new OV_ImportUIFlagsModel(this);
        connect(m_flags, &OV_ImportUIFlagsModel::changed, this, &FormMappingProfileEntry::updateCurrentEntry);
    }
    if (flags.isEmpty())
        return;
    m_flags->resetRows(flags);
    ui->tvFlags->setModel(m_flags);
    ui->tvFlags->resizeColumnsToContents();
}
