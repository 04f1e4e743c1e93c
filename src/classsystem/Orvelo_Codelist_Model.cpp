#include "classsystem/Orvelo_Codelist_Model.h"

#include <QBinaryJson>
#include <QDataStream>
#include <QIODevice>
#include <QJsonDocument>
#include <QMimeData>

#include <algorithm>

const QString Orvelo_Codelist_Model::EntriesMimeType = QStringLiteral("OV_CodeListEntry");
const QString Orvelo_Codelist_Model::RowsMimeType = QStringLiteral("ovIndexRows");

namespace {

constexpr int codeListColumns = 5;

QVariant codeListField(const OV_CodeListEntry &entry, int role)
{
    switch (role) {
    case Orvelo_Codelist_Model::SequenceRole:
        return entry.sequence();
    case Orvelo_Codelist_Model::CodeRole:
        return entry.code();
    case Orvelo_Codelist_Model::ValueRole:
        return entry.value();
    case Orvelo_Codelist_Model::DescriptionRole:
        return entry.description();
    case Orvelo_Codelist_Model::DisplayTextRole:
        return entry.displayText();
    default:
        return QVariant();
    }
}

// The field role of a column (display and edit role).
int codeListColumnRole(int column)
{
    static const int roles[codeListColumns] = {Orvelo_Codelist_Model::SequenceRole, Orvelo_Codelist_Model::CodeRole,
                                               Orvelo_Codelist_Model::DescriptionRole, Orvelo_Codelist_Model::ValueRole,
                                               Orvelo_Codelist_Model::DisplayTextRole};
    return column >= 0 && column < codeListColumns ? roles[column] : -1;
}

} // namespace

Orvelo_Codelist_Model::Orvelo_Codelist_Model(QObject *parent)
    : QAbstractItemModel(parent)
{
}

Orvelo_Codelist_Model::~Orvelo_Codelist_Model() = default;

QModelIndex Orvelo_Codelist_Model::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || row < 0 || column < 0 || row >= m_entries.size() || column >= codeListColumns)
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex Orvelo_Codelist_Model::parent(const QModelIndex &) const
{
    return QModelIndex();
}

int Orvelo_Codelist_Model::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

int Orvelo_Codelist_Model::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : codeListColumns;
}

QVariant Orvelo_Codelist_Model::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return QVariant();
    const OV_CodeListEntry &entry = m_entries.at(index.row());
    if (role >= SequenceRole && role <= DisplayTextRole)
        return codeListField(entry, role);
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return codeListField(entry, codeListColumnRole(index.column()));
    return QVariant();
}

bool Orvelo_Codelist_Model::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return false;
    int field = -1;
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        field = codeListColumnRole(index.column());
    else if (role >= SequenceRole && role <= DisplayTextRole)
        field = role;
    else {
        // Other roles change nothing; those past Qt::UserRole still notify.
        if (role > Qt::UserRole)
            Q_EMIT dataChanged(index, index, {});
        return true;
    }
    OV_CodeListEntry &entry = m_entries[index.row()];
    switch (field) {
    case SequenceRole:
        entry.setSequence(value.toInt());
        break;
    case CodeRole:
        entry.setCode(value.toString());
        break;
    case ValueRole:
        entry.setValue(value.toInt());
        break;
    case DescriptionRole:
        entry.setDescription(value.toString());
        break;
    default:
        // Column 4 and role 360 follow code and description; no column past 4.
        return false;
    }
    Q_EMIT dataChanged(index, index, {});
    return true;
}

QVariant Orvelo_Codelist_Model::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case 0:
        return tr("Sequence ");
    case 1:
    case 3:
        return tr("Code");
    case 2:
        return tr("Description");
    case 4:
        return tr("Complete Description");
    default:
        return QVariant();
    }
}

Qt::ItemFlags Orvelo_Codelist_Model::flags(const QModelIndex &index) const
{
    // Below the last row entries can be dropped (appended).
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags result = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    if (!m_readOnly)
        result |= Qt::ItemIsEditable;
    return result;
}

QStringList Orvelo_Codelist_Model::mimeTypes() const
{
    return {EntriesMimeType, RowsMimeType};
}

Qt::DropActions Orvelo_Codelist_Model::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

QMimeData *Orvelo_Codelist_Model::mimeData(const QModelIndexList &indexes) const
{
    // A selected row arrives once per column.
    QList<qint32> rows;
    QList<OV_CodeListEntry> entries;
    for (const QModelIndex &index : indexes) {
        if (!index.isValid() || index.model() != this || index.row() >= m_entries.size()
            || rows.contains(qint32(index.row())))
            continue;
        rows.append(qint32(index.row()));
        entries.append(m_entries.at(index.row()));
    }
    auto *data = new QMimeData;
    QByteArray rowBytes;
    QDataStream out(&rowBytes, QIODevice::WriteOnly);
    out << rows;
    data->setData(RowsMimeType, rowBytes);
    data->setData(EntriesMimeType, QBinaryJson::toBinaryData(QJsonDocument(OV_CodeListEntry::listToJson(entries))));
    return data;
}

bool Orvelo_Codelist_Model::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int,
                                         const QModelIndex &parent)
{
    // Only a move: the rows of the drag are this model's rows.
    if (action != Qt::MoveAction || !data)
        return false;
    int target = row;
    if (target < 0)
        target = parent.isValid() ? parent.row() : int(m_entries.size());
    if (!data->hasFormat(EntriesMimeType))
        return false;
    const QJsonDocument document = QBinaryJson::fromBinaryData(data->data(EntriesMimeType));
    QList<OV_CodeListEntry> dropped;
    if (document.isArray())
        OV_CodeListEntry::listFromJson(document.array(), dropped);
    if (dropped.isEmpty())
        return false;
    QList<qint32> rows;
    if (data->hasFormat(RowsMimeType)) {
        QDataStream in(data->data(RowsMimeType));
        in >> rows;
        if (in.status() != QDataStream::Ok)
            rows.clear();
    }

    // The dragged rows leave first, from the bottom up; the entries then
    // go in at the drop row as it was before (the end when the list got
    // shorter than that).
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        const int r = *it;
        if (r < 0 || r >= m_entries.size())
            continue;
        beginRemoveRows(QModelIndex(), r, r);
        m_entries.removeAt(r);
        endRemoveRows();
    }
    const int insertAt = qBound(0, target, int(m_entries.size()));
    beginInsertRows(QModelIndex(), insertAt, insertAt + int(dropped.size()) - 1);
    for (int i = 0; i < dropped.size(); ++i)
        m_entries.insert(insertAt + i, dropped.at(i));
    endInsertRows();
    for (int i = 0; i < m_entries.size(); ++i)
        m_entries[i].setSequence(i + 1);
    Q_EMIT dataChanged(index(0, 0), index(int(m_entries.size()) - 1, codeListColumns - 1));
    return true;
}

bool Orvelo_Codelist_Model::insertRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || count <= 0)
        return false;
    const int position = qBound(0, row, int(m_entries.size()));
    beginInsertRows(QModelIndex(), position, position + count - 1);
    for (int i = 0; i < count; ++i)
        m_entries.insert(position + i, OV_CodeListEntry());
    endInsertRows();
    m_modified = true;
    return true;
}

bool Orvelo_Codelist_Model::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || count <= 0 || row + count - 1 >= m_entries.size())
        return false;
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    m_entries.remove(row, count);
    endRemoveRows();
    m_modified = true;
    return true;
}

bool Orvelo_Codelist_Model::insertEntry(int row, const OV_CodeListEntry &entry)
{
    const int position = qBound(0, row, int(m_entries.size()));
    beginInsertRows(QModelIndex(), position, position);
    m_entries.insert(position, entry);
    endInsertRows();
    m_modified = true;
    return true;
}

void Orvelo_Codelist_Model::setEntries(const QList<OV_CodeListEntry> &entries)
{
    beginResetModel();
    m_entries = entries;
    m_modified = false;
    endResetModel();
}

void Orvelo_Codelist_Model::setEntriesIndexed(const QList<OV_CodeListEntry> &entries)
{
    m_rowOfCode.clear();
    beginResetModel();
    m_entries = entries;
    for (int row = 0; row < m_entries.size(); ++row)
        m_rowOfCode.insert(m_entries.at(row).code(), row);
    endResetModel();
}

OV_CodeListEntry Orvelo_Codelist_Model::entryByCode(const QString &code) const
{
    static const OV_CodeListEntry empty;
    const auto it = m_rowOfCode.constFind(code);
    // The index may name a row that a later removal took away.
    if (it == m_rowOfCode.constEnd() || it.value() >= m_entries.size())
        return empty;
    return m_entries.at(it.value());
}
