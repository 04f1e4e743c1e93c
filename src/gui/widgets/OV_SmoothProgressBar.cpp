/*
 * Paints a progress bar whose fill glides to each new value and carries a moving highlight while
 * work is under way. valueChanged starts an animation of displayValue, and paintEvent() sizes the
 * fill from that value, not from value(). A timer advances m_shimmerPhase, which places both the
 * highlight and the band of an indeterminate bar; updateShimmerTimer() has to run whenever
 * visibility, busy state or value changes. replace() swaps an existing bar for one of these in
 * place.
 */
#include "gui/widgets/OV_SmoothProgressBar.h"

#include "gui/OV_GuiConstants.h"

#include <QLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPropertyAnimation>
#include <QSplitter>
#include <QTimer>

#include <algorithm>

namespace {

// Replaces `from` by `to` in `layout` or one of its nested layouts.
bool replaceInLayout(QLayout *layout, QWidget *from, QWidget *to)
{
    // The returned item belongs to the caller; deleting it does not delete the `from` widget.
    if (QLayoutItem *old = layout->replaceWidget(from, to, Qt::FindChildrenRecursively)) {
        delete old;
        return true;
    }
    return false;
}

} // namespace

OV_SmoothProgressBar::OV_SmoothProgressBar(QWidget *parent)
    : QProgressBar(parent)
{
    setTextVisible(true);
    setAlignment(Qt::AlignCenter);
    setMinimumHeight(16);

    m_valueAnimation = new QPropertyAnimation(this, QByteArrayLiteral("displayValue"), this);
    m_valueAnimation->setEasingCurve(QEasingCurve::OutCubic);

    m_shimmerTimer = new QTimer(this);
    // About 30 ticks a second; at 0.02 of the phase per tick one sweep takes 50 ticks, roughly
    // 1.65 s.
    m_shimmerTimer->setInterval(33);
    connect(m_shimmerTimer, &QTimer::timeout, this, &OV_SmoothProgressBar::onShimmerTick);

    connect(this, &QProgressBar::valueChanged, this, &OV_SmoothProgressBar::onValueChanged);
    m_displayValue = value();
}

// The 1 added to both sides keeps the relative comparison usable at 0. Equal values skip the
// repaint.
void OV_SmoothProgressBar::setDisplayValue(double v)
{
    if (qFuzzyCompare(m_displayValue + 1, v + 1))
        return;
    m_displayValue = v;
    update();
}

void OV_SmoothProgressBar::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    updateShimmerTimer();
    update();
}

// With a range of 0..100, a drop from 80 to 0 jumps, while one from 80 to 40 animates backwards,
// since 40 is above the minimum. A duration of 0 or less turns animation off.
void OV_SmoothProgressBar::onValueChanged(int nValue)
{
    if (m_animationDuration <= 0) {
        setDisplayValue(nValue);
    } else if (nValue < m_displayValue - 1 && nValue <= minimum()) {
        // A reset: jump instead of running backwards.
        m_valueAnimation->stop();
        setDisplayValue(nValue);
    } else {
        m_valueAnimation->stop();
        m_valueAnimation->setDuration(m_animationDuration);
        // Starting from what is shown now lets quick updates follow each other without a jump.
        m_valueAnimation->setStartValue(m_displayValue);
        m_valueAnimation->setEndValue(double(nValue));
        m_valueAnimation->start();
    }
    updateShimmerTimer();
}

void OV_SmoothProgressBar::onShimmerTick()
{
    m_shimmerPhase += 0.02;
    if (m_shimmerPhase > 1.0)
        m_shimmerPhase -= 1.0;
    update();
}

bool OV_SmoothProgressBar::isIndeterminate() const
{
    // A range of 0..0 is Qt's own way of marking a bar as busy.
    return m_busy || (minimum() == 0 && maximum() == 0);
}

// Both bounds are strict: in 0..100 the values 1 to 99 shimmer, while an idle or finished bar
// costs no repaints.
void OV_SmoothProgressBar::updateShimmerTimer()
{
    const bool inProgress = minimum() < maximum() && value() > minimum() && value() < maximum();
    const bool run = isVisible() && (isIndeterminate() || inProgress);
    if (run && !m_shimmerTimer->isActive())
        m_shimmerTimer->start();
    else if (!run && m_shimmerTimer->isActive())
        m_shimmerTimer->stop();
}

void OV_SmoothProgressBar::showEvent(QShowEvent *event)
{
    QProgressBar::showEvent(event);
    // Value changes while hidden do not start the timer, so the state is worked out again here.
    updateShimmerTimer();
}

void OV_SmoothProgressBar::hideEvent(QHideEvent *event)
{
    QProgressBar::hideEvent(event);
    // Stopped directly, because minimising the window sends a hide event while isVisible() stays
    // true.
    m_shimmerTimer->stop();
}

void OV_SmoothProgressBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);

    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = std::min<qreal>(4.0, r.height() / 2.0);

    QPainterPath groove;
    groove.addRoundedRect(r, radius, radius);
    p.setPen(QPen(progressGrooveBorderColor, 1));
    p.setBrush(isEnabled() ? progressGrooveColor : progressGrooveColor.lighter(103));
    p.drawPath(groove);

    p.save();
    // Clipping to the groove keeps a narrow chunk or a moving band inside the rounded corners; the
    // restore lifts it before the text is drawn.
    p.setClipPath(groove);

    const bool indeterminate = isIndeterminate();
    QRectF chunk;
    if (indeterminate) {
        const qreal band = std::max<qreal>(0.25 * r.width(), 40.0);
        // The band enters from outside the left edge and leaves past the right one. For a width of
        // 200 the band is 50; phase 0 puts it at -50, 0.5 at 75 and 1 at 200.
        chunk = QRectF(r.left() + (r.width() + band) * m_shimmerPhase - band, r.top(), band, r.height());
    } else {
        const double span = double(maximum()) - minimum();
        // In a range of 20..70 a value of 30 fills 0.2. The clamp also covers a reset bar, whose
        // value lies below the minimum, and an empty span fills nothing.
        const double fraction = span > 0 ? std::clamp((m_displayValue - minimum()) / span, 0.0, 1.0) : 0.0;
        chunk = QRectF(r.left(), r.top(), r.width() * fraction, r.height());
    }

    if (chunk.width() > 0) {
        QLinearGradient fill(chunk.topLeft(), chunk.bottomLeft());
        fill.setColorAt(0, progressChunkTopColor);
        fill.setColorAt(1, progressChunkBottomColor);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(chunk, radius, radius);

        // An indeterminate band already moves, so only a partly filled chunk gets the highlight.
        if (m_shimmerTimer->isActive() && !indeterminate) {
            const qreal band = std::max<qreal>(chunk.width() / 3.0, 30.0);
            const QRectF highlight(chunk.left() + (chunk.width() + band) * m_shimmerPhase - band,
                                   chunk.top(), band, chunk.height());
            QLinearGradient shine(highlight.topLeft(), highlight.topRight());
            shine.setColorAt(0, QColor(255, 255, 255, 0));
            shine.setColorAt(0.5, QColor(255, 255, 255, 70));
            shine.setColorAt(1, QColor(255, 255, 255, 0));
            // The highlight starts and ends outside the chunk, so only the shared part is filled.
            p.fillRect(highlight.intersected(chunk), shine);
        }
    }
    p.restore();

    if (!isTextVisible())
        return;
    QString label = text();
    // A percentage means nothing here: a format with %p gives no label, while fixed text such as
    // "Loading" is still drawn.
    if (indeterminate)
        label = format().contains(QLatin1String("%p")) ? QString() : format();
    if (label.isEmpty())
        return;
    p.setPen(progressTextColor);
    p.drawText(rect(), Qt::AlignCenter, label);
    // The same text is drawn again in the other colour, clipped to the chunk, so the colour
    // changes exactly at the chunk's edge, even within a letter.
    if (chunk.width() > 0) {
        p.setClipRect(chunk.toRect());
        p.setPen(progressTextOnChunkColor);
        p.drawText(rect(), Qt::AlignCenter, label);
    }
}

// The old bar is given up for deletion, so callers must go on with the returned pointer;
// connections to the old bar are not carried over. A bar that is already of this type comes back
// unchanged.
OV_SmoothProgressBar *OV_SmoothProgressBar::replace(QProgressBar *bar)
{
    if (!bar)
        return nullptr;
    if (auto *smooth = qobject_cast<OV_SmoothProgressBar *>(bar))
        return smooth;

    QWidget *parent = bar->parentWidget();
    auto *splitter = qobject_cast<QSplitter *>(parent);
    // A splitter appends every new child: the bar joins it through replaceWidget.
    auto *smooth = new OV_SmoothProgressBar(splitter ? nullptr : parent);
    smooth->setObjectName(bar->objectName());
    // The range comes first, because QProgressBar ignores a value outside its current range.
    smooth->setRange(bar->minimum(), bar->maximum());
    smooth->setValue(bar->value());
    // setValue() may have started an animation through valueChanged; the new bar should appear at
    // the old level at once.
    smooth->m_valueAnimation->stop();
    smooth->setDisplayValue(bar->value());
    smooth->setFormat(bar->format());
    smooth->setTextVisible(bar->isTextVisible());
    smooth->setOrientation(bar->orientation());
    smooth->setInvertedAppearance(bar->invertedAppearance());
    smooth->setSizePolicy(bar->sizePolicy());
    smooth->setMinimumSize(bar->minimumSize());
    smooth->setMaximumSize(bar->maximumSize());
    smooth->setToolTip(bar->toolTip());

    if (splitter) {
        const int index = splitter->indexOf(bar);
        if (index >= 0)
            splitter->replaceWidget(index, smooth);
        else
            smooth->setParent(splitter);
    } else if (!parent || !parent->layout() || !replaceInLayout(parent->layout(), bar, smooth)) {
        // Without a layout nothing will position the new bar, so it takes the old geometry.
        smooth->setGeometry(bar->geometry());
    }

    // Visible and enabled as the bar itself is set, not as its parent is now
    // (a form not shown yet would leave the new bar hidden for good).
    smooth->setVisible(parent ? bar->isVisibleTo(parent) : bar->isVisible());
    smooth->setEnabled(parent ? bar->isEnabledTo(parent) : bar->isEnabled());

    bar->hide();
    // Detached at once, so the parent no longer has two bars, while deletion waits for the event
    // loop.
    bar->setParent(nullptr);
    bar->deleteLater();
    return smooth;
}
