/*
 * Starts drags from the selection with the model's MIME data and an empty pixmap, and removes the
 * selected rows itself after a move. startDrag filters the selection, lets dragDefaultAction
 * choose the proposed action and passes both on to the virtual execDrag, whose result decides
 * about the removal.
 */
#include "gui/widgets/OV_TreeVioew.h"

#include <QDrag>
#include <QItemSelection>
#include <QMimeData>
#include <QPixmap>

OV_TreeVioew::OV_TreeVioew(QWidget *parent)
    : QTreeView(parent)
{
}

Qt::DropAction OV_TreeVioew::dragDefaultAction(Qt::DropActions supportedActions) const
{
    const Qt::DropAction preferred = defaultDropAction();
    if (preferred != Qt::IgnoreAction && supportedActions.testFlag(preferred))
        return preferred;
    if (supportedActions.testFlag(Qt::CopyAction) && dragDropMode() != QAbstractItemView::InternalMove)
        return Qt::CopyAction;
    return Qt::IgnoreAction;
}

void OV_TreeVioew::startDrag(Qt::DropActions supportedActions)
{
    QAbstractItemModel *source = model();
    if (!source || !selectionModel())
        return;
    QModelIndexList indexes = selectedIndexes();
    // Runs backwards so that removeAt does not shift the indexes still to be checked.
    for (qsizetype i = indexes.size() - 1; i >= 0; --i) {
        if (!source->flags(indexes.at(i)).testFlag(Qt::ItemIsDragEnabled))
            indexes.removeAt(i);
    }
    if (indexes.isEmpty())
        return;
    QMimeData *data = source->mimeData(indexes);
    if (!data)
        return;

    auto *drag = new QDrag(this);
    drag->setPixmap(QPixmap());
    drag->setMimeData(data);
    drag->setHotSpot(QPoint(horizontalOffset(), verticalOffset()));
    if (execDrag(drag, supportedActions, dragDefaultAction(supportedActions)) != Qt::MoveAction)
        return;
    // The ranges hold persistent indexes: each follows the removals before it.
    const QItemSelection selection = selectionModel()->selection();
    // A range over rows 2 to 4 is removed as 3 rows from row 2 under its own parent. A range whose
    // rows went with an earlier removal is invalid and passed over.
    for (const QItemSelectionRange &range : selection) {
        if (range.isValid())
            source->removeRows(range.top(), range.bottom() - range.top() + 1, range.parent());
    }
}

Qt::DropAction OV_TreeVioew::execDrag(QDrag *drag, Qt::DropActions supportedActions,
                                      Qt::DropAction defaultAction)
{
    return drag->exec(supportedActions, defaultAction);
}
