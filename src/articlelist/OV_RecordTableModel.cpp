/*
 * Implements the Qt side of a flat, editable-looking table and leaves the storage to virtual hooks
 * such as recordCount, recordValue and insertRecords. Reads pass hasRecord before they reach a
 * record, and row changes check their range, then call the hook between Qt's begin and end calls,
 * so that views and proxies stay in step.
 */
#include "articlelist/OV_RecordTableModel.h"

OV_RecordTableModel::OV_RecordTableModel(QObject *parent)
    : QAbstractItemModel(parent)
{
}

int OV_RecordTableModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: rows have no children.
    return parent.isValid() ? 0 : recordCount();
}

int OV_RecordTableModel::columnCount(const QModelIndex &) const
{
    return fieldColumnCount();
}

QModelIndex OV_RecordTableModel::index(int row, int column, const QModelIndex &parent) const
{
    return hasIndex(row, column, parent) ? createIndex(row, column) : QModelIndex();
}

QModelIndex OV_RecordTableModel::parent(const QModelIndex &) const
{
    return QModelIndex();
}

bool OV_RecordTableModel::hasRecord(const QModelIndex &index) const
{
    return index.isValid() && index.model() == this && index.row() < recordCount();
}

QVariant OV_RecordTableModel::data(const QModelIndex &index, int role) const
{
    if (!hasRecord(index) || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    return recordValue(index.row(), index.column());
}

QVariant OV_RecordTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    return QVariant(columnName(section));
}

Qt::ItemFlags OV_RecordTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return QAbstractItemModel::flags(index) | Qt::ItemIsEditable;
}

bool OV_RecordTableModel::setData(const QModelIndex &, const QVariant &, int)
{
    return false;
}

bool OV_RecordTableModel::insertRows(int row, int count, const QModelIndex &parent)
{
    if (count < 1 || parent.isValid())
        return false;
    // With 3 records, row 10 becomes 3 and appends, and row -1 becomes 0.
    row = std::clamp(row, 0, recordCount());
    // Qt expects the last row inclusive: 2 rows at row 3 are announced as 3 to 4.
    beginInsertRows(QModelIndex(), row, row + count - 1);
    insertRecords(row, count);
    endInsertRows();
    m_modified = true;
    return true;
}

bool OV_RecordTableModel::removeRows(int row, int count, const QModelIndex &)
{
    // Computed in 64 bits so that a huge count cannot overflow. With 5 records, row 3 and count 2
    // end at 4 and pass; count 3 ends at 5 and is refused.
    if (row < 0 || count < 1 || qint64(row) + count - 1 >= recordCount())
        return false;
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    removeRecords(row, count);
    endRemoveRows();
    m_modified = true;
    return true;
}
