// The small widgets of the editors: the "+ New entry" row under a list and
// the combo box the mouse wheel leaves alone.

#include "TestMain.h"

#include "gui/widgets/OV_ComboBox.h"
#include "gui/widgets/OV_NewEntryRow.h"

#include <QApplication>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

// The row is tested against the button it is attached to, and the combo box against a plain
// QComboBox that receives the same wheel event. Each function builds its own widgets on the stack,
// so no state passes between them.
class EntryWidgetsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void newEntryRowClicksTheButtonAndFollowsIt()
    {
        QWidget form;
        auto *layout = new QVBoxLayout(&form);
        auto *button = new QToolButton(&form);
        auto *view = new QListView(&form);
        auto *below = new QPushButton(QStringLiteral("below"), &form);
        layout->addWidget(button);
        layout->addWidget(view);
        layout->addWidget(below);
        // The row is attached after the layout holds all three widgets, so the position checks
        // below can tell a row inserted behind the view from one appended at the end.
        OV_NewEntryRow *row = OV_NewEntryRow::attachWithButton(view, button, QStringLiteral("+ Neuer Eintrag 🆕"));
        form.show();
        // Positions and mouse clicks mean something only once the window is shown and laid out.
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        QCOMPARE(row->text(), QStringLiteral("+ Neuer Eintrag 🆕"));
        QVERIFY(row->isVisible());
        // Directly under the view, above what followed the view.
        QCOMPARE(row->mapTo(&form, QPoint(0, 0)).y(), view->mapTo(&form, QPoint(0, view->height())).y());
        // Not an equality, because the layout may put spacing between the row and the next widget.
        QVERIFY(row->mapTo(&form, QPoint(0, row->height())).y() <= below->mapTo(&form, QPoint(0, 0)).y());

        QSignalSpy clicks(button, &QToolButton::clicked);
        QTest::mouseClick(row, Qt::LeftButton);
        QCOMPARE(clicks.size(), 1);

        button->setEnabled(false);
        // The row follows later changes of the button's state in both directions, and while
        // disabled it passes no click on: the count stays at 1.
        QVERIFY(!row->isEnabled());
        QTest::mouseClick(row, Qt::LeftButton);
        QCOMPARE(clicks.size(), 1);
        button->setEnabled(true);
        QVERIFY(row->isEnabled());

        // Without its button the row stays, disabled for good.
        delete button;
        QVERIFY(!row->isEnabled());
    }

    void newEntryRowStartsDisabledWithItsButton()
    {
        QWidget form;
        auto *layout = new QVBoxLayout(&form);
        auto *button = new QToolButton(&form);
        auto *view = new QListView(&form);
        layout->addWidget(view);
        button->setEnabled(false);
        // The button is disabled before attaching and does not change afterwards, so the row has
        // to take over the state it finds.
        QVERIFY(!OV_NewEntryRow::attachWithButton(view, button, QStringLiteral("+")) ->isEnabled());
    }

    void wheelLeavesTheComboBoxAlone_data()
    {
        QTest::addColumn<int>("delta");
        QTest::newRow("down") << -120;
        QTest::newRow("up") << 120;
    }
    void wheelLeavesTheComboBoxAlone()
    {
        QFETCH(int, delta);
        QStringListModel items({QStringLiteral("Deutschland"), QStringLiteral("Österreich"), QStringLiteral("日本")});
        OV_ComboBox box;
        box.setModel(&items);
        // The middle of three entries leaves room both ways, so neither direction is stopped by an
        // end of the list.
        box.setCurrentIndex(1);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QWheelEvent wheel(QPointF(5, 5), box.mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&box, &wheel);
        QCOMPARE(box.currentIndex(), 1);
        // An event left unaccepted can go on to a parent, such as a scroll area around the box.
        QVERIFY(!wheel.isAccepted());

        // A plain combo box does move: the event above reached the wheel.
        QComboBox plain;
        plain.setModel(&items);
        plain.setCurrentIndex(1);
        plain.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plain));
        QWheelEvent again(QPointF(5, 5), plain.mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&plain, &again);
        QVERIFY(plain.currentIndex() != 1);
    }
};

IV_TEST_CLASS(EntryWidgetsTest)
#include "tst_entry_widgets.moc"
