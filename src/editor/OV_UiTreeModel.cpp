/*
 * Presents a tree of UI entries to Qt views and lets users edit it and rearrange it by drag and
 * drop. A drag serialises the selected entries to binary JSON; a drop decodes those bytes and
 * inserts the results under the target, so entries travel as data and not as shared handles. Since
 * moving is the only supported drop action, a Qt view removes the source rows itself once the drop
 * has succeeded.
 */
#include "editor/OV_UiTreeModel.h"

#include <QBinaryJson>
#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>

OV_UiTreeModel::OV_UiTreeModel(QObject *parent) : TreeModel<OV_UiEntry>(parent)
{
    setRootItem(OV_UiEntry::create());
    columnRoles = {OV_UiEntry::UiControlNameRole, OV_UiEntry::UiDescriptionRole};
}

OV_UiEntry OV_UiTreeModel::entry(const QModelIndex &index) const
{
    // An invalid index gives a null handle, not the root, so callers test isNull() or substitute
    // the root themselves.
    return index.isValid() ? node(index) : OV_UiEntry();
}

bool OV_UiTreeModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    OV_UiEntry e = entry(index);
    if (e.isNull() || !e.setValue(role, value))
        return false;
    // The whole row is announced, since a changed role may be shown in a column other than the
    // edited one.
    emit dataChanged(index.siblingAtColumn(0), index.siblingAtColumn(columnCount() - 1));
    return true;
}

QStringList OV_UiTreeModel::mimeTypes() const { return {MimeType}; }

QByteArray OV_UiTreeModel::encodeEntries(const QList<OV_UiEntry> &entries)
{
    return QBinaryJson::toBinaryData(QJsonDocument(OV_UiEntry::listToJson(entries)));
}

QList<OV_UiEntry> OV_UiTreeModel::decodeEntries(const QByteArray &bytes)
{
    // Bytes that fail Qt's validation give a null document, whose array is empty.
    return OV_UiEntry::listFromJson(QBinaryJson::fromBinaryData(bytes).array());
}

QMimeData *OV_UiTreeModel::mimeData(const QModelIndexList &indexes) const
{
    QList<OV_UiEntry> entries;
    for (const QModelIndex &index : indexes) {
        // A selected row contributes one index per column; keeping column 0 encodes it once.
        if (index.column() != 0)
            continue;
        const OV_UiEntry e = entry(index);
        if (!e.isNull())
            entries.append(e);
    }
    auto *data = new QMimeData;
    data->setData(MimeType, encodeEntries(entries));
    return data;
}

bool OV_UiTreeModel::canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                                     const QModelIndex &parent) const
{
    const bool result = TreeModel<OV_UiEntry>::canDropMimeData(data, action, row, column, parent);
    qDebug().noquote() << "OV_UiTreeModel::canDropMimeData result : " + QString::number(int(result));
    return result;
}

bool OV_UiTreeModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                                  const QModelIndex &parent)
{
    if (!data || !data->hasFormat(MimeType))
        return false;
    if (action == Qt::IgnoreAction)
        return true;
    // Column -1, which Qt passes for a drop directly on an item, gets through.
    if (column > 0)
        return false;
    const OV_UiEntry target = parent.isValid() ? entry(parent) : rootEntry();
    if (target.isNull())
        return false;
    const QList<OV_UiEntry> entries = decodeEntries(data->data(MimeType));
    // Row -1 inserts at the front, and a row past the end appends: with 3 children, row 7 becomes
    // 3, and two entries land at 3 and 4 in their encoded order.
    int position = row < 0 ? 0 : qMin(row, target.childCount());
    for (const OV_UiEntry &e : entries)
        insertItem(position++, parent, e);
    return true;
}

Qt::DropActions OV_UiTreeModel::supportedDropActions() const { return Qt::MoveAction; }

bool OV_UiTreeModel::insertRows(int row, int count, const QModelIndex &parent)
{
    if (count < 1 || (parent.isValid() && entry(parent).isNull()))
        return false;
    for (int i = 0; i < count; ++i)
        insertItem(row + i, parent, OV_UiEntry::create());
    return true;
}

bool OV_UiTreeModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (count < 1)
        return false;
    return TreeModel<OV_UiEntry>::removeRows(row, count, parent);
}

Qt::ItemFlags OV_UiTreeModel::flags(const QModelIndex &index) const
{
    // The invalid index stands for the empty area of the view; this flag permits drops at top
    // level.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled;
    switch (entry(index).controlType()) {
    case OV_UiEntry::Tab:
    case OV_UiEntry::GroupBox:
    case OV_UiEntry::TabWidget:
        f |= Qt::ItemIsDropEnabled;
        break;
    default:
        break;
    }
    return f;
}
