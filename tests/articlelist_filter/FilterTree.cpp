/*
 * Builds small article trees for the filter tests and reads back what a proxy shows of them. Rows
 * made by row() are linked with addChild() before a model exists, or go in through the Model's
 * insert methods, which announce the change so that attached proxies follow. The readers walk a
 * proxy recursively and fetch each EAN from the tree item behind the index, not from displayed
 * data.
 */
#include "FilterTree.h"

#include "articlelist/OV_ArticleListTreeProxyModel.h"

#include <QSortFilterProxyModel>

namespace FilterTree {

Model::Model(const OV_ArticleListItemPtr &root, const QStringList &columns)
{
    setFieldList(columns);
    setRootItem(root);
}

void Model::insertTopRows(const QList<OV_ArticleListItemPtr> &rows, bool inFront)
{
    insertTopRowsAt(inFront ? 0 : rootItem()->childCount(), rows);
}

void Model::insertTopRowsAt(int first, const QList<OV_ArticleListItemPtr> &rows)
{
    OV_TreeItem *top = rootItem();
    // The last row is inclusive: two rows put at 60 announce 60 to 61. The list must therefore
    // hold at least one row.
    beginInsertRows(QModelIndex(), first, first + int(rows.size()) - 1);
    for (int i = 0; i < rows.size(); ++i)
        top->insertChild(first + i, rows.at(i));
    endInsertRows();
}

void Model::insertChildRow(int topRow, const OV_ArticleListItemPtr &child)
{
    auto *parent = static_cast<OV_ArticleListItem *>(rootItem()->childAt(topRow));
    const QModelIndex parentIndex = index(topRow, 0);
    // Counted before the child is added, so it is the position the new row will take.
    const int first = parent->childCount();
    beginInsertRows(parentIndex, first, first);
    parent->addChildRow(child);
    endInsertRows();
}

OV_ArticleListItemPtr row(const QString &ean, const QHash<int, QVariant> &values, int flags)
{
    OV_ArticleListItemPtr r(new OV_ArticleListItem);
    r->setValue(int(OV_ArticleListItem::FieldId), QUuid::createUuid());
    r->setValue(int(OV_ArticleListItem::FieldEan), ean);
    r->setValue(int(OV_ArticleListItem::FieldDeleted), false);
    r->setValue(int(OV_ArticleListItem::FieldArticleState), 0);
    // Applied after the defaults, so a passed value can override them, for example to make a
    // deleted row.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        r->setValue(it.key(), it.value());
    r->setFlags(flags, true);
    return r;
}

OV_ArticleListItemPtr addChild(const OV_ArticleListItemPtr &parent, const OV_ArticleListItemPtr &child)
{
    parent->addChildRow(child);
    return child;
}

namespace {

const OV_ArticleListItem *rowAt(const QAbstractItemModel &proxy, const QModelIndex &index)
{
    const auto *filter = qobject_cast<const QSortFilterProxyModel *>(&proxy);
    // The internal pointer is a tree item only in the source model's own index; one proxy level is
    // unwrapped.
    const QModelIndex source = filter ? filter->mapToSource(index) : index;
    return dynamic_cast<const OV_ArticleListItem *>(static_cast<OV_TreeItem *>(source.internalPointer()));
}

} // namespace

QStringList visibleEans(const QAbstractItemModel &proxy, const QModelIndex &parent)
{
    QStringList eans;
    for (int r = 0; r < proxy.rowCount(parent); ++r) {
        const QModelIndex index = proxy.index(r, 0, parent);
        const OV_ArticleListItem *item = rowAt(proxy, index);
        eans.append(item ? item->value(int(Ean)).toString() : QStringLiteral("?"));
        // Rows below follow their parent directly, as in 00500, c500a, c500b.
        eans.append(visibleEans(proxy, index));
    }
    return eans;
}

QModelIndex indexOfEan(const QAbstractItemModel &proxy, const QString &ean, const QModelIndex &parent)
{
    for (int r = 0; r < proxy.rowCount(parent); ++r) {
        const QModelIndex index = proxy.index(r, 0, parent);
        const OV_ArticleListItem *item = rowAt(proxy, index);
        if (item && item->value(int(Ean)).toString() == ean)
            return index;
        // Searches the whole subtree before the next sibling, which gives the same order as
        // visibleEans().
        const QModelIndex below = indexOfEan(proxy, ean, index);
        if (below.isValid())
            return below;
    }
    return QModelIndex();
}

void forgetSharedMatches()
{
    // A new search text of any proxy replaces the shared matches.
    OV_ArticleListTreeProxyModel other;
    other.setSearchText(QStringLiteral("reset"));
}

} // namespace FilterTree
