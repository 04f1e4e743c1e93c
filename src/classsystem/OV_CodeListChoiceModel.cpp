#include "classsystem/OV_CodeListChoiceModel.h"

OV_CodeListChoiceModel::OV_CodeListChoiceModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

OV_CodeListChoiceModel::~OV_CodeListChoiceModel() = default;

int OV_CodeListChoiceModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

int OV_CodeListChoiceModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 5;
}

QVariant OV_CodeListChoiceModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return QVariant();
    const OV_CodeListEntry &entry = m_entries.at(index.row());
    if (role == CodeRole)
        return entry.code();
    if (role == DisplayTextRole)
        return entry.displayText();
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    switch (index.column()) {
    case 0:
        return index.row() + 1;
    case 1:
        return entry.code();
    case 2:
        return entry.description();
    case 3:
        return entry.sequence();
    case 4:
        return entry.displayText();
    default:
        return QVariant();
    }
}

void OV_CodeListChoiceModel::setEntriesIndexed(const QList<OV_CodeListEntry> &entries)
{
    beginResetModel();
    m_entries = entries;
    m_rowOfCode.clear();
    for (int row = 0; row < m_entries.size(); ++row)
        m_rowOfCode.insert(m_entries.at(row).code(), row);
    endResetModel();
}

OV_CodeListEntry OV_CodeListChoiceModel::entryForCode(const QString &code) const
{
    const auto it = m_rowOfCode.constFind(code);
    return it == m_rowOfCode.constEnd() ? OV_CodeListEntry::invalidEntry() : m_entries.at(it.value());
}

QVariant OV_CodeListChoiceModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case 0:
        return tr("No.");
    case 1:
        return tr("Code");
    case 2:
        return tr("Description");
    case 3:
        return tr("Sequence");
    case 4:
        return tr("Complete Description");
    default:
        return QVariant();
    }
}

Qt::ItemFlags OV_CodeListChoiceModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (!m_readOnly && index.column() >= 1 && index.column() <= 3)
        result |= Qt::ItemIsEditable;
    return result;
}

bool OV_CodeListChoiceModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= m_entries.size() || (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    OV_CodeListEntry &entry = m_entries[index.row()];
    switch (index.column()) {
    case 1:
        if (entry.code() == value.toString())
            return true;
        entry.setCode(value.toString());
        break;
    case 2:
        if (entry.description() == value.toString())
            return true;
        entry.setDescription(value.toString());
        break;
    case 3: {
        bool ok = false;
        const int sequence = value.toInt(&ok);
        if (!ok)
            return false;
        if (entry.sequence() == sequence)
            return true;
        entry.setSequence(sequence);
        break;
    }
    default:
        return false;
    }
    // The display text follows code and description.
    Q_EMIT dataChanged(this->index(index.row(), 0), this->index(index.row(), 4));
    return true;
}

bool OV_CodeListChoiceModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || count <= 0 || row + count > m_entries.size())
        return false;
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    m_entries.remove(row, count);
    endRemoveRows();
    return true;
}

void OV_CodeListChoiceModel::insertEntry(int row, const OV_CodeListEntry &entry)
{
    const int position = qBound(0, row, int(m_entries.size()));
    beginInsertRows(QModelIndex(), position, position);
    m_entries.insert(position, entry);
    endInsertRows();
}
