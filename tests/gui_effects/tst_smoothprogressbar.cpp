/*
 * Tests OV_SmoothProgressBar from the outside: when its shimmer timer runs, how the painted value
 * follows the real one, which pixels it draws and how replace() puts it in the place of a plain
 * QProgressBar. The tests find the bar's timer and animation as child objects and drive them by
 * hand, by setting the animation's time or invoking a tick, so little depends on real time.
 * Data-driven tests come in pairs: the slot ending in _data fills the rows, and Qt Test runs the
 * slot of the same name once per row. Every test builds its own bars, so no state passes from one
 * to the next.
 */
#include "DesktopApplication.h"
#include "TestApplication.h"
#include "TestMain.h"

#include "gui/OV_GuiConstants.h"
#include "gui/widgets/OV_SmoothProgressBar.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QPointer>
#include <QPropertyAnimation>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

IV_TEST_APPLICATION(IvTest::DesktopApplication)

namespace {

// The search goes by type alone, so it relies on the bar having a single QTimer among its
// children. Callers dereference the result directly, which means the timer must exist from
// construction on, not from the first busy state.
QTimer *shimmerTimer(OV_SmoothProgressBar *bar)
{
    return bar->findChild<QTimer *>();
}

// Also found by type, so the animation must be a child object of the bar. Tests use it to read the
// state, or to set the time and reach a later painted value without waiting.
QPropertyAnimation *valueAnimation(OV_SmoothProgressBar *bar)
{
    return bar->findChild<QPropertyAnimation *>();
}

// Runs pending deleteLater calls.
void flushDeferredDeletes()
{
    // The null receiver stands for all objects. Naming the event type makes Qt deliver deletes
    // posted at the current loop level too; a plain processEvents() would leave them pending and
    // the old bar alive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestSmoothProgressBar : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The shimmer timer runs only while the bar is shown and busy, empty-ranged
    // or strictly between its ends.
    void shimmerTimerRule_data()
    {
        QTest::addColumn<bool>("busy");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("running");
        QTest::newRow("busy") << true << 0 << 100 << 0 << true << true;
        QTest::newRow("busy at 100 %") << true << 0 << 100 << 100 << true << true;
        QTest::newRow("busy but hidden") << true << 0 << 100 << 0 << false << false;
        // Qt's own notation for an unknown length is the range 0..0, so it has to shimmer without
        // setBusy().
        QTest::newRow("range 0..0 without busy") << false << 0 << 0 << 0 << true << true;
        QTest::newRow("0 %") << false << 0 << 100 << 0 << true << false;
        QTest::newRow("100 %") << false << 0 << 100 << 100 << true << false;
        QTest::newRow("50 %") << false << 0 << 100 << 50 << true << true;
        QTest::newRow("50 % hidden") << false << 0 << 100 << 50 << false << false;
        // -5 lies strictly between -10 and -2. A rule that compared the value with 0 instead of
        // the minimum would fail here.
        QTest::newRow("negative range, inside") << false << -10 << -2 << -5 << true << true;
        // QProgressBar turns setRange(10, 5) into 10..10 and ignores the value 5 as out of range.
        // Such a range has nothing between its ends and is not 0..0 either, so the timer rests.
        QTest::newRow("inverted range") << false << 10 << 5 << 5 << true << false;
    }
    void shimmerTimerRule()
    {
        QFETCH(bool, busy);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, value);
        QFETCH(bool, shown);
        QFETCH(bool, running);

        OV_SmoothProgressBar bar;
        // The range comes before the value because QProgressBar drops a value outside its current
        // range: with the default 0..100, the -5 of the negative row would be lost.
        bar.setRange(minimum, maximum);
        bar.setValue(value);
        bar.setBusy(busy);
        // Shown last, so the rows that expect a running timer also check that showing the bar
        // picks up a state set while it was hidden.
        if (shown)
            bar.show();
        QCOMPARE(shimmerTimer(&bar)->isActive(), running);
    }

    void busyOnAndOff()
    {
        OV_SmoothProgressBar bar;
        bar.setRange(0, 100);
        bar.show();
        QVERIFY(!shimmerTimer(&bar)->isActive());
        bar.setBusy(true);
        QVERIFY(bar.isBusy());
        QVERIFY(shimmerTimer(&bar)->isActive());
        // Repeating the same state must not toggle or stop the timer.
        bar.setBusy(true);
        QVERIFY(shimmerTimer(&bar)->isActive());
        // Without busy the ordinary rule decides again. No value was set, so the bar is not
        // between its ends and the timer has to stop.
        bar.setBusy(false);
        QVERIFY(!shimmerTimer(&bar)->isActive());
    }

    void hideStopsAndShowRestartsTheTimer()
    {
        OV_SmoothProgressBar bar;
        bar.setBusy(true);
        bar.show();
        QVERIFY(shimmerTimer(&bar)->isActive());
        // Hiding must pause the timer without clearing the busy state, since the second show() is
        // expected to restart it with no further setBusy().
        bar.hide();
        QVERIFY(!shimmerTimer(&bar)->isActive());
        bar.show();
        QVERIFY(shimmerTimer(&bar)->isActive());
    }

    // A finished job reaching 100 % stops the timer, a new one restarts it.
    void finishingAJobStopsTheTimer()
    {
        OV_SmoothProgressBar bar;
        bar.setRange(0, 10);
        bar.show();
        bar.setValue(5);
        QVERIFY(shimmerTimer(&bar)->isActive());
        bar.setValue(10);
        QVERIFY(!shimmerTimer(&bar)->isActive());
        // 0 is the lower end of 0..10, so a job that was just reset does not shimmer yet; 1 is the
        // first value strictly inside.
        bar.setValue(0);
        QVERIFY(!shimmerTimer(&bar)->isActive());
        bar.setValue(1);
        QVERIFY(shimmerTimer(&bar)->isActive());
    }

    void constructionState()
    {
        OV_SmoothProgressBar bar;
        QVERIFY(bar.isTextVisible());
        QCOMPARE(bar.alignment(), Qt::AlignCenter);
        QCOMPARE(bar.minimumHeight(), 16);
        // A QProgressBar without a value reports -1 rather than 0, so the painted value is
        // compared with value() and not with a constant.
        QCOMPARE(bar.displayValue(), double(bar.value()));
        QVERIFY(!bar.isBusy());
        // 33 ms gives about 30 ticks a second. With 50 ticks to one crossing of the highlight, a
        // crossing takes 50 * 33 = 1650 ms.
        QCOMPARE(shimmerTimer(&bar)->interval(), 33);
        // The animation moves the bar through this property by name, so the name must resolve and
        // read the same value as the getter.
        QCOMPARE(bar.property("displayValue").toDouble(), bar.displayValue());
    }

    // Moves animate from the painted value; a fall back to the minimum jumps.
    void valueChanges_data()
    {
        QTest::addColumn<double>("painted");
        QTest::addColumn<int>("previous");
        QTest::addColumn<int>("next");
        QTest::addColumn<bool>("animates");
        QTest::newRow("forward") << 20.0 << 20 << 50 << true;
        QTest::newRow("back to above the minimum") << 80.0 << 80 << 30 << true;
        // The real value falls from 51 to 50, but the painted one starts at 50.5. This row tells
        // an animation that starts at the painted value from one that starts at the previous
        // value.
        QTest::newRow("back by less than 1") << 50.5 << 51 << 50 << true;
        QTest::newRow("back to the minimum") << 80.0 << 80 << 0 << false;
        // Landing on the minimum is not enough for a jump: the painted value falls by just 0.5
        // here, and that still animates.
        QTest::newRow("back below 1 to the minimum") << 0.5 << 1 << 0 << true;
        QTest::newRow("forward from the minimum") << 0.0 << 0 << 1 << true;
    }
    void valueChanges()
    {
        QFETCH(double, painted);
        QFETCH(int, previous);
        QFETCH(int, next);
        QFETCH(bool, animates);

        OV_SmoothProgressBar bar;
        bar.setRange(0, 100);
        bar.setValue(previous);
        // The animation started by setValue(previous) is stopped first, as it could otherwise
        // overwrite the painted value set next. After both steps the painted and the real value
        // can differ, as with 50.5 and 51.
        valueAnimation(&bar)->stop();
        bar.setDisplayValue(painted);

        bar.setValue(next);
        QPropertyAnimation *animation = valueAnimation(&bar);
        QVERIFY(animation);
        if (animates) {
            QCOMPARE(animation->state(), QAbstractAnimation::Running);
            QCOMPARE(animation->targetObject(), &bar);
            QCOMPARE(animation->propertyName(), QByteArray("displayValue"));
            QCOMPARE(animation->duration(), 220);
            QCOMPARE(animation->easingCurve().type(), QEasingCurve::OutCubic);
            QCOMPARE(animation->startValue().toDouble(), painted);
            QCOMPARE(animation->endValue().toDouble(), double(next));
            // Moving the time to the full duration finishes the animation at once, and the bar
            // must then show the target exactly.
            animation->setCurrentTime(animation->duration());
            QCOMPARE(bar.displayValue(), double(next));
        } else {
            QCOMPARE(animation->state(), QAbstractAnimation::Stopped);
            QCOMPARE(bar.displayValue(), double(next));
        }
    }

    // A jump during a running animation stops it: it cannot move the value later.
    void resetStopsARunningAnimation()
    {
        OV_SmoothProgressBar bar;
        bar.setRange(0, 100);
        bar.setValue(90);
        QCOMPARE(valueAnimation(&bar)->state(), QAbstractAnimation::Running);
        // At 100 of 220 ms the OutCubic curve is already about 84 % of the way, so the painted
        // value is far above 1 and the fall to 0 counts as a jump.
        valueAnimation(&bar)->setCurrentTime(100);
        QVERIFY(bar.displayValue() > 1);
        bar.setValue(0);
        QCOMPARE(valueAnimation(&bar)->state(), QAbstractAnimation::Stopped);
        QCOMPARE(bar.displayValue(), 0.0);
    }

    // Pixels: the groove colour (lighter when disabled) and the chunk's
    // gradient from top to bottom.
    void paintsGrooveAndChunk()
    {
        OV_SmoothProgressBar bar;
        // Without text no glyph can cover a sampled pixel.
        bar.setTextVisible(false);
        // At 50 % of 200 pixels the chunk ends near x = 100. The samples at x = 10 and 50
        // therefore hit the chunk and the one at x = 150 hits the bare groove.
        bar.resize(200, 24);
        bar.setRange(0, 100);
        bar.setValue(50);
        // Ends the 220 ms animation; before that the chunk would be narrower than the value says.
        valueAnimation(&bar)->setCurrentTime(220);
        QCOMPARE(bar.displayValue(), 50.0);

        QImage image = bar.grab().toImage();
        const QPoint groove(150, 12);
        QCOMPARE(image.pixelColor(groove).rgb(), progressGrooveColor.rgb());
        QCOMPARE(image.pixelColor(QPoint(10, 12)).blue() > 200, true);
        // Rows 2 and 21 lie two pixels inside the first and last of the 24 rows. The gradient has
        // already moved a little off its end colours there, hence the tolerance of 20 below.
        const QColor top = image.pixelColor(QPoint(50, 2));
        const QColor bottom = image.pixelColor(QPoint(50, 21));
        QVERIFY2(top.red() > bottom.red() && top.green() > bottom.green(),
                 "the chunk runs from its light top to its dark bottom");
        QVERIFY(qAbs(top.red() - progressChunkTopColor.red()) < 20);
        QVERIFY(qAbs(bottom.red() - progressChunkBottomColor.red()) < 20);

        bar.setEnabled(false);
        image = bar.grab().toImage();
        QCOMPARE(image.pixelColor(groove).rgb(), progressGrooveColor.lighter(103).rgb());
    }

    // Between 0 % and 100 % a highlight crosses the chunk once every 50
    // ticks; at 100 % there is none.
    void highlight_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("moves");
        QTest::newRow("50 %") << 50 << true;
        QTest::newRow("100 %") << 100 << false;
    }
    void highlight()
    {
        QFETCH(int, value);
        QFETCH(bool, moves);
        OV_SmoothProgressBar bar;
        bar.setTextVisible(false);
        bar.resize(300, 20);
        bar.setRange(0, 100);
        bar.setValue(value);
        // The chunk must have its final width before the first grab, so that the highlight is what
        // can differ between the images.
        valueAnimation(&bar)->setCurrentTime(220);
        bar.show();
        QCOMPARE(shimmerTimer(&bar)->isActive(), moves);
        shimmerTimer(&bar)->stop(); // ticks are driven by hand below
        const auto tick = [&bar](int n) {
            // The tick is invoked by name and runs directly, because the bar lives in this thread:
            // all n ticks are done when the lambda returns.
            for (int i = 0; i < n; ++i)
                QVERIFY(QMetaObject::invokeMethod(&bar, "onShimmerTick"));
        };
        // The timer is active again for the grabs, but it cannot fire by itself because nothing
        // below returns to the event loop.
        if (moves)
            shimmerTimer(&bar)->start();
        const QImage start = bar.grab().toImage();
        // 25 ticks are half a crossing, so a moving highlight must be elsewhere. After 25 more the
        // phase is back at its start and the image must match pixel for pixel. At 100 % both
        // images equal the first.
        tick(25);
        QCOMPARE(bar.grab().toImage() != start, moves);
        tick(25);
        QCOMPARE(bar.grab().toImage(), start);
    }

    // Indeterminate: the format is shown unless it holds "%p", then nothing.
    void indeterminateText_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<bool>("drawsText");
        QTest::newRow("range 0..0, plain format") << QStringLiteral("Loading…") << false << 0 << true;
        QTest::newRow("range 0..0, percent format") << QStringLiteral("%p%") << false << 0 << false;
        // Busy alone makes the bar indeterminate, although its range is 0..100. The "%p" also
        // counts in the middle of a longer format.
        QTest::newRow("busy, percent format") << QStringLiteral("%v of %m (%p%)") << true << 100 << false;
        QTest::newRow("busy, emoji format") << QStringLiteral("Bilder 📷 werden gelesen") << true << 100 << true;
        QTest::newRow("determinate percent") << QStringLiteral("%p%") << false << 100 << true;
    }
    void indeterminateText()
    {
        QFETCH(QString, format);
        QFETCH(bool, busy);
        QFETCH(int, maximum);
        QFETCH(bool, drawsText);

        OV_SmoothProgressBar bar;
        bar.resize(240, 24);
        bar.setRange(0, maximum);
        bar.setValue(0);
        // A running animation could change the chunk between the two grabs. With it stopped, any
        // pixel that differs comes from the text.
        valueAnimation(&bar)->stop();
        bar.setFormat(format);
        bar.setBusy(busy);
        const QImage withText = bar.grab().toImage();
        bar.setTextVisible(false);
        const QImage withoutText = bar.grab().toImage();
        QCOMPARE(withText != withoutText, drawsText);
    }

    void replaceNullAndSmooth()
    {
        // Null is passed through, and a bar that is smooth already comes back itself, so replace()
        // can be called again on its own result.
        QCOMPARE(OV_SmoothProgressBar::replace(nullptr), nullptr);
        OV_SmoothProgressBar smooth;
        QCOMPARE(OV_SmoothProgressBar::replace(&smooth), &smooth);
    }

    // The new bar takes the old bar's state and its place in a nested layout;
    // the old bar goes after the event loop ran.
    void replaceInNestedLayout()
    {
        QWidget form;
        auto *outer = new QVBoxLayout(&form);
        auto *above = new QWidget;
        outer->addWidget(above);
        // The bar sits in this inner row, not directly in form.layout(), so replace() has to
        // search nested layouts. Its index is 1, between two other widgets, which shows a bar
        // merely appended at the end.
        auto *row = new QHBoxLayout;
        outer->addLayout(row);
        auto *left = new QWidget;
        row->addWidget(left);
        auto *plain = new QProgressBar;
        row->addWidget(plain);
        row->addWidget(new QWidget);

        plain->setObjectName(QStringLiteral("pbImport"));
        plain->setRange(5, 50);
        plain->setValue(20);
        plain->setFormat(QStringLiteral("%v / %m – Größe"));
        plain->setTextVisible(false);
        plain->setInvertedAppearance(true);
        plain->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        plain->setMinimumSize(30, 18);
        plain->setMaximumSize(300, 40);
        plain->setToolTip(QStringLiteral("Fortschritt ✓"));
        QPointer<QProgressBar> old(plain);

        OV_SmoothProgressBar *smooth = OV_SmoothProgressBar::replace(plain);
        QVERIFY(smooth);
        QVERIFY(smooth != static_cast<QProgressBar *>(plain));
        QCOMPARE(smooth->parentWidget(), &form);
        QCOMPARE(row->indexOf(smooth), 1);
        QCOMPARE(row->count(), 3);
        QCOMPARE(smooth->objectName(), QStringLiteral("pbImport"));
        QCOMPARE(smooth->minimum(), 5);
        QCOMPARE(smooth->maximum(), 50);
        QCOMPARE(smooth->value(), 20);
        // The painted value is at 20 at once, with no animation running: taking over a state is
        // not progress and must not be shown as a move.
        QCOMPARE(smooth->displayValue(), 20.0);
        QCOMPARE(valueAnimation(smooth)->state(), QAbstractAnimation::Stopped);
        QCOMPARE(smooth->format(), QStringLiteral("%v / %m – Größe"));
        QVERIFY(!smooth->isTextVisible());
        QVERIFY(smooth->invertedAppearance());
        QCOMPARE(smooth->sizePolicy(), QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed));
        QCOMPARE(smooth->minimumSize(), QSize(30, 18));
        QCOMPARE(smooth->maximumSize(), QSize(300, 40));
        QCOMPARE(smooth->toolTip(), QStringLiteral("Fortschritt ✓"));

        QVERIFY(old);
        QVERIFY(old->isHidden());
        // Without a parent the old bar is no longer found among the form's children, so a lookup
        // of "pbImport" there cannot return it while it waits for deletion.
        QCOMPARE(old->parentWidget(), nullptr);
        flushDeferredDeletes();
        QVERIFY(!old);

        QCOMPARE(OV_SmoothProgressBar::replace(smooth), smooth);
        QCOMPARE(row->indexOf(smooth), 1);
    }

    // A form replaces its bar in the constructor, before it is shown: the new
    // bar shows with the form, an explicitly hidden one stays hidden.
    void replaceBeforeTheFormIsShown_data()
    {
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<bool>("disabled");
        QTest::newRow("plain") << false << false;
        QTest::newRow("hidden") << true << false;
        QTest::newRow("disabled") << false << true;
    }
    void replaceBeforeTheFormIsShown()
    {
        QFETCH(bool, hidden);
        QFETCH(bool, disabled);
        QWidget form;
        auto *layout = new QVBoxLayout(&form);
        auto *plain = new QProgressBar;
        layout->addWidget(plain);
        // Done after addWidget(), because setHidden(false) on a widget without a parent would open
        // it as its own window. The form is not shown yet, so isVisible() is false in every row
        // and only the explicit hidden state tells them apart.
        plain->setHidden(hidden);
        plain->setDisabled(disabled);

        OV_SmoothProgressBar *smooth = OV_SmoothProgressBar::replace(plain);
        form.show();
        QCoreApplication::processEvents();
        QCOMPARE(smooth->isVisible(), !hidden);
        QCOMPARE(smooth->isEnabled(), !disabled);
        QCOMPARE(layout->indexOf(smooth), 0);
    }

    // A form that is disabled when the bar is replaced re-enables the bar with itself.
    void replaceInADisabledForm()
    {
        QWidget form;
        auto *layout = new QVBoxLayout(&form);
        auto *plain = new QProgressBar;
        layout->addWidget(plain);
        form.setEnabled(false);
        OV_SmoothProgressBar *smooth = OV_SmoothProgressBar::replace(plain);
        // The bar is disabled here through its form, not by itself. If replace() copied
        // isEnabled() as the bar's own state, the bar would stay disabled after the form is
        // enabled again.
        QVERIFY(!smooth->isEnabled());
        form.setEnabled(true);
        QVERIFY(smooth->isEnabled());
    }

    void replaceInShownForm()
    {
        QWidget form;
        auto *layout = new QVBoxLayout(&form);
        auto *plain = new QProgressBar;
        layout->addWidget(plain);
        form.show();
        OV_SmoothProgressBar *smooth = OV_SmoothProgressBar::replace(plain);
        // A layout shows a widget added to a visible form through a queued call, so events are
        // processed before the check.
        QCoreApplication::processEvents();
        QVERIFY(smooth->isVisible());
    }

    void replaceInSplitter()
    {
        QSplitter splitter;
        auto *first = new QWidget;
        splitter.addWidget(first);
        auto *plain = new QProgressBar;
        splitter.addWidget(plain);
        splitter.addWidget(new QWidget);
        QPointer<QProgressBar> old(plain);

        OV_SmoothProgressBar *smooth = OV_SmoothProgressBar::replace(plain);
        // A count of 3 before the deferred delete shows that the old bar left the splitter at
        // once. QSplitter puts a new child at its end by default, so index 1 has to be set on
        // purpose.
        QCOMPARE(splitter.count(), 3);
        QCOMPARE(splitter.indexOf(smooth), 1);
        QCOMPARE(splitter.widget(0), first);
        QCOMPARE(smooth->parentWidget(), &splitter);
        flushDeferredDeletes();
        QVERIFY(!old);
    }

    // Without a layout the new bar takes the old bar's geometry.
    void replaceWithoutLayout()
    {
        QWidget form;
        auto *plain = new QProgressBar(&form);
        plain->setGeometry(12, 34, 150, 20);
        OV_SmoothProgressBar *smooth = OV_SmoothProgressBar::replace(plain);
        QCOMPARE(smooth->parentWidget(), &form);
        QCOMPARE(smooth->geometry(), QRect(12, 34, 150, 20));
    }

    // The parent has a layout that does not hold the bar.
    void replaceOutsideTheLayout()
    {
        QWidget form;
        auto *layout = new QVBoxLayout(&form);
        layout->addWidget(new QWidget);
        auto *plain = new QProgressBar(&form);
        plain->setGeometry(3, 4, 100, 18);
        OV_SmoothProgressBar *smooth = OV_SmoothProgressBar::replace(plain);
        // Being a child of the form is not being in its layout. The new bar must stay out of the
        // layout too, or the layout would override the geometry checked below.
        QCOMPARE(layout->indexOf(smooth), -1);
        QCOMPARE(layout->count(), 1);
        QCOMPARE(smooth->geometry(), QRect(3, 4, 100, 18));
    }
};

IV_TEST_CLASS(TestSmoothProgressBar)
#include "tst_smoothprogressbar.moc"
