/*
 * Runs main-image choices and flag ticks through the installed writer, putting the shown rows back
 * when the write fails.
 */
#include "gui/editor/OV_ItemObjectRowsModel.h"

bool OV_ItemObjectMediaModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= rows.size() || !choosesMainImage(index, value, role))
        return OV_ItemObjectWritingModel::setData(index, value, role);
    // The rows as they were: the choice changes several of them.
    QList<Orvelo_Medien> before = rows;
    // Detached so that in-place edits of the live rows cannot reach these copies.
    for (Orvelo_Medien &row : before)
        row.detach();
    // Skips the direct base's one-row undo; submitRow calls made inside join this write through
    // m_writing.
    const bool written = runAsOneWrite([&]() { return OV_MediaObjectModel::setData(index, value, role); });
    if (!written) {
        beginResetModel();
        rows = before;
        endResetModel();
    }
    return written;
}

OV_ItemObjectFlagsModel::OV_ItemObjectFlagsModel(QObject *parent)
    : OV_UiFlagsModel(parent)
{
}

bool OV_ItemObjectFlagsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!m_writer || role != Qt::CheckStateRole)
        return OV_UiFlagsModel::setData(index, value, role);
    // The captures are references, so the writer must run this before it returns.
    const bool written =
        m_writer([this, &index, &value, role]() { return OV_UiFlagsModel::setData(index, value, role); });
    if (!written) {
        beginResetModel();
        setCurrentArticleId(currentArticleId());
        endResetModel();
    }
    return written;
}
