/*
 * Decorates a data definition tree with the export mapping and offers its leaves for dragging.
 * mappedDatachanged() stores the entries by field name and announces the change; data() then looks
 * each row up, first by name alone and then, through mappedEntry(), by the definition above it.
 * Filtering is left to the base class, which gets the text as a regular expression. Name and path
 * are read from column 0 of the source row, whichever column was asked for.
 */
#include "datadefadmin/OV_MapExportDataProxyModel.h"

#include "core/QtCompat.h"
#include "datadefadmin/OV_DataDefinitionItem.h"

#include <QColor>
#include <QCoreApplication>
#include <QDataStream>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QIODevice>
#include <QHash>
#include <QMimeData>
#include <QSet>

const QString OV_MapExportDataProxyModel::MimeType = QStringLiteral("ovDataType");

namespace {

// Created on the first call and then shared. A pixmap needs a running GUI application, so callers
// must test qGuiApp first, as data() does.
const QIcon &mappedIcon()
{
    static const QIcon icon = [] {
        QPixmap square(100, 100);
        square.fill(QColor(Qt::green));
        return QIcon(square);
    }();
    return icon;
}

} // namespace

OV_MapExportDataProxyModel::OV_MapExportDataProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    // Keeps the ancestors of a matching row visible; otherwise a match below a parent that does
    // not match could not be reached.
    setRecursiveFilteringEnabled(true);
    setFilterCaseSensitivity(Qt::CaseInsensitive);
}

void OV_MapExportDataProxyModel::setFilterText(const QString &pattern)
{
    // An empty expression matches every row, which is how clearing the text shows the whole tree
    // again.
    setFilterRegularExpression(pattern.isEmpty() ? QRegularExpression()
                                                 : Qt5Compat::wildcardToRegularExpression(pattern, Qt::CaseInsensitive));
}

QStringList OV_MapExportDataProxyModel::mimeTypes() const
{
    return {MimeType};
}

Qt::ItemFlags OV_MapExportDataProxyModel::flags(const QModelIndex &index) const
{
    const Qt::ItemFlags base = QSortFilterProxyModel::flags(index);
    return index.isValid() ? base | Qt::ItemIsDragEnabled : base;
}

// A selection holds one index per selected cell, so each is reduced to column 0 and a row is
// handled once. The result is never null: if no row qualifies, it carries an empty hash. The
// caller owns it, and a reader has to stream out the same QHash<QString, bool>.
QMimeData *OV_MapExportDataProxyModel::mimeData(const QModelIndexList &indexes) const
{
    QHash<QString, bool> fields;
    QSet<QPersistentModelIndex> seen;
    for (const QModelIndex &index : indexes) {
        const QModelIndex first = index.sibling(index.row(), 0);
        if (!first.isValid() || seen.contains(first))
            continue;
        seen.insert(first);
        if (hasChildren(first)) {
            Q_EMIT complexTypeElement(first);
            continue;
        }
        const QString path = first.data(OV_DataDefinitionItem::FieldNamePath).toStringList().join(QLatin1Char(','));
        if (!path.isEmpty())
            fields.insert(path, first.data(OV_DataDefinitionItem::FieldOwnerIsDetail).toBool());
    }
    auto *data = new QMimeData;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << fields;
    data->setData(MimeType, bytes);
    return data;
}

void OV_MapExportDataProxyModel::mappedDatachanged(const QMultiHash<QString, ORVMapEntry> &mappedSources)
{
    m_mappedSources = mappedSources;
    // Without rows, index(rows - 1, 0) would be an invalid index, hence the test.
    const int rows = rowCount();
    if (rows > 0)
        Q_EMIT dataChanged(index(0, 0), index(rows - 1, 0));
}

ORVMapEntry OV_MapExportDataProxyModel::mappedEntry(const QModelIndex &sourceIndex) const
{
    const QString name = sourceIndex.sibling(sourceIndex.row(), 0).data(OV_DataDefinitionItem::FieldName).toString();
    const QModelIndex parent = sourceIndex.parent();
    const QString parentName =
        parent.isValid() ? parent.data(OV_DataDefinitionItem::FieldName).toString() : QStringLiteral("article");
    // values() lists the latest insert first; the first filed entry wins.
    const QList<ORVMapEntry> filed = m_mappedSources.values(name);
    for (auto it = filed.crbegin(); it != filed.crend(); ++it) {
        // The owner is the last name but one: {"article", "A"} gives "article", so this entry fits
        // an item directly below the article. Fewer than two names give an empty owner.
        const QStringList parents = it->parentDataDefs();
        const QString owner = parents.size() < 2 ? QString() : parents.at(parents.size() - 2);
        if (owner == parentName)
            return *it;
    }
    return ORVMapEntry();
}

// Names can repeat across definitions, so a filed name is only a first test and mappedEntry()
// decides by the parent. In column 1 an entry for export column 7 reads "(7)" and an unmapped one
// is blank; a name not filed keeps the source's own text.
QVariant OV_MapExportDataProxyModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const QModelIndex source = mapToSource(index);
    if (!source.isValid())
        return QVariant();
    const QString name = source.sibling(source.row(), 0).data(OV_DataDefinitionItem::FieldName).toString();
    const bool filed = m_mappedSources.contains(name);
    if (role == Qt::DecorationRole && index.column() == 0) {
        // Pixmaps need the GUI application (a console program has none).
        if (filed && qGuiApp && !mappedEntry(source).isUnmapped())
            return mappedIcon();
        return QSortFilterProxyModel::data(index, role);
    }
    if (role == Qt::DisplayRole && source.column() == 1 && filed) {
        const ORVMapEntry entry = mappedEntry(source);
        return entry.isUnmapped() ? QString() : QStringLiteral("(%1)").arg(entry.column());
    }
    return QSortFilterProxyModel::data(index, role);
}

QVariant OV_MapExportDataProxyModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    // The third argument is part of the translation lookup, including its trailing space, so it
    // has to stay in step with the translation files.
    if (section == 0)
        return QCoreApplication::translate("OV_MapExportDataProxyModel", "Source Field",
                                           "data definition tree viewheader ");
    if (section == 1)
        return QCoreApplication::translate("OV_MapExportDataProxyModel", "Columns in Export",
                                           "data definition tree viewheader ");
    return QVariant();
}
