/*
 * Presents a list of export mapping entries as a flat, editable table that can be filled and
 * reordered by drag and drop. Views read through index and data; edits come in through setData,
 * insertRows, removeRows and dropMimeData, which announce them with the usual model signals.
 * m_mappedSources is a lookup derived from the entries by data definition, and
 * rebuildMappedSources recreates it and sends it to listeners. mimeData and dropMimeData share a
 * private format, so what one writes the other must read in the same order.
 */
#include "datadefadmin/ORVMapEntryModel.h"

#include <QBinaryJson>
#include <QCoreApplication>
#include <QDataStream>
#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>
#include <QSet>

#include <algorithm>

namespace {

// A dragged selection carries the entries themselves under the first format and their row numbers
// under the second; the third brings in new fields that are not entries yet.
const QString mapEntryMime = QStringLiteral("ovMapEntry");
const QString indexRowsMime = QStringLiteral("ovIndexRows");
const QString fieldMime = QStringLiteral("ovDataType");

QString exportTypeLabel(int type)
{
    switch (type) {
    case ORVMapEntry::ExportColumns:
        return QStringLiteral("ExportColumns");
    case ORVMapEntry::ExportSeparatedString:
        return QStringLiteral("ExportSeparatedString");
    case ORVMapEntry::ExportRows:
        return QStringLiteral("ExportRows");
    default:
        return QString();
    }
}

} // namespace

ORVMapEntryModel::ORVMapEntryModel(QObject *parent) : QAbstractItemModel(parent)
{
    // Translations are looked up by this exact context text, its trailing space included.
    const char *context = "export mapping entry table header ";
    m_headers.insert(0, QCoreApplication::translate(context, "Column"));
    m_headers.insert(1, QCoreApplication::translate(context, "DataType"));
    m_headers.insert(2, QCoreApplication::translate(context, "Column Name"));
    m_headers.insert(3, QCoreApplication::translate(context, "ExportType"));
    m_headers.insert(4, QString());
}

// The entries keep the column numbers they arrive with, as no renumbering takes place. A newly set
// list counts as unmodified.
void ORVMapEntryModel::setEntries(const QList<ORVMapEntry> &entries)
{
    beginResetModel();
    m_entries = entries;
    endResetModel();
    rebuildMappedSources();
    m_modified = false;
}

// Recreates the lookup from scratch, so it has to run after m_entries has its new content;
// listeners get the complete lookup, not a difference.
void ORVMapEntryModel::rebuildMappedSources()
{
    m_mappedSources.clear();
    for (const ORVMapEntry &entry : std::as_const(m_entries))
        m_mappedSources.insert(entry.dataDefinition(), entry);
    Q_EMIT mappedDataChanged(m_mappedSources);
}

// Makes the column number equal to the row, counted from 0. It emits nothing, so telling the views
// about changed numbers is left to the caller.
void ORVMapEntryModel::renumber()
{
    for (int row = 0; row < m_entries.size(); ++row)
        m_entries[row].setColumn(row);
}

QModelIndex ORVMapEntryModel::index(int row, int column, const QModelIndex &parent) const
{
    // Entries have no children, so a valid parent has no cells; rowCount answers 0 for it for the
    // same reason.
    if (parent.isValid() || row < 0 || row >= m_entries.size() || column < 0 || column >= columnCount())
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex ORVMapEntryModel::parent(const QModelIndex &) const
{
    return QModelIndex();
}

int ORVMapEntryModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

int ORVMapEntryModel::columnCount(const QModelIndex &) const
{
    return 4;
}

QVariant ORVMapEntryModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return QVariant();
    const ORVMapEntry &entry = m_entries.at(index.row());
    // This role gives the data definition from whichever column the index points to, so callers
    // need not build an index for column 1.
    if (role == Qt::UserRole + 100)
        return entry.dataDefinition();
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    switch (index.column()) {
    case 0:
        return entry.column();
    case 1:
        return entry.dataDefinition();
    case 2:
        return entry.columnName();
    case 3:
        return exportTypeLabel(entry.exportType());
    default:
        return QVariant();
    }
}

QVariant ORVMapEntryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    return m_headers.value(section);
}

Qt::ItemFlags ORVMapEntryModel::flags(const QModelIndex &index) const
{
    // The area outside the rows has an invalid index; accepting drops there lets dropMimeData
    // append at the end.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags result = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    // Only the column name can be edited in a view, although setData also takes columns 0 and 1
    // from code.
    if (index.column() == 2)
        result |= Qt::ItemIsEditable;
    return result;
}

bool ORVMapEntryModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return false;
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        ORVMapEntry &entry = m_entries[index.row()];
        switch (index.column()) {
        case 0:
            entry.setColumn(value.toInt());
            break;
        case 1:
            entry.setDataDefinition(value.toString());
            // The lookup is keyed by data definition, so its old key would go stale without a
            // rebuild.
            rebuildMappedSources();
            break;
        case 2:
            entry.setColumnName(value.toString());
            break;
        default:
            return false;
        }
    }
    m_modified = true;
    Q_EMIT dataChanged(index, index);
    return true;
}

bool ORVMapEntryModel::insertRows(int row, int count, const QModelIndex &)
{
    if (count <= 0)
        return false;
    // A row outside the list is moved to the nearest end, so -1 inserts at the top.
    const int position = qBound(0, row, int(m_entries.size()));
    beginInsertRows(QModelIndex(), position, position + count - 1);
    for (int i = 0; i < count; ++i)
        m_entries.insert(position, ORVMapEntry());
    endInsertRows();
    m_modified = true;
    return true;
}

bool ORVMapEntryModel::removeRows(int row, int count, const QModelIndex &)
{
    // The range must lie wholly inside the list, else nothing is removed: with 5 entries, row 3
    // and count 2 pass (last row 4), while count 3 is refused.
    if (row < 0 || count <= 0 || row + count - 1 >= m_entries.size())
        return false;
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    m_entries.remove(row, count);
    endRemoveRows();
    rebuildMappedSources();
    m_modified = true;
    return true;
}

QStringList ORVMapEntryModel::mimeTypes() const
{
    return {fieldMime, mapEntryMime};
}

Qt::DropActions ORVMapEntryModel::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

// Packs the selected rows twice: as JSON entries and as a row list made of a count followed by the
// numbers. Rows 2 and 5 are written as 2, 2, 5. The caller takes ownership of the returned object.
QMimeData *ORVMapEntryModel::mimeData(const QModelIndexList &indexes) const
{
    QList<int> rows;
    for (const QModelIndex &index : indexes) {
        // A view passes one index per selected cell, so several cells of a row must be reduced to
        // one entry.
        if (index.isValid() && index.row() < m_entries.size() && !rows.contains(index.row()))
            rows.append(index.row());
    }
    QList<ORVMapEntry> dragged;
    for (int row : std::as_const(rows))
        dragged.append(m_entries.at(row));
    auto *mime = new QMimeData;
    mime->setData(mapEntryMime, QBinaryJson::toBinaryData(QJsonDocument(ORVMapEntry::listToJson(dragged))));
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << qint32(rows.size());
    for (int row : std::as_const(rows))
        out << qint32(row);
    mime->setData(indexRowsMime, bytes);
    return mime;
}

bool ORVMapEntryModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int,
                                    const QModelIndex &parent)
{
    if (!data)
        return false;
    if (action == Qt::IgnoreAction)
        return true;
    // Qt passes row -1 for a drop onto an item or onto free space. The first inserts at the item's
    // row, the second at the end.
    if (row < 0)
        row = parent.isValid() ? parent.row() : int(m_entries.size());
    row = qBound(0, row, int(m_entries.size()));

    if (data->hasFormat(mapEntryMime)) {
        QList<ORVMapEntry> dropped;
        ORVMapEntry::listFromJson(QBinaryJson::fromBinaryData(data->data(mapEntryMime)).array(), dropped);
        if (dropped.isEmpty())
            return false;
        if (action != Qt::MoveAction) {
            beginInsertRows(QModelIndex(), row, row + int(dropped.size()) - 1);
            for (const ORVMapEntry &entry : std::as_const(dropped))
                m_entries.insert(row, entry);
            endInsertRows();
            renumber();
            return true;
        }
        QList<int> rows;
        QDataStream in(data->data(indexRowsMime));
        qint32 count = 0;
        in >> count;
        for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
            qint32 r = 0;
            in >> r;
            // The numbers come from outside the model's control, so those out of range or repeated
            // are dropped; removing by them would hit a wrong row or none.
            if (in.status() == QDataStream::Ok && r >= 0 && r < m_entries.size() && !rows.contains(r))
                rows.append(r);
        }
        // A row list that can't be read to its end is discarded whole, so no entry is removed on
        // the strength of a partial list.
        if (in.status() != QDataStream::Ok)
            rows.clear();
        std::sort(rows.begin(), rows.end());
        int lowest = row;
        int highest = row + int(dropped.size()) - 1;
        // One reset covers the scattered removals and the insertions, which row signals could only
        // report piece by piece.
        beginResetModel();
        // Removes from the highest row down, so the lower row numbers still to come stay valid;
        // this relies on the ascending sort above.
        for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
            m_entries.removeAt(*it);
            lowest = qMin(lowest, *it);
            highest = qMax(highest, *it);
        }
        // The list has become shorter, so the target is capped again to stay a valid insert
        // position.
        const int at = qMin(row, int(m_entries.size()));
        for (int i = 0; i < dropped.size(); ++i)
            m_entries.insert(at + i, dropped.at(i));
        endResetModel();
        renumber();
        rebuildMappedSources();
        highest = qMin(highest, int(m_entries.size()) - 1);
        // Covers the rows from the lowest to the highest one touched. Moving row 3 to row 1 gives
        // 1 to 3, the rows whose numbers shift. Only column 0 is reported, as renumbering changes
        // nothing else.
        if (highest >= lowest)
            Q_EMIT dataChanged(index(lowest, 0), index(highest, 0));
        // The move is already complete. Returning false keeps a Qt view from accepting the drop as
        // a move, after which the source view would remove the selected rows itself.
        return false;
    }
    if (data->hasFormat(fieldMime)) {
        QHash<QString, bool> fields;
        QDataStream in(data->data(fieldMime));
        in >> fields;
        if (in.status() != QDataStream::Ok)
            return false;
        // Each field is inserted at the same row and pushes the earlier ones down; as a QHash has
        // no fixed order, neither have fields dropped together.
        for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
            ORVMapEntry entry;
            // The key is a comma-separated path: "a,b,c" gives the parents a, b, c, the definition
            // c and the column name "a,b,c". split returns at least one part, so last is valid
            // even for an empty key.
            const QStringList path = it.key().split(QLatin1Char(','));
            entry.setParentDataDefs(path);
            entry.setDataDefinition(path.last());
            entry.setColumnName(it.key());
            // The flag marks a field that comes from a list; such an entry starts out with one
            // column per value as its export type.
            if (it.value()) {
                entry.setExportType(ORVMapEntry::ExportColumns);
                entry.setSourceIsListEntry(true);
            }
            const int position = qBound(0, row, int(m_entries.size()));
            entry.setColumn(position);
            beginInsertRows(QModelIndex(), position, position);
            m_entries.insert(position, entry);
            endInsertRows();
        }
        // The number set before each insert is only provisional, since later inserts shift the
        // rows; the final ones are given here.
        renumber();
        rebuildMappedSources();
        m_modified = true;
        return true;
    }
    return false;
}
