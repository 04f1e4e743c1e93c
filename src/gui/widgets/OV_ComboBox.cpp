/*
 * Ignores each wheel event, so Qt passes it to the parent.
 */
#include "gui/widgets/OV_ComboBox.h"

#include <QWheelEvent>

OV_ComboBox::OV_ComboBox(QWidget *parent)
    : QComboBox(parent)
{
}

void OV_ComboBox::wheelEvent(QWheelEvent *event)
{
    event->ignore();
}
