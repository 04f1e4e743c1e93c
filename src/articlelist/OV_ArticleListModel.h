#pragma once
// Article list rows as a flat table of eight fixed article columns with
// German headers (the mass data change shows the marked articles in it).
// Rows live in memory only. Cells show the row's effective value: a value
// inherited from the base article is drawn red.

#include "articlelist/OV_ArticleRowMatcher.h"
#include "core/items/OV_ArticleListItem.h"
#include "models/OV_ItemModel.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QString>
#include <QUuid>

class OV_ArticleListModel : public OV_ItemModel<OV_ArticleListItem>
{
    Q_OBJECT
public:
    explicit OV_ArticleListModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // The EAN field id, named "ean".
    QHash<int, QByteArray> roleNames() const override;
};

// A sort/filter proxy for the flat list: a free-text pattern over the
// source's columns and a list of article ids. With neither set it shows
// nothing; a source that is no OV_ArticleListModel shows every row then.
class OV_ArticleListModelSortFilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit OV_ArticleListModelSortFilterProxyModel(QObject *parent = nullptr);

    // Wildcard pattern as the article list's (empty: no free text).
    void setSearchText(const QString &pattern);
    // Only rows with these article ids (empty: no id filter).
    void setArticleIds(const QList<QUuid> &ids);
    QList<int> searchFieldIds() const { return m_searchFieldIds; }

    void setSourceModel(QAbstractItemModel *sourceModel) override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    OV_ArticleRowMatcher m_searchPattern;
    QList<int> m_searchFieldIds;
    QSet<QUuid> m_articleIds;
};
