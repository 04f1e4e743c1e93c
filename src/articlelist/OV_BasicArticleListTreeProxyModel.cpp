/*
 * Narrows the article tree to the allowed rows, on top of the marks and row lookup of the base
 * proxy. The setters for ids and for the way of matching just store their value, so the caller has
 * to start a filter pass, while a new search text starts one itself.
 */
#include "articlelist/OV_BasicArticleListTreeProxyModel.h"

OV_BasicArticleListTreeProxyModel::OV_BasicArticleListTreeProxyModel(QObject *parent)
    : OV_CheckableArticleProxyModel(parent)
{
}

OV_BasicArticleListTreeProxyModel::~OV_BasicArticleListTreeProxyModel() = default;

void OV_BasicArticleListTreeProxyModel::setAllowedIds(const QList<QUuid> &ids)
{
    m_allowedIds = QSet<QUuid>(ids.cbegin(), ids.cend());
}

void OV_BasicArticleListTreeProxyModel::setSearchText(const QString &pattern)
{
    m_searchPattern.setPattern(pattern);
    invalidate();
}

void OV_BasicArticleListTreeProxyModel::setSourceModel(QAbstractItemModel *model)
{
    // The base class must take the model first, because the field ids are read from sourceModel().
    OV_CheckableArticleProxyModel::setSourceModel(model);
    takeSearchFieldsFromSource();
}

bool OV_BasicArticleListTreeProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const OV_ArticleListItem *row = sourceRowAt(sourceRow, sourceParent);
    if (!row)
        return false;
    const QUuid id = row->id();
    if (id == m_excludedArticleId)
        return false;
    // A row stands for its base article; a row holding rows below it (the
    // base row put above the articles based on it) stands for itself.
    QUuid key = id;
    if (!m_matchArticleIds && !sourceModel()->hasChildren(sourceModel()->index(sourceRow, 0, sourceParent)))
        key = row->baseArticleId();
    // An empty set admits no row, so nothing shows until ids have been allowed.
    if (!m_allowedIds.contains(key))
        return false;
    return m_searchPattern.isEmpty() || m_searchPattern.matchesAnyField(*row, m_searchFieldIds);
}
