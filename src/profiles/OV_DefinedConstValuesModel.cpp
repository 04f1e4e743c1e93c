/*
 * Presents a list of constant definitions as a flat table that can be edited, trimmed and dragged.
 * m_values is the only state, and the three columns are views of fields in its definitions. Roles
 * above Qt::UserRole bypass the columns and address a field of the definition by its id. Dragging
 * goes through OV_ImportColumnDrag, which remembers the rows with this model as their source.
 */
#include "profiles/OV_DefinedConstValuesModel.h"

#include "core/Uuid.h"
#include "profiles/OV_ImportColumnDrag.h"

#include <QSet>

OV_DefinedConstValuesModel::OV_DefinedConstValuesModel(QObject *parent) : QAbstractItemModel(parent) {}

QModelIndex OV_DefinedConstValuesModel::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || row < 0 || row >= m_values.size() || column < 0 || column >= ColumnCount)
        return QModelIndex();
    return createIndex(row, column, quintptr(-1));
}

QModelIndex OV_DefinedConstValuesModel::parent(const QModelIndex &) const { return QModelIndex(); }

int OV_DefinedConstValuesModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent has no children; returning the list size for it would make tree views nest
    // the table under its own rows.
    return parent.isValid() ? 0 : int(m_values.size());
}

int OV_DefinedConstValuesModel::columnCount(const QModelIndex &) const { return ColumnCount; }

QVariant OV_DefinedConstValuesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractItemModel::headerData(section, orientation, role);
    switch (section) {
    case 0: return tr("Description");
    case 1: return tr("Const Value");
    case 2: return tr("Constraints");
    default: return QVariant();
    }
}

QVariant OV_DefinedConstValuesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_values.size())
        return QVariant();
    const OV_ImportColumnDef &value = m_values.at(index.row());
    // Qt::UserRole is 256, so a role of 257 or more is taken as a field id and the column is
    // ignored.
    if (role > Qt::UserRole)
        return value.value(role);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    switch (index.column()) {
    case 0: return value.constValueDesc();
    case 1: return value.constValue();
    case 2: return QVariant::fromValue(value.constraintId());
    default: return QVariant();
    }
}

bool OV_DefinedConstValuesModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= m_values.size())
        return false;
    // Non-const access detaches the list, so copies handed out by constValues() keep their old
    // values.
    OV_ImportColumnDef &constant = m_values[index.row()];
    if (role > Qt::UserRole) {
        constant.setValue(role, value);
    } else if (role == Qt::DisplayRole || role == Qt::EditRole) {
        if (index.column() == 0)
            constant.setConstValueDesc(value.toString());
        else if (index.column() == 1)
            constant.setConstValue(value.toString());
        else if (index.column() == 2)
            constant.setConstraintId(value.toUuid());
    }
    return true;
}

Qt::ItemFlags OV_DefinedConstValuesModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = QAbstractItemModel::flags(index) | Qt::ItemIsDragEnabled;
    // Column 2 gets no in-place editing, but setData() still takes a constraint id for it from
    // code.
    if (index.column() == 0 || index.column() == 1)
        result |= Qt::ItemIsEditable;
    return result;
}

bool OV_DefinedConstValuesModel::removeRows(int row, int count, const QModelIndex &)
{
    // The last row is row + count - 1: with 3 rows, row 1 and count 2 end at 2 and pass, while
    // count 3 ends at 3 and nothing is removed.
    if (row < 0 || count < 1 || row + count - 1 >= m_values.size())
        return false;
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    m_values.remove(row, count);
    endRemoveRows();
    return true;
}

QStringList OV_DefinedConstValuesModel::mimeTypes() const { return {OV_ImportColumnDrag::constMimeType()}; }

QMimeData *OV_DefinedConstValuesModel::mimeData(const QModelIndexList &indexes) const
{
    QList<OV_ImportColumnDef> dragged;
    QSet<int> seen;
    for (const QModelIndex &index : indexes) {
        // A selected row arrives as one index per column; seen turns three indexes of one row into
        // one dragged definition.
        if (!index.isValid() || index.row() >= m_values.size() || seen.contains(index.row()))
            continue;
        seen.insert(index.row());
        dragged.append(m_values.at(index.row()));
    }
    return OV_ImportColumnDrag::mimeData(OV_ImportColumnDrag::constMimeType(), this, dragged);
}

void OV_DefinedConstValuesModel::setConstValues(const QList<OV_ImportColumnDef> &values)
{
    // Tests for shared storage, not equal contents: handing back an unmodified copy from
    // constValues() avoids a reset, which would clear selections in views, while an equal list
    // built anew still resets.
    if (values.isSharedWith(m_values))
        return;
    beginResetModel();
    m_values = values;
    endResetModel();
}

void OV_DefinedConstValuesModel::addConstValue(const QString &description, int row, const QString &value)
{
    // With 3 constants, row 10 becomes 3 (append) and row -5 becomes 0.
    const int at = qBound(0, row, int(m_values.size()));
    OV_ImportColumnDef constant;
    constant.setId(createUuid());
    constant.setConstValueDesc(description);
    constant.setConstValue(value);
    beginInsertRows(QModelIndex(), at, at);
    m_values.insert(at, constant);
    endInsertRows();
}
