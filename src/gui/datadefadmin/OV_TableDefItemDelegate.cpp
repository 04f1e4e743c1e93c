/*
 * Gives cells of the table-definition tree a combo box chosen by node kind and column. tdListOf
 * makes that choice for creating, filling and reading back an editor, so the three steps agree,
 * and cells without a list go to the base class. Types and actions come from models with the name
 * in column 2 and the number in column 3, and the number is what gets stored. Table and column
 * names are suggestions in an editable box, and its text is stored.
 */
#include "gui/datadefadmin/OV_TableDefItemDelegate.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "core/datadef/OV_ForeignKeyAction.h"
#include "datadefadmin/OV_DataDefinitionRegistry.h"
#include "datadefadmin/OV_TableDefTreeItem.h"
#include "db/Orvelo_DB_BaseObject.h"

#include <QComboBox>
#include <QStandardItemModel>
#include <QStringList>

#include <memory>

namespace {

using TdKind = OV_TableDefTreeItem;

// Valid only for indexes of the tree model itself, whose internal pointer is the node. An index
// from a proxy model in between would carry a different pointer and be misread.
const OV_TableDefTreeItem *tdDelegateNode(const QModelIndex &index)
{
    return index.isValid() ? static_cast<const OV_TableDefTreeItem *>(index.internalPointer()) : nullptr;
}

// The editor a cell gets from its list.
enum class TdList { None, Types, Actions, Tables, OwnColumns, ReferencedColumns };

TdList tdListOf(const QModelIndex &index)
{
    const OV_TableDefTreeItem *node = tdDelegateNode(index);
    if (!node)
        return TdList::None;
    const int column = index.column();
    switch (node->kind()) {
    case TdKind::Column:
        return column == 2 ? TdList::Types : TdList::None;
    case TdKind::ForeignKey:
        if (column == 2)
            return TdList::Tables;
        // Column 3 is the action on delete and column 4 the one on update, matching what
        // setEditorData reads.
        return column == 3 || column == 4 ? TdList::Actions : TdList::None;
    case TdKind::KeyColumn:
        // Column 2 holds a column of the referenced table, column 3 one of
        // the key's own table.
        if (column == 2)
            return TdList::ReferencedColumns;
        return column == 3 ? TdList::OwnColumns : TdList::None;
    default:
        return TdList::None;
    }
}

// The column names of a registered table, sorted; empty for one not
// registered (the registry is only read).
QStringList tdColumnsOf(const QString &table)
{
    // Held in a local variable because the iterator below points into it; searching a temporary
    // would leave the iterator dangling.
    const QHash<QString, OV_TableDef> tables = OV_DataObjectManager::instance()->tableDefsByName();
    const auto found = tables.constFind(table);
    if (found == tables.constEnd())
        return {};
    QStringList names = found->fieldIdsByName().keys();
    names.sort(Qt::CaseSensitive);
    return names;
}

// The referenced table of the key a key column pair belongs to.
QString tdReferencedTable(const OV_TableDefTreeItem *pair)
{
    const int key = pair->ancestorIndex(TdKind::ForeignKey);
    const QList<OV_ForeignKeyDef> &keys = pair->tableDef().foreignKeys();
    // The range check covers both a pair without a key above it and an index past the list; the
    // name is then empty.
    return key >= 0 && key < keys.size() ? keys.at(key).referenceTable() : QString();
}

// Selects the row whose column 3 holds the number; false when none does.
bool tdSelectNumber(QComboBox *box, int number)
{
    const QAbstractItemModel *model = box->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, 3).data().toInt() == number) {
            box->setCurrentIndex(row);
            return true;
        }
    }
    return false;
}

} // namespace

OV_TableDefItemDelegate::OV_TableDefItemDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

// Built on the first call and shared by all action boxes. It has no parent, and a combo box
// deletes only a model it is the parent of, so closing an editor leaves it intact.
QAbstractItemModel *OV_TableDefItemDelegate::actionModel()
{
    static const std::unique_ptr<QStandardItemModel> model = [] {
        auto actions = std::make_unique<QStandardItemModel>(0, 4);
        for (const auto &entry : Orvelo_DB_BaseObject::foreignKeyActionModel()) {
            QList<QStandardItem *> cells;
            // Columns 0 and 1 stay empty so that name and number sit where the data type model has
            // them; tdSelectNumber and setModelData can then treat both models alike.
            for (int column = 0; column < 4; ++column)
                cells.append(new QStandardItem);
            cells[2]->setText(entry.second);
            cells[3]->setData(entry.first, Qt::DisplayRole);
            // Each cell carries the number under role 358, so a lookup by that role works
            // whichever column a box displays.
            for (QStandardItem *cell : cells)
                cell->setData(entry.first, 358);
            actions->appendRow(cells);
        }
        return actions;
    }();
    return model.get();
}

QWidget *OV_TableDefItemDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                               const QModelIndex &index) const
{
    const TdList list = tdListOf(index);
    if (list == TdList::None)
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto *box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("tableDefCombo"));
    // Cannot be null here: tdListOf answers None without a node, and that case has returned
    // already.
    const OV_TableDefTreeItem *node = tdDelegateNode(index);
    switch (list) {
    case TdList::Types:
        box->setModel(OV_DataDefinitionRegistry::instance()->dataTypeModel());
        box->setModelColumn(2);
        break;
    case TdList::Actions:
        box->setModel(actionModel());
        box->setModelColumn(2);
        break;
    case TdList::Tables:
        // Editable because the suggestions come from the registered definitions, not from the tree
        // being edited; a table that exists only in the tree can still be typed in. The column
        // lists below are editable for the same reason.
        box->setEditable(true);
        box->addItems(OV_DataObjectManager::instance()->tableDefsByName().keys());
        break;
    case TdList::OwnColumns:
        box->setEditable(true);
        box->addItems(tdColumnsOf(node->tableDef().tableName()));
        break;
    case TdList::ReferencedColumns:
        box->setEditable(true);
        box->addItems(tdColumnsOf(tdReferencedTable(node)));
        break;
    case TdList::None:
        break;
    }
    return box;
}

void OV_TableDefItemDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *box = qobject_cast<QComboBox *>(editor);
    const OV_TableDefTreeItem *node = tdDelegateNode(index);
    const TdList list = tdListOf(index);
    // An editor that is no combo box, or a cell without a list, was made by the base class and is
    // filled by it as well.
    if (!box || list == TdList::None) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    switch (list) {
    case TdList::ReferencedColumns:
        // In an editable box setCurrentText sets the text even if the list lacks it, so a name
        // that is not registered is shown unchanged.
        box->setCurrentText(node->value(TdKind::ReferencedColumn).toString());
        break;
    case TdList::OwnColumns:
        box->setCurrentText(node->value(TdKind::KeyColumn).toString());
        break;
    case TdList::Tables:
        box->setCurrentText(node->value(TdKind::ReferencedTable).toString());
        break;
    case TdList::Actions: {
        const int action = node->value(index.column() == 3 ? TdKind::OnDelete : TdKind::OnUpdate).toInt();
        if (!tdSelectNumber(box, action))
            box->setCurrentText(QString::number(action));
        break;
    }
    case TdList::Types: {
        // Starts at the column's type, so leaving the editor keeps it.
        const int type = node->tableDef().fields().value(node->index()).type();
        if (!tdSelectNumber(box, type))
            box->setCurrentIndex(0);
        break;
    }
    case TdList::None:
        break;
    }
}

void OV_TableDefItemDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                           const QModelIndex &index) const
{
    auto *box = qobject_cast<QComboBox *>(editor);
    const TdList list = tdListOf(index);
    // Types and actions are stored as numbers: choosing the row with 10 in column 3 writes 10. The
    // early return matters, since the base class would write the displayed name over it.
    if (box && (list == TdList::Types || list == TdList::Actions)) {
        // With no row chosen the cell keeps its value.
        if (box->currentIndex() >= 0)
            model->setData(index, box->model()->index(box->currentIndex(), 3).data(), Qt::EditRole);
        return;
    }
    // For the editable boxes the base class writes the current text, whether picked or typed.
    QStyledItemDelegate::setModelData(editor, model, index);
}

void OV_TableDefItemDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    // Has to run first, as it fills the text with the raw number that is replaced below. Only the
    // painted text changes; the model keeps the number, which the editor needs to find its row.
    QStyledItemDelegate::initStyleOption(option, index);
    const OV_TableDefTreeItem *node = tdDelegateNode(index);
    if (node && node->kind() == TdKind::ForeignKey && (index.column() == 3 || index.column() == 4))
        option->text = OV_ForeignKeyAction::wordForAction(index.data(Qt::DisplayRole).toInt());
}
