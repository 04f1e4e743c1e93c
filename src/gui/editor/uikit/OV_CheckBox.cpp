/*
 * Adds a marking frame and a mass change menu to QCheckBox. setMarked stores the flag and requests
 * a repaint; paintEvent lets the base class draw first, then lays the frame over the indicator.
 * The context menu sends the field's ids with the check state as text.
 */
#include "gui/editor/uikit/OV_CheckBox.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QPen>
#include <QStyleOptionButton>

#include <memory>

OV_CheckBox::OV_CheckBox(QWidget *parent)
    : QCheckBox(parent)
{
}

void OV_CheckBox::setMarked(bool on)
{
    m_marked = on;
    update(rect().adjusted(-2, -2, 4, 4));
}

QString OV_CheckBox::massChangeValue() const
{
    switch (checkState()) {
    case Qt::Checked:
        return QStringLiteral("1");
    case Qt::PartiallyChecked:
        return QStringLiteral("2");
    default:
        return QStringLiteral("0");
    }
}

QRect OV_CheckBox::indicatorRect() const
{
    // The option carries the widget's current state, so the frame follows wherever the active
    // style places the indicator.
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
}

void OV_CheckBox::paintEvent(QPaintEvent *event)
{
    QCheckBox::paintEvent(event);
    if (!m_marked)
        return;
    QPainter painter(this);
    painter.setPen(QPen(QBrush(Qt::black), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawRect(indicatorRect());
}

void OV_CheckBox::contextMenuEvent(QContextMenuEvent *event)
{
    auto menu = std::make_unique<QMenu>();
    QAction *massChange = addMassChangeEntry(menu.get());
    QAction *chosen = menu->exec(event->globalPos());
    // chosen is null when the menu closes without a choice; nothing is emitted then.
    if (chosen && chosen == massChange)
        emit massDataChange(dataDefId(), parentDataDefId(), paramList(), massChangeValue());
}
