/*
 * Extends the standard context menu of a line edit with a mass change entry and action entries,
 * then reports the chosen one by signal.
 */
#include "gui/editor/uikit/OV_LineEdit.h"

#include <QContextMenuEvent>
#include <QMenu>

#include <memory>

OV_LineEdit::OV_LineEdit(QWidget *parent)
    : QLineEdit(parent)
{
}

void OV_LineEdit::contextMenuEvent(QContextMenuEvent *event)
{
    // The caller owns this menu, so it must be deleted here on each return path.
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    QAction *massChange = addMassChangeEntry(menu.get());
    const QHash<QAction *, int> actions = addActionEntries(menu.get());
    QAction *chosen = menu->exec(event->globalPos());
    if (!chosen)
        return;
    if (chosen == massChange)
        emit massDataChange(dataDefId(), parentDataDefId(), paramList(), text());
    else if (actions.contains(chosen))
        emit localActionEvent(dataDefId(), parentDataDefId(), paramList(), actions.value(chosen), this);
}
