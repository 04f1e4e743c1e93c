#pragma once

#include <QList>
#include <QModelIndex>
#include <QPersistentModelIndex>
#include <QRegularExpression>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QString>

// The check marks and the filter of the mass data change's tree of data
// groups. The marks live here, one per source node (column 0), and survive
// filtering. With a search text the matching entries are shown, with "only
// selected" the checked ones, each with its ancestors.
class OV_MassDataTypeProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit OV_MassDataTypeProxyModel(QObject *parent = nullptr);
    ~OV_MassDataTypeProxyModel() override;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // The check state is kept without a change signal.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Wildcard text, case-insensitive, matched anywhere in an entry's text.
    void setSearchText(const QString &text);
    QString searchText() const { return m_searchText; }
    void setShowOnlySelected(bool on);
    bool showOnlySelected() const { return m_onlySelected; }

    // Check or uncheck the entries of proxy indexes (e.g. the shown top-level rows).
    void selectIndexes(const QModelIndexList &indexes);
    void deselectIndexes(const QModelIndexList &indexes);

    // The checked source nodes (internal pointers of their indexes), each once.
    QList<void *> checkedItems() const;
    // The checked source indexes (column 0), each once.
    QModelIndexList checkedSourceIndexes() const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    bool filterPass(const QModelIndex &sourceIndex, const QRegularExpression &pattern);
    void rebuildVisible(const QRegularExpression &pattern);
    QPersistentModelIndex sourceNode(const QModelIndex &proxyIndex) const;
    QList<QPersistentModelIndex> sourceNodes(const QModelIndexList &proxyIndexes) const;

    bool m_onlySelected = false;
    QSet<QPersistentModelIndex> m_visible;
    QSet<QPersistentModelIndex> m_working;
    QString m_searchText;
    QSet<QPersistentModelIndex> m_checked;
    QRegularExpression m_pattern;
};
