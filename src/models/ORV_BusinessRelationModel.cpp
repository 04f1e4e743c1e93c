/*
 * Presents business relations as a flat table in which a column number is also the index of a
 * supplier text. data uses that index directly for a displayed column and offset by FirstRole for
 * a named role, so both ways yield the same strings. The list is a public member, and changing it
 * directly sends none of the row notifications that insertRows sends.
 */
#include "models/ORV_BusinessRelationModel.h"

namespace {

// The order must follow ORV_RelationSupplier::Text, because a column number indexes both. A
// missing entry would be a null pointer and show as an empty header.
const char *const headers[ORV_RelationSupplier::TextCount] = {
    "GLN", "SupplierId", "CustomerNumber", "Label", "Name", "Name2", "Name3", "HasInventory"};

} // namespace

ORV_BusinessRelationModel::ORV_BusinessRelationModel(QObject *parent)
    : QAbstractItemModel(parent)
{
}

ORV_BusinessRelationModel::~ORV_BusinessRelationModel() = default;

QModelIndex ORV_BusinessRelationModel::index(int row, int column, const QModelIndex &parent) const
{
    // A valid parent gets no children, which keeps the model flat.
    if (parent.isValid() || row < 0 || column < 0 || row >= relations.size()
        || column >= ORV_RelationSupplier::TextCount)
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex ORV_BusinessRelationModel::parent(const QModelIndex &) const
{
    return QModelIndex();
}

int ORV_BusinessRelationModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(relations.size());
}

int ORV_BusinessRelationModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ORV_RelationSupplier::TextCount;
}

QVariant ORV_BusinessRelationModel::data(const QModelIndex &index, int role) const
{
    // The row is checked again because an index can outlive its row when the list shrinks.
    if (!index.isValid() || index.row() >= relations.size())
        return QVariant();
    const ORV_RelationSupplier supplier = relations.at(index.row()).supplier();
    if (role == Qt::DisplayRole) {
        if (index.column() < 0 || index.column() >= ORV_RelationSupplier::TextCount)
            return QVariant();
        return supplier.text(ORV_RelationSupplier::Text(index.column()));
    }
    // FirstRole + 3 reads text 3, the same as column 3 shows, whatever column the index itself
    // has.
    if (role >= FirstRole && role <= LastRole)
        return supplier.text(ORV_RelationSupplier::Text(role - FirstRole));
    return QVariant();
}

QVariant ORV_BusinessRelationModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0
        && section < ORV_RelationSupplier::TextCount)
        return QString::fromLatin1(headers[section]);
    return QAbstractItemModel::headerData(section, orientation, role);
}

bool ORV_BusinessRelationModel::insertRows(int row, int count, const QModelIndex &parent)
{
    // With 4 relations, row -1 becomes 0 and row 9 becomes 4, which appends.
    const int position = qBound(0, row, int(relations.size()));
    // A count below one inserts nothing (the views' notification needs last >= first).
    if (count < 1)
        return true;
    // The range is inclusive and must be announced before the list changes: position 4 and count 3
    // give rows 4 to 6.
    beginInsertRows(parent, position, position + count - 1);
    // Inserting at the same position each time is fine, since the new relations are all equally
    // empty.
    for (int i = 0; i < count; ++i)
        relations.insert(position, ORV_BusinessRelation());
    endInsertRows();
    return true;
}

QHash<int, QByteArray> ORV_BusinessRelationModel::roleNames() const
{
    // Built once, on the first call. A name is "sl_" plus the text's JSON key, so changing that
    // key also renames the role for readers that use it by name.
    static const QHash<int, QByteArray> names = [] {
        QHash<int, QByteArray> result;
        for (int i = 0; i < ORV_RelationSupplier::TextCount; ++i)
            result.insert(FirstRole + i,
                          "sl_" + ORV_RelationSupplier::jsonKey(ORV_RelationSupplier::Text(i)).toLatin1());
        return result;
    }();
    return names;
}
