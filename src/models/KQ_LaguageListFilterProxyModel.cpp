/*
 * Adds check marks to a language list and keeps them as a set of ISO codes instead of row numbers,
 * so they do not depend on which rows are shown. data answers the check state from that set and
 * setData changes it, both through the same key function. Whether a row is shown is judged from
 * the static language list, so source row numbers must match the positions in that list.
 */
#include "models/KQ_LaguageListFilterProxyModel.h"

#include "core/items/KQ_LaguageListModel.h"

KQ_LaguageListFilterProxyModel::KQ_LaguageListFilterProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
}

QStringList KQ_LaguageListFilterProxyModel::checkedLanguages() const
{
    // The order is that of a hash set, thus arbitrary.
    return QStringList(m_checked.cbegin(), m_checked.cend());
}

void KQ_LaguageListFilterProxyModel::setCheckedLanguages(const QStringList &languages)
{
    // Stored as given but looked up in upper case, so callers pass upper-case codes: "DE" ticks
    // its row.
    m_checked = QSet<QString>(languages.cbegin(), languages.cend());
}

QString KQ_LaguageListFilterProxyModel::checkKey(const QModelIndex &index) const
{
    return mapToSource(index).data(KQ_LaguageListModel::RoleIso).toString().toUpper();
}

QVariant KQ_LaguageListFilterProxyModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::CheckStateRole || !index.isValid())
        return QSortFilterProxyModel::data(index, role);
    return m_checked.contains(checkKey(index)) ? Qt::Checked : Qt::Unchecked;
}

bool KQ_LaguageListFilterProxyModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role == Qt::CheckStateRole && index.isValid()) {
        const QString key = checkKey(index);
        // Qt::Unchecked is 0, so both Qt::PartiallyChecked (1) and Qt::Checked (2) tick the
        // language.
        if (value.toInt() != 0)
            m_checked.insert(key);
        else
            m_checked.remove(key);
        // An empty role list tells the views that any role may have changed.
        Q_EMIT dataChanged(index, index, {});
    }
    return QSortFilterProxyModel::setData(index, value, role);
}

Qt::ItemFlags KQ_LaguageListFilterProxyModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return QSortFilterProxyModel::flags(index);
    // Both flags are needed, as views toggle a check box only on an item that is enabled and
    // user-checkable.
    return QSortFilterProxyModel::flags(index) | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
}

bool KQ_LaguageListFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    if (!sourceModel())
        return true;
    const QList<KQ_Language> languages = KQ_LaguageListModel::languageList();
    if (sourceRow < 0 || sourceRow >= languages.size())
        return false;
    const KQ_Language &language = languages.at(sourceRow);
    return language.isActive() && language.iso().size() >= 2;
}

QModelIndexList KQ_LaguageListFilterProxyModel::match(const QModelIndex &, int role, const QVariant &value,
                                                      int hits, Qt::MatchFlags flags) const
{
    if (!sourceModel())
        return {};
    // The given start index is not used, and at most one index is returned whatever hits asks for.
    const QModelIndexList found = sourceModel()->match(QModelIndex(), role, value, hits, flags);
    if (found.isEmpty())
        return {};
    return {mapFromSource(found.first())};
}
