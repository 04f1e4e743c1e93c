#pragma once

#include <QTreeView>

class QDrag;

// A tree view whose drags carry the model's MIME data and no drag image.
// Everything else is QTreeView's.
class OV_TreeVioew : public QTreeView
{
public:
    explicit OV_TreeVioew(QWidget *parent = nullptr);

    // The default action of a drag from this view: defaultDropAction() when
    // set and supported, else a copy when supported outside InternalMove,
    // else none.
    Qt::DropAction dragDefaultAction(Qt::DropActions supportedActions) const;

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    // Runs the drag; the result decides whether the dragged rows are removed.
    virtual Qt::DropAction execDrag(QDrag *drag, Qt::DropActions supportedActions,
                                    Qt::DropAction defaultAction);
};
