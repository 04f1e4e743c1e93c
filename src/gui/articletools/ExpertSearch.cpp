/*
 * Edits a search as six rows of field, operator and value and converts it both ways:
 * collectEntries() turns the form into entries, showSearchDefinition() fills the form from them.
 * Scope, OR flag and the two assortments belong to the whole form but are copied into each entry.
 * The ids and the flag live in members that the widgets' slots update, so code changes the widget
 * and the member follows. Saved searches are listed through the proxy m_definitions, whose rows
 * are mapped before the list behind it is touched. The searching itself is left to the receiver of
 * search().
 */
#include "gui/articletools/ExpertSearch.h"
#include "gui/widgets/OV_TextInput.h"
#include "ui_ExpertSearch.h"

#include "core/items/Orvelo_Assortment.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "models/ExpertSearchDefModel.h"
#include "models/SearchFieldModel.h"
#include "models/SearchOperatorModel.h"

#include <QDate>
#include <QInputDialog>
#include <QMessageBox>

namespace {

// Has to equal the number of rows put into m_rows by the constructor, since the loops index m_rows
// up to it.
constexpr int kRowCount = 6;

// Without a selection the result is an invalid QVariant, which callers read as 0 or as an empty
// string.
QVariant fieldOf(const QComboBox *combo, int field)
{
    return combo->currentIndex() < 0 ? QVariant() : combo->itemData(combo->currentIndex(), field);
}

} // namespace

ExpertSearch::ExpertSearch(const ExpertSearchContext &context, QWidget *parent, const QModelIndex &savedSearch,
                           const QUuid &currentAssortmentId)
    : QDialog(parent)
    , ui(std::make_unique<Ui::ExpertSearch>())
    , m_context(context)
    , m_currentAssortmentId(currentAssortmentId)
{
    ui->setupUi(this);
    m_rows = {{ui->cbField, ui->cbOperator, ui->edValue, ui->dateEdit},
              {ui->cbField_2, ui->cbOperator_2, ui->edValue_2, ui->dateEdit_2},
              {ui->cbField_3, ui->cbOperator_3, ui->edValue_3, ui->dateEdit_3},
              {ui->cbField_4, ui->cbOperator_4, ui->edValue_4, ui->dateEdit_4},
              {ui->cbField_5, ui->cbOperator_5, ui->edValue_5, ui->dateEdit_5},
              {ui->cbField_6, ui->cbOperator_6, ui->edValue_6, ui->dateEdit_6}};
    for (int row = 0; row < kRowCount; ++row) {
        const Row &r = m_rows.at(row);
        // All six rows share one field model and one operator model; only the current index
        // belongs to the single combo box.
        r.field->setModel(SearchFieldModel::instance());
        r.op->setModel(SearchOperatorModel::instance());
        r.date->hide();
        r.date->setCalendarPopup(true);
        r.op->setEnabled(false);
        r.value->setEnabled(false);
        // activated() comes only from a choice by the user. Code that selects a field with
        // setCurrentIndex() has to enable the editors and pick the visible one itself.
        connect(r.field, &QComboBox::activated, this, [this, row] { fieldChosen(row); });
    }
    // These ids are stored in the entries as FieldLevel and turned back into a button by
    // m_scope.button(), so saved searches depend on them.
    m_scope.addButton(ui->all_rb, 0);
    m_scope.addButton(ui->pool_rb, 1);
    m_scope.addButton(ui->alternativ_rb, 2);
    ui->all_rb->setChecked(true);

    // Both assortment lists get their models before a saved search is shown,
    // so that it keeps its alternative assortment.
    ui->assortments_cb->setModel(m_context.notInAssortments);
    ui->assortments_cb->setModelColumn(1);
    // setModel() selects a first row by itself; -1 takes that back, so that no assortment is
    // excluded unless the user or a saved search says so.
    ui->assortments_cb->setCurrentIndex(-1);
    ui->alternAssortment_cb->setModel(m_context.alternativeAssortments);
    ui->alternAssortment_cb->setModelColumn(1);
    ui->alternAssortment_cb->setCurrentIndex(-1);

    m_definitions.setSourceModel(m_context.searches);
    ui->cbSearchDefinitions->setModel(&m_definitions);
    if (savedSearch.isValid())
        ui->cbSearchDefinitions->setCurrentIndex(savedSearch.row());
    // Needed when the index did not change and no signal came: with no saved searches it stays -1,
    // and this call puts the form into its empty state.
    showSavedRow(ui->cbSearchDefinitions->currentIndex());

    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    // The dialog follows its layout's size hint, so it adapts when a date editor takes the place
    // of a text editor, and the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    ui->lbDisplayCount->clear();
}

ExpertSearch::~ExpertSearch() = default;

QUuid ExpertSearch::poolAssortmentId()
{
    return Orvelo_Assortment_Db_Object::instance()->poolAssortmentId();
}

QUuid ExpertSearch::assortmentIdAt(const QComboBox *combo, int row)
{
    if (row < 0 || !combo->model())
        return QUuid();
    return combo->model()->index(row, 0).data(Orvelo_Assortment::FieldIdUuid).toUuid();
}

// Returns the first row with this id, or -1. The null id of an entry without an assortment finds a
// row only if the list holds one without an id.
int ExpertSearch::rowOfAssortment(const QComboBox *combo, const QUuid &id)
{
    for (int row = 0; combo->model() && row < combo->model()->rowCount(); ++row)
        if (assortmentIdAt(combo, row) == id)
            return row;
    return -1;
}

void ExpertSearch::setAlternativeEnabledForPool()
{
    // The null test matters when neither id is known: two null ids would compare equal and enable
    // the list.
    ui->alternAssortment_cb->setEnabled(!m_currentAssortmentId.isNull() && m_currentAssortmentId == poolAssortmentId());
}

void ExpertSearch::setCurrentAssortment(const QUuid &id)
{
    // Setting the same assortment again keeps the alternative already chosen; only a real change
    // drops it.
    if (id != m_currentAssortmentId)
        ui->alternAssortment_cb->setCurrentIndex(-1);
    m_currentAssortmentId = id;
    setAlternativeEnabledForPool();
}

void ExpertSearch::setCurrentSearchDefinition(const QModelIndex &index)
{
    // The row counts in the order of the combo box, that is of m_definitions, not of the list of
    // searches behind it.
    ui->cbSearchDefinitions->setCurrentIndex(index.row());
}

bool ExpertSearch::isDateField(int row) const
{
    return fieldOf(m_rows.at(row).field, SearchFieldModel::FieldValueKind).toInt() == SearchFieldModel::DateValueKind;
}

void ExpertSearch::updateValueEditor(int row)
{
    const bool date = isDateField(row);
    m_rows.at(row).date->setVisible(date);
    m_rows.at(row).value->setVisible(!date);
}

void ExpertSearch::fieldChosen(int row)
{
    // An empty text stands for "no field", whether nothing is selected or the selected item is
    // blank.
    const bool chosen = !m_rows.at(row).field->currentText().isEmpty();
    m_rows.at(row).op->setEnabled(chosen);
    m_rows.at(row).value->setEnabled(chosen);
    updateValueEditor(row);
}

QList<ExpertSearchDefEntry> ExpertSearch::collectEntries() const
{
    QList<ExpertSearchDefEntry> entries;
    for (int row = 0; row < kRowCount; ++row) {
        const Row &r = m_rows.at(row);
        // A row counts once it has a field and an operator; its value may be empty. Gaps close up:
        // if only the first and third rows are filled, they become entries 0 and 1 and come back
        // in the first two rows.
        if (r.field->currentText().isEmpty() || r.op->currentText().isEmpty())
            continue;
        ExpertSearchDefEntry entry;
        const auto text = [&](int field) { return fieldOf(r.field, field).toString(); };
        entry.setValue(ExpertSearchDefEntry::FieldFieldName, text(SearchFieldModel::FieldName));
        entry.setValue(ExpertSearchDefEntry::FieldTableName, text(SearchFieldModel::FieldTable));
        entry.setValue(ExpertSearchDefEntry::FieldLocalField, text(SearchFieldModel::FieldKeyColumn));
        entry.setValue(ExpertSearchDefEntry::FieldForeignField, text(SearchFieldModel::FieldLinkColumn));
        entry.setValue(ExpertSearchDefEntry::FieldForeignTableName, text(SearchFieldModel::FieldViaTable));
        entry.setValue(ExpertSearchDefEntry::FieldOperator,
                       int(SearchOperatorModel::instance()->codeAt(r.op->currentIndex())));
        entry.setValue(ExpertSearchDefEntry::FieldOrOperator, m_useOr);
        // Only the visible editor is read, and a date is stored as a QDate, not as text.
        if (isDateField(row))
            entry.setValue(ExpertSearchDefEntry::FieldValue, r.date->date());
        else
            entry.setValue(ExpertSearchDefEntry::FieldValue, r.value->text());
        // With no filled row there is no entry to carry these form-wide values, so they would be
        // lost; defaultEntries() covers that for the excluded assortment.
        entry.setValue(ExpertSearchDefEntry::FieldLevel, m_scope.checkedId());
        entry.setValue(ExpertSearchDefEntry::FieldNotInAssortment, m_notInAssortmentId);
        entry.setValue(ExpertSearchDefEntry::FieldInAssortment, m_inAssortmentId);
        entries.append(entry);
    }
    return entries;
}

// Makes a search out of nothing but an excluded assortment, by filling the first row with EAN,
// "contains" and "%" and collecting again. The form changes visibly. Without an excluded
// assortment, or without an EAN field in the list, the result is empty and the form stays as it
// is.
QList<ExpertSearchDefEntry> ExpertSearch::defaultEntries(const QList<ExpertSearchDefEntry> &collected)
{
    if (!collected.isEmpty() || m_notInAssortmentId.isNull())
        return {};
    const Row &first = m_rows.first();
    const int ean = first.field->findText(QStringLiteral("EAN"), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (ean < 0)
        return {};
    first.field->setCurrentIndex(ean);
    // The operator is found by its translated label, which has to match the text in the operator
    // model. On -1 the combo shows no text and collectEntries() skips the row.
    first.op->setCurrentIndex(first.op->findText(tr("contains"), Qt::MatchExactly | Qt::MatchCaseSensitive));
    first.op->setEnabled(true);
    first.value->setEnabled(true);
    first.value->setText(QStringLiteral("%"));
    return collectEntries();
}

void ExpertSearch::resetForm()
{
    ui->lbDisplayCount->clear();
    for (const Row &r : std::as_const(m_rows)) {
        r.field->setCurrentIndex(0);
        r.op->setCurrentIndex(0);
        r.op->setEnabled(false);
        r.value->clear();
        r.value->setEnabled(false);
        r.value->show();
        r.date->setDate(QDate::currentDate());
        r.date->hide();
    }
    // Going to -1 also nulls m_notInAssortmentId through the combo's slot; the same holds for the
    // alternative below.
    ui->assortments_cb->setCurrentIndex(-1);
    // setChecked() does not emit clicked(), so on_all_rb_clicked() does not run and its two steps
    // follow here.
    ui->all_rb->setChecked(true);
    setAlternativeEnabledForPool();
    ui->alternAssortment_cb->setCurrentIndex(-1);
}

// Starts from an empty form, so whatever the definition lacks shows its default. Entries after the
// sixth are not displayed. Of the form-wide values, a later entry overrides an earlier one for
// scope and assortments, while OR is ticked as soon as one entry asks for it.
void ExpertSearch::showSearchDefinition(const ExpertSearchDef &def)
{
    resetForm();
    const QList<ExpertSearchDefEntry> entries = def.entries();
    bool useOr = false;
    for (int row = 0; row < qMin(kRowCount, int(entries.size())); ++row) {
        const ExpertSearchDefEntry &entry = entries.at(row);
        const Row &r = m_rows.at(row);
        // Takes back the index 0 set by resetForm(), so a field name that is not in the list
        // leaves the row without a field and collectEntries() skips it.
        r.field->setCurrentIndex(-1);
        const QString name = entry.value(ExpertSearchDefEntry::FieldFieldName).toString();
        for (int i = 0; i < r.field->count(); ++i)
            if (r.field->itemData(i, SearchFieldModel::FieldName).toString() == name) {
                r.field->setCurrentIndex(i);
                break;
            }
        r.op->setCurrentIndex(SearchOperatorModel::instance()->rowOfCode(
            ExpertSearchDefEntry::Operator(entry.value(ExpertSearchDefEntry::FieldOperator).toInt())));
        const QVariant value = entry.value(ExpertSearchDefEntry::FieldValue);
        // isDateField() looks at the field combo, so the field has to be selected before the value
        // is placed.
        if (isDateField(row))
            r.date->setDate(value.toDate());
        else
            r.value->setText(value.toString());
        updateValueEditor(row);
        r.op->setEnabled(true);
        r.value->setEnabled(true);
        if (QAbstractButton *scope = m_scope.button(entry.value(ExpertSearchDefEntry::FieldLevel).toInt()))
            scope->setChecked(true);
        const int notIn = rowOfAssortment(ui->assortments_cb,
                                          entry.value(ExpertSearchDefEntry::FieldNotInAssortment).toUuid());
        // An assortment that is not in the list leaves the combo as it was.
        if (notIn >= 0)
            ui->assortments_cb->setCurrentIndex(notIn);
        const int in = rowOfAssortment(ui->alternAssortment_cb,
                                       entry.value(ExpertSearchDefEntry::FieldInAssortment).toUuid());
        if (in >= 0)
            ui->alternAssortment_cb->setCurrentIndex(in);
        useOr = useOr || entry.value(ExpertSearchDefEntry::FieldOrOperator).toBool();
    }
    ui->UseOrOperator_cb->setChecked(useOr);
}

// Maps a combo row to the list of searches. For -1 the proxy index is invalid, its source row is
// -1 too, and an empty definition clears the form.
void ExpertSearch::showSavedRow(int comboRow)
{
    const int source = m_definitions.mapToSource(m_definitions.index(comboRow, 0)).row();
    const QList<ExpertSearchDef> &rows = m_context.searches->rows;
    showSearchDefinition(source >= 0 && source < rows.size() ? rows.at(source) : ExpertSearchDef());
}

void ExpertSearch::on_btSearch_clicked()
{
    ExpertSearchDef def;
    def.setName(ui->cbSearchDefinitions->currentText());
    QList<ExpertSearchDefEntry> entries = collectEntries();
    if (entries.isEmpty()
        && QMessageBox::question(this, tr("Expert Search"),
                                 tr("Search options are empty. Do you want to continue the search using default "
                                    "option?"),
                                 QMessageBox::Yes | QMessageBox::No)
               == QMessageBox::Yes)
        entries = defaultEntries(entries);
    def.setEntries(entries);
    // Emitted even with no entries, whether the user declined the default or none applied, so the
    // receiver has to handle an empty definition.
    Q_EMIT search(def);
    // Read straight after the signal, so the numbers fit this search only if the receiver ran
    // directly and not queued. A callback that is not set counts as 0.
    const int hits = m_context.resultCount ? m_context.resultCount() : 0;
    const int total = m_context.totalCount ? m_context.totalCount() : 0;
    ui->lbDisplayCount->setText(tr("The search resulted in %1 products (%2 total)").arg(hits).arg(total));
}

void ExpertSearch::on_btReset_clicked()
{
    resetForm();
}

void ExpertSearch::on_btCancel_clicked()
{
    close();
}

void ExpertSearch::on_btSave_clicked()
{
    const QList<ExpertSearchDefEntry> entries = collectEntries();
    if (entries.isEmpty()) {
        QMessageBox::warning(this, tr("Empty search"), tr("The values of the search cannot be left empty!"));
        return;
    }
    bool ok = false;
    const QString name = OV_TextInput::getText(this, tr("Save search"), tr("Name:"), QLineEdit::Normal,
                                               ui->cbSearchDefinitions->currentText(), &ok);
    if (!ok || name.isEmpty())
        return;
    // The definition is complete before the model is touched: an insertion can move the combo's
    // current row, which runs showSavedRow() and refills the form.
    ExpertSearchDef def;
    def.setName(name);
    def.setEntries(entries);
    ExpertSearchDefModel *searches = m_context.searches;
    // Holds a row of the source list, not of the combo, so updateRow() can use it unmapped. Names
    // are compared exactly, so "Test" and "test" are two searches.
    int taken = -1;
    for (int row = 0; row < searches->rows.size() && taken < 0; ++row)
        if (searches->rows.at(row).name() == name)
            taken = row;
    if (taken < 0) {
        searches->insertRow(0, def, false);
    } else {
        if (QMessageBox::question(this, tr("Save search"),
                                  tr("A search named \"%1\" exists already. Do you want to overwrite it?").arg(name),
                                  QMessageBox::Yes | QMessageBox::No)
            != QMessageBox::Yes)
            return;
        searches->updateRow(taken, def);
    }
    if (m_context.saveSearches)
        m_context.saveSearches();
    // The entry is looked up by name because its row in the proxy can differ from its row in the
    // list.
    ui->cbSearchDefinitions->setCurrentIndex(
        ui->cbSearchDefinitions->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void ExpertSearch::on_btDelete_clicked()
{
    if (QMessageBox::question(this, tr("Orvelo Itemvault - Delete Entry"),
                              tr("Do you really want to delete %1?").arg(ui->cbSearchDefinitions->currentText()),
                              QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // Mapped before the removal, while the combo still points at the search to delete; -1 means
    // none is selected and nothing is removed.
    const int source = m_definitions.mapToSource(m_definitions.index(ui->cbSearchDefinitions->currentIndex(), 0)).row();
    // Cleared before the removal: removing the row can move the combo to another search, and
    // clearing afterwards would wipe the assortment and scope just shown for it.
    ui->assortments_cb->setCurrentIndex(-1);
    ui->all_rb->setChecked(true);
    if (source >= 0)
        m_context.searches->removeRows(source, 1);
    if (m_context.saveSearches)
        m_context.saveSearches();
}

void ExpertSearch::on_btnResetSearch_clicked()
{
    // Leaves the search rows as they are; only the count is cleared and the receiver told to drop
    // its result.
    ui->lbDisplayCount->clear();
    Q_EMIT searchReset();
}

void ExpertSearch::on_cbSearchDefinitions_activated(int index)
{
    // activated() also comes when the user picks the entry already selected, which
    // currentIndexChanged() does not report. Picking it again thus discards edits and restores the
    // saved state.
    showSavedRow(index);
}

void ExpertSearch::on_cbSearchDefinitions_currentIndexChanged(int index)
{
    showSavedRow(index);
}

void ExpertSearch::on_assortments_cb_currentIndexChanged(int index)
{
    // Runs for changes by code as well, which keeps the id in step with resetForm() and
    // showSearchDefinition(); index -1 gives a null id.
    m_notInAssortmentId = assortmentIdAt(ui->assortments_cb, index);
}

void ExpertSearch::on_alternAssortment_cb_currentIndexChanged(int index)
{
    m_inAssortmentId = assortmentIdAt(ui->alternAssortment_cb, index);
}

void ExpertSearch::on_all_rb_clicked()
{
    if (!ui->all_rb->isChecked())
        return;
    // clicked() comes from the user only, so a saved search that sets the scope with setChecked()
    // keeps its alternative assortment.
    ui->alternAssortment_cb->setCurrentIndex(-1);
    setAlternativeEnabledForPool();
}

void ExpertSearch::on_alternativ_rb_clicked()
{
    if (!ui->alternativ_rb->isChecked())
        return;
    ui->alternAssortment_cb->setCurrentIndex(-1);
    setAlternativeEnabledForPool();
}

void ExpertSearch::on_pool_rb_clicked()
{
    if (!ui->pool_rb->isChecked())
        return;
    ui->alternAssortment_cb->setCurrentIndex(-1);
    // Within the pool scope the alternative list is off even when the pool is the current
    // assortment, unlike in the other two scopes.
    ui->alternAssortment_cb->setEnabled(false);
}

void ExpertSearch::on_UseOrOperator_cb_stateChanged(int state)
{
    m_useOr = state == Qt::Checked;
}
