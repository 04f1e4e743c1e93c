/*
 * Draws a push button over the right end of a cell and turns mouse events into clicks. Painting
 * and hit testing both rely on buttonRect, so they agree on where the button is. A press records
 * its row and column, which makes paint draw the button sunken; the release clears the row and
 * emits clicked with the recorded position.
 */
#include "gui/delegates/OV_ButtonDelegate.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>

namespace {

// One Fusion style for every button cell, so they look alike under any style.
QStyle *buttonStyle()
{
    // Created once on first use and owned by the application object. Without a Fusion style the
    // application's own is used.
    static QStyle *style = [] {
        QStyle *s = QStyleFactory::create(QStringLiteral("Fusion"));
        if (s)
            s->setParent(qApp);
        return s;
    }();
    return style ? style : QApplication::style();
}

} // namespace

OV_ButtonDelegate::OV_ButtonDelegate(QObject *parent)
    : QItemDelegate(parent)
{
}

// For a cell at left 100, top 10, 200 wide and 30 high, the button starts at 238, 12 and measures
// 60 by 25.
QRect OV_ButtonDelegate::buttonRect(const QRect &cell) const
{
    return QRect(cell.left() + cell.width() - buttonWidth - 2, cell.top() + 2, buttonWidth,
                 cell.bottom() - cell.top() - 4);
}

bool OV_ButtonDelegate::insideButtonColumns(int x, const QRect &cell) const
{
    const int left = buttonRect(cell).left();
    return x > left && x < left + buttonWidth;
}

void OV_ButtonDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The cell's normal content goes first, so that the button lies on top of it.
    QItemDelegate::paint(painter, option, index);

    QStyleOptionButton button;
    button.rect = buttonRect(option.rect);
    if (!iconPath.isEmpty() && QFile::exists(iconPath)) {
        button.icon = QIcon(iconPath);
        button.iconSize = QSize(16, 16);
    } else {
        button.text = buttonText;
    }
    button.state = QStyle::State_Enabled;
    if (m_pressedRow == index.row())
        button.state |= QStyle::State_Sunken;
    buttonStyle()->drawControl(QStyle::CE_PushButton, &button, painter);
}

bool OV_ButtonDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                    const QModelIndex &index)
{
    const QRect &cell = option.rect;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
        // Returning false leaves events beside the button to the view, such as for selecting the
        // row.
        if (!insideButtonColumns(pos.x(), cell))
            return false;
        if (pos.y() <= cell.top() + 2 || pos.y() >= cell.bottom() - 2)
            return true;
        // Mouse moves arrive in quick succession; only the first one on a row needs a repaint.
        if (index.row() == m_pressedRow)
            return true;
        m_pressedRow = index.row();
        m_pressedColumn = index.column();
        // No data has changed; the signal makes views repaint the cell, now with the pressed row
        // set.
        emit model->dataChanged(index, index, {});
        return true;
    }
    case QEvent::MouseButtonRelease: {
        // Copied because the row is reset before clicked is emitted.
        const int row = m_pressedRow;
        const int column = m_pressedColumn;
        // Done before the position is tested, so a button also comes up again when the mouse is
        // released elsewhere.
        if (m_pressedRow != -1) {
            const QModelIndex pressed = model->index(m_pressedRow, m_pressedColumn);
            m_pressedRow = -1;
            emit model->dataChanged(pressed, pressed, {});
        }
        const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
        if (!insideButtonColumns(pos.x(), cell))
            return false;
        // A release without a press on a button (the press was outside, or
        // in another view) clicks nothing: row -1 is no row of the owner.
        if (row != -1 && pos.y() > cell.top() + 2 && pos.y() < cell.bottom() - 2)
            emit clicked(row, column);
        return true;
    }
    default:
        return false;
    }
}
