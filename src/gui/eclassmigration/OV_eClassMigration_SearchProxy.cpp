/*
 * Filters source rows by a wildcard pattern; setSearchPattern stores a new one and has the rows
 * filtered again.
 */
#include "gui/eclassmigration/OV_eClassMigration_SearchProxy.h"

#include "core/QtCompat.h"

OV_eClassMigration_SearchProxy::OV_eClassMigration_SearchProxy(const QList<int> &columns, QObject *parent)
    : QSortFilterProxyModel(parent)
    , m_columns(columns)
{
}

void OV_eClassMigration_SearchProxy::setSearchPattern(const QString &pattern)
{
    // Kept as a flag because filterAcceptsRow passes rows without matching when the pattern is
    // empty.
    m_empty = pattern.isEmpty();
    m_pattern = Qt5Compat::wildcardToRegularExpression(pattern, Qt::CaseSensitive);
    invalidateFilter();
}

QString OV_eClassMigration_SearchProxy::patternOf(const QString &text)
{
    // The stars let the text sit anywhere in the cell: "bolt" becomes "*bolt*" and finds "hex bolt
    // M8".
    return text.isEmpty() ? QString() : QStringLiteral("*") + text + QStringLiteral("*");
}

bool OV_eClassMigration_SearchProxy::filterAcceptsRow(int row, const QModelIndex &parent) const
{
    if (m_empty || !sourceModel())
        return true;
    for (int column : m_columns) {
        if (m_pattern.match(sourceModel()->index(row, column, parent).data().toString()).hasMatch())
            return true;
    }
    return false;
}
