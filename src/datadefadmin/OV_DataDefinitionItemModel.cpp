/*
 * Presents a definition tree to views, with its top node as the single top-level row, and lets
 * import columns or constants be dropped on the nodes below it. Indexes carry raw node pointers,
 * so structural changes to a shown tree have to go through insertItem, takeItem or setRootItem,
 * which announce them. A drop frees the column from its former field, stores the new entry and
 * reports the replaced and the new mapping through columnMapped. The proxy filters the tree by
 * text and offers one shared instance.
 */
#include "datadefadmin/OV_DataDefinitionItemModel.h"

#include "datadefadmin/OV_DataDefinitionItem.h"
#include "datadefadmin/OV_DataDefinitionRegistry.h"
#include "profiles/OV_ImportColumnDrag.h"

#include <QMimeData>

// The position in this list is the column number; headerData's captions and the proxy's search
// columns 0 and 1 must follow the same order.
OV_DataDefinitionItemModel::OV_DataDefinitionItemModel(QObject *parent)
    : QAbstractItemModel(parent)
    , m_columnFields{OV_DataDefinitionItem::FieldDisplayName, OV_DataDefinitionItem::FieldName,
                     OV_DataDefinitionItem::FieldListSeparator, OV_DataDefinitionItem::FieldConstValue,
                     OV_DataDefinitionItem::FieldSequence}
{
}

void OV_DataDefinitionItemModel::setRootItem(OV_DataDefinitionItem *item)
{
    beginResetModel();
    m_top = item;
    endResetModel();
}

OV_DataDefinitionItem *OV_DataDefinitionItemModel::item(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<OV_DataDefinitionItem *>(index.internalPointer()) : nullptr;
}

QModelIndex OV_DataDefinitionItemModel::index(int row, int column, const QModelIndex &parent) const
{
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    if (!parent.isValid())
        return createIndex(row, column, m_top);
    OV_DataDefinitionItem *child = item(parent)->child(row);
    return child ? createIndex(row, column, child) : QModelIndex();
}

QModelIndex OV_DataDefinitionItemModel::parent(const QModelIndex &index) const
{
    OV_DataDefinitionItem *node = item(index);
    if (!node || node == m_top)
        return QModelIndex();
    OV_DataDefinitionItem *up = node->parent();
    if (!up)
        return QModelIndex();
    // The top node is row 0 here, whatever its position in a larger tree may be, so its own row is
    // not asked.
    return createIndex(up == m_top ? 0 : up->row(), 0, up);
}

int OV_DataDefinitionItemModel::rowCount(const QModelIndex &parent) const
{
    // By Qt convention only cells of the first column have children.
    if (parent.column() > 0)
        return 0;
    if (!parent.isValid())
        return m_top ? 1 : 0;
    return item(parent)->childCount();
}

int OV_DataDefinitionItemModel::columnCount(const QModelIndex &) const
{
    return int(m_columnFields.size());
}

QVariant OV_DataDefinitionItemModel::data(const QModelIndex &index, int role) const
{
    const OV_DataDefinitionItem *node = item(index);
    if (!node)
        return QVariant();
    // Field ids start at 356, above Qt::UserRole (256), so they can be passed as roles and work
    // from each column.
    if (role >= Qt::UserRole)
        return node->fieldData(role);
    if ((role == Qt::DisplayRole || role == Qt::EditRole) && index.column() < m_columnFields.size())
        return node->fieldData(m_columnFields.at(index.column()));
    return QVariant();
}

QVariant OV_DataDefinitionItemModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case 0:
        return tr("Name");
    case 1:
        return tr("Id");
    case 2:
        return tr("List separator");
    case 3:
        return tr("Constant value");
    case 4:
        return tr("Sequence");
    default:
        return QVariant();
    }
}

bool OV_DataDefinitionItemModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    OV_DataDefinitionItem *node = item(index);
    if (!node)
        return false;
    if (role >= Qt::UserRole)
        return node->setFieldData(role, value);
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::CheckStateRole)
        return false;
    if (index.column() >= m_columnFields.size())
        return false;
    const int field = m_columnFields.at(index.column());
    // An empty or one-character separator passes, "||" is refused.
    if (field == OV_DataDefinitionItem::FieldListSeparator && value.toString().size() > 1)
        return false;
    return node->setFieldData(field, value);
}

Qt::ItemFlags OV_DataDefinitionItemModel::flags(const QModelIndex &index) const
{
    const OV_DataDefinitionItem *node = item(index);
    if (!node)
        return Qt::NoItemFlags;
    Qt::ItemFlags result = QAbstractItemModel::flags(index) | Qt::ItemIsDropEnabled;
    if (index.column() < m_columnFields.size()
        && m_columnFields.at(index.column()) == OV_DataDefinitionItem::FieldListSeparator && node->isValidListField())
        result |= Qt::ItemIsEditable;
    return result;
}

QStringList OV_DataDefinitionItemModel::mimeTypes() const
{
    return {OV_ImportColumnDrag::columnMimeType(), OV_ImportColumnDrag::constMimeType()};
}

Qt::DropActions OV_DataDefinitionItemModel::supportedDropActions() const
{
    return Qt::CopyAction;
}

// Membership is not checked: apart from the top node, any node with a parent gets an index, so
// callers must pass nodes of the shown tree.
QModelIndex OV_DataDefinitionItemModel::indexOfItem(OV_DataDefinitionItem *node) const
{
    if (!node || !m_top)
        return QModelIndex();
    if (node == m_top)
        return createIndex(0, 0, m_top);
    return node->parent() ? createIndex(node->row(), 0, node) : QModelIndex();
}

bool OV_DataDefinitionItemModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                                              const QModelIndex &parent)
{
    Q_UNUSED(action);
    Q_UNUSED(row);
    Q_UNUSED(column);
    // The parent index is the target and the row is ignored, so a drop between two fields goes to
    // the node that contains them.
    OV_DataDefinitionItem *target = item(parent);
    // The top row stands for the whole tree, not a field.
    if (!target || target == m_top)
        return false;
    QList<OV_ImportColumnDef> rows;
    if (!OV_ImportColumnDrag::read(data, &rows))
        return false;
    const OV_ImportColumnDef &source = rows.first();
    ORVMapEntry entry;
    entry.setColumn(source.position());
    entry.setImportColumnId(source.id());
    entry.setColumnName(source.name());
    entry.setConstValue(source.constValue());
    entry.setConstraintId(source.constraintId());
    // Frees the column from each field that holds it. This has to run before previous is read: if
    // the target itself held the column, previous is then empty and no release is signalled.
    clearColumnMapping(entry.importColumnId());
    const ORVMapEntry previous = target->mapEntry();
    if (!previous.importColumnId().isNull()) {
        // Carries position and id but no definition name. Dropping column 5 on a field mapped to
        // column 2 emits this entry for 2 first, then the full one for 5.
        ORVMapEntry cleared;
        cleared.setColumn(previous.column());
        cleared.setImportColumnId(previous.importColumnId());
        Q_EMIT columnMapped(cleared);
    }
    target->setMapEntry(entry);
    announceChanged(target);
    // Read back from the node, because setMapEntry has added the definition name.
    Q_EMIT columnMapped(target->mapEntry());
    return true;
}

void OV_DataDefinitionItemModel::announceChanged(OV_DataDefinitionItem *node)
{
    const QModelIndex at = indexOfItem(node);
    if (at.isValid())
        Q_EMIT dataChanged(at, at.sibling(at.row(), columnCount() - 1));
}

// The parent must belong to the shown tree; for a detached one indexOfItem is invalid and the rows
// would be announced at the top level. The row is clamped: with 3 children, -1 becomes 0 and 9
// becomes 3.
void OV_DataDefinitionItemModel::insertItem(OV_DataDefinitionItem *parent, int row, OV_DataDefinitionItem *node)
{
    if (!parent || !node)
        return;
    const int at = qBound(0, row, parent->childCount());
    beginInsertRows(indexOfItem(parent), at, at);
    parent->insertChild(at, node);
    endInsertRows();
}

OV_DataDefinitionItem *OV_DataDefinitionItemModel::takeItem(OV_DataDefinitionItem *node)
{
    OV_DataDefinitionItem *parent = node ? node->parent() : nullptr;
    if (!parent || node == m_top)
        return nullptr;
    // Read while the node is still in place, since the row is its position in the parent.
    const int row = node->row();
    beginRemoveRows(indexOfItem(parent), row, row);
    OV_DataDefinitionItem *taken = parent->takeChild(row);
    endRemoveRows();
    return taken;
}

QList<ORVMapEntry> OV_DataDefinitionItemModel::mappingEntries() const
{
    // The call is also needed for its side effect: it rebuilds the child entries throughout the
    // tree, and only then does the top node's entry hold the current list.
    if (!m_top || m_top->collectMapEntries().isEmpty())
        return {};
    return m_top->mapEntry().childList();
}

void OV_DataDefinitionItemModel::clearColumnMapping(const QUuid &importColumnId)
{
    if (!m_top)
        return;
    QList<OV_DataDefinitionItem *> changed;
    m_top->clearColumnMapping(importColumnId, changed);
    // The walk is finished before the first signal, so views that read the nodes see the final
    // mapping.
    for (OV_DataDefinitionItem *node : std::as_const(changed)) {
        announceChanged(node);
    }
}

OV_DataDefinitionItemSortFilterProxyModel::OV_DataDefinitionItemSortFilterProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    // Keeps the ancestors of a match visible, without which a hit deep in the tree could not be
    // reached. Children of a match still need a match of their own or below them.
    setRecursiveFilteringEnabled(true);
}

namespace {

OV_DataDefinitionItemSortFilterProxyModel *installedDataDefinitionProxy = nullptr;

} // namespace

OV_DataDefinitionItemSortFilterProxyModel *OV_DataDefinitionItemSortFilterProxyModel::instance()
{
    // An installed proxy wins at each call. The fallback is built once, on the first call that
    // finds none installed, and is kept from then on; setInstance with null brings it back.
    if (installedDataDefinitionProxy)
        return installedDataDefinitionProxy;
    static OV_DataDefinitionItemSortFilterProxyModel *proxy = [] {
        auto *made = new OV_DataDefinitionItemSortFilterProxyModel;
        auto *source = new OV_DataDefinitionItemModel(made);
        source->setRootItem(OV_DataDefinitionRegistry::instance()->articleDefinitionItem());
        made->setSourceModel(source);
        return made;
    }();
    return proxy;
}

// Only the pointer is kept, so an installed proxy has to be replaced or reset here before it is
// deleted.
void OV_DataDefinitionItemSortFilterProxyModel::setInstance(OV_DataDefinitionItemSortFilterProxyModel *proxy)
{
    installedDataDefinitionProxy = proxy;
}

void OV_DataDefinitionItemSortFilterProxyModel::setFilterPattern(const QString &pattern)
{
    m_pattern = pattern;
    invalidateFilter();
}

bool OV_DataDefinitionItemSortFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (m_pattern.isEmpty())
        return true;
    // These columns show the display name and the name. The pattern is plain text without case:
    // "ea" finds "EAN", and "*" matches only an asterisk.
    for (int column : {0, 1}) {
        const QModelIndex cell = sourceModel()->index(sourceRow, column, sourceParent);
        if (cell.data().toString().contains(m_pattern, Qt::CaseInsensitive))
            return true;
    }
    return false;
}
