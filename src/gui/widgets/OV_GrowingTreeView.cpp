#include "gui/widgets/OV_GrowingTreeView.h"

#include "gui/widgets/OV_CachedTextDelegate.h"

#include <QAbstractItemModel>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QPainter>
#include <QPoint>

OV_GrowingTreeView::OV_GrowingTreeView(QWidget *parent)
    : OV_TreeVioew(parent)
{
    // Long lists repaint the same texts often: their layouts are kept.
    QAbstractItemDelegate *styled = itemDelegate();
    setItemDelegate(new OV_CachedTextDelegate(this));
    if (styled && styled->parent() == this)
        delete styled;
    m_layoutTimer.setObjectName(QStringLiteral("appendedLayoutTimer"));
    m_layoutTimer.setSingleShot(true);
    connect(&m_layoutTimer, &QTimer::timeout, this, &OV_GrowingTreeView::layoutPendingRowsSoon);
    m_keptLayoutTimer.setObjectName(QStringLiteral("keptLayoutTimer"));
    m_keptLayoutTimer.setSingleShot(true);
    connect(&m_keptLayoutTimer, &QTimer::timeout, this, [this] {
        if (m_keepShown)
            executeDelayedItemsLayout();
        // No layout was due after all: paint as usual.
        if (m_keepShown) {
            stopKeepingShownRows();
            viewport()->update();
        }
    });
    m_repaintTimer.setObjectName(QStringLiteral("repaintTimer"));
    m_repaintTimer.setSingleShot(true);
    connect(&m_repaintTimer, &QTimer::timeout, this, &OV_GrowingTreeView::repaintAfterKeptLayout);
}

void OV_GrowingTreeView::forgetLaidOutRows()
{
    m_layoutTimer.stop();
    m_pending = false;
    m_laidOutRows = 0;
    m_knownRows = 0;
    m_askedRows = 0;
}

void OV_GrowingTreeView::setModel(QAbstractItemModel *model)
{
    forgetLaidOutRows();
    stopKeepingShownRows();
    if (m_repaintTimer.isActive())
        repaintAfterKeptLayout();
    disconnect(m_layoutChanged);
    disconnect(m_modelReset);
    OV_TreeVioew::setModel(model);
    // After the view's own handlers, which ask for the relayout.
    if (model) {
        m_layoutChanged = connect(model, &QAbstractItemModel::layoutChanged, this,
                                  &OV_GrowingTreeView::keepShownRowsUntilLayout);
        m_modelReset = connect(model, &QAbstractItemModel::modelReset, this, &OV_GrowingTreeView::modelWasReset);
    }
}

void OV_GrowingTreeView::modelWasReset()
{
    forgetLaidOutRows();
    keepShownRowsUntilLayout();
}

void OV_GrowingTreeView::doItemsLayout()
{
    m_layoutTimer.stop();
    m_pending = false;
    // The relayout of kept rows repaints at the next turn: the viewport
    // takes no updates until then.
    if (m_keepShown) {
        viewport()->setAttribute(Qt::WA_UpdatesDisabled, true);
        m_repaintTimer.start(0);
    }
    stopKeepingShownRows();
    QElapsedTimer clock;
    clock.start();
    OV_TreeVioew::doItemsLayout();
    m_layoutMs = double(clock.nsecsElapsed()) / 1e6;
    m_laidOutRows = model() ? model()->rowCount(rootIndex()) : 0;
    m_knownRows = m_laidOutRows;
    m_askedRows = m_laidOutRows;
}

void OV_GrowingTreeView::layoutPendingRowsSoon()
{
    if (!m_pending || !model())
        return;
    QElapsedTimer clock;
    clock.start();
    const QModelIndex root = rootIndex();
    const int end = qMin(m_knownRows, model()->rowCount(root));
    for (int r = qMax(m_askedRows, m_laidOutRows); r < end; ++r) {
        model()->hasChildren(model()->index(r, 0, root));
        m_askedRows = r + 1;
        if ((r & 255) == 255 && m_askedRows < end && clock.elapsed() >= askAheadPortionMs) {
            m_layoutTimer.start(0);
            return;
        }
    }
    layoutPendingRows();
}

void OV_GrowingTreeView::repaintAfterKeptLayout()
{
    m_repaintTimer.stop();
    // The viewport takes updates when the view does, as it would have.
    QWidget *port = viewport();
    port->setAttribute(Qt::WA_UpdatesDisabled, !updatesEnabled());
    port->update();
}

void OV_GrowingTreeView::keepShownRowsUntilLayout()
{
    const QAbstractItemModel *shown = model();
    if (m_keepShown || !shown || !isVisible() || shown->rowCount(rootIndex()) < longLayoutRows
        || viewport()->size() != m_paintedSize)
        return;
    m_keepShown = true;
    QWidget *port = viewport();
    m_wasOpaque = port->testAttribute(Qt::WA_OpaquePaintEvent);
    port->setAttribute(Qt::WA_OpaquePaintEvent, true);
    m_keptLayoutTimer.start(0);
}

void OV_GrowingTreeView::stopKeepingShownRows()
{
    if (!m_keepShown)
        return;
    m_keepShown = false;
    m_keptLayoutTimer.stop();
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent, m_wasOpaque);
}

void OV_GrowingTreeView::showEvent(QShowEvent *event)
{
    OV_TreeVioew::showEvent(event);
    m_firstPaintDue = !m_paintedSize.isValid();
}

bool OV_GrowingTreeView::defersFirstPaint() const
{
    return m_firstPaintDue && model() && model()->rowCount(rootIndex()) > 0;
}

void OV_GrowingTreeView::paintEvent(QPaintEvent *event)
{
    QWidget *port = viewport();
    if (m_firstPaintDue) {
        const bool defer = defersFirstPaint();
        m_firstPaintDue = false;
        // Erased as the viewport would have been; the rows come next turn.
        if (defer) {
            QPainter(port).fillRect(event->rect(), port->palette().brush(port->backgroundRole()));
            m_repaintTimer.start(0);
            return;
        }
    }
    if (m_keepShown) {
        // The pixels painted before stay (the viewport is not erased).
        if (port->size() == m_paintedSize)
            return;
        // A new size shows what was never painted: lay out and paint now,
        // erasing as the viewport would have.
        stopKeepingShownRows();
        QPainter(port).fillRect(event->rect(), port->palette().brush(port->backgroundRole()));
    }
    OV_TreeVioew::paintEvent(event);
    m_paintedSize = port->size();
}

void OV_GrowingTreeView::layoutPendingRows()
{
    if (!m_pending)
        return;
    const bool shownStay = shownRowsEndAbove(m_laidOutRows - 1);
    // Asking for the shown rows runs a layout the view had posted.
    if (!m_pending)
        return;
    if (!shownStay) {
        doItemsLayout();
        return;
    }
    // The layout only adds rows below the shown ones: the viewport's
    // update it asks for would repaint the same rows.
    QWidget *port = viewport();
    const bool disabled = port->testAttribute(Qt::WA_UpdatesDisabled);
    port->setAttribute(Qt::WA_UpdatesDisabled, true);
    doItemsLayout();
    port->setAttribute(Qt::WA_UpdatesDisabled, disabled);
}

void OV_GrowingTreeView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (m_pending && topRowOf(index) >= m_laidOutRows)
        layoutPendingRows();
    OV_TreeVioew::scrollTo(index, hint);
}

QModelIndex OV_GrowingTreeView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    layoutPendingRows();
    return OV_TreeVioew::moveCursor(cursorAction, modifiers);
}

void OV_GrowingTreeView::rowsInserted(const QModelIndex &parent, int start, int end)
{
    if (!appendsBelowShownRows(parent, start, end)) {
        OV_TreeVioew::rowsInserted(parent, start, end);
        return;
    }
    // What QTreeView adds to this: a layout of every row and a repaint.
    QAbstractItemView::rowsInserted(parent, start, end);
    m_knownRows = end + 1;
    m_pending = true;
    if (m_knownRows - m_laidOutRows >= appendedRowsLimit)
        m_layoutTimer.start(0);
    else if (!m_layoutTimer.isActive())
        m_layoutTimer.start(qBound(appendedLayoutDelayMs, int(appendedLayoutDelayFactor * m_layoutMs),
                                   appendedLayoutDelayLimitMs));
}

bool OV_GrowingTreeView::appendsBelowShownRows(const QModelIndex &parent, int start, int end) const
{
    if (!model() || parent != rootIndex() || start == 0 || start != m_knownRows
        || end != model()->rowCount(parent) - 1)
        return false;
    const bool below = shownRowsEndAbove(m_laidOutRows - 1);
    // A layout the view had posted, run by the question, took the rows in.
    return below && start == m_knownRows;
}

bool OV_GrowingTreeView::shownRowsEndAbove(int topRow) const
{
    const QWidget *port = viewport();
    const QModelIndex bottom = indexAt(QPoint(0, port->height() - 1));
    const int shownTop = topRowOf(bottom);
    return shownTop >= 0 && shownTop < topRow;
}

int OV_GrowingTreeView::topRowOf(QModelIndex index) const
{
    if (!index.isValid())
        return -1;
    const QModelIndex root = rootIndex();
    while (index.parent() != root) {
        index = index.parent();
        if (!index.isValid())
            return -1;
    }
    return index.row();
}
