#include "gui/editor/uikit/OV_TextEdit.h"

#include <QContextMenuEvent>
#include <QMenu>

#include <memory>

OV_TextEdit::OV_TextEdit(QWidget *parent)
    : QTextEdit(parent)
{
}

void OV_TextEdit::contextMenuEvent(QContextMenuEvent *event)
{
    std::unique_ptr<QMenu> menu(createStandardContextMenu(event->pos()));
    QAction *massChange = addMassChangeEntry(menu.get());
    const QHash<QAction *, int> actions = addActionEntries(menu.get());
    QAction *chosen = menu->exec(event->globalPos());
    if (!chosen)
        return;
    if (chosen == massChange)
        emit massDataChange(dataDefId(), parentDataDefId(), paramList(), toPlainText());
    else if (actions.contains(chosen))
        emit localActionEvent(dataDefId(), parentDataDefId(), paramList(), actions.value(chosen), this);
}
