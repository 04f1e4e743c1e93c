#pragma once
// The search filter of the migration pages' product lists: a row passes
// when the wildcard pattern (case-sensitive) matches the whole display
// text of one of the searched columns; an empty pattern passes every row.

#include <QList>
#include <QRegularExpression>
#include <QSortFilterProxyModel>

class OV_eClassMigration_SearchProxy : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit OV_eClassMigration_SearchProxy(const QList<int> &columns, QObject *parent = nullptr);

    // "*", "?" and brackets act as wildcards.
    void setSearchPattern(const QString &pattern);
    // The pattern a search text becomes: the text anywhere, or empty.
    static QString patternOf(const QString &text);

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override;

private:
    QList<int> m_columns;
    bool m_empty = true;
    QRegularExpression m_pattern;
};
