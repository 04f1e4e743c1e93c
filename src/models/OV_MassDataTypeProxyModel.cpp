/*
 * Keeps check marks and a two-part filter over a tree model, with marks and shown nodes both
 * stored as persistent indexes of the source. A new search text or a switch of the only-selected
 * mode first walks the whole source tree and collects the nodes to show. The base class then
 * refilters, and filterAcceptsRow merely looks each row up in that set, so the set must be rebuilt
 * before refiltering starts.
 */
#include "models/OV_MassDataTypeProxyModel.h"

#include "core/QtCompat.h"

OV_MassDataTypeProxyModel::OV_MassDataTypeProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
}

OV_MassDataTypeProxyModel::~OV_MassDataTypeProxyModel() = default;

QPersistentModelIndex OV_MassDataTypeProxyModel::sourceNode(const QModelIndex &proxyIndex) const
{
    const QModelIndex source = mapToSource(proxyIndex);
    // Any column of a row leads to the same key, so marks can be compared across columns. An
    // invalid proxy index gives an invalid key.
    return QPersistentModelIndex(source.siblingAtColumn(0));
}

QVariant OV_MassDataTypeProxyModel::data(const QModelIndex &index, int role) const
{
    // The mark comes from the set alone; the source model is not asked for a check state in column
    // 0.
    if (role == Qt::CheckStateRole && index.isValid() && index.column() == 0)
        return int(m_checked.contains(sourceNode(index)) ? Qt::Checked : Qt::Unchecked);
    return QSortFilterProxyModel::data(index, role);
}

bool OV_MassDataTypeProxyModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role == Qt::CheckStateRole && index.isValid() && index.column() == 0) {
        // Qt::Checked is 2, so a value of 1 (partially checked, or a plain true) takes the mark
        // away just as 0 does.
        if (value.toInt() == Qt::Checked)
            m_checked.insert(sourceNode(index));
        else
            m_checked.remove(sourceNode(index));
        return true;
    }
    return QSortFilterProxyModel::setData(index, value, role);
}

Qt::ItemFlags OV_MassDataTypeProxyModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = QSortFilterProxyModel::flags(index);
    if (index.isValid() && index.column() == 0)
        result |= Qt::ItemIsUserCheckable;
    return result;
}

bool OV_MassDataTypeProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    // With neither criterion set m_visible is not consulted, so its content does not matter then.
    if (m_pattern.pattern().isEmpty() && !m_onlySelected)
        return true;
    return m_visible.contains(QPersistentModelIndex(sourceModel()->index(sourceRow, 0, sourceParent)));
}

bool OV_MassDataTypeProxyModel::filterPass(const QModelIndex &sourceIndex, const QRegularExpression &pattern)
{
    bool accepted = false;
    if (sourceIndex.isValid()) {
        const QString text = sourceModel()->data(sourceIndex, filterRole()).toString();
        // The two criteria add up: with a search text and only-selected both on, an entry passes
        // when it matches or is checked.
        accepted = (!pattern.pattern().isEmpty() && pattern.match(text).hasMatch())
            || (m_onlySelected && m_checked.contains(QPersistentModelIndex(sourceIndex)));
    }
    const int childCount = sourceModel()->rowCount(sourceIndex);
    for (int row = 0; row < childCount; ++row) {
        // The loop must not stop at the first hit, because each call also records the shown nodes
        // of its own subtree. If only a grandchild matches, it is stored first, then its parent,
        // then the grandparent.
        if (filterPass(sourceModel()->index(row, 0, sourceIndex), pattern))
            accepted = true;
    }
    if (accepted && sourceIndex.isValid())
        m_working.insert(QPersistentModelIndex(sourceIndex));
    return accepted;
}

void OV_MassDataTypeProxyModel::rebuildVisible(const QRegularExpression &pattern)
{
    m_working.clear();
    if (sourceModel())
        filterPass(QModelIndex(), pattern);
    m_visible = m_working;
}

void OV_MassDataTypeProxyModel::setSearchText(const QString &text)
{
    m_searchText = text;
    // Matched anywhere in the text, as the search field means it.
    m_pattern = text.isEmpty()
        ? QRegularExpression()
        : Qt5Compat::wildcardToRegularExpression(QLatin1Char('*') + text + QLatin1Char('*'), Qt::CaseInsensitive);
    // Comes before the next call, which makes the base class refilter and thus read m_visible.
    rebuildVisible(m_pattern);
    setFilterRegularExpression(m_pattern);
}

void OV_MassDataTypeProxyModel::setShowOnlySelected(bool on)
{
    m_onlySelected = on;
    rebuildVisible(m_pattern);
    // The pattern stays the same here, so the base class has to be told to filter again.
    invalidateFilter();
}

void OV_MassDataTypeProxyModel::selectIndexes(const QModelIndexList &indexes)
{
    // Mapped before the reset drops the proxy's indexes.
    const QList<QPersistentModelIndex> nodes = sourceNodes(indexes);
    // The reset makes views read all marks again. It concerns the proxy's indexes only; the
    // persistent source indexes in nodes stay usable.
    beginResetModel();
    for (const QPersistentModelIndex &node : nodes)
        m_checked.insert(node);
    endResetModel();
}

void OV_MassDataTypeProxyModel::deselectIndexes(const QModelIndexList &indexes)
{
    const QList<QPersistentModelIndex> nodes = sourceNodes(indexes);
    beginResetModel();
    for (const QPersistentModelIndex &node : nodes)
        m_checked.remove(node);
    endResetModel();
}

QList<QPersistentModelIndex> OV_MassDataTypeProxyModel::sourceNodes(const QModelIndexList &indexes) const
{
    QList<QPersistentModelIndex> nodes;
    for (const QModelIndex &index : indexes)
        nodes.append(sourceNode(index));
    return nodes;
}

QList<void *> OV_MassDataTypeProxyModel::checkedItems() const
{
    QList<void *> result;
    for (const QPersistentModelIndex &index : m_checked) {
        // A node removed from the source leaves an invalid index behind in the set, which is
        // skipped here.
        if (index.isValid())
            result.append(index.internalPointer());
    }
    return result;
}

QModelIndexList OV_MassDataTypeProxyModel::checkedSourceIndexes() const
{
    QModelIndexList result;
    for (const QPersistentModelIndex &index : m_checked) {
        if (index.isValid())
            result.append(index);
    }
    return result;
}
