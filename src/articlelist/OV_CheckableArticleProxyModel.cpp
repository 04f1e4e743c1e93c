/*
 * Keeps check marks outside the source model, in a hash from a row's address to a pointer that
 * holds that row. A view reaches the marks through data and setData in column 0, which first map
 * the proxy index to its source row. The checked functions read them back, reduced to distinct
 * articles. setSourceModel remembers whether the source is the article list tree, and the row
 * lookup chooses its cast by that.
 */
#include "articlelist/OV_CheckableArticleProxyModel.h"

#include "articlelist/OV_ArticleListTreeModel.h"

OV_CheckableArticleProxyModel::OV_CheckableArticleProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
}

OV_CheckableArticleProxyModel::~OV_CheckableArticleProxyModel() = default;

OV_ArticleListItem *OV_CheckableArticleProxyModel::rowOf(const QModelIndex &sourceIndex) const
{
    if (!sourceIndex.isValid())
        return nullptr;
    // The source must keep an OV_TreeItem in the internal pointer of its indexes, as this cast
    // cannot notice anything else.
    auto *node = static_cast<OV_TreeItem *>(sourceIndex.internalPointer());
    // The list tree holds list rows only.
    if (sourceIndex.model() == m_listTree)
        return static_cast<OV_ArticleListItem *>(node);
    // Another source may mix node types, so the cast is checked and gives null for a node that is
    // no list row.
    return dynamic_cast<OV_ArticleListItem *>(node);
}

OV_ArticleListItem *OV_CheckableArticleProxyModel::rowOfProxy(const QModelIndex &proxyIndex) const
{
    return rowOf(mapToSource(proxyIndex));
}

OV_ArticleListItem *OV_CheckableArticleProxyModel::sourceRowAt(int sourceRow, const QModelIndex &sourceParent) const
{
    const QAbstractItemModel *source = sourceModel();
    if (!source)
        return nullptr;
    if (source == m_listTree) {
        // The node its index would hold, without making the index (a filter
        // pass asks for every row).
        const auto *tree = static_cast<const OV_ArticleListTreeModel *>(m_listTree);
        // A parent index outside column 0 counts as having no rows.
        const OV_TreeItem *up = sourceParent.column() > 0 ? nullptr : tree->itemFor(sourceParent);
        if (!up || sourceRow < 0 || sourceRow >= up->ownChildCount() || tree->columnCount(sourceParent) <= 0)
            return nullptr;
        return static_cast<OV_ArticleListItem *>(up->ownChild(sourceRow));
    }
    return rowOf(source->index(sourceRow, 0, sourceParent));
}

void OV_CheckableArticleProxyModel::mark(OV_ArticleListItem *row)
{
    // A row marked twice keeps its first holder.
    if (row && !m_checkedRows.contains(row))
        m_checkedRows.insert(row, OV_ArticleListItemPtr(row));
}

void OV_CheckableArticleProxyModel::checkIndexes(const QModelIndexList &indexes)
{
    for (const QModelIndex &index : indexes)
        mark(rowOfProxy(index));
}

QList<const OV_ArticleListItem *> OV_CheckableArticleProxyModel::checkedArticleRows() const
{
    // An article listed in two rows (a base row above each article based
    // on it) counts once.
    QList<const OV_ArticleListItem *> rows;
    rows.reserve(m_checkedRows.size());
    QSet<QUuid> ids;
    // Hash order is unspecified, so neither the order of the result nor the row that represents a
    // repeated article is fixed.
    for (auto it = m_checkedRows.cbegin(); it != m_checkedRows.cend(); ++it) {
        const QUuid id = it.key()->id();
        // Rows without an id cannot be recognised as the same article, so each counts: the ids A,
        // A, null, null give three rows.
        if (id.isNull() || !ids.contains(id)) {
            ids.insert(id);
            rows.append(it.key());
        }
    }
    return rows;
}

QList<QUuid> OV_CheckableArticleProxyModel::checkedArticleIds() const
{
    QList<QUuid> ids;
    for (const OV_ArticleListItem *row : checkedArticleRows())
        ids.append(row->id());
    return ids;
}

QList<OV_ArticleListItem> OV_CheckableArticleProxyModel::checkedRowCopies() const
{
    QList<OV_ArticleListItem> rows;
    for (const OV_ArticleListItem *row : checkedArticleRows())
        rows.append(*row);
    return rows;
}

QVariant OV_CheckableArticleProxyModel::data(const QModelIndex &index, int role) const
{
    if (index.column() == 0 && role == Qt::CheckStateRole)
        return isChecked(rowOfProxy(index)) ? Qt::Checked : Qt::Unchecked;
    return QSortFilterProxyModel::data(index, role);
}

bool OV_CheckableArticleProxyModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (index.column() != 0 || role != Qt::CheckStateRole)
        return QSortFilterProxyModel::setData(index, value, role);
    // Without a row both branches do nothing, since mark ignores null and null is never a key.
    OV_ArticleListItem *row = rowOfProxy(index);
    if (value.toInt() == Qt::Checked)
        mark(row);
    else
        m_checkedRows.remove(row);
    return true;
}

Qt::ItemFlags OV_CheckableArticleProxyModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = QSortFilterProxyModel::flags(index);
    if (index.column() == 0)
        result |= Qt::ItemIsUserCheckable;
    return result;
}

void OV_CheckableArticleProxyModel::sort(int column, Qt::SortOrder order)
{
    if (sourceModel())
        sourceModel()->sort(column, order);
    QSortFilterProxyModel::sort(column, order);
}

void OV_CheckableArticleProxyModel::takeSearchFieldsFromSource()
{
    if (const auto *tree = qobject_cast<const OV_ArticleListTreeModel *>(sourceModel()))
        m_searchFieldIds = tree->valuesForKey(OV_ArticleListTreeModel::articleDataDefNo());
}

void OV_CheckableArticleProxyModel::setSourceModel(QAbstractItemModel *model)
{
    // Set before the base call, because a filter pass started by that call may already reach
    // sourceRowAt, which compares the source with this pointer.
    m_listTree = qobject_cast<const OV_ArticleListTreeModel *>(model);
    QSortFilterProxyModel::setSourceModel(model);
}
