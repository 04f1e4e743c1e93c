/*
 * Serves the entries of a code list to Qt views as a flat table, and lets them be edited and
 * reordered by dragging while the model is not read-only. m_entries holds the rows in display
 * order, and m_rowOfCode, filled by setEntriesIndexed, leads from a code to its row for
 * entryForCode. A drag leaves through mimeData as row numbers plus JSON entries and comes back
 * through dropMimeData, which takes rows out, puts entries in and numbers the sequences anew. Row
 * changes sit between Qt's begin and end calls, which attached views need to stay in step.
 */
#include "classsystem/OV_CodeListChoiceModel.h"

#include <QDataStream>
#include <QIODevice>
#include <QJsonDocument>
#include <QMimeData>

#include <algorithm>

const QString OV_CodeListChoiceModel::EntriesMimeType = QStringLiteral("OV_CodeListEntry");
const QString OV_CodeListChoiceModel::RowsMimeType = QStringLiteral("ovIndexRows");

OV_CodeListChoiceModel::OV_CodeListChoiceModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

OV_CodeListChoiceModel::~OV_CodeListChoiceModel() = default;

int OV_CodeListChoiceModel::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows: a valid parent must give 0, or views that descend into items
    // would find the whole list again below each cell.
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
    // The two custom roles answer before the column is looked at, so a caller gets the code or the
    // display text from any cell of the row.
    if (role == CodeRole)
        return entry.code();
    if (role == DisplayTextRole)
        return entry.displayText();
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    switch (index.column()) {
    case 0:
        // The number comes from the position and not from the entry, so it stays 1..n whatever the
        // sequences are.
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
    // Entries and code index are both replaced inside the reset, so a view reacting to its end
    // finds the two in agreement.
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
    // Below the last row entries can be dropped (appended).
    if (!index.isValid())
        return m_readOnly ? Qt::NoItemFlags : Qt::ItemIsDropEnabled;
    Qt::ItemFlags result = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // Columns 0 and 4 are computed from other values, so they stay locked; setData refuses them as
    // well.
    if (!m_readOnly && index.column() >= 1 && index.column() <= 3)
        result |= Qt::ItemIsEditable;
    if (!m_readOnly)
        result |= Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    return result;
}

QStringList OV_CodeListChoiceModel::mimeTypes() const
{
    // dropMimeData insists on the first format and can do without the second, which tells it the
    // rows to take out.
    return {EntriesMimeType, RowsMimeType};
}

Qt::DropActions OV_CodeListChoiceModel::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

Qt::DropActions OV_CodeListChoiceModel::supportedDragActions() const
{
    return Qt::MoveAction;
}

QMimeData *OV_CodeListChoiceModel::mimeData(const QModelIndexList &indexes) const
{
    // A selected row arrives once per column.
    QList<qint32> rows;
    QList<OV_CodeListEntry> entries;
    // Selecting two full rows gives ten indexes but two rows here. Both lists grow together, so
    // rows and entries keep the same order.
    for (const QModelIndex &index : indexes) {
        if (!index.isValid() || index.model() != this || index.row() >= m_entries.size()
            || rows.contains(qint32(index.row())))
            continue;
        rows.append(qint32(index.row()));
        entries.append(m_entries.at(index.row()));
    }
    // By Qt's convention the caller takes ownership of the returned object.
    auto *data = new QMimeData;
    QByteArray rowBytes;
    QDataStream out(&rowBytes, QIODevice::WriteOnly);
    // The list is streamed as qint32; dropMimeData must read it back with the same element type.
    out << rows;
    data->setData(RowsMimeType, rowBytes);
    data->setData(EntriesMimeType, QJsonDocument(OV_CodeListEntry::listToJson(entries)).toJson(QJsonDocument::Compact));
    return data;
}

bool OV_CodeListChoiceModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int,
                                          const QModelIndex &parent)
{
    // Only a move within an editable list: the rows of the drag are this
    // model's rows.
    if (action != Qt::MoveAction || !data || m_readOnly || !data->hasFormat(EntriesMimeType))
        return false;
    const QJsonDocument document = QJsonDocument::fromJson(data->data(EntriesMimeType));
    if (!document.isArray())
        return false;
    QList<OV_CodeListEntry> dropped;
    OV_CodeListEntry::listFromJson(document.array(), dropped);
    if (dropped.isEmpty())
        return false;
    // When the row format is absent or cannot be read, this list stays empty and the drop inserts
    // the entries without removing any row.
    QList<qint32> rows;
    if (data->hasFormat(RowsMimeType)) {
        QDataStream in(data->data(RowsMimeType));
        in >> rows;
        if (in.status() != QDataStream::Ok)
            rows.clear();
    }
    int target = row;
    // Qt passes row -1 for a drop directly on an item, which then means that item's row, or on the
    // empty area, which means the end.
    if (target < 0)
        target = parent.isValid() ? parent.row() : int(m_entries.size());
    target = qBound(0, target, int(m_entries.size()));

    // The dragged rows leave first, from the bottom up; the entries then
    // go in at the drop row as it was before (the end when the list got
    // shorter than that).
    std::sort(rows.begin(), rows.end());
    // A row listed twice would otherwise be removed twice, and the second removal would hit its
    // neighbour.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // With rows 1 and 3, row 3 goes first so that row 1 still has its number; the other way round,
    // old row 3 would have moved to 2.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        const int r = *it;
        if (r < 0 || r >= m_entries.size())
            continue;
        beginRemoveRows(QModelIndex(), r, r);
        m_entries.removeAt(r);
        endRemoveRows();
    }
    // Clamped again because the list may have shrunk: one of four rows dropped at the end has
    // target 4, but three rows remain, so it goes in at 3.
    const int insertAt = qBound(0, target, int(m_entries.size()));
    // The last row is inclusive. Empty drops were turned away above, so it cannot lie before the
    // first.
    beginInsertRows(QModelIndex(), insertAt, insertAt + int(dropped.size()) - 1);
    for (int i = 0; i < dropped.size(); ++i)
        m_entries.insert(insertAt + i, dropped.at(i));
    endInsertRows();
    for (int i = 0; i < m_entries.size(); ++i)
        m_entries[i].setSequence(i + 1);
    if (!m_entries.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(int(m_entries.size()) - 1, 4));
    return true;
}

bool OV_CodeListChoiceModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= m_entries.size() || (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    OV_CodeListEntry &entry = m_entries[index.row()];
    switch (index.column()) {
    case 1:
        // An unchanged value counts as success but sends no signal, so views are not told of an
        // edit that did nothing.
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
        // Text that is not a whole number, such as "abc", is refused and the old sequence stays.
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
    // The whole range must lie inside the list; a range that reaches past the end is refused, not
    // cut short.
    if (parent.isValid() || row < 0 || count <= 0 || row + count > m_entries.size())
        return false;
    // Qt expects the first and last row, both inclusive: row 2 with count 3 announces 2 to 4.
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    m_entries.remove(row, count);
    endRemoveRows();
    return true;
}

void OV_CodeListChoiceModel::insertEntry(int row, const OV_CodeListEntry &entry)
{
    // Clamped before the announcement, since views must be told the row really used: row 9 in a
    // list of three becomes 3. Unlike a drop, this leaves the sequences as they are.
    const int position = qBound(0, row, int(m_entries.size()));
    beginInsertRows(QModelIndex(), position, position);
    m_entries.insert(position, entry);
    endInsertRows();
}
