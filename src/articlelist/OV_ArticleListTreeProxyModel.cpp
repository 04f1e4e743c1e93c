#include "articlelist/OV_ArticleListTreeProxyModel.h"

#include "articlelist/OV_ArticleListTreeModel.h"
#include "articlelist/OV_ExpertSearchQuery.h"
#include "db/ORV_Db_Controller.h"
#include "db/dialect/OV_SqlDialect.h"

namespace {

using TreeProxyRow = OV_ArticleListItem;

// STATUS of the article table.
constexpr int kTreeProxyStatusFieldId = 10384;

QString treeProxyText(const QVariant &value)
{
    return value.toString();
}

} // namespace

QSet<QString> OV_ArticleListTreeProxyModel::s_searchMatchedEans;

OV_ArticleListTreeProxyModel::OV_ArticleListTreeProxyModel(QObject *parent)
    : OV_CheckableArticleProxyModel(parent)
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
    if (!qobject_cast<const OV_ArticleListTreeModel *>(sourceModel()))
        return;
    takeSearchFieldsFromSource();
    // One numbering for rows, articles and the "article" definition.
    m_eanSearchPosition = int(m_searchFieldIds.indexOf(int(TreeProxyRow::FieldEan)));
}

// ---- filter ----

bool OV_ArticleListTreeProxyModel::matchesText(const TreeProxyRow &row) const
{
    if (m_searchPattern.isEmpty())
        return true;
    if (m_eanSearchPosition != -1 && !s_searchMatchedEans.isEmpty()
        && s_searchMatchedEans.contains(treeProxyText(row.value(int(TreeProxyRow::FieldEan)))))
        return true;
    if (!m_searchPattern.matchesAnyField(row, m_searchFieldIds))
        return false;
    s_searchMatchedEans.insert(treeProxyText(row.value(int(TreeProxyRow::FieldEan))));
    return true;
}

bool OV_ArticleListTreeProxyModel::passesState(const TreeProxyRow &row) const
{
    const bool deleted = row.value(int(TreeProxyRow::FieldDeleted)).toBool();
    if (m_showActive && !deleted)
        return true;
    if (!deleted || (!m_showDeleted && !m_showRestorable))
        return false;
    const bool inAssortment = m_assortmentId.isNull()
                              || OV_SqlDialect::variantToUuid(row.value(int(TreeProxyRow::FieldAssortmentId))) == m_assortmentId;
    if (!inAssortment)
        return false;
    const int state = row.value(int(TreeProxyRow::FieldArticleState)).toInt();
    return (m_showDeleted && state == 40) || (m_showRestorable && state <= 30);
}

bool OV_ArticleListTreeProxyModel::passesKind(const TreeProxyRow &row) const
{
    if (m_showBaseArticles || m_showPackagingArticles) {
        bool inherited = false;
        const bool package = !treeProxyText(row.effectiveValue(int(TreeProxyRow::FieldOuterPackagingEan), &inherited)).isEmpty();
        if ((m_showBaseArticles && !package) || (m_showPackagingArticles && package))
            return true;
    }
    return m_showSpareParts && row.hasFlags(TreeProxyRow::SparePartFlag);
}

bool OV_ArticleListTreeProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const bool anySwitch = m_showBaseArticles || m_showPackagingArticles || m_showSpareParts || m_showActive
                           || m_showDeleted || m_showRestorable;
    if (m_searchPattern.isEmpty() && !anySwitch)
        return false;
    const TreeProxyRow *row = sourceRowAt(sourceRow, sourceParent);
    if (m_showOnlyChecked && !isChecked(row))
        return false;
    if (!row)
        return false;
    if (m_showOnlyListed && !m_listedIds.contains(row->id()))
        return false;
    if (m_expertSearchActive && !m_expertSearchEans.contains(treeProxyText(row->value(int(TreeProxyRow::FieldEan)))))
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

OV_CheckedRowNode OV_ArticleListTreeProxyModel::checkedRowTree() const
{
    OV_CheckedRowNode top;
    for (auto it = checkedRows().cbegin(); it != checkedRows().cend(); ++it) {
        const OV_TreeItem *node = it.key();
        if (!node->parentItem())
            continue;
        QList<QUuid> path;
        for (; node->parentItem(); node = node->parentItem()) {
            const auto *row = dynamic_cast<const TreeProxyRow *>(node);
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
    for (TreeProxyRow *row : tree->rowsOfSelection(top))
        mark(row);
}

// ---- sorting and source ----

void OV_ArticleListTreeProxyModel::setSourceModel(QAbstractItemModel *model)
{
    QSortFilterProxyModel::setSourceModel(model);
    refreshSearchFields();
}
