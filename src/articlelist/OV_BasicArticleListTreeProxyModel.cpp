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
    QSortFilterProxyModel::setSourceModel(model);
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
    if (!m_allowedIds.contains(m_matchArticleIds ? id : row->baseArticleId()))
        return false;
    return m_searchPattern.isEmpty() || m_searchPattern.matchesAnyField(*row, m_searchFieldIds);
}
