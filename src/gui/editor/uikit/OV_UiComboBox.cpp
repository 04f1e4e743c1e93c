#include "gui/editor/uikit/OV_UiComboBox.h"

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>

#include <memory>

OV_UiComboBox::OV_UiComboBox(QWidget *parent)
    : QComboBox(parent)
{
}

QString OV_UiComboBox::massChangeValue()
{
    return QStringLiteral("OV_UiComboBox");
}

bool OV_UiComboBox::event(QEvent *event)
{
    if (event->type() == QEvent::Wheel && !hasFocus()) {
        event->ignore();
        return false;
    }
    return QComboBox::event(event);
}

void OV_UiComboBox::contextMenuEvent(QContextMenuEvent *event)
{
    std::unique_ptr<QMenu> menu(lineEdit() ? lineEdit()->createStandardContextMenu() : new QMenu);
    QAction *massChange = addMassChangeEntry(menu.get());
    QAction *chosen = menu->exec(event->globalPos());
    if (chosen && chosen == massChange)
        emit massDataChange(dataDefId(), parentDataDefId(), paramList(), massChangeValue());
}
