/*
 * Loads a hash of text pairs into editable rows and turns the rows back into a hash. Edits,
 * insertions and removals that succeed through the model raise a modified flag, which stays up
 * until setPairs or setModified(false) lowers it.
 */
#include "models/OV_StringPairModel.h"

#include <QStringList>

#include <algorithm>

OV_StringPairModel::OV_StringPairModel(QObject *parent)
    : OV_ItemModel<OV_StringPairEntry>(parent)
{
    headerTexts = {{OV_StringPairEntry::FieldString1, QStringLiteral("String1")},
                   {OV_StringPairEntry::FieldString2, QStringLiteral("String2")}};
    columns = {OV_StringPairEntry::FieldString1, OV_StringPairEntry::FieldString2};
    editable = true;
}

void OV_StringPairModel::setPairs(const QHash<QString, QString> &pairs, bool sorted)
{
    // A hash has no defined order, so without sorting the rows may come out in any sequence.
    QStringList keys = pairs.keys();
    // Compares by character code, so "B" comes before "a".
    if (sorted)
        std::sort(keys.begin(), keys.end());
    QList<OV_StringPairEntry> entries;
    entries.reserve(keys.size());
    for (const QString &key : std::as_const(keys)) {
        OV_StringPairEntry entry;
        entry.setString1(key);
        entry.setString2(pairs.value(key));
        entries.append(entry);
    }
    resetRows(entries);
    m_modified = false;
}

QHash<QString, QString> OV_StringPairModel::toHash() const
{
    // The hash can be smaller than the table: rows "a"/"1" and "a"/"2" leave the single entry "a"
    // with "2".
    QHash<QString, QString> result;
    for (const OV_StringPairEntry &row : rows)
        result.insert(row.string1(), row.string2());
    return result;
}

bool OV_StringPairModel::isModified() const
{
    return m_modified;
}

void OV_StringPairModel::setModified(bool modified)
{
    m_modified = modified;
}

bool OV_StringPairModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const bool changed = OV_ItemModel<OV_StringPairEntry>::setData(index, value, role);
    // Combined with the old flag, so a refused edit does not wipe out an earlier successful one.
    m_modified = m_modified || changed;
    return changed;
}

bool OV_StringPairModel::insertRows(int row, int count, const QModelIndex &parent)
{
    const bool inserted = OV_ItemModel<OV_StringPairEntry>::insertRows(row, count, parent);
    m_modified = m_modified || inserted;
    return inserted;
}

bool OV_StringPairModel::removeRows(int row, int count, const QModelIndex &parent)
{
    const bool removed = OV_ItemModel<OV_StringPairEntry>::removeRows(row, count, parent);
    m_modified = m_modified || removed;
    return removed;
}
