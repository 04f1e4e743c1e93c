#include "datadefadmin/OV_MapExportDataProxyModel.h"

#include "core/QtCompat.h"
#include "datadefadmin/OV_DataDefinitionItem.h"

#include <QDataStream>
#include <QIODevice>
#include <QHash>
#include <QMimeData>
#include <QSet>

const QString OV_MapExportDataProxyModel::MimeType = QStringLiteral("ovDataType");

OV_MapExportDataProxyModel::OV_MapExportDataProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    setRecursiveFilteringEnabled(true);
    setFilterCaseSensitivity(Qt::CaseInsensitive);
}

void OV_MapExportDataProxyModel::setFilterText(const QString &pattern)
{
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
