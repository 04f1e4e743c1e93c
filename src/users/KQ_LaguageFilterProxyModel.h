#pragma once

#include <QRegExp>
#include <QSortFilterProxyModel>

class OV_LanguageModel;

// The languages dialog's filter: a row passes when any shown column's text
// matches the wildcard pattern as a whole, ignoring case; an empty pattern
// passes every row. Sorting logs its duration.
class KQ_LaguageFilterProxyModel : public QSortFilterProxyModel
{
public:
    explicit KQ_LaguageFilterProxyModel(QObject *parent = nullptr);

    // A wildcard pattern ("*", "?", "[...]"), matched against whole texts.
    void setSearchPattern(const QString &pattern);

    void setSourceModel(QAbstractItemModel *model) override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QRegExp m_expression;
    // The source when it is the languages model, else null.
    const OV_LanguageModel *m_languages = nullptr;
};
