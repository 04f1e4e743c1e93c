/*
 * Serves article rows as a flat table and filters them by free text and by article id. The
 * constructor turns a fixed table of field names into field ids, and those ids then drive
 * everything: the cells shown, the header texts, the roles and the fields searched. The proxy
 * copies the ids when its source is set and reads the source's rows directly, without going
 * through data(). Either filter setter makes the proxy test its rows again.
 */
#include "articlelist/OV_ArticleListModel.h"

#include "db/tables/Orvelo_Artikel_Db_Object.h"

#include <QColor>
#include <QCoreApplication>

namespace {

struct FlatListColumn
{
    const char *field;
    const char *header;
};

// The order here is the column order of the table.
const FlatListColumn kFlatListColumns[] = {
    {"ARTIKELNUMMERHST", QT_TRANSLATE_NOOP("OV_ArticleListModel", "Artikelnummer Hersteller")},
    {"EAN", QT_TRANSLATE_NOOP("OV_ArticleListModel", "EAN")},
    {"UMVERPACKUNGEAN", QT_TRANSLATE_NOOP("OV_ArticleListModel", "Umverpackung EAN")},
    {"TEXT1", QT_TRANSLATE_NOOP("OV_ArticleListModel", "Text1")},
    {"TEXT2", QT_TRANSLATE_NOOP("OV_ArticleListModel", "Text2")},
    {"HERSTELLER", QT_TRANSLATE_NOOP("OV_ArticleListModel", "Hersteller")},
    {"MARKENNAME", QT_TRANSLATE_NOOP("OV_ArticleListModel", "Markenname")},
    {"STATUS", QT_TRANSLATE_NOOP("OV_ArticleListModel", "Status")},
};

} // namespace

// ---- flat model ----

OV_ArticleListModel::OV_ArticleListModel(QObject *parent)
    : OV_ItemModel<OV_ArticleListItem>(parent)
{
    // One numbering: the article table's field ids.
    const QHash<QString, int> ids = Orvelo_Artikel_Db_Object::instance()->tableDef().fieldIdsByName();
    for (const FlatListColumn &column : kFlatListColumns) {
        // A name the article table lacks gives -1: the column keeps its place, so the later ones
        // do not shift, but its cells stay empty.
        const int id = ids.value(QLatin1String(column.field), -1);
        columns.append(id);
        // Translated once, at construction. The context must equal the one in the
        // QT_TRANSLATE_NOOP entries, or the lookup finds nothing and the German text stays.
        headerTexts.insert(id, QCoreApplication::translate("OV_ArticleListModel", column.header));
    }
    hiddenColumns = {int(OV_ArticleListItem::FieldId)};
}

QVariant OV_ArticleListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rows.size())
        return QVariant();
    const OV_ArticleListItem &row = rows.at(index.row());
    // From Qt::UserRole up, the role number itself is the field id, whatever the index's column.
    if (role >= Qt::UserRole)
        return row.value(role);
    const int column = index.column();
    // Hidden columns are numbered after the shown ones: with eight shown and one hidden, column 7
    // is STATUS, 8 is FieldId and 9 gives -1.
    const int fieldId = column < columns.size() ? columns.at(column)
                        : column - columns.size() < hiddenColumns.size() ? hiddenColumns.at(column - columns.size())
                                                                         : -1;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::ForegroundRole: {
        if (fieldId == -1)
            return QVariant();
        bool inherited = false;
        const QVariant value = row.effectiveValue(fieldId, &inherited);
        if (role == Qt::ForegroundRole)
            return inherited ? QVariant(QColor(Qt::red)) : QVariant();
        // A bool gives no text here; its state is answered under Qt::CheckStateRole, for check
        // columns only.
        return value.typeId() == QMetaType::Bool ? QVariant() : value;
    }
    case Qt::CheckStateRole:
        if ((column == checkColumn || checkColumns.contains(column)) && fieldId != -1)
            return row.value(fieldId).toBool() ? int(Qt::Checked) : int(Qt::Unchecked);
        return QVariant();
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> OV_ArticleListModel::roleNames() const
{
    return {{int(OV_ArticleListItem::FieldEan), QByteArrayLiteral("ean")}};
}

// ---- flat proxy ----

OV_ArticleListModelSortFilterProxyModel::OV_ArticleListModelSortFilterProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
}

void OV_ArticleListModelSortFilterProxyModel::setSearchText(const QString &pattern)
{
    m_searchPattern.setPattern(pattern);
    invalidateFilter();
}

void OV_ArticleListModelSortFilterProxyModel::setArticleIds(const QList<QUuid> &ids)
{
    m_articleIds = QSet<QUuid>(ids.cbegin(), ids.cend());
    invalidateFilter();
}

void OV_ArticleListModelSortFilterProxyModel::setSourceModel(QAbstractItemModel *model)
{
    QSortFilterProxyModel::setSourceModel(model);
    if (const auto *flat = qobject_cast<const OV_ArticleListModel *>(model))
        m_searchFieldIds = flat->columns;
}

void OV_ArticleListModelSortFilterProxyModel::sort(int column, Qt::SortOrder order)
{
    if (sourceModel())
        sourceModel()->sort(column, order);
    // Both sorts take the same column number, as this proxy filters rows but not columns.
    QSortFilterProxyModel::sort(column, order);
}

bool OV_ArticleListModelSortFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    if (m_searchPattern.isEmpty() && m_articleIds.isEmpty())
        return false;
    const auto *flat = qobject_cast<const OV_ArticleListModel *>(sourceModel());
    if (!flat)
        return true;
    if (sourceRow < 0 || sourceRow >= flat->rows.size())
        return false;
    const OV_ArticleListItem &row = flat->rows.at(sourceRow);
    // Both filters must pass: with ids A and B set and a pattern matching B and C, only B is
    // shown.
    if (!m_articleIds.isEmpty() && !m_articleIds.contains(row.id()))
        return false;
    return m_searchPattern.isEmpty() || m_searchPattern.matchesAnyField(row, m_searchFieldIds);
}
