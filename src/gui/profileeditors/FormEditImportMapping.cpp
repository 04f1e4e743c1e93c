/*
 * Edits one import mapping: its file layout, the table of source columns, the constant values and
 * the tree of target fields. setMapping spreads a mapping over widgets and models, editedMapping
 * gathers it again, and saveMapping writes it through the controller. m_working holds the copy
 * being edited, including fields without a widget. Columns and tree refer to each other through
 * the column id, so a change on one side has to be carried to the other. Changes to separator,
 * quoting or start row read the preview file again, except while m_loading is set.
 */
#include "gui/profileeditors/FormEditImportMapping.h"
#include "gui/users/OV_RightsGuard.h"
#include "ui_FormEditImportMapping.h"

#include "core/FileHelpers.h"
#include "core/OV_CsvReader.h"
#include "core/Uuid.h"
#include "datadefadmin/OV_DataDefinitionItem.h"
#include "datadefadmin/OV_DataDefinitionItemModel.h"
#include "datadefadmin/OV_DataDefinitionRegistry.h"
#include "datadefadmin/OV_MapImportDataProxyModel.h"
#include "gui/profileeditors/DialogSelectReplaceMapping.h"
#include "gui/profileeditors/FormEditImportMappingConstraints.h"
#include "gui/profileeditors/OV_ImportColumnDelegates.h"
#include "import/OV_ImportMappingController.h"
#include "import/OV_ImportManager.h"
#include "models/OV_MappingController.h"
#include "profiles/OV_DefinedConstValuesModel.h"
#include "profiles/OV_ImportColumnModel.h"

#include <QAction>
#include <QButtonGroup>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QHash>
#include <QHeaderView>
#include <QInputDialog>
#include <QJsonDocument>
#include <QMenu>
#include <QMessageBox>
#include <QSpinBox>

#include <algorithm>
#include <functional>

namespace {

// Backslash and "t" as two characters, the form kept in the mapping; comparing with a real tab
// character would not match.
const QString tabSeparator = QStringLiteral("\\t");

// Judges by the extension alone and ignores case: "List.XLSX" is a workbook, "list.csv" is not.
bool isExcelPath(const QString &path)
{
    const QString lower = path.toLower();
    return lower.endsWith(QLatin1String(".xlsx")) || lower.endsWith(QLatin1String(".xls"));
}

// The path of an entry from the top entry down, as the column table shows it.
QString mapEntryPath(const ORVMapEntry &entry)
{
    QStringList path = entry.dataDefPath();
    // The first name is the tree's root ("article").
    if (path.size() > 1)
        path.removeFirst();
    // For example article, price, value becomes "price/value"; a path of one name is kept as it
    // is, so that the text is not empty.
    return path.join(QLatin1Char('/'));
}

// The entries in the order of the stored ones they match (definition and
// occurrence), the others after them in tree order; the same below each.
QList<ORVMapEntry> orderedLikeStored(const QList<ORVMapEntry> &entries, const QList<ORVMapEntry> &stored)
{
    // Gives the index of the stored twin, or stored.size() if there is none. With B, A stored, the
    // entries A, B, C get 1, 0, 2 and end up as B, A, C.
    const auto place = [&stored](const ORVMapEntry &entry) {
        for (qsizetype i = 0; i < stored.size(); ++i) {
            if (stored.at(i).dataDefinition() == entry.dataDefinition() && stored.at(i).sequence() == entry.sequence())
                return i;
        }
        return stored.size();
    };
    QList<ORVMapEntry> ordered = entries;
    // Entries without a stored twin all share the last place, so the sort has to be stable to
    // leave them in tree order.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [&place](const ORVMapEntry &a, const ORVMapEntry &b) { return place(a) < place(b); });
    for (ORVMapEntry &entry : ordered) {
        const QList<ORVMapEntry> children = entry.childList();
        if (children.isEmpty())
            continue;
        // Children are compared with those of the matching stored entry. Below an entry without a
        // twin the list is empty, which leaves that branch in tree order.
        const qsizetype at = place(entry);
        entry.setChildren(orderedLikeStored(children, at < stored.size() ? stored.at(at).childList()
                                                                         : QList<ORVMapEntry>()));
    }
    return ordered;
}

} // namespace

// Leaves an empty but working editor: models, delegates and a bare article tree are in place
// before any mapping is set.
FormEditImportMapping::FormEditImportMapping(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::FormEditImportMapping>())
    , m_columns(new OV_ImportColumnModel(this))
    , m_columnChoice(new OV_ImportColumnModel(this))
    , m_mappingDelegate(new OV_ImportColumnMappingDelegate(this))
    , m_constraintDelegate(new OV_ImportColumnConstraintDelegate(this))
    , m_constValues(new OV_DefinedConstValuesModel(this))
    , m_target(new OV_DataDefinitionItemModel(this))
    , m_targetProxy(new OV_MapImportDataProxyModel(this))
{
    ui->setupUi(this);
    OV_RightsGuard::guardWidget(ui->btSave, OV_AccessRights::Scope::ImportSetup);
    ui->tvImportColumns->setModel(m_columns);
    ui->tvDefaultValues->setModel(m_constValues);
    ui->tvDefaultValues->setItemDelegateForColumn(2, new OV_ImportColumnConstraintDelegate(ui->tvDefaultValues));
    placeChooserDelegates();
    m_root.reset(OV_DataDefinitionRegistry::instance()->createDefinitionItem(QStringLiteral("article"), nullptr));
    m_target->setRootItem(m_root.get());
    // A mapping made in the tree comes back through this signal and updates the target text in the
    // column table.
    connect(m_target, &OV_DataDefinitionItemModel::columnMapped, this, &FormEditImportMapping::columnMapped);
    m_targetProxy->setSourceModel(m_target);
    ui->tvMappingEntries->setModel(m_targetProxy);
    // Header clicks must not reorder the tree; the proxy sorts it by the first column instead.
    ui->tvMappingEntries->setSortingEnabled(false);
    m_targetProxy->sort(0, Qt::AscendingOrder);
    ui->tvMappingEntries->header()->resizeSection(0, 210);
    ui->tvMappingEntries->expandToDepth(0);

    m_separatorButtons = new QButtonGroup(this);
    // The ids are used again in setMapping and separatorButtonToggled and must agree there.
    m_separatorButtons->addButton(ui->rbSemi, 1);
    m_separatorButtons->addButton(ui->rbComma, 2);
    m_separatorButtons->addButton(ui->rbTab, 3);
    m_separatorButtons->addButton(ui->rbCustom, 4);
    // Checked before the signal is connected, so that no toggle is handled during construction.
    ui->rbSemi->setChecked(true);
    connect(m_separatorButtons, &QButtonGroup::idToggled, this, &FormEditImportMapping::separatorButtonToggled);
    ui->edSeparator->setEnabled(false);

    ui->spStartRow->setToolTip(startRowHint());
    connect(ui->spStartRow, &QSpinBox::valueChanged, this, &FormEditImportMapping::showRowsRead);
    connect(ui->spStartRow, &QSpinBox::valueChanged, this, &FormEditImportMapping::reloadPreviewRows);
    showRowsRead(ui->spStartRow->value());
    // The description field is watched for losing focus, see eventFilter.
    ui->teDescription->installEventFilter(this);
    // One handler serves the three views. The casts give the list a common element type, as the
    // views are of different classes.
    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(ui->tvImportColumns),
                                    static_cast<QAbstractItemView *>(ui->tvDefaultValues),
                                    static_cast<QAbstractItemView *>(ui->tvMappingEntries)}) {
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        // A scroll area reports the position relative to its viewport, so it must be mapped from
        // there and not from the view.
        connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint &at) {
            showMenu(view, view->viewport()->mapToGlobal(at));
        });
    }
}

// The tree belongs to m_root and goes with the members, while the models are child objects deleted
// later by the base class. Without this call the model would still hold a pointer to a deleted
// tree.
FormEditImportMapping::~FormEditImportMapping()
{
    // The model drops its pointer before the tree goes.
    m_target->setRootItem(nullptr);
}

QString FormEditImportMapping::startRowHint()
{
    return tr("Number of the first row that is imported, counted from 0. Row 0 is the file's first line, "
              "usually the header with the column names: a file with a header starts at row 1.");
}

// Puts the effect of a start row into words. With 3 the text says that rows from 3 on are imported
// and rows 0 to 2 are skipped; 0 and 1 have texts of their own.
QString FormEditImportMapping::rowsReadText(int startRow)
{
    if (startRow <= 0)
        return tr("Row 0, the header line, is imported as an article: set the start row to 1 for a file with a "
                  "header.");
    if (startRow == 1)
        return tr("Imported: rows from 1 on; row 0, the header line, is skipped.");
    return tr("Imported: rows from %1 on; rows 0 to %2 (row 0 the header line) are skipped.")
        .arg(startRow)
        .arg(startRow - 1);
}

void FormEditImportMapping::showRowsRead(int startRow)
{
    ui->lbStartRowHint->setText(rowsReadText(startRow));
}

// Gives the mapping a fresh id, without which saveMapping would refuse it. Nothing is stored until
// then.
OV_MappingDefinition FormEditImportMapping::newMapping(const QString &name, const QString &description)
{
    OV_MappingDefinition mapping;
    mapping.setId(createUuid());
    mapping.setMappingType(OV_MappingDefinition::ImportMapping);
    mapping.setName(name);
    mapping.setDescription(description);
    return mapping;
}

// Replaces everything shown with the given mapping. The order matters: the working copy comes
// first because the slots fired by the widgets read it, and the columns come before the tree
// because the entries write their target text into them.
void FormEditImportMapping::setMapping(const OV_MappingDefinition &mapping)
{
    // Setting the widgets below fires their change signals; this flag keeps reloadPreview and
    // reloadPreviewRows from reading a file for each of them.
    m_loading = true;
    m_working = mapping;
    m_separator = mapping.csvSeparator();
    m_sheet = mapping.excelSheet();
    const bool fixed = mapping.fixLengthFile();
    m_columns->setFixedLength(fixed);
    ui->cbFixedLengthFile->setChecked(fixed);
    for (QAbstractButton *button : m_separatorButtons->buttons())
        button->setEnabled(!fixed);
    if (fixed) {
        ui->edSeparator->clear();
        ui->edSeparator->setEnabled(false);
        ui->cbxQuoted->setChecked(false);
        ui->cbxQuoted->setEnabled(false);
    } else {
        ui->cbxQuoted->setEnabled(true);
        // Anything that is not one of the three fixed separators counts as custom, so "|" selects
        // button 4 and appears in the field. An empty separator also lands there and is then
        // caught by separatorMissing.
        const int id = m_separator == QLatin1String(";") ? 1
                       : m_separator == QLatin1String(",") ? 2
                       : m_separator == tabSeparator       ? 3
                                                           : 4;
        m_separatorButtons->button(id)->setChecked(true);
        // Set here as well as in the toggle slot, because a button that was already checked sends
        // no signal.
        ui->edSeparator->setEnabled(id == 4);
        ui->edSeparator->setText(id == 4 ? m_separator : QString());
        ui->cbxQuoted->setChecked(mapping.quoted());
    }
    // The working copy's flag follows the box, which may not have changed.
    m_working.setQuoted(!fixed && mapping.quoted());

    m_columns->setColumns(mapping.importColumns());
    m_constValues->setConstValues(mapping.constValues());
    refreshColumnChoice();
    // Repeated now that the fixed-length flag is set, since the delegates go by what the model
    // says each table column holds.
    placeChooserDelegates();

    // A fresh tree takes the stored entries before the views see it.
    std::unique_ptr<OV_DataDefinitionItem> root(
        OV_DataDefinitionRegistry::instance()->createDefinitionItem(QStringLiteral("article"), nullptr));
    for (const ORVMapEntry &entry : mapping.mappingEntries())
        applyMapEntry(entry, root.get(), {});
    // The model gets the new root before the move below deletes the old tree, so it does not point
    // to freed nodes in between.
    m_target->setRootItem(root.get());
    m_root = std::move(root);
    m_targetProxy->sort(0, Qt::AscendingOrder);
    ui->tvMappingEntries->expandToDepth(0);
    ui->tvMappingEntries->header()->resizeSection(0, 210);

    ui->edName->setText(mapping.name());
    ui->teDescription->setPlainText(mapping.description());
    // Updates the hint text through valueChanged; the preview reload on the same signal is held
    // back by m_loading.
    ui->spStartRow->setValue(mapping.startRow());
    for (int column = 0; column < m_columns->columnCount(); ++column)
        ui->tvImportColumns->resizeColumnToContents(column);
    m_loading = false;
}

// Writes a stored entry and all entries below it into the tree. path holds the names above the
// entry, so each level adds its own name to the text shown for the column.
void FormEditImportMapping::applyMapEntry(const ORVMapEntry &entry, OV_DataDefinitionItem *parent,
                                          const QStringList &path)
{
    const QStringList here = path + QStringList{entry.dataDefinition()};
    // A negative column means the entry is fed by no column; it still gets its node, since entries
    // below it may be mapped.
    if (entry.column() >= 0)
        m_columns->setTargetFields(entry.column(), entry.importColumnId(), here.join(QLatin1Char('/')));
    // The sequence tells repeated nodes of the same name apart. The bare tree may lack a later
    // occurrence, which is then added.
    OV_DataDefinitionItem *node = parent->child(entry.dataDefinition(), entry.sequence());
    if (!node)
        node = parent->addChildItem(entry.dataDefinition(), entry.sequence());
    ORVMapEntry own = entry;
    own.detach();
    // The node keeps the entry without its children, because each child is placed on a node of its
    // own by the recursion.
    own.setChildren({});
    node->setMapEntry(own);
    for (const ORVMapEntry &child : entry.childList())
        applyMapEntry(child, node, here);
}

// Copies the columns for the second chooser of the constraint dialog. As it is a snapshot, it must
// be taken again after the column table has changed.
void FormEditImportMapping::refreshColumnChoice()
{
    // An extra first row at position -1 stands for no column, so column 0 of the table is row 1
    // here.
    OV_ImportColumnDef noColumn;
    noColumn.setId(createUuid());
    noColumn.setPosition(-1);
    m_columnChoice->setFixedLength(m_columns->fixedLength());
    m_columnChoice->setColumns(QList<OV_ImportColumnDef>{noColumn} + m_columns->columns());
}

// Asks the model what each table column contains instead of relying on fixed numbers. Setting
// nullptr takes away a delegate left from an earlier layout.
void FormEditImportMapping::placeChooserDelegates()
{
    for (int column = 0; column < m_columns->columnCount(); ++column) {
        const OV_ImportColumnModel::Content content = m_columns->contentOf(column);
        ui->tvImportColumns->setColumnHidden(column, content == OV_ImportColumnModel::Id);
        ui->tvImportColumns->setItemDelegateForColumn(column, content == OV_ImportColumnModel::ReplaceList ? m_mappingDelegate
                                                              : content == OV_ImportColumnModel::Constraint
                                                                  ? m_constraintDelegate
                                                                  : nullptr);
    }
}

// Returns true when the caller is to store *chosen: the selected id, or a null id for "without".
// On any other result *chosen is left untouched. secondColumns may be null, in which case the
// dialog gets no second column model.
bool FormEditImportMapping::chooseConstraint(const QUuid &current, QAbstractItemModel *columns,
                                             QAbstractItemModel *secondColumns, QUuid *chosen)
{
    DialogSelectConstraint dialog(this);
    dialog.setWindowFlag(Qt::Window);
    dialog.setColumnModel(columns);
    if (secondColumns)
        dialog.setSecondColumnModel(secondColumns);
    dialog.setCurrentConstraint(current);
    const int result = dialog.exec();
    // The delegates show the names as the dialog left them.
    OV_ImportMappingController::instance()->clearConstraints();
    if (result == DialogSelectConstraint::UseSelected)
        *chosen = dialog.selectedConstraintId();
    else if (result == DialogSelectConstraint::UseWithout)
        *chosen = QUuid();
    return result == DialogSelectConstraint::UseSelected || result == DialogSelectConstraint::UseWithout;
}

void FormEditImportMapping::on_tvImportColumns_doubleClicked(const QModelIndex &index)
{
    // Rows with a parent are the sample values below a column and have nothing to choose.
    if (!index.isValid() || index.parent().isValid())
        return;
    const QModelIndex row = m_columns->index(index.row(), index.column());
    switch (m_columns->contentOf(index.column())) {
    case OV_ImportColumnModel::ReplaceList: {
        DialogSelectReplaceMapping dialog(this);
        dialog.setWindowFlag(Qt::Window);
        dialog.setColumnModel(m_columns);
        const int result = dialog.exec();
        // A null id removes the replace list from the column; canceling writes nothing.
        if (result == DialogSelectReplaceMapping::UseSelected)
            m_columns->setData(row, dialog.selectedReplaceListId(), OV_ImportColumnDef::FieldMappingId);
        else if (result == DialogSelectReplaceMapping::UseWithout)
            m_columns->setData(row, QUuid(), OV_ImportColumnDef::FieldMappingId);
        break;
    }
    case OV_ImportColumnModel::Constraint: {
        QUuid chosen;
        // The columns as the table shows them now, previews included.
        refreshColumnChoice();
        if (chooseConstraint(row.data(OV_ImportColumnDef::FieldConstraintId).toUuid(), m_columns, m_columnChoice, &chosen))
            m_columns->setData(row, chosen, OV_ImportColumnDef::FieldConstraintId);
        break;
    }
    default: break;
    }
    // Repaints even when nothing was chosen, since a list or constraint may have been renamed in
    // the dialog and the delegates draw those names.
    ui->tvImportColumns->viewport()->update();
}

// Column 2 is the one the constructor gave the constraint delegate; double clicks elsewhere are
// ignored.
void FormEditImportMapping::on_tvDefaultValues_doubleClicked(const QModelIndex &index)
{
    if (!index.isValid() || index.column() != 2)
        return;
    QUuid chosen;
    if (chooseConstraint(index.data(OV_ImportColumnDef::FieldConstraintId).toUuid(), m_columns, nullptr, &chosen))
        m_constValues->setData(index, chosen, OV_ImportColumnDef::FieldConstraintId);
    ui->tvDefaultValues->viewport()->update();
}

// Builds the mapping as it stands on screen without changing the editor. It starts from the
// working copy so that values without a widget here, such as the id, the encoding and the ignored
// rows, are carried over.
OV_MappingDefinition FormEditImportMapping::editedMapping() const
{
    OV_MappingDefinition edited = m_working;
    edited.setName(ui->edName->text());
    edited.setDescription(ui->teDescription->toPlainText());
    edited.setImportColumns(m_columns->columns());
    edited.setConstValues(m_constValues->constValues());
    // A fixed-length file has no separator, so one left in m_separator is not written.
    edited.setCsvSeparator(m_working.fixLengthFile() ? QString() : m_separator);
    edited.setExcelSheet(m_sheet);
    // An unchanged mapping keeps its stored order.
    edited.setMappingEntries(orderedLikeStored(m_target->mappingEntries(), m_working.mappingEntries()));
    edited.setStartRow(ui->spStartRow->value());
    return edited;
}

// Updates the stored mapping with the same id or inserts a new one. Returns true only if no error
// was reported and the model holds the mapping afterwards. Missing rights, a null controller or a
// null id end it before anything is written.
bool FormEditImportMapping::saveMapping(OV_MappingController *controller)
{
    if (!controller || !OV_RightsGuard::allowed(this, OV_AccessRights::Scope::ImportSetup))
        return false;
    const OV_MappingDefinition edited = editedMapping();
    if (edited.id().isNull())
        return false;
    OV_MappingDefinitionModel *model = controller->importMappingModel();
    // Errors arrive as a signal of the model while the write runs, so they are collected in a
    // local flag.
    bool failed = false;
    const QMetaObject::Connection watch =
        connect(model, &OV_ItemModelBase::error, this, [&failed](const QString &, const QString &, int) { failed = true; });
    const QModelIndex at = model->indexOfMapping(edited.id());
    // setData runs before failed is read on the right, so an error signalled during the call
    // counts even if setData returns true.
    if (at.isValid())
        failed = !model->setData(at, QVariant::fromValue(edited), OV_MappingDefinition::FieldDefinition) || failed;
    else
        controller->insertImportMapping(edited);
    // The lambda refers to a local variable and must not outlive this function.
    disconnect(watch);
    // The second test catches an insert that reported no error but left no row.
    return !failed && model->indexOfMapping(edited.id()).isValid();
}

// Only the custom choice can be empty; the three fixed buttons bring their own separator.
bool FormEditImportMapping::separatorMissing() const
{
    return ui->rbCustom->isChecked() && ui->edSeparator->text().isEmpty();
}

void FormEditImportMapping::warnSeparatorMissing()
{
    QMessageBox::warning(this, tr("Error"),
                         tr("No separator was specified. Please either select one or enter a custom one and try again."));
}

// Passes freshly read columns to the model and fits the widths again, as new samples may be
// longer.
void FormEditImportMapping::mergeColumns(const QList<OV_ImportColumnDef> &read)
{
    m_columns->updateColumns(read);
    for (int column = 0; column < m_columns->columnCount(); ++column)
        ui->tvImportColumns->resizeColumnToContents(column);
}

// Applies the start row on screen and the mapping's ignored rows, so that the preview shows the
// same rows the import would take.
void FormEditImportMapping::takeRowsAsTheImport(OV_ImportReadOptions &options) const
{
    options.firstRow = ui->spStartRow->value();
    const QList<int> &ignored = m_working.rowsToIgnore();
    options.rowsToIgnore = QSet<int>(ignored.cbegin(), ignored.cend());
}

// Returns false only if the path does not end in .csv or is no file. True says the path was
// accepted; when reading fails, the columns simply stay as they were.
bool FormEditImportMapping::loadCsvFile(const QString &path)
{
    // Remembered before the checks, so a later change of separator or start row tries this path
    // again.
    m_previewFile = path;
    const QFileInfo info(path);
    if (!path.toLower().endsWith(QLatin1String(".csv")) || !info.isFile())
        return false;
    m_previewFolder = info.absolutePath();
    OV_ImportManager reader;
    OV_ImportReadOptions options;
    options.separator = m_separator;
    options.quoted = m_working.quoted();
    takeRowsAsTheImport(options);
    QList<OV_ImportColumnDef> read;
    // The mapping's encoding when it names one; otherwise detected.
    if (reader.readCsvPreview(path, options, read, PreviewSampleRows,
                              OV_CsvReader::codecForCodePage(m_working.encoding())))
        mergeColumns(read);
    return true;
}

// The mapping's own columns say where each record is cut. Without columns there is nothing to cut
// by, and the function returns true without reading.
bool FormEditImportMapping::loadFixedLengthFile(const QString &path)
{
    m_previewFile = path;
    const QFileInfo info(path);
    if (!info.isFile())
        return false;
    m_previewFolder = info.absolutePath();
    const QList<OV_ImportColumnDef> columns = m_columns->columns();
    OV_ImportManager reader;
    OV_ImportReadOptions options;
    options.fixedLengths = OV_ImportReadOptions::fixedLengthsOf(columns);
    takeRowsAsTheImport(options);
    QList<QStringList> rows;
    if (columns.isEmpty()
        || !reader.readFixedLengthPreview(path, options, rows, PreviewSampleRows,
                                          OV_CsvReader::codecForCodePage(m_working.encoding())))
        return true;
    // Turns rows into samples per column: the rows (A, B) and (C, D) give the first column A, C
    // and the second B, D. A row that is too short adds an empty sample, so the samples stay
    // aligned with the rows.
    QList<OV_ImportColumnDef> read = columns;
    for (int i = 0; i < read.size(); ++i) {
        QStringList samples;
        for (const QStringList &row : std::as_const(rows))
            samples.append(row.value(i));
        read[i].setSampleEntries(samples);
    }
    mergeColumns(read);
    return true;
}

// Asks for the worksheet and then loads it. Canceling the question also returns true and leaves
// columns and sheet unchanged; false means no such file or no sheet names.
bool FormEditImportMapping::loadExcelFile(const QString &path)
{
    m_previewFile = path;
    const QFileInfo info(path);
    if (!info.isFile())
        return false;
    m_previewFolder = info.absolutePath();
    OV_ImportManager reader;
    const QStringList names = reader.excelSheetNames(path);
    if (names.isEmpty())
        return false;
    bool accepted = false;
    // The sheet used last is preselected; a negative number falls back to the first.
    const QString chosen = QInputDialog::getItem(nullptr, tr("Choose worksheet"), tr("Choose worksheet"), names,
                                                 qMax(0, int(m_sheet)), false, &accepted);
    // The position of the name in the list is the sheet index that loadExcelSheet expects.
    if (accepted && !chosen.isEmpty())
        loadExcelSheet(path, int(names.indexOf(chosen)));
    return true;
}

// Loads a known sheet without asking. A failed read shows a message but still returns true; false
// is kept for a missing file or a negative index.
bool FormEditImportMapping::loadExcelSheet(const QString &path, int sheetIndex)
{
    m_previewFile = path;
    const QFileInfo info(path);
    if (!info.isFile() || sheetIndex < 0)
        return false;
    m_previewFolder = info.absolutePath();
    // Kept even if the read below fails; editedMapping writes it into the mapping.
    m_sheet = sheetIndex;
    // The import takes the rows from the start row on: the row above names
    // the columns.
    const int headerRow = qMax(0, ui->spStartRow->value() - 1);
    // Start row 1 reads the names from row 0 and start row 5 from row 4. Start row 0 has no row
    // above it, so row 0 is used.
    OV_ImportManager reader;
    QList<OV_ImportColumnDef> read;
    if (reader.readExcelHeader(path, sheetIndex, headerRow, read, nullptr, PreviewSampleRows))
        mergeColumns(read);
    else
        QMessageBox::warning(this, tr("Error"), reader.errorText());
    return true;
}

// Reads the last file again after the layout has changed. The extension is tested first, so a
// workbook is read as one even if the mapping is marked as fixed-length.
void FormEditImportMapping::reloadPreview()
{
    if (m_loading || m_previewFile.isEmpty())
        return;
    if (isExcelPath(m_previewFile))
        loadExcelFile(m_previewFile);
    else if (m_working.fixLengthFile())
        loadFixedLengthFile(m_previewFile);
    else
        loadCsvFile(m_previewFile);
}

// Used when only the start row changes.
void FormEditImportMapping::reloadPreviewRows()
{
    if (m_loading || m_previewFile.isEmpty())
        return;
    // The worksheet stays the one chosen: no question.
    if (isExcelPath(m_previewFile))
        loadExcelSheet(m_previewFile, int(m_sheet));
    else
        reloadPreview();
}

// Each change of choice also reports the button going off, which is ignored so that the preview is
// read once.
void FormEditImportMapping::separatorButtonToggled(int id, bool checked)
{
    if (!checked)
        return;
    switch (id) {
    case 1: m_separator = QStringLiteral(";"); break;
    case 2: m_separator = QStringLiteral(","); break;
    case 3: m_separator = tabSeparator; break;
    // The custom choice keeps the current separator until the field has been edited.
    default: break;
    }
    ui->edSeparator->setEnabled(id == 4);
    reloadPreview();
}

// Takes the text as typed, including an empty one, which on_btSave_clicked and
// on_btLoadCsv_clicked refuse while the custom button is checked.
void FormEditImportMapping::on_edSeparator_editingFinished()
{
    m_separator = ui->edSeparator->text();
    reloadPreview();
}

void FormEditImportMapping::on_cbxQuoted_stateChanged(int)
{
    // Quoting does not apply to fixed-length files; setMapping has already cleared the flag for
    // them.
    if (m_working.fixLengthFile())
        return;
    m_working.setQuoted(ui->cbxQuoted->isChecked());
    reloadPreview();
}

void FormEditImportMapping::on_edName_editingFinished()
{
    m_working.setName(ui->edName->text());
}

// Receives an entry that was mapped or cleared in the tree. An empty data definition means cleared
// and blanks the column's target text.
void FormEditImportMapping::columnMapped(const ORVMapEntry &mapEntry)
{
    m_columns->setTargetFields(mapEntry.column(), mapEntry.importColumnId(),
                               mapEntry.dataDefinition().isEmpty() ? QString() : mapEntryPath(mapEntry));
    for (int column = 0; column < m_columns->columnCount(); ++column)
        ui->tvImportColumns->resizeColumnToContents(column);
}

// Writes nothing itself; it only announces the end of editing. The signal's argument is false here
// and true when canceling.
void FormEditImportMapping::on_btSave_clicked()
{
    if (!m_working.fixLengthFile() && separatorMissing()) {
        warnSeparatorMissing();
        return;
    }
    Q_EMIT editingFinished(false);
}

void FormEditImportMapping::on_btCancel_clicked()
{
    Q_EMIT editingFinished(true);
}

void FormEditImportMapping::on_btLoadCsv_clicked()
{
    // Checked before the file dialog opens, since a delimited file cannot be split without a
    // separator.
    if (!m_working.fixLengthFile() && separatorMissing()) {
        warnSeparatorMissing();
        return;
    }
    const QString path = QFileDialog::getOpenFileName(this, tr("Load CSV file"), m_previewFolder);
    if (path.isEmpty())
        return;
    if (m_working.fixLengthFile())
        loadFixedLengthFile(path);
    else
        loadCsvFile(path);
}

void FormEditImportMapping::on_btLoadExcel_clicked()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("Load Excel file"), m_previewFolder);
    if (!path.isEmpty())
        loadExcelFile(path);
}

// Exports the state on screen, including changes that have not been saved.
void FormEditImportMapping::on_btExportMapping_clicked()
{
    const QString path = QFileDialog::getSaveFileName(this, tr("Export mapping"));
    if (path.isEmpty())
        return;
    const QByteArray json = QJsonDocument(editedMapping().writeJson()).toJson(QJsonDocument::Indented);
    if (!saveFileContent(path, json).ok()) {
        QMessageBox::critical(this, tr("export"), tr("can not open file %1 for writing!").arg(path));
        return;
    }
    QMessageBox::information(this, tr("export"), tr("export done!"));
}

void FormEditImportMapping::on_edSearchDataType_textChanged(const QString &text)
{
    m_targetProxy->setFilterText(text);
}

void FormEditImportMapping::on_cbShowOnlyMapped_clicked()
{
    m_targetProxy->setShowOnlyMapped(ui->cbShowOnlyMapped->isChecked());
}

void FormEditImportMapping::on_collapseAll_rb_clicked()
{
    if (ui->collapseAll_rb->isChecked())
        ui->tvMappingEntries->collapseAll();
}

void FormEditImportMapping::on_expandAll_rb_clicked()
{
    if (ui->expandAll_rb->isChecked())
        ui->tvMappingEntries->expandAll();
}

// Gives the row of the current column in the table, or -1 when nothing is current. Callers test
// for -1 before they use the row.
int FormEditImportMapping::currentColumnRow() const
{
    QModelIndex current = ui->tvImportColumns->currentIndex();
    // A sample row stands for its column.
    if (current.parent().isValid())
        current = current.parent();
    return current.isValid() ? current.row() : -1;
}

void FormEditImportMapping::newColumnEntry()
{
    OV_ImportColumnDef column;
    column.setId(QUuid::createUuid());
    // The row count before the insert is also the index of the new last row.
    column.setPosition(m_columns->rowCount());
    column.setFixedLength(-1);
    m_columns->insertColumn(m_columns->rowCount(), column);
}

void FormEditImportMapping::duplicateColumnEntry()
{
    m_columns->duplicateColumn(currentColumnRow());
}

void FormEditImportMapping::removeColumnEntry()
{
    const int row = currentColumnRow();
    if (row < 0)
        return;
    // The id must be read before the row goes; the tree is then cleared by id, because no entry
    // may refer to a column that no longer exists.
    const QUuid id = m_columns->columnAt(row).id();
    m_columns->removeRows(row, 1);
    m_target->clearColumnMapping(id);
}

// Inserts an empty column before the current one. With columns 0, 1, 2 and row 1 current, the old
// columns 1 and 2 move to positions 2 and 3 and the new one takes 1.
void FormEditImportMapping::createColumn()
{
    const int row = currentColumnRow();
    if (row < 0)
        return;
    QList<OV_ImportColumnDef> columns = m_columns->columns();
    for (int i = row; i < columns.size(); ++i)
        columns[i].setPosition(i + 1);
    OV_ImportColumnDef fresh;
    fresh.setId(QUuid::createUuid());
    fresh.setPosition(row);
    fresh.setName(tr("New Column"));
    columns.insert(row, fresh);
    m_columns->setColumns(columns);
    // Positions have shifted, so the target texts are matched to their columns again by id.
    refreshTargetFields();
}

// Rebuilds the target texts of the column table from the tree, the reverse direction of
// applyMapEntry.
void FormEditImportMapping::refreshTargetFields()
{
    // Every entry at any depth names the row of its id.
    QHash<QUuid, QString> paths;
    std::function<void(const QList<ORVMapEntry> &, const QStringList &)> walk =
        [&](const QList<ORVMapEntry> &entries, const QStringList &path) {
            for (const ORVMapEntry &entry : entries) {
                const QStringList here = path + QStringList{entry.dataDefinition()};
                // Entries without a column are passed over, but the walk continues below them. If
                // one column feeds two entries, the path visited last is the one shown.
                if (!entry.importColumnId().isNull())
                    paths.insert(entry.importColumnId(), here.join(QLatin1Char('/')));
                walk(entry.childList(), here);
            }
        };
    walk(m_target->mappingEntries(), {});
    // A column that no entry names gets an empty path, which clears a text that is out of date.
    for (const OV_ImportColumnDef &column : m_columns->columns())
        m_columns->setTargetFields(column.position(), column.id(), paths.value(column.id()));
}

void FormEditImportMapping::addNewConstValue()
{
    m_constValues->addConstValue(tr("new entry"), m_constValues->rowCount(), tr("value"));
}

void FormEditImportMapping::removeCurrentConstValue()
{
    const QModelIndex current = ui->tvDefaultValues->currentIndex();
    if (current.isValid())
        m_constValues->removeRows(current.row(), 1);
}

// Returns the tree node behind the current row, or null. The cell clicked may be in any column, so
// the first one is used, and the view's index belongs to the proxy and has to be mapped to the
// source model. The node stays owned by the tree.
OV_DataDefinitionItem *FormEditImportMapping::currentTargetItem() const
{
    const QModelIndex current = ui->tvMappingEntries->currentIndex();
    return current.isValid() ? m_target->item(m_targetProxy->mapToSource(current.sibling(current.row(), 0)))
                             : nullptr;
}

// Clears both sides, the target text of the column and the entry in the tree. The node itself
// stays, unlike in removeCurrentEntry.
void FormEditImportMapping::removeCurrentMappingEntry()
{
    OV_DataDefinitionItem *node = currentTargetItem();
    if (!node)
        return;
    const ORVMapEntry entry = node->mapEntry();
    m_columns->setTargetFields(entry.column(), entry.importColumnId(), QString());
    m_target->clearColumnMapping(entry.importColumnId());
    ui->tvMappingEntries->viewport()->update();
}

// Adds a second node of the same name in front of the current one. The root cannot be duplicated,
// as it has no parent to hold the copy.
void FormEditImportMapping::duplicateMappingEntry()
{
    OV_DataDefinitionItem *node = currentTargetItem();
    if (!node || !node->parent())
        return;
    OV_DataDefinitionItem *copy = OV_DataDefinitionRegistry::instance()->createDefinitionItem(node->name(), nullptr);
    copy->setDisplayName(node->displayName());
    // Of a mapped node only the column number goes to the copy; nodes below it are not copied.
    if (node->mapEntry().column() >= 0) {
        ORVMapEntry entry;
        entry.setColumn(node->mapEntry().column());
        copy->setMapEntry(entry);
    }
    const QModelIndex current = ui->tvMappingEntries->currentIndex();
    // Inserting and sorting move rows, and a persistent index follows its row through both, so the
    // selection stays on the original.
    const QPersistentModelIndex kept(current);
    m_target->insertItem(node->parent(), node->row(), copy);
    m_targetProxy->sort(0, Qt::AscendingOrder);
    if (kept.isValid())
        ui->tvMappingEntries->setCurrentIndex(kept);
}

// True only while the parent has at least two nodes of this name: of two, one may go, but the last
// must stay. Null and the root give false.
bool FormEditImportMapping::mayRemove(const OV_DataDefinitionItem *node) const
{
    return node && node->parent() && node->parent()->childCount(node->name()) > 1;
}

void FormEditImportMapping::removeCurrentEntry()
{
    OV_DataDefinitionItem *node = currentTargetItem();
    // Tested again here and not just in the menu, and this also covers a null node.
    if (!mayRemove(node))
        return;
    // The rows it fed lose their target text.
    std::function<void(const OV_DataDefinitionItem *)> unmark = [&](const OV_DataDefinitionItem *at) {
        const ORVMapEntry entry = at->mapEntry();
        if (!entry.importColumnId().isNull())
            m_columns->setTargetFields(entry.column(), entry.importColumnId(), QString());
        for (int row = 0; row < at->childCount(); ++row)
            unmark(at->child(row));
    };
    // Has to run before the delete, because the entries are read from the nodes. It covers the
    // whole branch, since nodes further down may be mapped too.
    unmark(node);
    // takeItem detaches the node from the model and hands it over, so it must be deleted here.
    delete m_target->takeItem(node);
}

// Serves the three views; a view that is neither the column table nor the default values is taken
// to be the target tree.
void FormEditImportMapping::showMenu(QAbstractItemView *view, const QPoint &at)
{
    // Each menu is built on first use and kept.
    QMenu *menu = nullptr;
    if (view == ui->tvImportColumns) {
        if (!m_columnMenu) {
            m_columnMenu = new QMenu(this);
            m_columnMenu->addAction(tr("New column entry"), this, &FormEditImportMapping::newColumnEntry)
                ->setEnabled(m_working.fixLengthFile());
            m_columnMenu->addAction(tr("Duplicate column entry"), this, &FormEditImportMapping::duplicateColumnEntry);
            m_columnMenu->addAction(tr("Remove column entry"), this, &FormEditImportMapping::removeColumnEntry);
            m_columnMenu->addAction(tr("Add column"), this, &FormEditImportMapping::createColumn);
        }
        menu = m_columnMenu;
    } else if (view == ui->tvDefaultValues) {
        if (!m_constMenu) {
            m_constMenu = new QMenu(this);
            m_constMenu->addAction(tr("Add new const value "), this, &FormEditImportMapping::addNewConstValue);
            m_constMenu->addAction(tr("remove selecte value value "), this,
                                   &FormEditImportMapping::removeCurrentConstValue);
        }
        menu = m_constMenu;
    } else {
        if (!m_targetMenu) {
            m_targetMenu = new QMenu(this);
            m_targetMenu->addAction(tr("Clear mapping"), this, &FormEditImportMapping::removeCurrentMappingEntry);
            m_targetMenu->addAction(tr("Duplicate Entry"), this, &FormEditImportMapping::duplicateMappingEntry);
            // Created without being added to the menu, because whether it is shown is decided at
            // each opening.
            m_removeEntryAction = new QAction(tr("Remove Entry"), m_targetMenu);
            connect(m_removeEntryAction, &QAction::triggered, this, &FormEditImportMapping::removeCurrentEntry);
        }
        // Offered only where removing leaves another node of the name.
        if (mayRemove(currentTargetItem()))
            m_targetMenu->addAction(m_removeEntryAction);
        else
            m_targetMenu->removeAction(m_removeEntryAction);
        menu = m_targetMenu;
    }
    // popup returns at once while the menu is still open, so the menus must be members and not
    // locals.
    menu->popup(at);
}

// Copies the description into the working copy when its field loses focus. The event is passed on,
// so the field still handles it as usual.
bool FormEditImportMapping::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->teDescription && event->type() == QEvent::FocusOut)
        m_working.setDescription(ui->teDescription->toPlainText());
    return QWidget::eventFilter(watched, event);
}
