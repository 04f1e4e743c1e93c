/*
 * Reacts to widgets being shown anywhere in the application: windows fade in, tab and stack pages
 * fade when they become current, item views and combo boxes get common settings, and combo popups
 * are widened to their items. One event filter on the application receives the Show events and
 * passes them to the helpers. Because a widget can be shown many times, marks stored on it as
 * dynamic properties keep this setup from being repeated; only the popup width is worked out
 * afresh on each show.
 */
#include "gui/OV_GlobalAnimationFilter.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHeaderView>
#include <QLayout>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>

#include <algorithm>

namespace {

constexpr int windowFadeMs = 150;
constexpr int pageFadeMs = 160;

const char *const fadeInStarted = "ovFadeInStarted";
const char *const comboFitted = "ovComboFitted";
const char *const pageAnimationConnected = "ovPageAnimationConnected";
const char *const viewPolished = "ovViewPolished";

// Sets the one-shot mark `name` on `o`; false when it was set already.
bool markOnce(QObject *o, const char *name)
{
    // A property that was never set reads as an invalid QVariant, which toBool turns into false.
    if (o->property(name).toBool())
        return false;
    o->setProperty(name, true);
    return true;
}

// `w` itself if it is a T, then every T below it.
template<typename T>
QList<T *> selfAndDescendants(QWidget *w)
{
    QList<T *> found;
    if (auto *self = qobject_cast<T *>(w))
        found << self;
    found << w->findChildren<T *>();
    return found;
}

// A graphics effect paints its widget through an offscreen image, which OpenGL-backed widgets do
// not support. They are recognised by class name, so their Qt modules need not be included here.
bool holdsGlWidget(QWidget *p)
{
    const auto isGl = [](const QWidget *w) {
        return w->inherits("QOpenGLWidget") || w->inherits("QQuickWidget");
    };
    if (isGl(p))
        return true;
    const auto children = p->findChildren<QWidget *>();
    return std::any_of(children.cbegin(), children.cend(), isGl);
}

void fadeInPage(QWidget *p, int durationMs)
{
    // The page is null when the current index is -1. A page that already has an effect is skipped,
    // since setting another would delete it; this also covers a fade still running.
    if (!p || durationMs <= 0 || holdsGlWidget(p) || p->graphicsEffect())
        return;
    auto *effect = new QGraphicsOpacityEffect(p);
    effect->setOpacity(0.0);
    p->setGraphicsEffect(effect);
    auto *animation = new QPropertyAnimation(effect, QByteArrayLiteral("opacity"), effect);
    animation->setDuration(durationMs);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    // Removed after the animation has returned: removing deletes both.
    QPointer<QGraphicsOpacityEffect> guard(effect);
    // The effect is taken off only if it is still the page's current one; the guard turns null if
    // it was deleted meanwhile. With the page as context, the call is dropped when the page is
    // destroyed first.
    QObject::connect(animation, &QAbstractAnimation::finished, p, [p, guard] {
        if (guard && p->graphicsEffect() == guard)
            p->setGraphicsEffect(nullptr);
    }, Qt::QueuedConnection);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void fadeInWindow(QWidget *w)
{
    // A window set to 0.9 beforehand fades from 0 to 0.9; one at 0 fades to 1.0 so that it does
    // not stay invisible.
    const double target = w->windowOpacity() > 0 ? w->windowOpacity() : 1.0;
    w->setWindowOpacity(0.0);
    auto *animation = new QPropertyAnimation(w, QByteArrayLiteral("windowOpacity"), w);
    animation->setDuration(windowFadeMs);
    animation->setStartValue(0.0);
    animation->setEndValue(target);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

bool fadesIn(const QWidget *w)
{
    if (!w->isWindow())
        return false;
    switch (w->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Desktop:
        return false;
    default:
        break;
    }
    return !w->inherits("QSplashScreen") && !w->inherits("QMenu");
}

// Runs again on later shows to catch tab widgets and stacks added since. The mark prevents a
// second connection to the same signal.
void connectPageFades(QWidget *w)
{
    for (QTabWidget *tabs : selfAndDescendants<QTabWidget>(w)) {
        if (!markOnce(tabs, pageAnimationConnected))
            continue;
        QObject::connect(tabs, &QTabWidget::currentChanged, tabs,
                         [tabs](int index) { fadeInPage(tabs->widget(index), pageFadeMs); });
    }
    for (QStackedWidget *stack : selfAndDescendants<QStackedWidget>(w)) {
        if (!markOnce(stack, pageAnimationConnected))
            continue;
        if (qobject_cast<QTabWidget *>(stack->parentWidget()))
            continue; // the tab widget fades its pages
        QObject::connect(stack, &QStackedWidget::currentChanged, stack,
                         [stack](int index) { fadeInPage(stack->widget(index), pageFadeMs); });
    }
}

// Since a view is marked, settings the program changes on it after the first show are kept when
// the window is shown again.
void polishViews(QWidget *window)
{
    for (QAbstractItemView *view : selfAndDescendants<QAbstractItemView>(window)) {
        if (!markOnce(view, viewPolished))
            continue;
        view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        const int lineHeight = view->fontMetrics().height();
        if (auto *tree = qobject_cast<QTreeView *>(view)) {
            tree->setAnimated(true);
            // The tree then takes one row's height for all rows and need not measure each.
            tree->setUniformRowHeights(true);
            tree->doItemsLayout();
            if (tree->header())
                tree->header()->setStretchLastSection(true);
        } else if (auto *table = qobject_cast<QTableView *>(view)) {
            if (table->horizontalHeader())
                table->horizontalHeader()->setStretchLastSection(true);
            // A font height of 16 pixels gives rows of 26.
            if (table->verticalHeader())
                table->verticalHeader()->setDefaultSectionSize(lineHeight + 10);
        }
    }
}

// The item of `layout` or one of its nested layouts that holds `w`, depth
// first in item order.
QLayoutItem *findItem(QLayout *layout, const QWidget *w)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == w)
            return item;
        if (QLayout *nested = item->layout()) {
            if (QLayoutItem *found = findItem(nested, w))
                return found;
        }
    }
    return nullptr;
}

void fitCombo(QComboBox *c)
{
    // Marked before the early returns, so a combo box that is left alone is not examined again
    // either.
    c->setProperty(comboFitted, true);
    QWidget *parent = c->parentWidget();
    // A view's editor is a child of its viewport, so the view is the grandparent.
    if (parent && qobject_cast<QAbstractItemView *>(parent->parentWidget()))
        return; // an editor inside a view
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    QSizePolicy policy = c->sizePolicy();
    // With AdjustToContents the size hint follows the items, and Fixed makes the layout keep to
    // that width.
    policy.setHorizontalPolicy(QSizePolicy::Fixed);
    c->setSizePolicy(policy);
    if (!parent || !parent->layout())
        return;
    QLayoutItem *item = findItem(parent->layout(), c);
    // A horizontal alignment already chosen is kept. Otherwise left is added to any vertical
    // alignment, so the combo box does not float in a wider cell.
    if (item && !(item->alignment() & Qt::AlignHorizontal_Mask)) {
        item->setAlignment(item->alignment() | Qt::AlignLeft);
        parent->layout()->invalidate();
    }
}

void widenPopup(QWidget *frame)
{
    auto *combo = qobject_cast<QComboBox *>(frame->parentWidget());
    auto *list = frame->findChild<QAbstractItemView *>();
    if (!combo || !list || !list->model() || !list->viewport())
        return;
    const QAbstractItemModel *model = list->model();
    const QModelIndex root = combo->rootModelIndex();
    const QFontMetrics metrics(list->font());
    int widest = 0;
    for (int row = 0; row < model->rowCount(root); ++row) {
        const QModelIndex index = model->index(row, combo->modelColumn(), root);
        int width = metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString());
        if (index.data(Qt::DecorationRole).isValid())
            width += combo->iconSize().width() + 6;
        widest = std::max({widest, width + 29, list->sizeHintForIndex(index).width()});
    }
    // The frame's width beyond the viewport is kept: frame 102, viewport 100 and widest row 140
    // give 142. A popup already wide enough is left as it is.
    const int target = frame->width() + widest - list->viewport()->width();
    if (target <= frame->width())
        return;
    QRect geometry = frame->geometry();
    geometry.setWidth(target);
    if (QScreen *screen = frame->screen()) {
        const QRect available = screen->availableGeometry();
        // The popup is moved left first if it passes the right screen edge. If that pushes it past
        // the left edge, it is wider than the screen and is cut to the available width.
        if (geometry.right() > available.right())
            geometry.moveRight(available.right());
        if (geometry.left() < available.left()) {
            geometry.moveLeft(available.left());
            geometry.setRight(available.right());
        }
    }
    frame->setGeometry(geometry);
}

class OV_GlobalAnimationFilter : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter sees the events of the application's objects, so the cheap type test comes
        // first. The event is not consumed, and the widget still handles it.
        if (event->type() == QEvent::Show && watched->isWidgetType())
            onShow(static_cast<QWidget *>(watched));
        return QObject::eventFilter(watched, event);
    }

private:
    static void onShow(QWidget *w)
    {
        // The popup's container is a private Qt class and can be recognised only by name.
        if (w->inherits("QComboBoxPrivateContainer")) {
            widenPopup(w);
            return;
        }
        if (auto *combo = qobject_cast<QComboBox *>(w)) {
            if (!combo->property(comboFitted).toBool())
                fitCombo(combo);
            return;
        }
        if (fadesIn(w) && markOnce(w, fadeInStarted))
            fadeInWindow(w);
        connectPageFades(w);
        if (w->isWindow())
            polishViews(w);
    }
};

// Turns null when the filter is deleted with its application, so a later application object can
// get a new one.
QPointer<OV_GlobalAnimationFilter> theFilter;

} // namespace

void installGlobalAnimationFilter()
{
    QCoreApplication *app = QCoreApplication::instance();
    // A second call changes nothing, and a call before the application object exists installs
    // nothing.
    if (!app || theFilter)
        return;
    theFilter = new OV_GlobalAnimationFilter(app);
    app->installEventFilter(theFilter);
}
