#pragma once
// What the filter proxies of the article list tree share: the marks (a check
// box in column 0, rows held by reference and compared by identity), the
// free-text pattern with the searched field ids, and sorting that tells the
// source first (the tree model records the order for its next load).

#include "articlelist/OV_ArticleRowMatcher.h"
#include "core/items/OV_ArticleListItem.h"

#include <QHash>
#include <QList>
#include <QModelIndex>
#include <QModelIndexList>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QUuid>

class QAbstractItemModel;

class OV_CheckableArticleProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit OV_CheckableArticleProxyModel(QObject *parent = nullptr);
    ~OV_CheckableArticleProxyModel() override;

    // Marks the rows under the indexes (no filter run).
    void checkIndexes(const QModelIndexList &indexes);
    void clearChecked() { m_checkedRows.clear(); }
    // The marked articles: an article marked in several rows counts once,
    // by one of its rows.
    int checkedCount() const { return int(checkedArticleRows().size()); }
    QList<QUuid> checkedArticleIds() const;
    // Copies of the marked articles' rows.
    QList<OV_ArticleListItem> checkedRowCopies() const;
    QList<int> searchFieldIds() const { return m_searchFieldIds; }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Column 0, check-state role: Qt::Checked marks the row, any other value
    // unmarks it; no change signal.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    void setSourceModel(QAbstractItemModel *sourceModel) override;

protected:
    OV_ArticleListItem *rowOf(const QModelIndex &sourceIndex) const;
    OV_ArticleListItem *rowOfProxy(const QModelIndex &proxyIndex) const;
    // The row at sourceRow under sourceParent (column 0); null when none.
    OV_ArticleListItem *sourceRowAt(int sourceRow, const QModelIndex &sourceParent) const;
    bool isChecked(const OV_ArticleListItem *row) const { return m_checkedRows.contains(row); }
    void mark(OV_ArticleListItem *row);
    QList<const OV_ArticleListItem *> checkedArticleRows() const;
    const QHash<const OV_ArticleListItem *, OV_ArticleListItemPtr> &checkedRows() const { return m_checkedRows; }
    // The tree's columns (an OV_ArticleListTreeModel source), else unchanged.
    void takeSearchFieldsFromSource();

    OV_ArticleRowMatcher m_searchPattern;
    QList<int> m_searchFieldIds;

private:
    QHash<const OV_ArticleListItem *, OV_ArticleListItemPtr> m_checkedRows;
    const QAbstractItemModel *m_listTree = nullptr;
};
