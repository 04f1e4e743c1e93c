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
