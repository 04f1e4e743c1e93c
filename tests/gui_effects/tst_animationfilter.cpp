/*
 * Shows real widgets and checks what a globally installed filter does to them at their show event:
 * fading windows and pages in, fitting combo boxes, widening pop-ups and polishing item views. The
 * filter is installed before the first test and stays active for all of them, so the tests only
 * build widgets, show them and look at the result. Work done once per widget leaves a dynamic
 * property such as "ovFadeInStarted" or "ovComboFitted", which the tests read next to the visible
 * effect. Fades are found as child animations of their target and driven to the end by finish(),
 * so no test waits for real time.
 */
#include "TestMain.h"

#include "gui/OV_GlobalAnimationFilter.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGraphicsBlurEffect>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPropertyAnimation>
#include <QScreen>
#include <QSplashScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTreeView>
#include <QVBoxLayout>

#include <functional>
#include <memory>

using WidgetFactory = std::function<QWidget *()>;
// QTest keeps its data columns as QVariant values, so the factory type must be known to the
// meta-type system. Factories are stored instead of widgets so that each widget is made inside the
// test that uses it.
Q_DECLARE_METATYPE(WidgetFactory)

namespace {

// findChildren() also returns animations further down the object tree, such as the fade of a page
// inside a window, so the target is compared as well as the property. An animation not parented at
// or below the target is not found.
QPropertyAnimation *opacityAnimation(QObject *target, const char *property)
{
    const auto animations = target->findChildren<QPropertyAnimation *>();
    for (QPropertyAnimation *a : animations) {
        if (a->targetObject() == target && a->propertyName() == property)
            return a;
    }
    return nullptr;
}

// A null result means that no fade exists at this moment. It does not tell whether one has already
// run; for that the tests read "ovFadeInStarted".
QPropertyAnimation *windowFade(QWidget *w)
{
    return opacityAnimation(w, "windowOpacity");
}

// Runs the fade to its end and lets its clean-up happen.
void finish(QAbstractAnimation *a)
{
    // Jumping to the total duration ends a running animation just as if the time had passed, so
    // its finished signal is emitted.
    a->setCurrentTime(a->totalDuration());
    QCoreApplication::processEvents();
    // processEvents() does not carry out a deleteLater() issued at this level, so the deferred
    // deletions are sent explicitly. The animation may be gone afterwards: callers must not use
    // the pointer again but look the fade up anew.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class ShowCounter : public QObject
{
public:
    int shows = 0;
    // Only counts and returns false, so the widget still handles the event.
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Show)
            ++shows;
        return false;
    }
};

} // namespace

class TestAnimationFilter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // QTest runs this once before the other slots, so each test below works with the filter
    // active.
    void initTestCase()
    {
        installGlobalAnimationFilter();
        installGlobalAnimationFilter(); // a second call installs nothing more
    }

    // Menus, tool tips, pop-ups and the splash show at once, without a fade.
    void neverFades_data()
    {
        QTest::addColumn<WidgetFactory>("make");
        QTest::newRow("menu") << WidgetFactory([] {
            auto *m = new QMenu;
            m->addAction(QStringLiteral("Öffnen…"));
            return m;
        });
        QTest::newRow("tool tip") << WidgetFactory([] { return new QLabel(QStringLiteral("tip"), nullptr, Qt::ToolTip); });
        QTest::newRow("pop-up") << WidgetFactory([] { return new QWidget(nullptr, Qt::Popup); });
        QTest::newRow("splash screen") << WidgetFactory([] {
            QPixmap pixmap(60, 40);
            pixmap.fill(Qt::darkBlue);
            return new QSplashScreen(pixmap);
        });
        // A plain QWidget with the splash flag, so checking for the QSplashScreen class is not
        // enough: the window type has to count as well.
        QTest::newRow("splash flag") << WidgetFactory([] { return new QWidget(nullptr, Qt::SplashScreen); });
        QTest::newRow("splash as plain window")
            << WidgetFactory([] { return new QSplashScreen(QPixmap(), Qt::Window); });
    }
    void neverFades()
    {
        QFETCH(WidgetFactory, make);
        // The widgets have no parent, so the test owns and deletes them.
        std::unique_ptr<QWidget> w(make());
        w->show();
        QVERIFY(!w->property("ovFadeInStarted").toBool());
        QVERIFY(!windowFade(w.get()));
        // Read directly after show(), with no event loop in between. A fade that had started would
        // have put the opacity at 0.0.
        QCOMPARE(w->windowOpacity(), 1.0);
    }

    // A window fades in to its own opacity (1.0 for none) the first time only.
    void windowFadesOnce_data()
    {
        QTest::addColumn<WidgetFactory>("make");
        QTest::addColumn<double>("opacity");
        QTest::addColumn<double>("target");
        const WidgetFactory plain = [] { return new QWidget; };
        const WidgetFactory dialog = [] { return new QDialog; };
        const WidgetFactory mainWindow = [] { return new QMainWindow; };
        QTest::newRow("window") << plain << 1.0 << 1.0;
        QTest::newRow("dialog") << dialog << 1.0 << 1.0;
        QTest::newRow("main window") << mainWindow << 1.0 << 1.0;
        QTest::newRow("opacity 0.8") << plain << 0.8 << 0.8;
        // Fading to its own opacity of 0 would leave the window invisible for good, so 0 is
        // treated as unset and the target becomes 1.0.
        QTest::newRow("opacity 0") << dialog << 0.0 << 1.0;
    }
    void windowFadesOnce()
    {
        QFETCH(WidgetFactory, make);
        QFETCH(double, opacity);
        QFETCH(double, target);
        std::unique_ptr<QWidget> w(make());
        w->setWindowOpacity(opacity);
        w->show();

        // show() delivers the show event before it returns, so mark and animation must exist here
        // without any events being processed.
        QVERIFY(w->property("ovFadeInStarted").toBool());
        QPropertyAnimation *fade = windowFade(w.get());
        QVERIFY(fade);
        QCOMPARE(fade->state(), QAbstractAnimation::Running);
        QCOMPARE(fade->duration(), 150);
        QCOMPARE(fade->easingCurve().type(), QEasingCurve::OutCubic);
        QCOMPARE(fade->startValue().toDouble(), 0.0);
        // QWidget keeps its opacity in steps of 1/255, about 0.004, so a value read back from it
        // can be slightly off. The tolerance of 0.01 covers that.
        QVERIFY(qAbs(fade->endValue().toDouble() - target) < 0.01);
        // The opacity must be 0.0 already when show() returns, otherwise the window would appear
        // in full for a moment before fading in.
        QCOMPARE(w->windowOpacity(), 0.0);

        finish(fade);
        // The finished fade has to delete itself, or each window would keep a dead animation as a
        // child.
        QVERIFY(!windowFade(w.get()));
        QVERIFY(qAbs(w->windowOpacity() - target) < 0.01);

        // The second show finds the mark and must leave the opacity as it is, neither starting at
        // 0.0 again nor jumping to another value.
        w->hide();
        w->show();
        QVERIFY(!windowFade(w.get()));
        QVERIFY(qAbs(w->windowOpacity() - target) < 0.01);
    }

    // A child widget is no window: it never fades.
    void childWidgetsDoNotFade()
    {
        QWidget window;
        auto *child = new QWidget(&window);
        window.show();
        // The child was first shown along with its window. Hiding and showing it gives it a show
        // event of its own while the window is already visible.
        child->hide();
        child->show();
        QVERIFY(!child->property("ovFadeInStarted").toBool());
        QVERIFY(!windowFade(child));
    }

    // Filters of the shown widget still see the show event.
    void showEventsPassThrough()
    {
        QWidget window;
        ShowCounter counter;
        // Filters on the application run before those on the widget. If the global one returned
        // true for a show event, this counter would stay at 0.
        window.installEventFilter(&counter);
        window.show();
        QCOMPARE(counter.shows, 1);
    }

    // A combo box in a form fits its contents once and is aligned left when
    // its layout item had no horizontal alignment.
    void comboFitsOnce_data()
    {
        QTest::addColumn<Qt::Alignment>("alignment");
        QTest::addColumn<Qt::Alignment>("fitted");
        QTest::newRow("no alignment") << Qt::Alignment() << Qt::Alignment(Qt::AlignLeft);
        // Only the horizontal part decides. Top alone has none, so left is added and top is kept;
        // right and centre already have one and stay unchanged.
        QTest::newRow("top only") << Qt::Alignment(Qt::AlignTop) << Qt::Alignment(Qt::AlignTop | Qt::AlignLeft);
        QTest::newRow("right") << Qt::Alignment(Qt::AlignRight) << Qt::Alignment(Qt::AlignRight);
        QTest::newRow("centre") << Qt::Alignment(Qt::AlignHCenter) << Qt::Alignment(Qt::AlignHCenter);
    }
    void comboFitsOnce()
    {
        QFETCH(Qt::Alignment, alignment);
        QFETCH(Qt::Alignment, fitted);

        QWidget form;
        auto *outer = new QVBoxLayout(&form);
        outer->addWidget(new QLabel(QStringLiteral("Sortiment:")));
        // The combo box sits in a layout inside the form's layout, so its item is not found in the
        // form's top layout directly and the search has to go down.
        auto *row = new QHBoxLayout;
        outer->addLayout(row);
        auto *combo = new QComboBox;
        combo->addItems({QStringLiteral("Article pool"), QStringLiteral("Ελληνικά 🇬🇷 Sortiment")});
        // Expanding in both directions, so the checks can show that only the horizontal policy
        // becomes Fixed.
        combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        row->addWidget(combo, 0, alignment);

        form.show();
        QVERIFY(combo->property("ovComboFitted").toBool());
        QCOMPARE(combo->sizeAdjustPolicy(), QComboBox::AdjustToContents);
        QCOMPARE(combo->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
        QCOMPARE(combo->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
        // Alignment is stored in the layout item, not in the combo box, so it is read through the
        // layout.
        QCOMPARE(row->itemAt(row->indexOf(combo))->alignment(), fitted);

        // Once: a later show leaves what the owner set since.
        combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Shows the combo box again in two ways, alone and together with its form, since both send
        // it another show event.
        combo->hide();
        combo->show();
        form.hide();
        form.show();
        QCOMPARE(combo->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    }

    // A combo box used as an editor inside a view keeps its policies.
    void comboInsideAViewKeepsItsPolicies()
    {
        QTableWidget table(2, 2);
        auto *combo = new QComboBox;
        combo->addItem(QStringLiteral("x"));
        combo->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        table.setCellWidget(0, 1, combo);
        table.show();
        QVERIFY(combo->isVisible());
        // The mark is set although nothing was changed: here it means that the combo box has been
        // looked at, not that it was fitted.
        QVERIFY(combo->property("ovComboFitted").toBool());
        QCOMPARE(combo->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
        // This is the policy a new QComboBox starts with, so it was left alone.
        QCOMPARE(combo->sizeAdjustPolicy(), QComboBox::AdjustToContentsOnFirstShow);
    }

    // The pop-up grows to the widest entry, stays on the screen, never shrinks.
    void popupWidensToTheWidestEntry()
    {
        QWidget form;
        auto *combo = new QComboBox(&form);
        const QString longest = QStringLiteral("Ein sehr langer Eintrag für die Auswahl – ünïcödé 😀 %1")
                                    .arg(QString(40, QLatin1Char('x')));
        combo->addItems({QStringLiteral("a"), longest});
        form.show();
        // By default the pop-up follows the width of the combo box. At 60 pixels that is far too
        // narrow for the long entry, so the width checked below can only come from the widening.
        combo->setFixedWidth(60);
        combo->showPopup();
        QCoreApplication::processEvents();

        QWidget *frame = nullptr;
        // The pop-up's frame is a private Qt class without a public header, so it is recognised by
        // its class name through the meta-object.
        for (QWidget *w : combo->findChildren<QWidget *>()) {
            if (w->inherits("QComboBoxPrivateContainer"))
                frame = w;
        }
        QVERIFY(frame);
        QVERIFY(frame->isVisible());
        const int textWidth = frame->fontMetrics().horizontalAdvance(longest);
        const QRect screen = frame->screen()->availableGeometry();
        // An entry wider than the screen cannot be shown in full, so the smaller value is the
        // limit: with 900 pixels of text on an 800 pixel screen, 800 is enough.
        QVERIFY2(frame->width() >= qMin(textWidth, screen.width()),
                 qPrintable(QStringLiteral("pop-up %1 wide, entry %2").arg(frame->width()).arg(textWidth)));
        // Both edges are checked, because a pop-up that grows to the right may have to move left
        // to fit, and must not leave the screen on that side.
        QVERIFY(frame->geometry().right() <= screen.right());
        QVERIFY(frame->geometry().left() >= screen.left());
        combo->hidePopup();
    }

    // The new page of a tab widget fades in; one with its own effect keeps it.
    void tabPagesFadeIn()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *tabs = new QTabWidget;
        layout->addWidget(tabs);
        auto *first = new QWidget;
        auto *second = new QWidget;
        auto *third = new QWidget;
        auto *ownEffect = new QGraphicsBlurEffect;
        // A widget holds one graphics effect, and setting another deletes the first. Fading this
        // page would therefore destroy the blur effect, which is why such pages are skipped.
        third->setGraphicsEffect(ownEffect);
        tabs->addTab(first, QStringLiteral("Eins"));
        tabs->addTab(second, QStringLiteral("Zwei"));
        tabs->addTab(third, QStringLiteral("Drei"));
        window.show();
        QVERIFY(tabs->property("ovPageAnimationConnected").toBool());

        tabs->setCurrentIndex(1);
        auto *effect = qobject_cast<QGraphicsOpacityEffect *>(second->graphicsEffect());
        QVERIFY(effect);
        // The animation is a child of the effect and acts on it, not on the page, so it goes away
        // together with the effect.
        QPropertyAnimation *fade = opacityAnimation(effect, "opacity");
        QVERIFY(fade);
        QCOMPARE(fade->duration(), 160);
        QCOMPARE(fade->state(), QAbstractAnimation::Running);
        QCOMPARE(fade->endValue().toDouble(), 1.0);
        finish(fade);
        // The effect is removed when the fade ends. Left in place, it would make the page keep
        // drawing through an offscreen picture, and later fades would take it for the page's own
        // effect.
        QCOMPARE(second->graphicsEffect(), nullptr);

        tabs->setCurrentIndex(2);
        QCOMPARE(third->graphicsEffect(), ownEffect);
        // Unlike windows, pages fade on each switch: going back to the first page gives it an
        // effect again.
        tabs->setCurrentIndex(0);
        QVERIFY(first->graphicsEffect());
    }

    // The stack inside a tab widget is only marked: a switch fades once.
    void stackedWidgets()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *stack = new QStackedWidget;
        auto *a = new QWidget;
        auto *b = new QWidget;
        stack->addWidget(a);
        stack->addWidget(b);
        layout->addWidget(stack);
        auto *tabs = new QTabWidget;
        tabs->addTab(new QWidget, QStringLiteral("1"));
        tabs->addTab(new QWidget, QStringLiteral("2"));
        layout->addWidget(tabs);
        window.show();

        stack->setCurrentIndex(1);
        QVERIFY(qobject_cast<QGraphicsOpacityEffect *>(b->graphicsEffect()));

        // QTabWidget keeps its pages in a QStackedWidget of its own, which the filter meets as
        // well. Both report the same switch, so if both were connected the page would be faded
        // twice.
        auto *tabStack = tabs->findChild<QStackedWidget *>();
        QVERIFY(tabStack);
        // The inner stack carries the same mark as a connected one, which keeps a later show from
        // connecting it.
        QVERIFY(tabStack->property("ovPageAnimationConnected").toBool());
        tabs->setCurrentIndex(1);
        auto *effect = tabs->widget(1)->graphicsEffect();
        QVERIFY(effect);
        // Exactly one animation on the effect: the tab widget started it and the inner stack added
        // none.
        QCOMPARE(effect->findChildren<QPropertyAnimation *>().size(), 1);
    }

    // Item views of a shown window scroll per pixel and stretch their last column.
    void viewsArePolished()
    {
        QMainWindow window;
        auto *central = new QWidget;
        auto *layout = new QVBoxLayout(central);
        auto *tree = new QTreeView;
        auto *table = new QTableView;
        layout->addWidget(tree);
        layout->addWidget(table);
        window.setCentralWidget(central);
        // Both headers are switched off first, so that a true value later is the filter's doing
        // and not a default of the view.
        tree->header()->setStretchLastSection(false);
        table->horizontalHeader()->setStretchLastSection(false);
        window.show();

        // The casts give both pointers the common base type, without which the braced list has no
        // single element type.
        for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(tree), static_cast<QAbstractItemView *>(table)}) {
            QVERIFY(view->property("ovViewPolished").toBool());
            QCOMPARE(view->verticalScrollMode(), QAbstractItemView::ScrollPerPixel);
            QCOMPARE(view->horizontalScrollMode(), QAbstractItemView::ScrollPerPixel);
        }
        QVERIFY(tree->isAnimated());
        QVERIFY(tree->uniformRowHeights());
        QVERIFY(tree->header()->stretchLastSection());
        QVERIFY(table->horizontalHeader()->stretchLastSection());
        // The row height follows the font: a font 16 pixels high gives rows of 26.
        QCOMPARE(table->verticalHeader()->defaultSectionSize(), table->fontMetrics().height() + 10);

        // Once per view.
        tree->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        // Hiding and showing the window sends its children another show event. The tree has its
        // mark by then, so the mode set by its owner must survive.
        window.hide();
        window.show();
        QCOMPARE(tree->verticalScrollMode(), QAbstractItemView::ScrollPerItem);
    }
};

IV_TEST_CLASS(TestAnimationFilter)
#include "tst_animationfilter.moc"
