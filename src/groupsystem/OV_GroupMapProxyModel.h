#pragma once

#include <QList>
#include <QRegExp>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <QUuid>

class OV_ArticleListItem;

// The article list filtered to the articles of one group-system entry (by
// their EANs), or, inverted, to all other allowed articles, with a text
// search over the list's columns. Articles travel between two such lists
// by drag and drop as lists of EANs ("application/eanList").
class OV_GroupMapProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    static const QString mimeType;

    explicit OV_GroupMapProxyModel(QObject *parent = nullptr);

    void setSourceModel(QAbstractItemModel *model) override;
    void setArticleIds(const QList<QUuid> &ids);
    void setEans(const QSet<QString> &eans);
    QSet<QString> eans() const { return m_eans; }
    void addEans(const QSet<QString> &eans);
    void removeEans(const QSet<QString> &eans);
    void setInverted(bool inverted);
    void setSearchCaseSensitivity(Qt::CaseSensitivity sensitivity);
    // "*text*" without other wildcards is a plain substring search; any
    // other text a wildcard match of the whole column text.
    void setSearchText(const QString &text);

    Qt::ItemFlags flags(const QModelIndex &index) const override;
    Qt::DropActions supportedDropActions() const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;

public Q_SLOTS:
    void invalidateFilterColumnCache();

Q_SIGNALS:
    void eansAdded(QStringList eans);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    // The article list row of a source index; null for a source that is not
    // the article list tree.
    const OV_ArticleListItem *rowOf(const QModelIndex &sourceIndex) const;
    QString eanOf(const QModelIndex &sourceIndex) const;
    bool searchMatches(const QModelIndex &sourceIndex) const;

    QSet<QString> m_eans;
    QList<QUuid> m_articleIds;
    QSet<QUuid> m_articleIdSet;
    bool m_inverted = false;
    bool m_searchActive = false;
    bool m_plainSearch = false;
    QString m_searchText;
    QRegExp m_searchPattern;
    Qt::CaseSensitivity m_caseSensitivity = Qt::CaseSensitive;
    mutable QList<int> m_searchColumns;
    mutable bool m_searchColumnsValid = false;
};
