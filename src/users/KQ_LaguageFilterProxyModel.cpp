/*
 * Filters and sorts the languages by reading the source model's row list directly instead of
 * asking it through indexes, which is why the typed source pointer is kept beside the base class's
 * own.
 */
#include "users/KQ_LaguageFilterProxyModel.h"

#include "users/OV_LanguageModel.h"

#include <QElapsedTimer>
#include <QtDebug>

KQ_LaguageFilterProxyModel::KQ_LaguageFilterProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
    , m_expression(QString(), Qt::CaseInsensitive, QRegExp::Wildcard)
{
}

void KQ_LaguageFilterProxyModel::setSearchPattern(const QString &pattern)
{
    m_expression.setPattern(pattern);
    invalidateFilter();
}

void KQ_LaguageFilterProxyModel::setSourceModel(QAbstractItemModel *model)
{
    // Set before the base call, so that filtering set off by the change of model already reads the
    // new rows.
    m_languages = dynamic_cast<const OV_LanguageModel *>(model);
    QSortFilterProxyModel::setSourceModel(model);
}

void KQ_LaguageFilterProxyModel::sort(int column, Qt::SortOrder order)
{
    QElapsedTimer timer;
    timer.start();
    QSortFilterProxyModel::sort(column, order);
    qInfo() << "KQ_LaguageFilterProxyModel::sort" << timer.elapsed();
}

bool KQ_LaguageFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    // With any other kind of source model, nothing is filtered out.
    if (!m_languages || m_expression.pattern().isEmpty())
        return true;
    // The languages form a flat list, so child rows are refused.
    if (sourceParent.isValid() || sourceRow < 0 || sourceRow >= m_languages->rows.size())
        return false;
    const KQ_Language &language = m_languages->rows.at(sourceRow);
    for (int field : m_languages->columnFields()) {
        if (m_expression.exactMatch(language.value(field).toString()))
            return true;
    }
    return false;
}
