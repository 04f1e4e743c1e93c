#include "models/OV_UiFlagsModel.h"

#include "db/tables/OV_ArticleXFlags_DB_Object.h"

OV_UiFlagsModel::OV_UiFlagsModel(QObject *parent)
    : OV_ItemModel<OV_FlagEntry>(parent)
    , m_articleFlags(OV_ArticleXFlags_DB_Object::instance())
{
    columns = {OV_FlagEntry::FieldActive, OV_FlagEntry::FieldFlag};
    checkColumn = 0;
    editable = false;
}

void OV_UiFlagsModel::setCurrentArticleId(QUuid currentArticleId)
{
    m_currentArticleId = currentArticleId;
    m_articleFlagIds.clear();
    m_articleFlagsRead = currentArticleId.isNull() || !m_articleFlags;
}

void OV_UiFlagsModel::setArticleFlagTable(Orvelo_DB_Object<OrveloItem> *table)
{
    // Flags still to read come from the table they were asked of.
    readArticleFlags();
    m_articleFlags = table;
}

QList<QUuid> OV_UiFlagsModel::articleFlagIds() const
{
    readArticleFlags();
    return m_articleFlagIds;
}

void OV_UiFlagsModel::readArticleFlags() const
{
    if (m_articleFlagsRead)
        return;
    m_articleFlagsRead = true;
    if (!m_articleFlags)
        return;
    const QList<OrveloItem> stored = m_articleFlags->select({m_currentArticleId}, 0);
    for (const OrveloItem &row : stored) {
        const QUuid flagId = row.value(FieldFlagId).toUuid();
        if (!flagId.isNull() && !m_articleFlagIds.contains(flagId))
            m_articleFlagIds.append(flagId);
    }
}

void OV_UiFlagsModel::setFlagEntriesFromSignal(QList<OV_FlagEntry> flagEntries)
{
    m_flagEntries = flagEntries;
}

void OV_UiFlagsModel::setItems(const QList<OrveloItem> &items)
{
    if (!m_flagEntries.isEmpty()) {
        resetRows(m_flagEntries);
        return;
    }
    QList<OV_FlagEntry> entries;
    entries.reserve(items.size());
    for (const OrveloItem &item : items)
        entries.append(OV_FlagEntry(item));
    resetRows(entries);
}

void OV_UiFlagsModel::setItemList(const QList<OrveloItem> &items)
{
    setItems(items);
}

QList<OrveloItem> OV_UiFlagsModel::items() const
{
    return QList<OrveloItem>(m_flagEntries.cbegin(), m_flagEntries.cend());
}

QVariant OV_UiFlagsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rows.size())
        return QVariant();
    const OV_FlagEntry &row = rows.at(index.row());
    if (index.column() == 0 && role == Qt::CheckStateRole) {
        readArticleFlags();
        return m_articleFlagIds.contains(row.value(OV_FlagEntry::FieldId).toUuid()) ? int(Qt::Checked)
                                                                                      : int(Qt::Unchecked);
    }
    if (index.column() == 1 && (role == Qt::DisplayRole || role == Qt::EditRole))
        return row.value(OV_FlagEntry::FieldFlag);
    return OV_ItemModel<OV_FlagEntry>::data(index, role);
}

bool OV_UiFlagsModel::writeFlag(const QUuid &flagId, bool on)
{
    OrveloItem link;
    link.setValue(FieldArticleId, m_currentArticleId);
    link.setValue(FieldFlagId, flagId);
    if (on) {
        if (!m_articleFlags->insertItem(link))
            return false;
        m_articleFlagIds.append(flagId);
    } else {
        if (!m_articleFlags->deleteRecords(link, -1))
            return false;
        m_articleFlagIds.removeOne(flagId);
    }
    return true;
}

bool OV_UiFlagsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= rows.size() || role != Qt::CheckStateRole)
        return false;
    // Without an article there is nothing to flag.
    if (m_currentArticleId.isNull() || !m_articleFlags)
        return false;
    const bool on = value.toBool();
    const QUuid flagId = rows.at(index.row()).value(OV_FlagEntry::FieldId).toUuid();
    readArticleFlags();
    // The state it already has is not written again (no second row).
    if (m_articleFlagIds.contains(flagId) == on)
        return true;
    beginResetModel();
    const bool written = writeFlag(flagId, on);
    if (written)
        Q_EMIT flagChanged();
    endResetModel();
    return written;
}

QVariant OV_UiFlagsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columns.size())
        return QVariant();
    const auto text = m_sectionHeaders.constFind(section);
    if (text != m_sectionHeaders.constEnd())
        return text.value();
    return headerTexts.value(columns.at(section), QStringLiteral(""));
}

Qt::ItemFlags OV_UiFlagsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (index.column() == 0)
        return Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
    return OV_ItemModel<OV_FlagEntry>::flags(index);
}
