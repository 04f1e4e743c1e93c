#include "gui/editor/uikit/OV_FormScrollArea.h"

#include <QRect>
#include <QScrollBar>

#include <algorithm>

namespace {

// Room kept between a field scrolled to and the view's edge.
constexpr int edgeMargin = 12;

// The scroll value along one direction that shows the part [first, last]
// of the page in a view of the given size: unchanged when it shows; a part
// longer than the view shows from its start.
int valueShowing(const QScrollBar &bar, int first, int last, int size)
{
    const int current = bar.value();
    if (first >= current && last < current + size)
        return current;
    const bool fromStart = first < current || last - first + 1 + 2 * edgeMargin > size;
    const int wanted = fromStart ? first - edgeMargin : last + 1 + edgeMargin - size;
    return std::clamp(wanted, bar.minimum(), bar.maximum());
}

} // namespace

OV_FormScrollArea::OV_FormScrollArea(QWidget *parent)
    : QScrollArea(parent)
{
}

bool OV_FormScrollArea::focusNextPrevChild(bool next)
{
    // QWidget's step, without QScrollArea's ensureWidgetVisible.
    if (!QWidget::focusNextPrevChild(next))
        return false;
    if (QWidget *focused = focusWidget())
        showField(focused);
    return true;
}

void OV_FormScrollArea::showField(QWidget *field)
{
    QWidget *page = widget();
    if (!page || !field || !page->isAncestorOf(field))
        return;
    const QRect area(field->mapTo(page, QPoint(0, 0)), field->size());
    const QSize view = viewport()->size();
    QScrollBar *vertical = verticalScrollBar();
    vertical->setValue(valueShowing(*vertical, area.top(), area.bottom(), view.height()));
    QScrollBar *horizontal = horizontalScrollBar();
    const int left = horizontal->value();
    if (area.right() < left || area.left() >= left + view.width())
        horizontal->setValue(valueShowing(*horizontal, area.left(), area.right(), view.width()));
}
