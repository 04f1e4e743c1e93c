#pragma once
// The article list tree as the insert/delete-entries dialog shows it: only
// the allowed articles (matched by their own id or by their base article's),
// never the article being edited, narrowed by a free-text search, with
// check boxes to pick the articles to change.

#include "articlelist/OV_CheckableArticleProxyModel.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

class OV_BasicArticleListTreeProxyModel : public OV_CheckableArticleProxyModel
{
    Q_OBJECT
public:
    explicit OV_BasicArticleListTreeProxyModel(QObject *parent = nullptr);
    ~OV_BasicArticleListTreeProxyModel() override;

    // None of these re-runs the filter.
    void setExcludedArticleId(const QUuid &id) { m_excludedArticleId = id; }
    void setAllowedIds(const QList<QUuid> &ids);
    // true: a row is matched by its own id; false: by its base article's.
    void setMatchArticleIds(bool on) { m_matchArticleIds = on; }
    // Wildcard pattern as the main list's; re-runs filter and sort.
    void setSearchText(const QString &pattern);

    void setSourceModel(QAbstractItemModel *sourceModel) override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QUuid m_excludedArticleId;
    QSet<QUuid> m_allowedIds;
    bool m_matchArticleIds = false;
};
