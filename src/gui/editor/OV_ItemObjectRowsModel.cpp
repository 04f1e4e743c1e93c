#include "gui/editor/OV_ItemObjectRowsModel.h"

OV_ItemObjectRowsModel::OV_ItemObjectRowsModel(QObject *parent)
    : OV_DynamicObjectModel(parent)
{
}

void OV_ItemObjectRowsModel::setItems(const QList<OrveloItem> &items)
{
    if (items.size() != rows.size()) {
        OV_DynamicObjectModel::setItems(items);
        return;
    }
    QList<OrveloItem> replaced;
    replaced.reserve(items.size());
    for (const OrveloItem &item : items)
        replaced.append(fromItem(item));
    rows = replaced;
    if (!rows.isEmpty() && columnCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(int(rows.size()) - 1, columnCount() - 1), {});
}

bool OV_ItemObjectRowsModel::runWrite(int row, const std::function<bool()> &write)
{
    // The row as it was (state included, which is written in place).
    OrveloItem before = rows.at(row);
    before.detach();
    const bool written = m_writer ? m_writer(write) : write();
    if (!written) {
        m_writeFailed = true;
        rows[row] = before;
    }
    return written;
}

bool OV_ItemObjectRowsModel::submitRow(int row)
{
    return runWrite(row, [this, row]() { return OV_DynamicObjectModel::submitRow(row); });
}

bool OV_ItemObjectRowsModel::deleteRow(int row)
{
    return runWrite(row, [this, row]() { return OV_DynamicObjectModel::deleteRow(row); });
}

bool OV_ItemObjectRowsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= rows.size())
        return false;
    // The edit itself is undone when its write fails.
    OrveloItem before = rows.at(index.row());
    before.detach();
    m_writeFailed = false;
    const bool changed = OV_DynamicObjectModel::setData(index, value, role);
    if (!m_writeFailed)
        return changed;
    m_writeFailed = false;
    rows[index.row()] = before;
    Q_EMIT dataChanged(this->index(index.row(), 0), this->index(index.row(), qMax(0, columnCount() - 1)), {});
    return false;
}

OV_ItemObjectFlagsModel::OV_ItemObjectFlagsModel(QObject *parent)
    : OV_UiFlagsModel(parent)
{
}

bool OV_ItemObjectFlagsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!m_writer || role != Qt::CheckStateRole)
        return OV_UiFlagsModel::setData(index, value, role);
    const bool written =
        m_writer([this, &index, &value, role]() { return OV_UiFlagsModel::setData(index, value, role); });
    if (!written) {
        beginResetModel();
        setCurrentArticleId(currentArticleId());
        endResetModel();
    }
    return written;
}
