#pragma once

#include <QSet>
#include <QSortFilterProxyModel>
#include <QString>
#include <QStringList>

// A checkable filter over the language list: shows the active languages
// (never the default row, whose ISO code is shorter than two characters) and
// keeps the set of languages the user ticked, as upper-case ISO codes.
class KQ_LaguageListFilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit KQ_LaguageListFilterProxyModel(QObject *parent = nullptr);

    QStringList checkedLanguages() const;
    void setCheckedLanguages(const QStringList &languages);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QModelIndexList match(const QModelIndex &start, int role, const QVariant &value, int hits = 1,
                          Qt::MatchFlags flags = Qt::MatchFlags(Qt::MatchStartsWith | Qt::MatchWrap)) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QString checkKey(const QModelIndex &index) const;

    QSet<QString> m_checked;
};
