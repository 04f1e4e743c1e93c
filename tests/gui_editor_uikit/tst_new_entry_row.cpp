// The "+ New entry" row below a list view: where it goes, what triggers it,
// how it follows its button.

#include "TestMain.h"

#include "gui/widgets/OV_NewEntryRow.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QStringListModel>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {
// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    // Starts at zero when the object is made, so it counts only the paints that arrive after
    // installEventFilter().
    int paints = 0;
    // Returns false so that the watched row still receives its paint. Returning true would swallow
    // the event and change what is being measured.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Numbers run from 0 to n - 1: manyRows(200) ends with "Zeile 199 ✓", and a row appended to it
// gets index 200.
QStringList manyRows(int n)
{
    QStringList rows;
    for (int i = 0; i < n; ++i)
        rows << QStringLiteral("Zeile %1 ✓").arg(i);
    return rows;
}
} // namespace

// Each test builds its own form on the stack and hangs the child widgets below it, so nothing
// carries over between cases. attach() moves the view into a container that takes the view's
// former place, so view->parentWidget() means something else before and after the call.
class NewEntryRowTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The text picks a branch in placement(). A value other than "box" or "nested" ends up in the
    // grid branch, so a new kind of holder needs a branch of its own there.
    void placement_data()
    {
        QTest::addColumn<QString>("holder");
        QTest::newRow("box layout") << "box";
        QTest::newRow("nested layout") << "nested";
        QTest::newRow("grid layout") << "grid";
    }
    void placement()
    {
        QFETCH(QString, holder);
        QWidget form;
        auto *view = new QListView(&form);
        view->setObjectName(QStringLiteral("lvPreise"));
        auto *after = new QPushButton(QStringLiteral("after"), &form);
        if (holder == QLatin1String("box")) {
            auto *layout = new QVBoxLayout(&form);
            layout->addWidget(view);
            layout->addWidget(after);
        } else if (holder == QLatin1String("nested")) {
            auto *outer = new QHBoxLayout(&form);
            // The view's parent is the form, yet the form's own layout holds only this inner one,
            // so indexOf(view) on the outer layout gives -1. attach() must search nested layouts
            // to find the view's place.
            auto *inner = new QVBoxLayout;
            outer->addLayout(inner);
            inner->addWidget(view);
            inner->addWidget(after);
        } else {
            auto *grid = new QGridLayout(&form);
            grid->addWidget(view, 0, 0);
            grid->addWidget(after, 1, 0);
        }
        form.resize(300, 300);
        form.show();
        // The form is already on screen when the row is attached. Widgets created below a visible
        // parent start hidden, so the checks further down also prove that container, view and row
        // all get shown.
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        OV_NewEntryRow *row = OV_NewEntryRow::attach(view, QStringLiteral("+ Nuevo precio 💶"));
        QVERIFY(row);
        QCOMPARE(row->text(), QStringLiteral("+ Nuevo precio 💶"));
        QCOMPARE(row->objectName(), QStringLiteral("ovNewEntryRow"));
        QCOMPARE(row->view(), view);
        QVERIFY(view->property("ovHasNewEntryRow").toBool());
        QWidget *container = view->parentWidget();
        // The container's name is a fixed prefix plus the view's object name: "ovViewContainer_"
        // and "lvPreise".
        QCOMPARE(container->objectName(), QStringLiteral("ovViewContainer_lvPreise"));
        QCOMPARE(row->parentWidget(), container);
        QTRY_VERIFY(row->isVisible() && view->isVisible());
        // Directly below the view and above what followed it.
        QTRY_COMPARE(row->mapTo(&form, QPoint(0, 0)).y(), view->mapTo(&form, QPoint(0, view->height())).y());
        // A plain check is enough here, because the polled comparison before it has waited for the
        // layout to settle. "At most" instead of "equal" leaves room for the layout's spacing.
        QVERIFY(row->mapTo(&form, QPoint(0, row->height())).y() <= after->mapTo(&form, QPoint(0, 0)).y());
        // The row takes exactly its hint, so spare height goes to the view and not to the row. The
        // hint itself must be at least 26 pixels, whatever the font.
        QCOMPARE(row->height(), row->sizeHint().height());
        QVERIFY(row->sizeHint().height() >= 26);
    }

    // Two ways to have no place: no parent at all, or a parent that has neither a layout nor the
    // role of a splitter.
    void noPlaceGivesNoRow_data()
    {
        QTest::addColumn<bool>("withParent");
        QTest::newRow("no parent") << false;
        QTest::newRow("parent without layout") << true;
    }
    void noPlaceGivesNoRow()
    {
        QFETCH(bool, withParent);
        QWidget form;
        auto *view = new QListView(withParent ? &form : nullptr);
        // Owns the view only when it has no parent. With a parent, the form deletes it, and a
        // second owner would delete it twice.
        std::unique_ptr<QListView> orphan(withParent ? nullptr : view);
        // Taken before the call, so that a container or row created and then left behind by a
        // failed attach() shows up as an extra child.
        const int childrenBefore = int(form.children().size());
        QVERIFY(!OV_NewEntryRow::attach(view, QStringLiteral("+")));
        QCOMPARE(int(form.children().size()), childrenBefore);
        QVERIFY(form.findChildren<OV_NewEntryRow *>().isEmpty());
        QCOMPARE(view->parentWidget(), withParent ? &form : nullptr);
        // The view keeps the mark only when the attempt got that far.
        QCOMPARE(view->property("ovHasNewEntryRow").toBool(), withParent);
    }

    void splitterKeepsItsSizes()
    {
        QSplitter splitter(Qt::Vertical);
        auto *top = new QListView(&splitter);
        auto *view = new QListView(&splitter);
        auto *bottom = new QListView(&splitter);
        Q_UNUSED(top);
        Q_UNUSED(bottom);
        splitter.resize(200, 600);
        splitter.setSizes({100, 300, 200});
        splitter.show();
        QVERIFY(QTest::qWaitForWindowExposed(&splitter));
        // Read back after showing instead of reusing 100, 300 and 200: those add up to the full
        // 600 pixels, but the two handles need some of that height too.
        const QList<int> sizes = splitter.sizes();
        OV_NewEntryRow *row = OV_NewEntryRow::attach(view);
        QVERIFY(row);
        // The container must replace the view at index 1. Added as a fourth pane, or at another
        // index, it would make the splitter share out its space again and lose the sizes.
        QCOMPARE(splitter.count(), 3);
        QCOMPARE(splitter.widget(1), view->parentWidget());
        QCOMPARE(splitter.sizes(), sizes);
        // attach() was called without a text, so this is its default label.
        QCOMPARE(row->text(), QStringLiteral("+ New entry"));
        QTRY_VERIFY(row->isVisible());
        QVERIFY(view->isVisible());
    }

    void keysTriggerOnce_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("emitted");
        QTest::newRow("space") << int(Qt::Key_Space) << 1;
        QTest::newRow("return") << int(Qt::Key_Return) << 1;
        QTest::newRow("enter") << int(Qt::Key_Enter) << 1;
        QTest::newRow("letter") << int(Qt::Key_A) << 0;
        QTest::newRow("tab") << int(Qt::Key_Tab) << 0;
    }
    // The form is never shown. QTest hands the key events straight to the row, so neither focus
    // nor an exposed window is needed.
    void keysTriggerOnce()
    {
        QFETCH(int, key);
        QFETCH(int, emitted);
        QWidget form;
        auto *layout = new QVBoxLayout(&form);
        auto *view = new QListView(&form);
        layout->addWidget(view);
        OV_NewEntryRow *row = OV_NewEntryRow::attach(view);
        QSignalSpy activated(row, &OV_NewEntryRow::activated);
        QTest::keyClick(row, Qt::Key(key));
        // keyClick() sends a press and a release. A count of 1 therefore shows that only one of
        // the two fires; reacting to both would give 2.
        QCOMPARE(activated.size(), emitted);
    }

    void pressOutsideReleaseEmitsNothing()
    {
        QWidget form;
        auto *layout = new QVBoxLayout(&form);
        auto *view = new QListView(&form);
        layout->addWidget(view);
        OV_NewEntryRow *row = OV_NewEntryRow::attach(view);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QSignalSpy activated(row, &OV_NewEntryRow::activated);
        QTest::mousePress(row, Qt::LeftButton, {}, QPoint(5, 5));
        // The release lies 40 pixels below the row's bottom edge but is still delivered to the
        // row, as it is while a widget holds the mouse grab. The row has to compare the position
        // with its own area.
        QTest::mouseRelease(row, Qt::LeftButton, {}, QPoint(5, row->height() + 40));
        QCOMPARE(activated.size(), 0);
        // A release without a press on the row does nothing either.
        QTest::mouseRelease(row, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(activated.size(), 0);
        // A full click after the abandoned press must count exactly once, so no pressed state may
        // be left over from the steps before.
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(activated.size(), 1);
        // The total stays at 1: a press and release of the right button inside the row is not an
        // activation.
        QTest::mouseClick(row, Qt::RightButton, {}, QPoint(5, 5));
        QCOMPARE(activated.size(), 1);
    }

    void followsItsButton()
    {
        QWidget form;
        auto *layout = new QVBoxLayout(&form);
        auto *view = new QListView(&form);
        auto *button = new QPushButton(QStringLiteral("Hinzufügen"), &form);
        layout->addWidget(view);
        layout->addWidget(button);
        // Disabled before the row is attached, so the row has to copy the present state and not
        // merely follow later changes.
        button->setEnabled(false);
        OV_NewEntryRow *row = OV_NewEntryRow::attachWithButton(view, button, QStringLiteral("+ Neue Adresse"));
        QVERIFY(row);
        QVERIFY(!row->isEnabled());
        // Two signals are watched because one activation shows up in both: the row emits activated
        // and the button emits clicked.
        QSignalSpy clicks(button, &QPushButton::clicked);
        QSignalSpy activated(row, &OV_NewEntryRow::activated);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        // Disabled: no clicks, no keys, no hover fade.
        QTest::keyClick(row, Qt::Key_Space);
        // The enter event is built and sent by hand, so the result does not depend on where the
        // real pointer is. The same object is sent again later, since sendEvent() does not take
        // ownership.
        QEnterEvent hover(QPointF(3, 3), QPointF(3, 3), row->mapToGlobal(QPointF(3, 3)));
        QApplication::sendEvent(row, &hover);
        // A fixed wait, because something that must not happen cannot be polled for: a QTRY check
        // for 0.0 would pass at once, before a wrongly started fade had moved.
        QTest::qWait(200);
        QCOMPARE(row->hoverProgress(), 0.0);
        QCOMPARE(activated.size(), 0);
        QCOMPARE(clicks.size(), 0);

        button->setEnabled(true);
        QVERIFY(row->isEnabled());
        QTest::keyClick(row, Qt::Key_Return);
        QCOMPARE(clicks.size(), 1);
        QApplication::sendEvent(row, &hover);
        QTRY_COMPARE(row->hoverProgress(), 1.0);
        // The button going off fades the hover out.
        button->setEnabled(false);
        QVERIFY(!row->isEnabled());
        QTRY_COMPARE(row->hoverProgress(), 0.0);

        // Enabled again before the deletion, so that the disabled state checked next can only come
        // from the button's destruction. Deleting the button also takes it out of the form's
        // children.
        button->setEnabled(true);
        delete button;
        QVERIFY(!row->isEnabled());
        QTest::keyClick(row, Qt::Key_Space);
        // The 1 is from the Return key earlier. The Space sent after the deletion adds nothing.
        QCOMPARE(activated.size(), 1);
    }

    void sameHoverValueDoesNotRepaint()
    {
        QWidget form;
        auto *layout = new QVBoxLayout(&form);
        auto *view = new QListView(&form);
        layout->addWidget(view);
        OV_NewEntryRow *row = OV_NewEntryRow::attach(view);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Lets the paints caused by showing the form run out before the counter is installed, or
        // they would be counted as repaints.
        QTest::qWait(50);
        PaintCounter counter;
        row->installEventFilter(&counter);
        row->setHoverProgress(0.0);
        // 1e-15 has to count as equal to 0.0. Neither == nor qFuzzyCompare() treats the two as
        // equal, because qFuzzyCompare() is relative and has no tolerance at zero.
        row->setHoverProgress(1e-15);
        // Updates are only scheduled, so the event loop must run before a count of 0 means
        // anything.
        QTest::qWait(50);
        QCOMPARE(counter.paints, 0);
        row->setHoverProgress(0.5);
        QTRY_VERIFY(counter.paints > 0);
        QCOMPARE(row->hoverProgress(), 0.5);
    }

    void paintsTheHoverBlend_data()
    {
        QTest::addColumn<double>("hover");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("bar");
        const QColor idle(250, 251, 252);
        const QColor accent(20, 101, 192);
        QTest::newRow("idle") << 0.0 << true << idle << idle;
        QTest::newRow("hovered") << 1.0 << true << QColor(232, 242, 253) << accent;
        // Half way between (250, 251, 252) and (232, 242, 253) is (241, 246.5, 252.5). The
        // fractions are cut, not rounded, which gives (241, 246, 252). The bar is not blended: it
        // has the full accent colour already at 0.5.
        QTest::newRow("half way, channels cut") << 0.5 << true << QColor(241, 246, 252) << accent;
        QTest::newRow("disabled ignores the hover") << 1.0 << false << idle << idle;
    }
    void paintsTheHoverBlend()
    {
        QFETCH(double, hover);
        QFETCH(bool, enabled);
        QFETCH(QColor, fill);
        QFETCH(QColor, bar);
        QWidget form;
        auto *layout = new QVBoxLayout(&form);
        auto *view = new QListView(&form);
        layout->addWidget(view);
        OV_NewEntryRow *row = OV_NewEntryRow::attach(view, QStringLiteral("+"));
        form.resize(300, 200);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        row->setEnabled(enabled);
        row->setHoverProgress(hover);
        // grab() renders the row directly, so there is no need to wait for a paint event.
        const QImage image = row->grab().toImage();
        const int middle = image.height() / 2;
        // One pixel is read near the right edge for the fill and one at x = 2 for the bar. The
        // one-character label keeps text off both.
        QCOMPARE(image.pixelColor(image.width() - 20, middle), fill);
        QCOMPARE(image.pixelColor(2, middle), bar);
    }

    void activationScrollsToTheLastRow()
    {
        QWidget form;
        auto *layout = new QVBoxLayout(&form);
        auto *view = new QListView(&form);
        layout->addWidget(view);
        QStringListModel rows(manyRows(200));
        view->setModel(&rows);
        form.resize(200, 200);
        OV_NewEntryRow *row = OV_NewEntryRow::attach(view);
        // The list grows when the row fires, as an insert would.
        connect(row, &OV_NewEntryRow::activated, &rows, [&rows] {
            // Slots connected inside attach() run before this one, so a scroll made at once would
            // stop at the old last row, index 199. The checks below ask for the new row at index
            // 200, which needs a scroll after the insert.
            rows.insertRows(rows.rowCount(), 1);
            rows.setData(rows.index(rows.rowCount() - 1), QStringLiteral("neu"));
        });
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The view has to start at the top, otherwise reaching the end would prove nothing.
        QCOMPARE(view->verticalScrollBar()->value(), 0);
        QTest::keyClick(row, Qt::Key_Space);
        QTRY_COMPARE(view->verticalScrollBar()->value(), view->verticalScrollBar()->maximum());
        // Without this, a list that fits its view would pass the comparison above as 0 equals 0.
        QVERIFY(view->verticalScrollBar()->maximum() > 0);
        QTRY_VERIFY(view->visualRect(rows.index(200)).intersects(view->viewport()->rect()));
    }
};

IV_TEST_CLASS(NewEntryRowTest)
#include "tst_new_entry_row.moc"
