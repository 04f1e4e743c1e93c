/*
 * Decides which articles of the list are shown, from a set of EANs, a set of allowed article ids
 * and an optional text search. The setters change this state and call invalidateFilter(), which
 * makes Qt ask filterAcceptsRow() again for the rows. Drag and drop changes the EAN set too:
 * mimeData() packs the EANs of the dragged rows, dropMimeData() applies them to the target's set
 * and removeRows() takes them out of a set. The source model's rows are not changed by any of
 * this.
 */
#include "groupsystem/OV_GroupMapProxyModel.h"

#include "articlelist/OV_ArticleListTreeModel.h"
#include "core/items/OV_ArticleListItem.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

const QString OV_GroupMapProxyModel::mimeType = QStringLiteral("application/eanList");

OV_GroupMapProxyModel::OV_GroupMapProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    m_searchPattern.setPatternSyntax(QRegExp::Wildcard);
}

void OV_GroupMapProxyModel::setSourceModel(QAbstractItemModel *model)
{
    if (sourceModel())
        disconnect(sourceModel(), nullptr, this, SLOT(invalidateFilterColumnCache()));
    QSortFilterProxyModel::setSourceModel(model);
    // The column list was read from the previous source; searchMatches() fetches it again when it
    // is next needed.
    m_searchColumnsValid = false;
    if (!model)
        return;
    connect(model, &QAbstractItemModel::modelReset, this, &OV_GroupMapProxyModel::invalidateFilterColumnCache);
    connect(model, &QAbstractItemModel::layoutChanged, this, &OV_GroupMapProxyModel::invalidateFilterColumnCache);
    connect(model, &QAbstractItemModel::columnsInserted, this, &OV_GroupMapProxyModel::invalidateFilterColumnCache);
    connect(model, &QAbstractItemModel::columnsRemoved, this, &OV_GroupMapProxyModel::invalidateFilterColumnCache);
}

void OV_GroupMapProxyModel::invalidateFilterColumnCache()
{
    m_searchColumnsValid = false;
}

void OV_GroupMapProxyModel::setArticleIds(const QList<QUuid> &ids)
{
    if (ids == m_articleIds)
        return;
    m_articleIds = ids;
    m_articleIdSet = QSet<QUuid>(ids.cbegin(), ids.cend());
    invalidateFilter();
}

void OV_GroupMapProxyModel::setEans(const QSet<QString> &eans)
{
    if (eans == m_eans)
        return;
    m_eans = eans;
    invalidateFilter();
}

// Unlike a drop, this does not emit eansAdded.
void OV_GroupMapProxyModel::addEans(const QSet<QString> &eans)
{
    m_eans.unite(eans);
    invalidateFilter();
}

void OV_GroupMapProxyModel::removeEans(const QSet<QString> &eans)
{
    m_eans.subtract(eans);
    invalidateFilter();
}

void OV_GroupMapProxyModel::setInverted(bool inverted)
{
    m_inverted = inverted;
    invalidateFilter();
}

void OV_GroupMapProxyModel::setSearchCaseSensitivity(Qt::CaseSensitivity sensitivity)
{
    if (sensitivity == m_caseSensitivity)
        return;
    // Kept in two places: the plain substring search reads m_caseSensitivity, the wildcard match
    // uses the pattern's own setting.
    m_caseSensitivity = sensitivity;
    m_searchPattern.setCaseSensitivity(sensitivity);
    invalidateFilter();
}

void OV_GroupMapProxyModel::setSearchText(const QString &text)
{
    m_searchPattern = QRegExp(text, m_caseSensitivity, QRegExp::Wildcard);
    m_searchActive = !text.isEmpty();
    m_plainSearch = false;
    m_searchText = text;
    if (text.size() >= 1 && text.startsWith(QLatin1Char('*')) && text.endsWith(QLatin1Char('*'))) {
        // The stars at both ends are stripped: "*ab*" leaves "ab" and becomes a plain search,
        // while "*a?b*" keeps a wildcard and stays with the pattern. Text made only of stars
        // leaves an empty string, which searchMatches() takes as matching any column.
        qsizetype from = 0;
        qsizetype to = text.size();
        while (from < to && text.at(from) == QLatin1Char('*'))
            ++from;
        while (to > from && text.at(to - 1) == QLatin1Char('*'))
            --to;
        const QString rest = text.mid(from, to - from);
        if (!rest.contains(QLatin1Char('*')) && !rest.contains(QLatin1Char('?')) && !rest.contains(QLatin1Char('['))) {
            m_plainSearch = true;
            m_searchText = rest;
        }
    }
    invalidateFilter();
}

const OV_ArticleListItem *OV_GroupMapProxyModel::rowOf(const QModelIndex &sourceIndex) const
{
    // The internal pointer is an article row only when the source is the article list tree; with
    // another model the cast below would read foreign data.
    if (!sourceIndex.isValid() || !qobject_cast<const OV_ArticleListTreeModel *>(sourceModel()))
        return nullptr;
    return static_cast<const OV_ArticleListItem *>(sourceIndex.internalPointer());
}

QString OV_GroupMapProxyModel::eanOf(const QModelIndex &sourceIndex) const
{
    const OV_ArticleListItem *row = rowOf(sourceIndex);
    // For another source model the field number serves as the data role.
    return row ? row->value(OV_ArticleListItem::FieldEan).toString()
               : sourceIndex.data(OV_ArticleListItem::FieldEan).toString();
}

bool OV_GroupMapProxyModel::searchMatches(const QModelIndex &sourceIndex) const
{
    // Must only be called for an index that has a row, since row is used unchecked below;
    // filterAcceptsRow() returns earlier for the others.
    const OV_ArticleListItem *row = rowOf(sourceIndex);
    if (!m_searchColumnsValid) {
        const auto *tree = qobject_cast<const OV_ArticleListTreeModel *>(sourceModel());
        m_searchColumns = tree ? tree->valuesForKey(OV_ArticleListTreeModel::articleDataDefNo()) : QList<int>();
        m_searchColumnsValid = true;
    }
    for (int field : std::as_const(m_searchColumns)) {
        const QString text = row->value(field).toString();
        if (m_searchText.isEmpty() || (m_plainSearch ? text.contains(m_searchText, m_caseSensitivity)
                                                     : m_searchPattern.exactMatch(text)))
            return true;
    }
    return false;
}

bool OV_GroupMapProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (!sourceModel())
        return true;
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    const OV_ArticleListItem *row = rowOf(index);
    // With the article list as source, an empty id set hides every row, so nothing shows until
    // setArticleIds() has been given some ids.
    if (row && !m_articleIdSet.contains(row->id()))
        return false;
    // Without a search, an EAN in the set is shown in the normal list (true != false) and hidden
    // in the inverted one (true != true).
    if (!m_searchActive)
        return m_eans.contains(eanOf(index)) != m_inverted;
    if (!row)
        return true;
    // During a search m_inverted plays no part: deleted articles and those whose EAN is in the set
    // are left out, and the text decides on the rest.
    if (row->value(OV_ArticleListItem::FieldDeleted).toBool() || m_eans.contains(eanOf(index)))
        return false;
    return searchMatches(index);
}

Qt::ItemFlags OV_GroupMapProxyModel::flags(const QModelIndex &index) const
{
    const Qt::ItemFlags base = index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
    // The drop flag is also set for the invalid index, which stands for the view's empty area;
    // without it nothing could be dropped into an empty list.
    return base | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

Qt::DropActions OV_GroupMapProxyModel::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

QStringList OV_GroupMapProxyModel::mimeTypes() const
{
    return {mimeType};
}

QMimeData *OV_GroupMapProxyModel::mimeData(const QModelIndexList &indexes) const
{
    QStringList eans;
    QSet<int> rows;
    for (const QModelIndex &index : indexes) {
        // A selected row comes as one index per column, so three selected columns of a row still
        // give one EAN.
        if (rows.contains(index.row()))
            continue;
        rows.insert(index.row());
        eans.append(eanOf(mapToSource(index)));
    }
    QByteArray payload;
    QDataStream stream(&payload, QIODevice::WriteOnly);
    // dropMimeData() reads this same stream of a QStringList, so the two must change together.
    stream << eans;
    auto *data = new QMimeData;
    data->setData(mimeType, payload);
    return data;
}

bool OV_GroupMapProxyModel::canDropMimeData(const QMimeData *data, Qt::DropAction action, int, int,
                                            const QModelIndex &) const
{
    return data && (supportedDropActions() & action) && data->hasFormat(mimeType);
}

bool OV_GroupMapProxyModel::dropMimeData(const QMimeData *data, Qt::DropAction, int, int, const QModelIndex &)
{
    if (!data || !data->hasFormat(mimeType))
        return true;
    QStringList eans;
    QDataStream stream(data->data(mimeType));
    stream >> eans;
    // A payload that can not be read counts as empty: the set stays as it is, and eansAdded
    // carries an empty list.
    if (stream.status() != QDataStream::Ok)
        eans.clear();
    const QSet<QString> set(eans.cbegin(), eans.cend());
    // In the inverted list the set names what is hidden, so a dropped article appears by leaving
    // it: with A and B in the set, dropping A leaves B and shows A.
    if (m_inverted)
        m_eans.subtract(set);
    else
        m_eans.unite(set);
    invalidateFilter();
    emit eansAdded(eans);
    return true;
}

bool OV_GroupMapProxyModel::removeRows(int row, int count, const QModelIndex &parent)
{
    // The EANs are all collected before the filter is invalidated, because that renumbers the
    // proxy's rows. It also announces the vanished rows to the views, so no beginRemoveRows() is
    // needed.
    QSet<QString> taken;
    for (int i = row; i < row + count; ++i)
        taken.insert(eanOf(mapToSource(index(i, 0, parent))));
    m_eans.subtract(taken);
    invalidateFilter();
    return true;
}
