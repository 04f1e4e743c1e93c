/*
 * Presents table definitions as an editable Qt tree and keeps the model signals, the nodes and the
 * definitions in step. A hidden root holds one node per table, and each index carries a pointer to
 * its node. Data comes in as definitions or as a JSON document, whose extra keys are kept on the
 * table nodes and written back by document(). A drag stores its rows in a table of this process;
 * planDrop() looks them up and judges the target both for the hover test and for the drop, which
 * then moves the rows itself.
 */
#include "datadefadmin/OV_TableDefTreeItemModel.h"

#include "core/OV_DragTable.h"

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QJsonObject>
#include <QMimeData>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QHash>
#include <QSet>

#include <algorithm>

const QString OV_TableDefTreeItemModel::mimeType = QStringLiteral("tabelDefItems");

namespace {

using TdNode = OV_TableDefTreeItem;
// The widest rows, those of columns and foreign keys, have six cells; for narrower kinds the
// remaining cells are empty.
constexpr int tdModelColumns = 6;

// The dragged rows of the recent drags of this process (column 0 of each).
struct TableDefDrag
{
    // Becomes null when the model is destroyed, so planDrop() then finds no match with any living
    // model.
    QPointer<const OV_TableDefTreeItemModel> model;
    // Persistent indexes follow rows that move during the drag and become invalid for rows that
    // are removed.
    QList<QPersistentModelIndex> rows;
};

OV_DragTable<TableDefDrag> &tableDefDrags()
{
    static OV_DragTable<TableDefDrag> drags;
    return drags;
}

// The keys the definition writer gives; every other key of a loaded table
// is kept as it was.
const QSet<QString> &tdWrittenKeys()
{
    // A key that toJson() starts to write has to be added here as well; otherwise document() would
    // put the loaded value back over the new one.
    static const QSet<QString> keys{"tableName",  "createHistory",   "createHistoryForeignKey", "dataDefId",
                                    "primaryKey", "fields",          "foreignKeys",             "indexList",
                                    "fieldToKey", "selectWhere",     "historyUpdateFields"};
    return keys;
}

// The dot of a qualified name becomes an underscore: "sales.order" with 11 gives
// "sales_order_fk_11".
QString tdKeyName(const QString &table, int number)
{
    QString base = table;
    base.replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("%1_fk_%2").arg(base).arg(number);
}

// The reader numbers the columns by position; the ids the document stored
// under "fieldToKey" are taken back when each column has its own.
void tdApplyStoredIds(OV_TableDef &def, const QJsonObject &object)
{
    // Without the key this is an empty object; the first column then gets -1 and the numbering of
    // the reader stays.
    const QJsonObject stored = object.value(QLatin1String("fieldToKey")).toObject();
    QHash<QString, int> &ids = def.fieldIdsByName();
    QHash<QString, int> wanted;
    QSet<int> taken;
    for (const OV_SqlField &column : def.fields()) {
        const int id = stored.value(column.name()).toInt(-1);
        // A missing, non-positive or repeated id rejects the stored ids as a whole. Nothing has
        // been written to the definition up to here.
        if (id <= 0 || taken.contains(id))
            return;
        wanted.insert(column.name(), id);
        taken.insert(id);
    }
    // A name in the map that is not among the columns keeps its id, so no stored id may collide
    // with it.
    for (auto it = ids.cbegin(); it != ids.cend(); ++it)
        if (!wanted.contains(it.key()) && taken.contains(it.value()))
            return;
    QHash<int, QString> &names = def.fieldNamesById();
    // All old ids are cleared before the new ones are entered. With a=1, b=2 and the stored ids
    // a=2, b=1, a single pass would enter 2 for a and then delete it again as the old id of b.
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
        names.remove(ids.value(it.key()));
        ids.insert(it.key(), it.value());
    }
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it)
        names.insert(it.value(), it.key());
    def.updatePrimaryKeyIds();
}

} // namespace

// The result of planDrop(): which nodes go where within one group. The other members count only
// when usable is set, since a refused plan may be half filled.
struct OV_TableDefTreeItemModel::DropPlan
{
    bool usable = false;
    // Tables move below the root, columns below their group.
    TdNode *group = nullptr;
    QList<TdNode *> nodes;
    // A row of the group: the row of the target node, or the gap between rows when between is set.
    int destination = -1;
    // Dropped between rows: the destination counts the rows before the move.
    bool between = false;
};

OV_TableDefTreeItemModel::OV_TableDefTreeItemModel(QObject *parent) : QAbstractItemModel(parent) {}

OV_TableDefTreeItemModel::~OV_TableDefTreeItemModel() = default;

void OV_TableDefTreeItemModel::setTableDefinitions(const QList<OV_TableDef> &defs)
{
    // The new tree is complete before the reset begins. The old nodes, to which existing indexes
    // point, are destroyed between begin and end, when views may no longer use them.
    auto root = std::make_unique<TdNode>(OV_TableDef(), TdNode::Table);
    root->appendTables(defs);
    beginResetModel();
    m_root = std::move(root);
    endResetModel();
}

QList<OV_TableDef> OV_TableDefTreeItemModel::tableDefinitions() const
{
    return m_root ? m_root->tableDefinitions() : QList<OV_TableDef>();
}

QStringList OV_TableDefTreeItemModel::setDocument(const QJsonArray &tables)
{
    QList<OV_TableDef> defs;
    QList<QJsonObject> kept;
    QStringList errors;
    for (const QJsonValue &entry : tables) {
        // An entry that is not an object becomes an empty one and still yields a definition, which
        // keeps defs and kept at equal length.
        const QJsonObject object = entry.toObject();
        OV_TableDef def;
        def.fromJson(object);
        // Has to follow fromJson(), because it replaces the ids given there.
        tdApplyStoredIds(def, object);
        // Errors are collected only; the table is loaded all the same.
        errors.append(def.errors());
        defs.append(def);
        QJsonObject rest;
        for (auto it = object.constBegin(); it != object.constEnd(); ++it)
            if (!tdWrittenKeys().contains(it.key()))
                rest.insert(it.key(), it.value());
        kept.append(rest);
    }
    setTableDefinitions(defs);
    // Each definition has become one node in the same order, so node i belongs to kept entry i.
    const QList<TdNode *> nodes = m_root->children();
    for (int i = 0; i < nodes.size(); ++i)
        nodes.at(i)->setKeptKeys(kept.at(i));
    return errors;
}

QJsonArray OV_TableDefTreeItemModel::document() const
{
    QJsonArray tables;
    if (!m_root)
        return tables;
    for (const TdNode *node : m_root->children()) {
        QJsonObject object = node->tableDef().toJson();
        const QJsonObject kept = node->keptKeys();
        // Only keys outside tdWrittenKeys() were kept, so this adds to what toJson() wrote. A
        // table created in the editor has none.
        for (auto it = kept.constBegin(); it != kept.constEnd(); ++it)
            object.insert(it.key(), it.value());
        tables.append(object);
    }
    return tables;
}

// An invalid index stands for the root, which is null until definitions have been set. Callers
// that accept an invalid index have to check for null.
TdNode *OV_TableDefTreeItemModel::node(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<TdNode *>(index.internalPointer()) : m_root.get();
}

QModelIndex OV_TableDefTreeItemModel::index(int row, int column, const QModelIndex &parent) const
{
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    TdNode *up = node(parent);
    // The cells of a row share one node; the column is held in the index alone.
    TdNode *child = up ? up->child(row) : nullptr;
    return child ? createIndex(row, column, child) : QModelIndex();
}

QModelIndex OV_TableDefTreeItemModel::parent(const QModelIndex &index) const
{
    if (!index.isValid())
        return QModelIndex();
    TdNode *up = node(index)->parent();
    // Tables lie directly below the hidden root and therefore count as top-level rows.
    if (!up || up == m_root.get())
        return QModelIndex();
    return createIndex(up->row(), 0, up);
}

QModelIndex OV_TableDefTreeItemModel::indexOf(TdNode *item) const
{
    if (!item || item == m_root.get())
        return QModelIndex();
    return createIndex(item->row(), 0, item);
}

int OV_TableDefTreeItemModel::rowCount(const QModelIndex &parent) const
{
    // Only column 0 has children, as Qt expects of tree models.
    if (parent.column() > 0)
        return 0;
    const TdNode *up = node(parent);
    return up ? up->childCount() : 0;
}

int OV_TableDefTreeItemModel::columnCount(const QModelIndex &parent) const
{
    Q_UNUSED(parent);
    return tdModelColumns;
}

QVariant OV_TableDefTreeItemModel::data(const QModelIndex &index, int role) const
{
    return index.isValid() ? node(index)->data(index.column(), role) : QVariant();
}

void OV_TableDefTreeItemModel::rowChanged(const QModelIndex &index)
{
    // The whole row is reported, and with no role list, which means all roles, so text and check
    // box are both redrawn.
    Q_EMIT dataChanged(index.siblingAtColumn(0), index.siblingAtColumn(tdModelColumns - 1));
}

bool OV_TableDefTreeItemModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // The validity test has to come first, since node() would otherwise return the root and the
    // edit would go to its definition.
    if (!index.isValid() || !node(index)->setData(index.column(), value, role))
        return false;
    rowChanged(index);
    return true;
}

Qt::ItemFlags OV_TableDefTreeItemModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const TdNode *item = node(index);
    const int column = index.column();
    // Each valid cell may start a drag; which rows can be dropped where is decided in planDrop().
    Qt::ItemFlags f = QAbstractItemModel::flags(index) | Qt::ItemIsDragEnabled;
    if (item->storesColumn(column))
        f |= Qt::ItemIsEditable;
    const int kind = item->kind();
    // These are the kinds that planDrop() accepts as a target, so the two places have to be
    // changed together.
    if (column == 0 && (kind == TdNode::Table || kind == TdNode::Columns || kind == TdNode::Column))
        f |= Qt::ItemIsDropEnabled;
    if (kind == TdNode::Column && column == 1)
        f |= Qt::ItemIsUserCheckable;
    // The cells right of the group name are mere headings and cannot be selected.
    if ((kind == TdNode::Columns || kind == TdNode::ForeignKeys) && column > 0)
        f &= ~Qt::ItemIsSelectable;
    return f;
}

bool OV_TableDefTreeItemModel::insertRows(int row, int count, const QModelIndex &parent)
{
    TdNode *up = node(parent);
    if (!up || count < 1)
        return false;
    // A handle to the definition of the tree, not a separate copy: a key appended through it below
    // reaches all nodes of the table.
    OV_TableDef def = up->tableDef();
    if (up->kind() == TdNode::Columns) {
        // Read once before the loop, as the ids count on from it: with 7 as the highest, two new
        // fields get 8 and 9.
        const int highest = def.maxFieldId();
        for (int i = 0; i < count; ++i) {
            OV_SqlField column(QStringLiteral("new_field_%1").arg(i), 10);
            column.setLength(50);
            // A row of -1 becomes 0 and one past the end appends.
            const int position = qBound(0, row, up->childCount());
            // Tested before beginInsertRows(), which must not announce a row that never comes. A
            // skipped name uses up its number: if new_field_0 exists, a count of 2 adds only
            // new_field_1.
            if (def.fieldIdsByName().contains(column.name()))
                continue;
            beginInsertRows(parent, position, position);
            up->insertFieldNode(position, column, highest + 1 + i);
            // Columns behind the new one have moved down by a row and would otherwise read their
            // neighbour's field.
            up->renumberChildren();
            endInsertRows();
        }
        return true;
    }
    if (up->kind() == TdNode::ForeignKeys) {
        for (int i = 0; i < count; ++i) {
            // The size before the append is the list position of the new key and its row as well.
            // The requested row is not used, since keys go to the end. The first key of table t is
            // named t_fk_11, the fourth t_fk_14.
            const int number = int(def.foreignKeys().size());
            OV_ForeignKeyDef key;
            key.name = tdKeyName(def.tableName(), number + 11);
            beginInsertRows(parent, up->childCount(), up->childCount());
            // The entry has to be in the list before its node exists, because the node reads it by
            // position.
            def.foreignKeys().append(key);
            auto *keyNode = new TdNode(def, TdNode::ForeignKey, number);
            up->appendChild(keyNode);
            keyNode->buildChildren();
            up->renumberChildren();
            endInsertRows();
        }
        return true;
    }
    // Index and name groups take no new rows this way; only the root is left, where a table is
    // added.
    if (up != m_root.get())
        return false;
    OV_TableDef table;
    table.setTableName(QStringLiteral("new_table"));
    auto *tableNode = new TdNode(table, TdNode::Table);
    // The groups are built before the insert is announced, so views find the table complete with
    // its five groups.
    tableNode->buildChildren();
    const int position = qBound(0, row, up->childCount());
    beginInsertRows(parent, position, position);
    up->insertChild(position, tableNode);
    endInsertRows();
    return true;
}

bool OV_TableDefTreeItemModel::removeRows(int row, int count, const QModelIndex &parent)
{
    TdNode *up = node(parent);
    // The whole range is checked before anything is removed: with three children, row 2 and count
    // 2 are refused because 4 exceeds 3.
    if (!up || row < 0 || count < 1 || row + count > up->childCount())
        return false;
    // Going from the last row to the first leaves the rows still to be removed at their numbers.
    for (int r = row + count - 1; r >= row; --r) {
        beginRemoveRows(parent, r, r);
        TdNode *gone = up->child(r);
        // The entry goes first, since removeEntry() finds its list through the parent that
        // takeChild() cuts off. The node taken out is deleted here.
        gone->removeEntry();
        delete up->takeChild(r);
        if (up != m_root.get())
            up->renumberChildren();
        endRemoveRows();
    }
    return true;
}

// Moves one row within its parent. Unlike the usual Qt meaning, destinationChild is the row it has
// afterwards, not the row before which it is placed.
bool OV_TableDefTreeItemModel::moveRows(const QModelIndex &sourceParent, int sourceRow, int count,
                                        const QModelIndex &destinationParent, int destinationChild)
{
    Q_UNUSED(count);
    Q_UNUSED(destinationParent);
    TdNode *up = node(sourceParent);
    if (!up || sourceRow < 0)
        return false;
    const int children = up->childCount();
    if (sourceRow >= children || destinationChild < 0 || destinationChild >= children
        || sourceRow == destinationChild)
        return true;
    // beginMoveRows() counts the target before the row is taken out: moving row 1 to row 3 has to
    // be announced as 4, moving row 3 to row 1 as 1.
    const int qtDestination = destinationChild > sourceRow ? destinationChild + 1 : destinationChild;
    // When Qt refuses the move, nothing has begun, so endMoveRows() must not be called either.
    if (!beginMoveRows(sourceParent, sourceRow, sourceRow, sourceParent, qtDestination))
        return true;
    up->moveChild(sourceRow, destinationChild);
    endMoveRows();
    return true;
}

QStringList OV_TableDefTreeItemModel::mimeTypes() const
{
    return {mimeType};
}

QMimeData *OV_TableDefTreeItemModel::mimeData(const QModelIndexList &indexes) const
{
    TableDefDrag drag;
    drag.model = this;
    QSet<TdNode *> seen;
    for (const QModelIndex &index : indexes) {
        // The cells of a selected row lead to the same node, so the row is remembered once.
        // Indexes of another model, such as a proxy, are left out.
        TdNode *item = index.isValid() && index.model() == this ? node(index) : nullptr;
        if (!item || seen.contains(item))
            continue;
        seen.insert(item);
        drag.rows.append(QPersistentModelIndex(index.siblingAtColumn(0)));
    }
    // With no data to carry, Qt starts no drag.
    if (drag.rows.isEmpty())
        return nullptr;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The rows stay in this process; the mime data holds only what remember() writes to the
    // stream, from which find() gets the drag back.
    tableDefDrags().remember(drag, out);
    auto *mime = new QMimeData;
    mime->setData(mimeType, bytes);
    return mime;
}

// Changes nothing, as it also runs while the mouse hovers. Each early return leaves usable false
// and so refuses the drop.
OV_TableDefTreeItemModel::DropPlan OV_TableDefTreeItemModel::planDrop(const QMimeData *data, Qt::DropAction action,
                                                                      int row, const QModelIndex &parent) const
{
    DropPlan plan;
    if (!data || !data->hasFormat(mimeType) || !m_root)
        return plan;
    QDataStream in(data->data(mimeType));
    const TableDefDrag *drag = tableDefDrags().find(in);
    if (!drag || drag->model != this)
        return plan;
    for (const QPersistentModelIndex &index : drag->rows) {
        // One row removed since the drag began is enough to refuse the whole drop.
        if (!index.isValid())
            return plan;
        plan.nodes.append(node(index));
    }
    TdNode *target = parent.isValid() ? node(parent) : nullptr;
    // Demands the same kind and the same parent for all dragged nodes. Mixed selections and
    // columns of different tables fail here.
    const auto allOf = [&plan](int kind, const TdNode *group) {
        return std::all_of(plan.nodes.cbegin(), plan.nodes.cend(), [kind, group](const TdNode *n) {
            return n->kind() == kind && n->parent() == group;
        });
    };
    if (allOf(TdNode::Table, m_root.get())) {
        // Onto a table: the dragged tables take its row.
        if (!target || target->kind() != TdNode::Table || target->parent() != m_root.get())
            return plan;
        plan.group = m_root.get();
        plan.destination = target->row();
    } else if (action == Qt::MoveAction && target) {
        // Dropped onto a column, the rows aim at its row; dropped in a gap of the group, they aim
        // at that gap, where row may equal the number of columns.
        if (target->kind() == TdNode::Column) {
            plan.group = target->parent();
            plan.destination = target->row();
        } else if (target->kind() == TdNode::Columns && row >= 0) {
            plan.group = target;
            plan.destination = row;
            plan.between = true;
        } else {
            return plan;
        }
        // The dragged columns must come from the target's own group, so a column cannot move to
        // another table.
        if (!allOf(TdNode::Column, plan.group))
            return plan;
    } else {
        return plan;
    }
    plan.usable = true;
    return plan;
}

bool OV_TableDefTreeItemModel::canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                                               const QModelIndex &parent) const
{
    Q_UNUSED(column);
    return planDrop(data, action, row, parent).usable;
}

bool OV_TableDefTreeItemModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                                            const QModelIndex &parent)
{
    Q_UNUSED(column);
    DropPlan plan = planDrop(data, action, row, parent);
    if (!plan.usable)
        return false;
    // The rows may have been selected in any order; sorting lets them keep their order in the
    // tree.
    std::sort(plan.nodes.begin(), plan.nodes.end(), [](const TdNode *a, const TdNode *b) { return a->row() < b->row(); });
    const QModelIndex groupIndex = indexOf(plan.group);
    int destination = plan.destination;
    for (TdNode *moved : std::as_const(plan.nodes)) {
        const int from = moved->row();
        // A row from above leaves a gap, so the target moves up by one. With A B C D E and A, B
        // dropped before E, the destination is 4: A goes to 3, the next destination is again 4, B
        // goes from 0 to 3, and the result is C D A B E.
        int to = from < destination && plan.between ? destination - 1 : destination;
        to = qBound(0, to, plan.group->childCount() - 1);
        moveRows(groupIndex, from, 1, groupIndex, to);
        // Read after the move, so that the next node follows directly behind this one.
        destination = moved->row() + 1;
    }
    // Done here: the dragging view must not remove the dragged rows.
    return false;
}

Qt::DropActions OV_TableDefTreeItemModel::supportedDropActions() const
{
    // Tables are accepted with either action and are moved in both cases; columns need the move
    // action.
    return Qt::CopyAction | Qt::MoveAction;
}

Qt::DropActions OV_TableDefTreeItemModel::supportedDragActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}
