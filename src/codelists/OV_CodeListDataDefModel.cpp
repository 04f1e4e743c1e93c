/*
 * Shows a tree of code lists and their mappings to Qt item views. Each index carries a pointer to
 * its tree node, and node() turns it back, with the invalid index standing for the root. The owner
 * hands over the tree with setRootItem(), fills in mapping rows with setMappings() and names the
 * group with setCurrentGroup() before a drop, since dropped fields become mappings of that group.
 * mappings() then collects them from the tree.
 */
#include "codelists/OV_CodeListDataDefModel.h"

#include "core/Uuid.h"
#include "core/datadef/OV_DataObjectManager.h"

#include <QDataStream>
#include <QIODevice>
#include <QHash>
#include <QMimeData>

using M = OV_CodeListMapping;

const QString OV_CodeListDataDefModel::MimeType = QStringLiteral("ovDataType");

// m_columns turns a view column into the field number data() asks the node for: column 1 gives
// 359, the DataDefId. The empty root keeps m_root non-null before setRootItem() is called.
OV_CodeListDataDefModel::OV_CodeListDataDefModel(QObject *parent)
    : QAbstractItemModel(parent)
    , m_root(std::make_unique<OV_CodeListTreeItem>())
    , m_columns{OV_CodeListTreeItem::FieldText, M::FieldDataDefId, M::FieldFieldName}
{
}

OV_CodeListDataDefModel::~OV_CodeListDataDefModel() = default;

void OV_CodeListDataDefModel::setRootItem(OV_CodeListTreeItem *root)
{
    beginResetModel();
    // The former root is deleted, so indexes made from the old tree must not stay in use; hence
    // the reset. Null is replaced by an empty root, as m_root is used unchecked elsewhere.
    m_root.reset(root ? root : new OV_CodeListTreeItem);
    endResetModel();
}

OV_CodeListTreeItem *OV_CodeListDataDefModel::node(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<OV_CodeListTreeItem *>(index.internalPointer()) : m_root.get();
}

QList<OV_CodeListMapping> OV_CodeListDataDefModel::mappings() const
{
    return m_root->allMappings();
}

void OV_CodeListDataDefModel::setMappings(const QList<OV_CodeListMapping> &mappings)
{
    beginResetModel();
    m_root->clearMappings();
    m_root->buildFromMappings(mappings);
    endResetModel();
}

QModelIndex OV_CodeListDataDefModel::index(int row, int column, const QModelIndex &parent) const
{
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    OV_CodeListTreeItem *up = node(parent);
    OV_CodeListTreeItem *child = up ? up->child(row) : nullptr;
    return child ? createIndex(row, column, child) : QModelIndex();
}

QModelIndex OV_CodeListDataDefModel::parent(const QModelIndex &index) const
{
    if (!index.isValid())
        return QModelIndex();
    OV_CodeListTreeItem *up = node(index)->parent();
    // The root has no index of its own, so the parent of a top row is the invalid index.
    if (!up || up == m_root.get())
        return QModelIndex();
    return createIndex(up->row(), 0, up);
}

int OV_CodeListDataDefModel::rowCount(const QModelIndex &parent) const
{
    // Children hang below column 0 only; the invalid index has column -1 and passes, giving the
    // number of top rows.
    if (parent.column() > 0)
        return 0;
    const OV_CodeListTreeItem *n = node(parent);
    return n ? n->childCount() : 0;
}

int OV_CodeListDataDefModel::columnCount(const QModelIndex &) const
{
    return int(m_columns.size());
}

QVariant OV_CodeListDataDefModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const OV_CodeListTreeItem *n = node(index);
    // Roles from Qt::UserRole (256) up are taken as field numbers, so role 360 asks for the
    // FieldName whatever the column.
    if (role >= Qt::UserRole)
        return n->value(role);
    if ((role == Qt::DisplayRole || role == Qt::EditRole) && index.column() < m_columns.size())
        return n->value(m_columns.at(index.column()));
    return QVariant();
}

QVariant OV_CodeListDataDefModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case 0:
        return tr("Code List");
    case 1:
        return tr("Data Item");
    case 2:
        return tr("CodeList Id");
    case 3:
        return tr("Allow Free Content");
    default:
        return QVariant();
    }
}

Qt::ItemFlags OV_CodeListDataDefModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return QAbstractItemModel::flags(index) | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

bool OV_CodeListDataDefModel::removeRows(int row, int count, const QModelIndex &parent)
{
    OV_CodeListTreeItem *up = node(parent);
    // A range past the end is refused whole: with 4 children, row 2 and count 3 give 5 > 4 and
    // nothing is removed.
    if (!up || row < 0 || count <= 0 || row + count > up->childCount())
        return false;
    // From the last row up, so that the rows still to look at keep their
    // numbers; code-list rows stay.
    bool removed = false;
    for (int r = row + count - 1; r >= row; --r) {
        if (!up->child(r)->listKey().isNull())
            continue;
        // One announcement per row, because rows that stay can split the range and
        // beginRemoveRows() describes an unbroken one.
        beginRemoveRows(parent, r, r);
        delete up->takeChild(r);
        endRemoveRows();
        removed = true;
    }
    return removed;
}

QStringList OV_CodeListDataDefModel::mimeTypes() const
{
    return {MimeType};
}

Qt::DropActions OV_CodeListDataDefModel::supportedDropActions() const
{
    // After a move, the dragging view would remove the rows from its source.
    return Qt::CopyAction;
}

bool OV_CodeListDataDefModel::dropMimeData(const QMimeData *data, Qt::DropAction, int row, int,
                                           const QModelIndex &parent)
{
    if (!data || !data->hasFormat(MimeType))
        return false;
    // Onto a row, not between rows. A mapping row stands for its code list:
    // a mapping without a list would be stored with none.
    OV_CodeListTreeItem *target = node(parent);
    if (!target || row != -1)
        return false;
    QModelIndex targetIndex = parent;
    if (target->hasMapping() && target->parent() && target->parent() != m_root.get()) {
        targetIndex = parent.parent();
        target = target->parent();
    }
    if (target->listKey().isNull())
        return true;
    QDataStream in(data->data(MimeType));
    QHash<QString, bool> fields;
    in >> fields;
    // A truncated hash is refused here, before a row is added.
    if (in.status() != QDataStream::Ok)
        return false;
    OV_DataObjectManager *manager = OV_DataObjectManager::instance();
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        // For "a,Person,Name" the field is "Name" and the definition "Person"; earlier parts and
        // the bool do not count. A key without a comma leaves the definition empty and is skipped
        // below.
        const QStringList parts = it.key().split(QLatin1Char(','));
        const QString field = parts.last();
        const QString dataDef = parts.size() > 1 ? parts.at(parts.size() - 2) : QString();
        // Only fields the definition has: a mapping of another name would
        // never apply.
        if (dataDef.isEmpty() || field.isEmpty() || !manager->hasDataDef(dataDef)
            || !manager->dataDef(dataDef).fieldIdsByName().contains(field))
            continue;
        OV_CodeListMapping mapping;
        mapping.setKey(createUuid(1));
        mapping.setGroupId(m_groupId);
        mapping.setDataDef(dataDef);
        mapping.setFieldName(field);
        // New rows go to the end, so the child count before addMapping() is the row to announce.
        const int at = target->childCount();
        // A drop on column 1 or 2 is announced for column 0, where rowCount() reports the
        // children.
        beginInsertRows(targetIndex.sibling(targetIndex.row(), 0), at, at);
        target->addMapping(mapping);
        endInsertRows();
    }
    return true;
}
