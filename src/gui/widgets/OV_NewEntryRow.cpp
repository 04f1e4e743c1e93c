/*
 * Draws a clickable bar and puts it under an item view by wrapping both in a container that takes
 * the view's old place. Pointer and focus events run one animation of m_hoverProgress from 0 to 1,
 * and paintEvent() derives fill, accent bar, text colour and weight from it. Mouse and keyboard
 * both end in trigger(), which emits activated() before it scrolls the view. With a button
 * attached, an event filter copies the button's enabled state to the row.
 */
#include "gui/widgets/OV_NewEntryRow.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>

namespace {
const QColor ovNewEntryFillIdle(250, 251, 252);
const QColor ovNewEntryFillHovered(232, 242, 253);
const QColor ovNewEntryBorder(213, 217, 222);
const QColor ovNewEntryTextIdle(92, 102, 112);
const QColor ovNewEntryAccent(20, 101, 192);
constexpr qreal ovNewEntryRadius = 4;

// Expects t within 0..1 and truncates each channel: from 251 to 242 at t = 0.5 gives 246. Alpha is
// not blended.
QColor ovNewEntryBlend(const QColor &from, const QColor &to, qreal t)
{
    return QColor(int(from.red() + (to.red() - from.red()) * t), int(from.green() + (to.green() - from.green()) * t),
                  int(from.blue() + (to.blue() - from.blue()) * t));
}

// Replaces the widget in the layout or one nested in it; the item that held
// it, or null when no layout holds it.
QLayoutItem *ovNewEntryReplace(QLayout *layout, QWidget *from, QWidget *to)
{
    return layout ? layout->replaceWidget(from, to, Qt::FindChildrenRecursively) : nullptr;
}
} // namespace

// The animation finds hoverProgress by its property name, so the string must match the Q_PROPERTY.
// The fixed vertical policy keeps the row at the height of its size hint, leaving spare height to
// the view.
OV_NewEntryRow::OV_NewEntryRow(QWidget *parent)
    : QWidget(parent)
    , m_text(tr("+ New entry"))
    , m_animation(new QPropertyAnimation(this, "hoverProgress", this))
{
    setObjectName(QStringLiteral("ovNewEntryRow"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setToolTip(tr("Create a new entry"));
    m_animation->setDuration(120);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
}

OV_NewEntryRow::~OV_NewEntryRow() = default;

void OV_NewEntryRow::setText(const QString &text)
{
    m_text = text;
    updateGeometry();
    update();
}

// Called for each animation step. Adding 1 to both sides lets qFuzzyCompare, which is relative to
// its operands, work near 0.
void OV_NewEntryRow::setHoverProgress(double progress)
{
    if (qFuzzyCompare(progress + 1.0, m_hoverProgress + 1.0))
        return;
    m_hoverProgress = progress;
    update();
}

// paintEvent() insets the text by 16 px in all; the other 16 px leave room for the wider bold text
// of a hovered row.
QSize OV_NewEntryRow::sizeHint() const
{
    return QSize(fontMetrics().horizontalAdvance(m_text) + 32, minimumSizeHint().height());
}

QSize OV_NewEntryRow::minimumSizeHint() const
{
    // A font 14 px high gives the floor of 26, one 20 px high gives 30.
    return QSize(24, qMax(26, fontMetrics().height() + 10));
}

OV_NewEntryRow *OV_NewEntryRow::attach(QAbstractItemView *view, const QString &text)
{
    QWidget *parent = view ? view->parentWidget() : nullptr;
    if (!parent)
        return nullptr;
    auto *splitter = qobject_cast<QSplitter *>(parent);
    const int splitterIndex = splitter ? splitter->indexOf(view) : -1;
    // A splitter takes every new child as a pane: row and container are made
    // without a parent and placed below.
    QWidget *owner = splitter ? nullptr : parent;
    auto *row = new OV_NewEntryRow(owner);
    if (!text.isEmpty())
        row->setText(text);
    row->m_view = view;
    view->setProperty("ovHasNewEntryRow", true);
    // Style sheet rules that select on a dynamic property are matched when the widget is polished,
    // so the view must be polished again after the property is set.
    if (QStyle *style = view->style()) {
        style->unpolish(view);
        style->polish(view);
    }

    auto *container = new QWidget(owner);
    container->setObjectName(QStringLiteral("ovViewContainer_%1").arg(view->objectName()));
    // The container stands in for the view in the outer layout, so it has to stretch as the view
    // did.
    container->setSizePolicy(view->sizePolicy());
    auto *column = new QVBoxLayout(container);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    if (splitter && splitterIndex >= 0) {
        // Read before the swap and set again after it, so the panes keep their sizes.
        const QList<int> sizes = splitter->sizes();
        splitter->replaceWidget(splitterIndex, container);
        column->addWidget(view);
        column->addWidget(row);
        splitter->setSizes(sizes);
        // Leaving the splitter reparents the view, which hides it until it is shown explicitly.
        view->show();
        return row;
    }
    if (QLayoutItem *replaced = ovNewEntryReplace(parent->layout(), view, container)) {
        // The replaced item now belongs to this code; deleting it leaves the view itself alive.
        delete replaced;
        column->addWidget(view);
        column->addWidget(row);
        // A child added to a visible parent stays hidden until shown; under a hidden parent it
        // appears together with that parent.
        if (parent->isVisible())
            container->show();
        return row;
    }
    delete container;
    delete row;
    return nullptr;
}

OV_NewEntryRow *OV_NewEntryRow::attachWithButton(QAbstractItemView *view, QAbstractButton *button,
                                                 const QString &text)
{
    // A null button still leaves a working row, which then only emits activated().
    OV_NewEntryRow *row = attach(view, text);
    if (!row || !button)
        return row;
    connect(row, &OV_NewEntryRow::activated, button, &QAbstractButton::click);
    row->setEnabled(button->isEnabled());
    button->installEventFilter(row);
    // The row is the connection's context, so the lambda is dropped if the row goes first.
    connect(button, &QObject::destroyed, row, [row] { row->setEnabled(false); });
    return row;
}

// Only the attached button is given this filter, which is what the cast relies on. The event is
// passed on, so the button still handles it.
bool OV_NewEntryRow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::EnabledChange) {
        const bool enabled = static_cast<QWidget *>(watched)->isEnabled();
        setEnabled(enabled);
        // A disabled row paints no hover, but the stored progress would remain and could light up
        // again on enabling.
        if (!enabled)
            animateTo(0.0);
    }
    return QWidget::eventFilter(watched, event);
}

// Starts from the current progress, so a reversal does not jump: leaving at 0.4 fades from 0.4 to
// 0.
void OV_NewEntryRow::animateTo(double target)
{
    m_animation->stop();
    m_animation->setStartValue(m_hoverProgress);
    m_animation->setEndValue(target);
    m_animation->start();
}

// Directly connected slots finish before the scroll, so an entry they add is already counted in
// the view's end. The view is checked after the signal because a slot may have destroyed it.
void OV_NewEntryRow::trigger()
{
    if (!isEnabled())
        return;
    Q_EMIT activated();
    if (m_view)
        m_view->scrollToBottom();
}

void OV_NewEntryRow::enterEvent(QEnterEvent *event)
{
    if (isEnabled())
        animateTo(1.0);
    QWidget::enterEvent(event);
}

void OV_NewEntryRow::leaveEvent(QEvent *event)
{
    animateTo(0.0);
    QWidget::leaveEvent(event);
}

void OV_NewEntryRow::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    if (isEnabled())
        animateTo(1.0);
}

void OV_NewEntryRow::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    animateTo(0.0);
}

void OV_NewEntryRow::mousePressEvent(QMouseEvent *event)
{
    // Returning without the base class keeps the event accepted, so the matching release comes
    // here too.
    if (event->button() == Qt::LeftButton && isEnabled()) {
        m_pressed = true;
        update();
        return;
    }
    QWidget::mousePressEvent(event);
}

void OV_NewEntryRow::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressed) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // Cleared before trigger(), so a slot that runs its own event loop, such as a dialog, does not
    // leave the row drawn as pressed. A release outside the row cancels the click.
    m_pressed = false;
    update();
    if (rect().contains(event->position().toPoint()))
        trigger();
}

void OV_NewEntryRow::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        trigger();
        // The key stays accepted and does not travel on to a parent dialog, where Return could
        // press the default button.
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void OV_NewEntryRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards, so that the 1 px pen covers whole pixels.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // A press shows the full highlight at once, without waiting for the animation.
    const qreal t = m_pressed ? 1.0 : (isEnabled() ? m_hoverProgress : 0.0);
    const qreal k = ovNewEntryRadius;

    // Square corners at the top, where the row meets the view, and rounded ones at the bottom.
    QPainterPath body;
    body.moveTo(r.topLeft());
    body.lineTo(r.topRight());
    body.lineTo(r.right(), r.bottom() - k);
    body.quadTo(r.bottomRight(), QPointF(r.right() - k, r.bottom()));
    body.lineTo(r.left() + k, r.bottom());
    body.quadTo(r.bottomLeft(), QPointF(r.left(), r.bottom() - k));
    body.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(ovNewEntryBlend(ovNewEntryFillIdle, ovNewEntryFillHovered, t));
    painter.drawPath(body);

    // Left open at the top, so no line is drawn between the view and the row.
    QPainterPath border;
    border.moveTo(r.topLeft());
    border.lineTo(r.left(), r.bottom() - k);
    border.quadTo(r.bottomLeft(), QPointF(r.left() + k, r.bottom()));
    border.lineTo(r.right() - k, r.bottom());
    border.quadTo(r.bottomRight(), QPointF(r.right(), r.bottom() - k));
    border.lineTo(r.topRight());
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(ovNewEntryBorder, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawPath(border);

    if (t > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(ovNewEntryAccent);
        // The accent bar widens with t: 2 px at 0.5, 3 px at 1.
        painter.drawRect(QRectF(r.left() + 1, r.top() + 1, 1 + 2 * t, r.height() - 2));
    }

    const QColor textColour = isEnabled() ? ovNewEntryBlend(ovNewEntryTextIdle, ovNewEntryAccent, t)
                                          : ovNewEntryTextIdle.lighter(140);
    QFont f = font();
    // Weight cannot be blended, so it switches once past the halfway point.
    f.setBold(t > 0.5);
    painter.setFont(f);
    painter.setPen(textColour);
    painter.drawText(QRectF(rect()).adjusted(10, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter, m_text);

    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(ovNewEntryAccent, 1, Qt::DotLine));
        painter.drawPath(body);
    }
}
