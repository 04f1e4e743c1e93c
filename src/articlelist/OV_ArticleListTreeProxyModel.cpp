#include "articlelist/OV_ArticleListTreeProxyModel.h"

#include "articlelist/OV_ExpertSearchQuery.h"
#include "db/ORV_Db_Controller.h"
#include "db/dialect/OV_SqlDialect.h"
#include "articlelist/OV_ArticleListTreeModel.h"

#include <algorithm>

namespace {

using Row = OV_ArticleListItem;

// STATUS of the article table.
constexpr int kTreeProxyStatusFieldId = 10384;

QString treeProxyText(const QVariant &value)
{
    return value.toString();
}

} // namespace

QSet<QString> OV_ArticleListTreeProxyModel::s_searchMatchedEans;

OV_ArticleListTreeProxyModel::OV_ArticleListTreeProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
}

OV_ArticleListTreeProxyModel::~OV_ArticleListTreeProxyModel() = default;

void OV_ArticleListTreeProxyModel::setConnection(const Orvelo_DB_Connection &connection)
{
    m_connection = connection;
}

void OV_ArticleListTreeProxyModel::setAssortmentId(const QUuid &assortmentId)
{
    m_assortmentId = assortmentId;
}

void OV_ArticleListTreeProxyModel::setSwitch(bool &member, bool on)
{
    if (member == on)
        return;
    member = on;
    invalidateFilter();
    emit filterInvalidated();
}

void OV_ArticleListTreeProxyModel::setShowBaseArticles(bool on) { setSwitch(m_showBaseArticles, on); }
void OV_ArticleListTreeProxyModel::setShowPackagingArticles(bool on) { setSwitch(m_showPackagingArticles, on); }
void OV_ArticleListTreeProxyModel::setShowSpareParts(bool on) { setSwitch(m_showSpareParts, on); }
void OV_ArticleListTreeProxyModel::setShowActive(bool on) { setSwitch(m_showActive, on); }
void OV_ArticleListTreeProxyModel::setShowDeleted(bool on) { setSwitch(m_showDeleted, on); }
void OV_ArticleListTreeProxyModel::setShowRestorable(bool on) { setSwitch(m_showRestorable, on); }
void OV_ArticleListTreeProxyModel::setHideEndOfLife(bool on) { setSwitch(m_hideEndOfLife, on); }

void OV_ArticleListTreeProxyModel::setSearchText(const QString &pattern)
{
    if (m_searchPattern.pattern() == pattern && s_searchMatchedEans.isEmpty())
        return;
    s_searchMatchedEans.clear();
    m_searchPattern.setPattern(pattern);
    invalidateFilter();
}

void OV_ArticleListTreeProxyModel::setShownArticleIds(const QSet<QUuid> &ids, bool on)
{
    m_listedIds = ids;
    m_showOnlyListed = on;
    invalidateFilter();
}

void OV_ArticleListTreeProxyModel::setShowOnlyChecked(bool on)
{
    m_showOnlyChecked = on;
    invalidateFilter();
}

bool OV_ArticleListTreeProxyModel::applyExpertSearch(ExpertSearchDef &search, const QUuid &assortmentId)
{
    const OV_ExpertSearchQuery query(m_connection, ORV_Db_Controller::instance()->clientId());
    OV_ExpertSearchQuery::Result result = query.run(search, assortmentId);
    m_expertSearchActive = result.active;
    m_expertSearchEans = result.ok() ? result.eans : QSet<QString>();
    m_expertSearchErrors = result.errors;
    invalidateFilter();
    return result.ok();
}

void OV_ArticleListTreeProxyModel::refreshSearchFields()
{
    const auto *tree = qobject_cast<const OV_ArticleListTreeModel *>(sourceModel());
    if (!tree)
        return;
    m_searchFieldIds = tree->valuesForKey(OV_ArticleListTreeModel::articleDataDefNo());
    // One numbering for rows, articles and the "article" definition.
    m_eanSearchPosition = int(m_searchFieldIds.indexOf(int(Row::FieldEan)));
}

// ---- filter ----

Row *OV_ArticleListTreeProxyModel::rowOf(const QModelIndex &sourceIndex) const
{
    if (!sourceIndex.isValid())
        return nullptr;
    return dynamic_cast<Row *>(static_cast<OV_TreeItem *>(sourceIndex.internalPointer()));
}

Row *OV_ArticleListTreeProxyModel::rowOfProxy(const QModelIndex &proxyIndex) const
{
    return rowOf(mapToSource(proxyIndex));
}

bool OV_ArticleListTreeProxyModel::matchesText(const Row &row) const
{
    if (m_searchPattern.isEmpty())
        return true;
    if (m_eanSearchPosition != -1 && !s_searchMatchedEans.isEmpty()
        && s_searchMatchedEans.contains(treeProxyText(row.value(int(Row::FieldEan)))))
        return true;
    if (!m_searchPattern.matchesAnyField(row, m_searchFieldIds))
        return false;
    s_searchMatchedEans.insert(treeProxyText(row.value(int(Row::FieldEan))));
    return true;
}

bool OV_ArticleListTreeProxyModel::passesState(const Row &row) const
{
    const bool deleted = row.value(int(Row::FieldDeleted)).toBool();
    if (m_showActive && !deleted)
        return true;
    if (!deleted || (!m_showDeleted && !m_showRestorable))
        return false;
    const bool inAssortment = m_assortmentId.isNull()
                              || OV_SqlDialect::variantToUuid(row.value(int(Row::FieldAssortmentId))) == m_assortmentId;
    if (!inAssortment)
        return false;
    const int state = row.value(int(Row::FieldArticleState)).toInt();
    return (m_showDeleted && state == 40) || (m_showRestorable && state <= 30);
}

bool OV_ArticleListTreeProxyModel::passesKind(const Row &row) const
{
    if (m_showBaseArticles || m_showPackagingArticles) {
        bool inherited = false;
        const bool package = !treeProxyText(row.effectiveValue(int(Row::FieldOuterPackagingEan), &inherited)).isEmpty();
        if ((m_showBaseArticles && !package) || (m_showPackagingArticles && package))
            return true;
    }
    return m_showSpareParts && row.hasFlags(Row::SparePartFlag);
}

bool OV_ArticleListTreeProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const bool anySwitch = m_showBaseArticles || m_showPackagingArticles || m_showSpareParts || m_showActive
                           || m_showDeleted || m_showRestorable;
    if (m_searchPattern.isEmpty() && !anySwitch)
        return false;
    const QAbstractItemModel *source = sourceModel();
    const Row *row = source ? rowOf(source->index(sourceRow, 0, sourceParent)) : nullptr;
    if (m_showOnlyChecked && (!row || !m_checkedRows.contains(row)))
        return false;
    if (!row)
        return false;
    if (m_showOnlyListed && !m_listedIds.contains(row->id()))
        return false;
    if (m_expertSearchActive && !m_expertSearchEans.contains(treeProxyText(row->value(int(Row::FieldEan)))))
        return false;
    if (!matchesText(*row))
        return false;
    if (m_hideEndOfLife) {
        bool inherited = false;
        if (treeProxyText(row->effectiveValue(kTreeProxyStatusFieldId, &inherited)) == endOfLifeStatus())
            return false;
    }
    return passesState(*row) && passesKind(*row);
}

// ---- marks ----

QVariant OV_ArticleListTreeProxyModel::data(const QModelIndex &index, int role) const
{
    if (index.column() == 0 && role == Qt::CheckStateRole) {
        const Row *row = rowOfProxy(index);
        return (row && m_checkedRows.contains(row)) ? Qt::Checked : Qt::Unchecked;
    }
    return QSortFilterProxyModel::data(index, role);
}

bool OV_ArticleListTreeProxyModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (index.column() != 0 || role != Qt::CheckStateRole)
        return QSortFilterProxyModel::setData(index, value, role);
    Row *row = rowOfProxy(index);
    if (!row)
        return true;
    if (value.toInt() == Qt::Checked)
        m_checkedRows.insert(row, OV_ArticleListItemPtr(row));
    else
        m_checkedRows.remove(row);
    return true;
}

Qt::ItemFlags OV_ArticleListTreeProxyModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = QSortFilterProxyModel::flags(index);
    if (index.column() == 0)
        result |= Qt::ItemIsUserCheckable;
    return result;
}

void OV_ArticleListTreeProxyModel::checkIndexes(const QModelIndexList &indexes)
{
    for (const QModelIndex &index : indexes) {
        Row *row = rowOfProxy(index);
        if (row && !m_checkedRows.contains(row))
            m_checkedRows.insert(row, OV_ArticleListItemPtr(row));
    }
}

void OV_ArticleListTreeProxyModel::clearChecked()
{
    m_checkedRows.clear();
}

QList<QUuid> OV_ArticleListTreeProxyModel::checkedArticleIds() const
{
    QList<QUuid> ids;
    ids.reserve(m_checkedRows.size());
    for (auto it = m_checkedRows.cbegin(); it != m_checkedRows.cend(); ++it)
        ids.append(it.key()->id());
    return ids;
}

OV_CheckedRowNode OV_ArticleListTreeProxyModel::checkedRowTree() const
{
    OV_CheckedRowNode top;
    for (auto it = m_checkedRows.cbegin(); it != m_checkedRows.cend(); ++it) {
        const OV_TreeItem *node = it.key();
        if (!node->parentItem())
            continue;
        QList<QUuid> path;
        for (; node->parentItem(); node = node->parentItem()) {
            const auto *row = dynamic_cast<const Row *>(node);
            path.prepend(row ? row->id() : QUuid());
        }
        top.addPath(path);
    }
    return top;
}

void OV_ArticleListTreeProxyModel::restoreCheckedRows(const OV_CheckedRowNode &top)
{
    const auto *tree = qobject_cast<const OV_ArticleListTreeModel *>(sourceModel());
    if (!tree)
        return;
    for (Row *row : tree->rowsOfSelection(top)) {
        if (!m_checkedRows.contains(row))
            m_checkedRows.insert(row, OV_ArticleListItemPtr(row));
    }
}

// ---- sorting and source ----

void OV_ArticleListTreeProxyModel::sort(int column, Qt::SortOrder order)
{
    if (sourceModel())
        sourceModel()->sort(column, order);
    QSortFilterProxyModel::sort(column, order);
}

void OV_ArticleListTreeProxyModel::setSourceModel(QAbstractItemModel *model)
{
    QSortFilterProxyModel::setSourceModel(model);
    refreshSearchFields();
}
