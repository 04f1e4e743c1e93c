/*
 * Edits import constraints in three linked views: the constraints, the conditions of the current
 * one and the value list of the current condition. An edit travels from the inside out: writeBack
 * copies the value list into its condition, conditionRows reads the conditions back, and storeRow
 * saves them if they differ from m_stored. m_stored holds the last loaded or saved state by id,
 * and m_loading mutes the selection and name slots while rows are replaced in code. Two delegates
 * turn stored numbers into readable choices. The dialog at the end hosts the form and stores
 * pending edits before it closes.
 */
#include "gui/profileeditors/FormEditImportMappingConstraints.h"
#include "gui/users/OV_RightsGuard.h"
#include "gui/profileeditors/ChooserButtons.h"

#include "db/OV_ConstraintOperator.h"
#include "db/tables/OV_ImportConstraint_Db_Object.h"
#include "gui/widgets/OV_NewEntryRow.h"
#include "import/OV_ImportMappingController.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// The field numbers double as item roles. conditionRows and setConditionRows copy just these five,
// so a field of a condition that is missing here would fall back to its default on the next save.
constexpr int ceColumnFields[] = {OV_ImportConstraintEntry::FieldColumn, OV_ImportConstraintEntry::FieldOperator,
                                  OV_ImportConstraintEntry::FieldValue, OV_ImportConstraintEntry::FieldValues,
                                  OV_ImportConstraintEntry::FieldColumn2};

// An empty value read back from the table is no change.
bool ceSameEntry(const OV_ImportConstraintEntry &a, const OV_ImportConstraintEntry &b)
{
    // Comparing as text makes an unset value equal to an empty string, and the number 5 equal to
    // the text "5" that a text editor may hand back. Without it, an untouched condition could
    // count as edited and be saved.
    return a.column() == b.column() && a.column2() == b.column2() && a.op() == b.op()
           && a.compareValue().toString() == b.compareValue().toString() && a.values() == b.values();
}

bool ceSameEntries(const QList<OV_ImportConstraintEntry> &a, const QList<OV_ImportConstraintEntry> &b)
{
    // The size test comes first because std::equal reads b for as long as a lasts. Order counts:
    // the same conditions in another sequence are a difference and get saved.
    return a.size() == b.size() && std::equal(a.cbegin(), a.cend(), b.cbegin(), ceSameEntry);
}

QPushButton *ceButton(QWidget *parent, const char *name, const QString &icon, const QString &tip)
{
    auto *button = new QPushButton(parent);
    // connectSlotsByName finds the button by this name: btAddConstraint leads to
    // on_btAddConstraint_clicked. A changed name leaves the button without its slot.
    button->setObjectName(QLatin1String(name));
    button->setIcon(QIcon(icon));
    button->setMaximumWidth(50);
    button->setToolTip(tip);
    return button;
}

// A label, the view, and the row of its delete and add buttons.
QWidget *cePanel(QWidget *parent, const char *name, const QString &label, QAbstractItemView *view,
                 QPushButton *remove, QPushButton *add)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QLatin1String(name));
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(label, panel));
    // The form creates the views and buttons without a parent. Taking them in here makes the panel
    // own and delete them.
    view->setParent(panel);
    layout->addWidget(view);
    remove->setParent(panel);
    add->setParent(panel);
    auto *row = new QHBoxLayout;
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(remove);
    row->addWidget(add);
    layout->addLayout(row);
    return panel;
}

bool ceIsInt(const QString &text, int *value)
{
    // toInt takes the whole text or nothing: "12" gives 12, while "12a" and an empty text give
    // false and set the value to 0.
    bool ok = false;
    *value = text.toInt(&ok);
    return ok;
}

} // namespace

QWidget *OV_OperatorDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *box = new QComboBox(parent);
    box->setEditable(false);
    // The code rides along as item data, so setEditorData can find an operator by its number and
    // setModelData can return it, whatever the order or wording of the texts.
    for (const auto &[text, code] : OV_ConstraintOperator::modelEntries())
        box->addItem(text, code);
    return box;
}

void OV_OperatorDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // A stored code that no entry carries gives index -1, so the box opens with nothing chosen
    // instead of a wrong operator.
    if (auto *box = qobject_cast<QComboBox *>(editor))
        box->setCurrentIndex(box->findData(index.data(m_role).toInt()));
    else
        QStyledItemDelegate::setEditorData(editor, index);
}

void OV_OperatorDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    // With nothing chosen the model keeps its value. Opening and leaving the editor on an unknown
    // code therefore does not overwrite it.
    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        if (box->currentIndex() >= 0)
            model->setData(index, box->currentData(), m_role);
    } else {
        QStyledItemDelegate::setModelData(editor, model, index);
    }
}

QString OV_OperatorDelegate::shownText(const QString &text)
{
    // Text that is no number passes through unchanged, and so does a number for which displayText
    // has no text.
    int code = 0;
    if (ceIsInt(text, &code) && !OV_ConstraintOperator::displayText(code).isEmpty())
        return OV_ConstraintOperator::displayText(code);
    return text;
}

void OV_OperatorDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    // The base class fills the option from the model first, then only the painted text is swapped.
    // The model's own data stays as it is, so conditionRows still reads the number.
    QStyledItemDelegate::initStyleOption(option, index);
    option->text = shownText(option->text);
}

QWidget *OV_SelectColumnDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                               const QModelIndex &index) const
{
    // Until a column model is set, and again once it has been deleted, the cell gets the plain
    // editor of the base class.
    if (!columnModel)
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto *box = new QComboBox(parent);
    box->setEditable(false);
    // The box works directly on the shared model and does not own it, so its row numbers are those
    // of the column model.
    box->setModel(columnModel);
    box->setModelColumn(modelColumn);
    return box;
}

void OV_SelectColumnDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // valueRole is looked up in the column model, targetRole in the condition. A stored column
    // that the model does not list leaves the box without a choice, and setModelData then keeps
    // the stored value.
    if (auto *box = qobject_cast<QComboBox *>(editor))
        box->setCurrentIndex(box->findData(index.data(targetRole), valueRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
    else
        QStyledItemDelegate::setEditorData(editor, index);
}

void OV_SelectColumnDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    // targetRole decides which field of the condition receives the number, so one class serves
    // both the first and the second source column.
    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        if (box->currentIndex() >= 0)
            model->setData(index, box->itemData(box->currentIndex(), valueRole), targetRole);
    } else {
        QStyledItemDelegate::setModelData(editor, model, index);
    }
}

QString OV_SelectColumnDelegate::shownText(const QString &text) const
{
    int number = 0;
    if (!columnModel || !ceIsInt(text, &number))
        return text;
    // The number itself, never one that merely begins with its digits.
    for (int row = 0; row < columnModel->rowCount(); ++row) {
        // With a row holding 3 under valueRole and Price under nameRole, the text 3 becomes "3
        // Price". The ok test keeps a row without a number, which converts to 0, from matching a
        // stored 0.
        const QModelIndex at = columnModel->index(row, modelColumn);
        bool ok = false;
        if (at.data(valueRole).toInt(&ok) == number && ok)
            return QStringLiteral("%1  %2").arg(text, at.data(nameRole).toString());
    }
    // A number that the column model does not hold stays visible as the bare number.
    return text;
}

void OV_SelectColumnDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->text = shownText(option->text);
}

FormEditImportMappingConstraints::FormEditImportMappingConstraints(QWidget *parent)
    : QWidget(parent)
{
    buildForm();
    OV_NewEntryRow::attachWithButton(tvConstrainModel, btAddConstraint, tr("+ New constraint"));
    OV_NewEntryRow::attachWithButton(tvConstraintEntries, btAddConstraintEntry, tr("+ New constraint entry"));
    OV_NewEntryRow::attachWithButton(tvValues, btAddLitsItem, tr("+ New value"));
    // setModel has to come before the connects further down, because it gives the view the
    // selection model whose currentChanged they use.
    tvValues->setModel(&m_values);
    tvConstrainModel->setModel(&m_constraints);
    tvConstrainModel->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    tvConstraintEntries->setModel(&m_conditions);
    tvConstraintEntries->setColumnWidth(0, 220);
    tvConstraintEntries->setItemDelegateForColumn(1, new OV_OperatorDelegate(tvConstraintEntries));
    // The view is the parent and so deletes the delegates; setItemDelegateForColumn itself takes
    // no ownership. Both start without a column model until the setters supply one.
    m_columnDelegate = new OV_SelectColumnDelegate(tvConstraintEntries);
    m_columnDelegate->targetRole = OV_ImportConstraintEntry::FieldColumn;
    m_secondColumnDelegate = new OV_SelectColumnDelegate(tvConstraintEntries);
    m_secondColumnDelegate->targetRole = OV_ImportConstraintEntry::FieldColumn2;
    tvConstraintEntries->setItemDelegateForColumn(0, m_columnDelegate);
    tvConstraintEntries->setItemDelegateForColumn(3, m_secondColumnDelegate);
    connect(tvConstrainModel->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &FormEditImportMappingConstraints::currentContraintChanged);
    connect(tvConstraintEntries->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &FormEditImportMappingConstraints::currentContraintEntryChanged);
    // Queued, so writeBack runs from the event loop after the change is complete. m_loading is
    // normally false again by then, so a signal raised while rows are loaded is stopped by the
    // comparison in storeRow, not by that flag.
    connect(&m_values, &QAbstractItemModel::dataChanged, this, &FormEditImportMappingConstraints::stringDataChanged,
            Qt::QueuedConnection);
    connect(&m_conditions, &QAbstractItemModel::dataChanged, this, &FormEditImportMappingConstraints::stringDataChanged,
            Qt::QueuedConnection);
    // Direct, unlike the two above: m_loading is still set when rows are filled in code, and
    // topLeft still points to the edited row.
    connect(&m_constraints, &QAbstractItemModel::dataChanged, this, &FormEditImportMappingConstraints::nameEdited);
    // Passing this as context ends the connection with the form, which matters because the
    // controller is a shared instance that does not belong to it.
    connect(OV_ImportMappingController::instance(), &OV_ImportMappingController::error, this,
            [this](const QString &text) { error(text, 0); });
    // Runs last, as it only connects children that already exist under their object names.
    QMetaObject::connectSlotsByName(this);
}

FormEditImportMappingConstraints::~FormEditImportMappingConstraints() = default;

void FormEditImportMappingConstraints::buildForm()
{
    setObjectName(QStringLiteral("FormEditImportMappingConstraints"));
    setWindowTitle(tr("Orvelo® Itemvault - Edit Import Mapping Constraints"));
    resize(1000, 600);
    auto *outer = new QHBoxLayout(this);
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("splitter_2"));
    tvConstrainModel = new QTableView;
    tvConstrainModel->setObjectName(QStringLiteral("tvConstrainModel"));
    btDeleteConstraint = ceButton(nullptr, "btDeleteConstraint", QStringLiteral(":/images/Icons/other/minus_1.png"),
                                  tr("Delete constraint"));
    btAddConstraint = ceButton(nullptr, "btAddConstraint", QStringLiteral(":/images/Icons/other/plus_1.png"),
                               tr("Add new constraint"));
    QWidget *left = cePanel(splitter, "widget_2", tr("Constraints:"), tvConstrainModel, btDeleteConstraint,
                            btAddConstraint);
    left->setMaximumWidth(200);
    splitter->addWidget(left);
    // The nested splitter gives three resizable parts. Constraints and value list are capped at
    // 200 and 250 pixels, so the conditions between them take the rest.
    auto *right = new QSplitter(Qt::Horizontal, splitter);
    right->setObjectName(QStringLiteral("splitter"));
    tvConstraintEntries = new QTreeView;
    tvConstraintEntries->setObjectName(QStringLiteral("tvConstraintEntries"));
    tvConstraintEntries->setRootIsDecorated(false);
    btDeleteConstraintEntry = ceButton(nullptr, "btDeleteConstraintEntry",
                                       QStringLiteral(":/images/Icons/other/minus_1.png"), tr("Delete constraint entry"));
    btAddConstraintEntry = ceButton(nullptr, "btAddConstraintEntry", QStringLiteral(":/images/Icons/other/plus_1.png"),
                                    tr("Add new constraint entry"));
    right->addWidget(cePanel(right, "layoutWidget", tr("Constraint entries:"), tvConstraintEntries,
                             btDeleteConstraintEntry, btAddConstraintEntry));
    tvValues = new QTreeView;
    tvValues->setObjectName(QStringLiteral("tvValues"));
    tvValues->setRootIsDecorated(false);
    tvValues->setHeaderHidden(true);
    btDeleteListItem = ceButton(nullptr, "btDeleteListItem", QStringLiteral(":/images/Icons/other/minus_1.png"),
                                tr("Delete list item"));
    btAddLitsItem = ceButton(nullptr, "btAddLitsItem", QStringLiteral(":/images/Icons/other/plus_1.png"),
                             tr("Add new list item"));
    QWidget *values = cePanel(right, "widget_3", tr("List items:"), tvValues, btDeleteListItem, btAddLitsItem);
    values->setMaximumWidth(250);
    right->addWidget(values);
    splitter->addWidget(right);
    outer->addWidget(splitter);
}

void FormEditImportMappingConstraints::setColumnModel(QAbstractItemModel *model)
{
    // The form does not own the model. Both pointers are QPointers, so after the model is deleted
    // the delegate sees null and shows the bare numbers.
    m_columnModel = model;
    m_columnDelegate->columnModel = model;
}

void FormEditImportMappingConstraints::setSecondColumnModel(QAbstractItemModel *model)
{
    m_secondColumnModel = model;
    m_secondColumnDelegate->columnModel = model;
}

void FormEditImportMappingConstraints::loadConstraints(const QUuid &id)
{
    // Nothing is written back here, so pending edits need storeEdits before this call.
    OV_ImportMappingController *controller = OV_ImportMappingController::instance();
    OV_ImportConstraint_Db_Object table;
    table.setConnection(controller->dbConnection());
    QList<OrveloItem> rows;
    table.select(rows, QVariantList());
    m_loading = true;
    m_stored.clear();
    QList<OrveloItem> shown;
    // The table only supplies the ids; each constraint with its conditions comes from the
    // controller. A row the controller can not deliver is left out of both the list and m_stored,
    // which keeps the two in step.
    for (const OrveloItem &row : std::as_const(rows)) {
        OV_ImportConstraint constraint;
        const QUuid rowId = row.value(OV_ImportConstraint::FieldId).toUuid();
        if (!controller->constraint(rowId, &constraint))
            continue;
        m_stored.insert(rowId, constraint);
        OrveloItem item;
        item.setValue(OV_ImportConstraint::FieldId, rowId);
        item.setValue(OV_ImportConstraint::FieldName, constraint.name());
        shown.append(item);
    }
    // Cleared while m_loading is set, so emptying the condition table is not taken for an edit of
    // the constraint shown before.
    m_currentId = QUuid();
    setConditionRows({});
    m_constraints.setItems(shown);
    m_loading = false;
    // m_loading has to be off by now: setCurrentIndex must reach currentContraintChanged, which
    // loads the conditions and sets m_currentId. With a null or unknown id nothing is selected and
    // m_currentId stays null.
    for (int row = 0; row < m_constraints.rowCount() && !id.isNull(); ++row) {
        const QModelIndex at = m_constraints.index(row, 0);
        if (at.data(OV_ImportConstraint::FieldId).toUuid() == id) {
            tvConstrainModel->setCurrentIndex(at);
            break;
        }
    }
}

QList<OV_ImportConstraintEntry> FormEditImportMappingConstraints::conditionRows() const
{
    QList<OV_ImportConstraintEntry> entries;
    for (int row = 0; row < m_conditions.rowCount(); ++row) {
        // One item holds all five fields of a condition under their roles, so reading column 0 is
        // enough.
        const QModelIndex at = m_conditions.index(row, 0);
        OV_ImportConstraintEntry entry;
        for (int field : ceColumnFields)
            entry.setValue(field, at.data(field));
        entries.append(entry);
    }
    return entries;
}

void FormEditImportMappingConstraints::setConditionRows(const QList<OV_ImportConstraintEntry> &entries)
{
    QList<OrveloItem> items;
    for (const OV_ImportConstraintEntry &entry : entries) {
        OrveloItem item;
        for (int field : ceColumnFields)
            item.setValue(field, entry.value(field));
        items.append(item);
    }
    m_conditions.setItems(items);
    // The list shown belonged to a condition that has just been replaced, so it is emptied until a
    // condition becomes current.
    m_values.setStringList({});
}

void FormEditImportMappingConstraints::storeRow(int row, const QList<OV_ImportConstraintEntry> &entries)
{
    const QModelIndex at = m_constraints.index(row, 0);
    const QUuid id = at.data(OV_ImportConstraint::FieldId).toUuid();
    // An id missing from m_stored marks a constraint that must not be written, as while
    // on_btDeleteConstraint_clicked removes its row.
    if (!at.isValid() || !m_stored.contains(id))
        return;
    // Starting from the stored copy keeps whatever else the constraint holds; only name and
    // conditions are replaced.
    OV_ImportConstraint constraint = m_stored.value(id);
    const QString name = at.data(OV_ImportConstraint::FieldName).toString();
    // An unchanged constraint is not written, so write-backs end.
    if (constraint.name() == name && ceSameEntries(constraint.entries(), entries))
        return;
    constraint.setName(name);
    constraint.setEntries(entries);
    if (!OV_RightsGuard::allowed(this, OV_AccessRights::Scope::ImportSetup))
        return;
    if (!OV_ImportMappingController::instance()->saveConstraint(constraint))
        return;
    // The baseline moves on only after a successful save. After a refusal or failure the edit
    // still differs from m_stored, so the next write-back tries again.
    m_stored.insert(id, constraint);
    emit constraintStored(id);
}

void FormEditImportMappingConstraints::nameEdited(const QModelIndex &topLeft, const QModelIndex &, const QList<int> &)
{
    if (m_loading || !topLeft.isValid())
        return;
    // The condition table belongs to the current constraint. When another row is renamed, its
    // stored conditions are used, or it would receive those of the current one.
    const QUuid id = topLeft.data(OV_ImportConstraint::FieldId).toUuid();
    storeRow(topLeft.row(), id == m_currentId ? conditionRows() : m_stored.value(id).entries());
}

void FormEditImportMappingConstraints::currentContraintChanged(const QModelIndex &current, const QModelIndex &previous)
{
    if (m_loading)
        return;
    // Order matters: the value list goes into its condition, then the conditions are stored with
    // the constraint being left. Only after that may the table be refilled below.
    if (previous.isValid()) {
        const QModelIndex entry = tvConstraintEntries->currentIndex();
        if (entry.isValid())
            m_conditions.setData(entry, m_values.stringList(), OV_ImportConstraintEntry::FieldValues);
        storeRow(previous.row(), conditionRows());
    }
    // With no current constraint the id is null, and m_stored.value then returns a default-built
    // constraint.
    m_currentId = current.isValid() ? current.data(OV_ImportConstraint::FieldId).toUuid() : QUuid();
    // Refilling the table can change the current condition. m_loading keeps
    // currentContraintEntryChanged from copying the old value list into the new rows.
    m_loading = true;
    setConditionRows(m_stored.value(m_currentId).entries());
    m_loading = false;
}

void FormEditImportMappingConstraints::currentContraintEntryChanged(const QModelIndex &current,
                                                                    const QModelIndex &previous)
{
    if (m_loading)
        return;
    // The list is saved into the condition being left before it is replaced. The row test covers a
    // model that has become shorter than the previous index says.
    if (previous.isValid() && previous.row() < m_conditions.rowCount())
        m_conditions.setData(m_conditions.index(previous.row(), 0), m_values.stringList(),
                             OV_ImportConstraintEntry::FieldValues);
    m_values.setStringList(current.isValid() ? current.data(OV_ImportConstraintEntry::FieldValues).toStringList()
                                             : QStringList());
}

void FormEditImportMappingConstraints::writeBack()
{
    if (m_loading)
        return;
    const QModelIndex entry = tvConstraintEntries->currentIndex();
    if (entry.isValid()) {
        // As sets, {a, b} and {b, a} are equal, and so are {a, a, b} and {a, b}. If setData raises
        // dataChanged, the writeBack queued by it finds no difference, which ends the cycle.
        const QStringList shown = m_values.stringList();
        const QStringList stored = entry.data(OV_ImportConstraintEntry::FieldValues).toStringList();
        // The same strings in another order are no change.
        if (QSet<QString>(shown.cbegin(), shown.cend()) != QSet<QString>(stored.cbegin(), stored.cend()))
            m_conditions.setData(m_conditions.index(entry.row(), 0), shown, OV_ImportConstraintEntry::FieldValues);
    }
    // conditionRows describes the current constraint, so it may only be paired with the current
    // row of the constraint list.
    const QModelIndex constraint = tvConstrainModel->currentIndex();
    if (constraint.isValid())
        storeRow(constraint.row(), conditionRows());
}

void FormEditImportMappingConstraints::stringDataChanged(const QModelIndex &, const QModelIndex &, const QVector<int> &)
{
    writeBack();
}

bool FormEditImportMappingConstraints::confirm(const QString &question)
{
    // Only Yes counts; closing the box with Escape is a no.
    return QMessageBox::question(this, tr("Delete"), question) == QMessageBox::Yes;
}

void FormEditImportMappingConstraints::on_btAddConstraint_clicked()
{
    OV_ImportConstraint constraint;
    if (!OV_RightsGuard::allowed(this, OV_AccessRights::Scope::ImportSetup))
        return;
    // The constraint is saved before its row appears, so the new row has its entry in m_stored,
    // without which storeRow would ignore it.
    if (!OV_ImportMappingController::instance()->saveConstraint(constraint))
        return;
    m_stored.insert(constraint.id(), constraint);
    OrveloItem item;
    item.setValue(OV_ImportConstraint::FieldId, constraint.id());
    item.setValue(OV_ImportConstraint::FieldName, constraint.name());
    // m_loading mutes the selection and name slots during the insertion. The row is not made
    // current here, so m_currentId keeps its value.
    m_loading = true;
    m_constraints.insertRow(0, item, false);
    m_loading = false;
    emit constraintStored(constraint.id());
    // Stores what is still pending for the constraint that is current.
    writeBack();
}

void FormEditImportMappingConstraints::on_btDeleteConstraint_clicked()
{
    const QModelIndex current = tvConstrainModel->currentIndex();
    if (!current.isValid())
        return;
    if (!confirm(tr("Delete the constraint \"%1\"?").arg(current.data(OV_ImportConstraint::FieldName).toString())))
        return;
    // Read before the removal, as current no longer refers to this row afterwards.
    const QUuid id = current.data(OV_ImportConstraint::FieldId).toUuid();
    if (!OV_RightsGuard::allowed(this, OV_AccessRights::Scope::ImportSetup))
        return;
    if (!OV_ImportMappingController::instance()->deleteConstraint(id))
        return;
    // This has to precede removeRow. The removal changes the current row, and
    // currentContraintChanged then calls storeRow for the deleted one; with the id gone from
    // m_stored it returns instead of saving the constraint anew.
    m_stored.remove(id);
    m_constraints.removeRow(current.row());
}

void FormEditImportMappingConstraints::on_btAddConstraintEntry_clicked()
{
    const OV_ImportConstraintEntry entry;
    OrveloItem item;
    // Copying the defaults field by field gives the new row the same shape as one filled by
    // setConditionRows. The blank condition is stored at once by the writeBack below.
    for (int field : ceColumnFields)
        item.setValue(field, entry.value(field));
    m_conditions.insertRow(0, item, false);
    writeBack();
}

void FormEditImportMappingConstraints::on_btDeleteConstraintEntry_clicked()
{
    const QModelIndex current = tvConstraintEntries->currentIndex();
    if (!current.isValid() || !confirm(tr("Delete the constraint entry?")))
        return;
    // With m_loading set, currentContraintEntryChanged does nothing during the removal, so the
    // value list has to be fetched by hand below.
    m_loading = true;
    m_conditions.removeRow(current.row());
    m_loading = false;
    // m_values still holds the list of the deleted condition. Without this step writeBack would
    // copy it into the condition that has become current.
    const QModelIndex now = tvConstraintEntries->currentIndex();
    m_values.setStringList(now.isValid() ? now.data(OV_ImportConstraintEntry::FieldValues).toStringList()
                                         : QStringList());
    writeBack();
}

void FormEditImportMappingConstraints::on_btAddLitsItem_clicked()
{
    m_values.insertRow(0);
    // QStringListModel reports an insertion with rowsInserted, not dataChanged, so the write-back
    // is called here. If the stored list already has an empty string, a second blank is no
    // difference between the sets and is stored only once it has text.
    writeBack();
}

void FormEditImportMappingConstraints::on_btDeleteListItem_clicked()
{
    const QModelIndex current = tvValues->currentIndex();
    if (!current.isValid())
        return;
    // A removal raises no dataChanged either, hence the call below. Unlike the other two
    // deletions, this one asks no question.
    m_values.removeRow(current.row());
    writeBack();
}

void FormEditImportMappingConstraints::error(const QString &text, int)
{
    QMessageBox::critical(this, tr("error"), tr("General error in mapping constraints: %1").arg(text));
}

DialogSelectConstraint::DialogSelectConstraint(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DialogSelectConstraint"));
    setWindowTitle(tr("Orvelo® Itemvault - Select Constraint"));
    resize(1000, 600);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    // A child of the dialog, so it can still be asked for its constraint after exec has returned,
    // for as long as the dialog lives.
    m_editor = new FormEditImportMappingConstraints(this);
    m_editor->setObjectName(QStringLiteral("editImportReplaceMapping"));
    layout->addWidget(m_editor, 5);
    auto *row = new QHBoxLayout;
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    addChooserButton(this, row, "btUseWithoutConstraint", tr("Use without constraint"));
    addChooserButton(this, row, "btUseSelectedConstraint", tr("Use selected constraint"));
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    addChooserButton(this, row, "pbClose", tr("Close"), true);
    layout->addLayout(row);
    QMetaObject::connectSlotsByName(this);
}

void DialogSelectConstraint::setColumnModel(QAbstractItemModel *model)
{
    m_editor->setColumnModel(model);
}

void DialogSelectConstraint::setSecondColumnModel(QAbstractItemModel *model)
{
    m_editor->setSecondColumnModel(model);
}

void DialogSelectConstraint::setCurrentConstraint(const QUuid &id)
{
    // Reads all constraints anew instead of only moving the selection.
    m_editor->loadConstraints(id);
}

QUuid DialogSelectConstraint::selectedConstraintId() const
{
    // Null when no constraint is current. After "Use without constraint" it still names the
    // current row, so the caller has to look at the dialog's result first.
    return m_editor->currentConstraintId();
}

void DialogSelectConstraint::on_btUseSelectedConstraint_clicked()
{
    // A queued write-back may still be waiting when the dialog ends. done does not pass through
    // reject, so this path has to store for itself.
    m_editor->storeEdits();
    done(UseSelected);
}

void DialogSelectConstraint::on_btUseWithoutConstraint_clicked()
{
    // Edits are kept here too; only the use of the constraint is declined.
    m_editor->storeEdits();
    done(UseWithout);
}

void DialogSelectConstraint::on_pbClose_clicked()
{
    // Leads to the override below, so Close and Escape share one path.
    reject();
}

void DialogSelectConstraint::reject()
{
    m_editor->storeEdits();
    QDialog::reject();
}
