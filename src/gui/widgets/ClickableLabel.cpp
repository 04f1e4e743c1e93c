#include "gui/widgets/ClickableLabel.h"

#include <QMouseEvent>

ClickableLabel::ClickableLabel(QWidget *parent)
    : QLabel(parent)
{
}

void ClickableLabel::mousePressEvent(QMouseEvent *event)
{
    // Any button; the press is not handed on to QLabel (no text selection).
    event->accept();
    emit clicked();
}
