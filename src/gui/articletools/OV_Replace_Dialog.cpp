/*
 * Lets the user pick a text column, fill up to three conditions and replace a text in the rows
 * that meet them. Choosing a target fills m_columns and the condition boxes; choosing a condition
 * column picks its editor and unlocks the next row. The replace button checks the input and the
 * rights, counts the matching rows, asks, and only then hands the same conditions to
 * OV_TextReplace. All slots share m_conditions, which must hold its three rows before a target is
 * chosen.
 */
#include "gui/articletools/OV_Replace_Dialog.h"
#include "ui_OV_Replace_Dialog.h"

#include "articletools/OV_TextReplace.h"
#include "core/datadef/OV_TableDefRegistry.h"
#include "db/ORV_Db_Controller.h"
#include "gui/users/OV_RightsGuard.h"
#include "models/SearchFieldModel.h"

#include <QMessageBox>

#include <algorithm>
#include <tuple>

namespace {

// The empty entry and the text columns the replace may change.
class ReplaceTargetFilter : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    // A row without a table is the empty entry and stays, so the user can go back to no target.
    // Other rows pass only if OV_TextReplace offers that table and column. Filtering in a proxy
    // leaves the shared SearchFieldModel as it is.
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override
    {
        const QModelIndex index = sourceModel()->index(row, 0, parent);
        const QString table = index.data(SearchFieldModel::FieldTable).toString();
        return table.isEmpty()
            || OV_TextReplace::offers(table, index.data(SearchFieldModel::FieldName).toString());
    }
};

} // namespace

bool OV_ReplaceCondition::isEmpty() const
{
    // A date-time editor always shows some value, so empty means still equal to the one it had at
    // setup. Rows meeting exactly that value therefore cannot be asked for.
    if (isDateTime)
        return dateTimeEdit->dateTime() == nullDateTime;
    return textField->text().isEmpty();
}

OV_Replace_Dialog::OV_Replace_Dialog(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::OV_Replace_Dialog>())
{
    ui->setupUi(this);
    // Must come before setModel below: filling cbTarget can change its current index and so run
    // on_cbTarget_currentIndexChanged, which takes m_conditions.first().
    initWhereConditions();
    auto *filter = new ReplaceTargetFilter(this);
    filter->setSourceModel(SearchFieldModel::instance());
    ui->cbTarget->setModel(filter);
}

// Defined here because the unique_ptr needs the complete Ui class, which the header only declares.
OV_Replace_Dialog::~OV_Replace_Dialog() = default;

void OV_Replace_Dialog::initWhereConditions()
{
    const QList<std::tuple<QComboBox *, QLineEdit *, QDateTimeEdit *>> rows{
        {ui->cbWhereColumn, ui->leCondition, ui->dTEdit},
        {ui->cbWhereColumn_2, ui->leCondition_2, ui->dTEdit_2},
        {ui->cbWhereColumn_3, ui->leCondition_3, ui->dTEdit_3}};
    for (const auto &[box, text, dateTime] : rows) {
        OV_ReplaceCondition condition;
        condition.columnBox = box;
        condition.textField = text;
        condition.dateTimeEdit = dateTime;
        // Read before the user can touch the editor; OV_ReplaceCondition::isEmpty compares with it
        // later.
        condition.nullDateTime = dateTime->dateTime();
        box->setEnabled(false);
        text->hide();
        dateTime->hide();
        // The size before the append is the index of this row: 0, 1, 2. The lambda keeps the index
        // and not the address of an element, since a growing QList may move its elements.
        const int row = int(m_conditions.size());
        connect(box, &QComboBox::currentTextChanged, this,
                [this, row](const QString &name) { conditionColumnChanged(row, name); });
        m_conditions.append(condition);
    }
}

void OV_Replace_Dialog::on_cbTarget_currentIndexChanged(int index)
{
    // Clearing a box that had a current text also runs conditionColumnChanged with an empty name,
    // which resets that row's field.
    for (const OV_ReplaceCondition &condition : std::as_const(m_conditions))
        condition.columnBox->clear();
    m_columns.clear();
    const QModelIndex entry = ui->cbTarget->model()->index(index, 0);
    m_targetTable = entry.data(SearchFieldModel::FieldTable).toString();
    // With the empty entry chosen, the boxes stay without names and checkInput refuses the
    // replace.
    if (m_targetTable.isEmpty())
        return;
    // Only the first row is unlocked here; conditionColumnChanged of each row unlocks the one
    // after it.
    m_conditions.first().columnBox->setEnabled(true);
    QStringList names;
    for (const OV_SqlField &field : OV_TableDefRegistry::value(m_targetTable).fields()) {
        // m_columns has to be complete before addItems below: the first name added to an empty box
        // normally becomes current at once, and conditionColumnChanged looks it up here.
        m_columns.insert(field.name(), field);
        names << field.name();
    }
    m_targetColumn = entry.data(SearchFieldModel::FieldName).toString();
    ui->labelTable->setText(m_targetTable);
    ui->labelColumn->setText(m_targetColumn);
    for (const OV_ReplaceCondition &condition : std::as_const(m_conditions)) {
        condition.columnBox->addItems(names);
        condition.columnBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    }
}

void OV_Replace_Dialog::conditionColumnChanged(int row, const QString &name)
{
    OV_ReplaceCondition &condition = m_conditions[row];
    // A name not in m_columns, such as the empty one after a clear, gives a default field. Both
    // checkInput and the replace treat a row whose field has no name as unused.
    condition.field = m_columns.value(name);
    condition.isDateTime = condition.field.type() == QMetaType::QDateTime;
    condition.dateTimeEdit->setVisible(condition.isDateTime);
    condition.textField->setVisible(!condition.isDateTime);
    if (row + 1 < m_conditions.size())
        m_conditions.at(row + 1).columnBox->setEnabled(true);
}

bool OV_Replace_Dialog::checkInput(const QString &search)
{
    QString missing;
    if (m_targetTable.isEmpty())
        missing = tr("Please set a table as a target.");
    else if (std::all_of(m_conditions.cbegin(), m_conditions.cend(),
                         [](const OV_ReplaceCondition &c) { return c.field.name().isEmpty() || c.isEmpty(); }))
        missing = tr("Please set a value to a where field.");
    else if (search.isEmpty())
        missing = tr("Please set a value to the search field.");
    if (missing.isEmpty())
        return true;
    QMessageBox::information(this, tr("Required"), missing, QMessageBox::Ok);
    return false;
}

void OV_Replace_Dialog::on_pbReplace_clicked()
{
    const QString search = ui->leSearch->text();
    // The rights are asked only once the input is complete, so an incomplete form shows just its
    // own message.
    if (!checkInput(search) || !OV_RightsGuard::allowed(this, OV_AccessRights::Scope::BulkChanges))
        return;
    // Rows left incomplete are dropped. With a column and value in rows 1 and 3 only, the list
    // holds two conditions.
    QList<OV_TextReplace::Condition> conditions;
    for (const OV_ReplaceCondition &condition : std::as_const(m_conditions))
        if (!condition.field.name().isEmpty() && !condition.isEmpty())
            conditions.append({condition.field.name(),
                               condition.isDateTime ? QVariant(condition.dateTimeEdit->dateTime())
                                                    : QVariant(condition.textField->text())});
    ORV_Db_Controller *controller = ORV_Db_Controller::instance();
    OV_TextReplace replace(controller->connection(), controller->clientId());
    // The count gets neither the search text nor the target column: it tells the rows that meet
    // the conditions, which can be more than those that contain the text.
    const OV_Result<int> counted = replace.count(m_targetTable, conditions);
    if (!counted) {
        QMessageBox::critical(this, tr("SQL error"), counted.errorMessage());
        return;
    }
    const int found = counted.value();
    if (found == 0) {
        QMessageBox::information(this, tr("No entries"), tr("Found no entries."));
        return;
    }
    if (QMessageBox::question(this, tr("Found entries"), tr("Found %1 entries.\nWant to continue?").arg(found),
                              QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // The result lives only inside this if statement, so the emit further down names the signal
    // and not this variable.
    if (const OV_Result<> replaced = replace.replace(m_targetTable, m_targetColumn, conditions, search,
                                                     ui->leReplace->text());
        !replaced) {
        const OV_TextReplace::Failure failure = OV_TextReplace::failureOf(replaced.error());
        if (failure == OV_TextReplace::Failure::Refused) {
            QMessageBox::warning(this, tr("Replace"), replaced.errorMessage());
            return;
        }
        const QString text = failure == OV_TextReplace::Failure::Prepare
            ? tr("Error while preparing replace operation:\n%1")
            : tr("Error while executing replace operation:\n%1");
        QMessageBox::critical(this, tr("SQL error"), text.arg(replaced.errorMessage()));
        return;
    }
    // Sent before the closing message, which blocks until it is confirmed, so directly connected
    // receivers need not wait for the user.
    emit replaced(m_targetTable);
    QMessageBox::information(this, tr("Finished"), tr("Values have been replaced."));
}

void OV_Replace_Dialog::on_pbCancel_clicked()
{
    reject();
}
