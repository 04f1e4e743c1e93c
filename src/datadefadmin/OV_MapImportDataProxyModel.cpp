/*
 * Presents an OV_DataDefinitionItemModel tree together with the import mapping held in its items,
 * filters it and lets its rows be dragged. Filter, data and drag all go from an index to its item
 * through sourceItem(), so with a source model of another type no row is accepted. Display values
 * come straight from the item by way of displayFields, one field per column. The filter state is
 * kept here and not in the base class, so each setter has to call invalidateFilter() to have the
 * rows tested again.
 */
#include "datadefadmin/OV_MapImportDataProxyModel.h"

#include "datadefadmin/OV_DataDefinitionItem.h"
#include "datadefadmin/OV_DataDefinitionItemModel.h"

#include <QColor>
#include <QCoreApplication>
#include <QDataStream>
#include <QGuiApplication>
#include <QHash>
#include <QIODevice>
#include <QIcon>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QSet>

namespace {

// A key drawn once: a ring with a bit.
const QIcon &keyIcon()
{
    // Painted on the first call, which has to come after the GUI application exists; data() tests
    // qGuiApp before calling.
    static const QIcon icon = [] {
        QPixmap pixmap(32, 32);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0xb0, 0x8a, 0x00), 4));
        painter.drawEllipse(QRectF(3, 3, 12, 12));
        painter.drawLine(QPointF(14, 14), QPointF(28, 28));
        painter.drawLine(QPointF(24, 24), QPointF(28, 20));
        painter.end();
        return QIcon(pixmap);
    }();
    return icon;
}

const QString dataTypeMime = QStringLiteral("ovDataType");

// The item field each display column shows.
constexpr int displayFields[] = {
    OV_DataDefinitionItem::FieldDisplayName, OV_DataDefinitionItem::FieldColumn,
    OV_DataDefinitionItem::FieldListSeparator, OV_DataDefinitionItem::FieldConstValue,
    OV_DataDefinitionItem::FieldSequence, OV_DataDefinitionItem::FieldImportColumnIdText,
};

} // namespace

OV_MapImportDataProxyModel::OV_MapImportDataProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    // With this off, an edit in the source tree does not re-sort the rows.
    setDynamicSortFilter(false);
}

void OV_MapImportDataProxyModel::setFilterText(const QString &text)
{
    // Stored in lower case because matches() lowers only the item's name; a pattern with capitals
    // would never be found there.
    m_pattern = text.toLower();
    invalidateFilter();
}

void OV_MapImportDataProxyModel::setShowOnlyMapped(bool on)
{
    m_showOnlyMapped = on;
    invalidateFilter();
}

void OV_MapImportDataProxyModel::addAlwaysShownName(const QString &name)
{
    m_alwaysShown.insert(name);
    invalidateFilter();
}

// The entries are ignored because data() reads the mapping from the items themselves; the call
// only tells views to repaint.
void OV_MapImportDataProxyModel::mappedDatachanged(const QMultiHash<QString, ORVMapEntry> &)
{
    const int rows = rowCount();
    if (rows > 0)
        Q_EMIT dataChanged(index(0, 0), index(rows - 1, 0));
}

// Takes an index of the source model, so proxy indexes must go through mapToSource() first. Null
// for an invalid index or a source of another type.
OV_DataDefinitionItem *OV_MapImportDataProxyModel::sourceItem(const QModelIndex &sourceIndex) const
{
    const auto *tree = qobject_cast<const OV_DataDefinitionItemModel *>(sourceModel());
    return tree && sourceIndex.isValid() ? tree->item(sourceIndex) : nullptr;
}

bool OV_MapImportDataProxyModel::matches(const OV_DataDefinitionItem *item) const
{
    return item->name().toLower().contains(m_pattern);
}

// With a text set, a leaf must contain it in its name, while a branch passes by its own name or by
// that of a leaf directly below it. For "price" a branch "A" stays if it has a leaf "NetPrice",
// and its other leaves are still tested one by one. Names are compared, not the display names on
// screen.
bool OV_MapImportDataProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (!sourceModel())
        return false;
    const QModelIndex source = sourceModel()->index(sourceRow, 0, sourceParent);
    const OV_DataDefinitionItem *item = sourceItem(source);
    if (!item)
        return false;
    bool matched = false;
    if (!m_pattern.isEmpty()) {
        const bool branch = sourceModel()->rowCount(source) > 0;
        if (!branch) {
            if (!matches(item))
                return false;
            matched = true;
        } else {
            if (matches(item))
                return true;
            // Looks one level down only and skips children that are branches themselves; the loop
            // ends at the first match.
            for (int r = 0; r < sourceModel()->rowCount(source) && !matched; ++r) {
                const QModelIndex child = sourceModel()->index(r, 0, source);
                const OV_DataDefinitionItem *childItem = sourceItem(child);
                matched = childItem && sourceModel()->rowCount(child) == 0 && matches(childItem);
            }
        }
    }
    // Follows the text test, so a leaf has to pass both to be shown.
    if (m_showOnlyMapped && !item->isMapped())
        return false;
    if (m_pattern.isEmpty() && m_alwaysShown.isEmpty())
        return true;
    return matched;
}

// arg() replaces both %1 marks with the table name. It runs after the lookup, so a translation
// must keep the marks.
QString OV_MapImportDataProxyModel::keyFieldHint(const QString &table)
{
    return QCoreApplication::translate("OV_MapImportDataProxyModel",
                                       "Key field of %1: map it to a column or give it a constant value; a %1 "
                                       "row without it is not imported")
        .arg(table);
}

QVariant OV_MapImportDataProxyModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const QModelIndex source = mapToSource(index);
    const OV_DataDefinitionItem *item = sourceItem(source.sibling(source.row(), 0));
    if (!item)
        return QVariant();
    if (role == Qt::DecorationRole && index.column() == 0) {
        // Pixmaps need the GUI application (a console program has none).
        return qGuiApp && item->isKeyField() ? QVariant(keyIcon()) : QVariant();
    }
    // Relies on a key field having a parent, whose display name is used, or its plain name if that
    // is empty.
    if (role == Qt::ToolTipRole && item->isKeyField())
        return keyFieldHint(item->parent()->displayName().isEmpty() ? item->parent()->name()
                                                                     : item->parent()->displayName());
    if (role == Qt::DisplayRole) {
        // Guards the array access below: a source with more columns than displayFields has entries
        // shows blanks in the rest.
        if (index.column() < 0 || index.column() >= int(std::size(displayFields)))
            return QVariant();
        const int field = displayFields[index.column()];
        const QVariant value = item->fieldData(field);
        // -1 stands for no import column and is shown as an empty cell instead of a number.
        if (field == OV_DataDefinitionItem::FieldColumn && value.toInt() == -1)
            return QVariant();
        return field == OV_DataDefinitionItem::FieldImportColumnIdText ? QVariant(value.toString()) : value;
    }
    return QSortFilterProxyModel::data(index, role);
}

QVariant OV_MapImportDataProxyModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    // The English texts are the lookup keys of the translations, so changing a letter here needs
    // the same change in the translation files.
    switch (section) {
    case 0:
        return QCoreApplication::translate("OV_MapImportDataProxyModel", "Data ID");
    case 1:
        return QCoreApplication::translate("OV_MapImportDataProxyModel", "Import Column",
                                           "data definition tree viewheader ");
    case 2:
        return QCoreApplication::translate("OV_MapImportDataProxyModel", "List seperator",
                                           "data definition tree view header");
    case 3:
        return QCoreApplication::translate("OV_MapImportDataProxyModel", "Const Value");
    case 4:
        return QCoreApplication::translate("OV_MapImportDataProxyModel", "Sequence");
    default:
        return QVariant();
    }
}

Qt::ItemFlags OV_MapImportDataProxyModel::flags(const QModelIndex &index) const
{
    const Qt::ItemFlags base = QSortFilterProxyModel::flags(index);
    return index.isValid() ? base | Qt::ItemIsDragEnabled : base;
}

QStringList OV_MapImportDataProxyModel::mimeTypes() const
{
    return {dataTypeMime};
}

// Rows are reduced to column 0 and taken once, however many of their cells are selected. The key
// is the bare field name, so two dragged rows with the same name leave one entry, with the owner
// flag of the later row. Branches are included as well, and the caller owns the result.
QMimeData *OV_MapImportDataProxyModel::mimeData(const QModelIndexList &indexes) const
{
    QHash<QString, bool> fields;
    QSet<QPersistentModelIndex> seen;
    for (const QModelIndex &index : indexes) {
        const QModelIndex first = index.sibling(index.row(), 0);
        if (!first.isValid() || seen.contains(first))
            continue;
        seen.insert(first);
        const OV_DataDefinitionItem *item = sourceItem(mapToSource(first));
        if (!item)
            continue;
        fields.insert(item->fieldData(OV_DataDefinitionItem::FieldName).toString(),
                      item->fieldData(OV_DataDefinitionItem::FieldOwnerIsDetail).toBool());
    }
    auto *data = new QMimeData;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << fields;
    data->setData(dataTypeMime, bytes);
    return data;
}
