/*
 * Checks the editor's input controls on their own, without a database or a binding: context menus,
 * date entry, the calendar popup, wheel handling and the check box's marking. Most tests get their
 * control from editorMakeControl(), which gives it fixed ids and a start value, and then drive it
 * with key, wheel or menu actions. Signal spies and the control's own state show the result.
 */
#include "EditorTestSupport.h"
#include "DesktopApplication.h"
#include "TestApplication.h"
#include "TestMain.h"

#include "articletools/OV_Actions.h"
#include "gui/editor/uikit/OV_CheckBox.h"
#include "gui/editor/uikit/OV_DateEdit.h"
#include "gui/editor/uikit/OV_LineEdit.h"
#include "gui/editor/uikit/OV_TextEdit.h"
#include "gui/editor/uikit/OV_UiComboBox.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <memory>

IV_TEST_APPLICATION(IvTest::DesktopApplication)

namespace {

const QString kMassChange = QStringLiteral("Mass data change");

// One control of each kind, set up as a test row describes it.
std::unique_ptr<QWidget> editorMakeControl(const QString &kind, const QString &value, bool readOnly,
                                           OV_DataDefinitionParameterList *params)
{
    // Shared by all kinds. The two ids come back as the first two arguments of the mass change
    // signal, and the list is passed on as a bare pointer, so the caller has to keep it alive.
    auto identify = [&](OV_UiFieldControl *c) {
        c->setDataDefId(QStringLiteral("articleTEXT1"));
        c->setParentDataDefId(QStringLiteral("article"));
        c->setParamList(params);
        c->setFieldReadOnly(readOnly);
    };
    if (kind == QLatin1String("line")) {
        auto *w = new OV_LineEdit;
        identify(w);
        w->setText(value);
        return std::unique_ptr<QWidget>(w);
    }
    if (kind == QLatin1String("text")) {
        auto *w = new OV_TextEdit;
        identify(w);
        w->setPlainText(value);
        return std::unique_ptr<QWidget>(w);
    }
    if (kind == QLatin1String("date")) {
        auto *w = new OV_DateEdit;
        identify(w);
        w->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        // An empty string gives an invalid QDate, so the empty state needs its own call.
        if (value.isEmpty())
            w->clearDate();
        else
            w->setDate(QDate::fromString(value, Qt::ISODate));
        return std::unique_ptr<QWidget>(w);
    }
    if (kind == QLatin1String("combo")) {
        auto *w = new OV_UiComboBox;
        identify(w);
        // In an editable box setCurrentText() takes any text, even an empty one. Otherwise it
        // would only select a matching entry.
        w->setEditable(true);
        w->addItems({QStringLiteral("A - first"), QStringLiteral("B - second")});
        w->setCurrentText(value);
        return std::unique_ptr<QWidget>(w);
    }
    // Every kind not matched above ends here, so a misspelt kind yields a check box.
    auto *w = new OV_CheckBox;
    identify(w);
    w->setTristate(true);
    // The value is the number of a Qt::CheckState: "0" unchecked, "1" partially checked, "2"
    // checked.
    w->setCheckState(Qt::CheckState(value.toInt()));
    return std::unique_ptr<QWidget>(w);
}

} // namespace

class EditorWidgetsTest : public QObject
{
    Q_OBJECT

private slots:
    void massDataChangeMenu_data();
    void massDataChangeMenu();
    void editorActionsFollowMassChange();
    void emptyDateHasExplicitMinimum();
    void dateTyping_data();
    void dateTyping();
    void dateDeleteKeys_data();
    void dateDeleteKeys();
    void calendarWithoutChoiceEndsNothing();
    void wheelOnlyWithFocus_data();
    void wheelOnlyWithFocus();
    void checkBoxFrameWhenMarked();
};

// Pairs each control's start value with the text its signal should carry. Dates start in ISO form
// and come out as displayed, 2024-02-29 as "29.02.2024". The check box does not send Qt's own
// numbers: partially checked is 1 in Qt but goes out as "2", and checked is 2 but goes out as "1".
void EditorWidgetsTest::massDataChangeMenu_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("readOnly");
    // Empty when no "Mass data change" is offered.
    QTest::addColumn<QString>("expectedInput");
    // Needed beside the expected input, because an empty field is offered the change as well and
    // sends an empty text.
    QTest::addColumn<bool>("offered");

    QTest::newRow("line text") << "line" << "Grüße 👋 ×" << false << "Grüße 👋 ×" << true;
    QTest::newRow("line empty asks to clear") << "line" << "" << false << "" << true;
    QTest::newRow("line read-only") << "line" << "x" << true << "" << false;
    QTest::newRow("text two lines") << "text" << "ਪੰਜਾਬੀ\nzweite Zeile" << false << "ਪੰਜਾਬੀ\nzweite Zeile" << true;
    QTest::newRow("text read-only") << "text" << "x" << true << "" << false;
    QTest::newRow("date set") << "date" << "2024-02-29" << false << "29.02.2024" << true;
    QTest::newRow("date empty") << "date" << "" << false << "" << true;
    QTest::newRow("combo sends fixed text") << "combo" << "B - second" << false << "OV_UiComboBox" << true;
    QTest::newRow("combo empty sends fixed text") << "combo" << "" << false << "OV_UiComboBox" << true;
    QTest::newRow("check unchecked") << "check" << "0" << false << "0" << true;
    QTest::newRow("check partial") << "check" << "1" << false << "2" << true;
    QTest::newRow("check checked") << "check" << "2" << false << "1" << true;
    QTest::newRow("check read-only") << "check" << "2" << true << "" << false;
}

void EditorWidgetsTest::massDataChangeMenu()
{
    QFETCH(QString, kind);
    QFETCH(QString, value);
    QFETCH(bool, readOnly);
    QFETCH(QString, expectedInput);
    QFETCH(bool, offered);

    // Declared before the control, so it is destroyed after it and the pointer held by the control
    // stays valid.
    OV_DataDefinitionParameterList params;
    std::unique_ptr<QWidget> control = editorMakeControl(kind, value, readOnly, &params);
    control->show();
    // The control is known here only as a QWidget, so the signal is named by its text. A wrong
    // signature shows up only at run time, hence the isValid() check.
    QSignalSpy spy(control.get(), SIGNAL(massDataChange(QString, QString, OV_DataDefinitionParameterList *, QString)));
    QVERIFY(spy.isValid());

    const QStringList entries = editorChooseFromContextMenu(control.get(), kMassChange);
    QCOMPARE(entries.contains(kMassChange), offered);
    // A read-only check box shows no entries at all; for the other read-only kinds only the mass
    // change entry has to be missing.
    if (kind == QLatin1String("check") && readOnly)
        QVERIFY(entries.isEmpty());
    if (!offered) {
        QCOMPARE(spy.count(), 0);
        return;
    }
    QCOMPARE(spy.count(), 1);
    // takeFirst() also empties the spy, so the count after the second menu starts from zero.
    const QList<QVariant> args = spy.takeFirst();
    QCOMPARE(args.at(0).toString(), QStringLiteral("articleTEXT1"));
    QCOMPARE(args.at(1).toString(), QStringLiteral("article"));
    QCOMPARE(args.at(2).value<OV_DataDefinitionParameterList *>(), &params);
    QCOMPARE(args.at(3).toString(), expectedInput);

    // Closing the menu without a choice emits nothing.
    editorChooseFromContextMenu(control.get(), QString());
    QCOMPARE(spy.count(), 0);
}

void EditorWidgetsTest::editorActionsFollowMassChange()
{
    // Fills the table from which the action titles come; "Delete Entry" is expected below for
    // action 20.
    OV_Actions::initActionTable();
    for (bool textEdit : {false, true}) {
        std::unique_ptr<QWidget> control = editorMakeControl(textEdit ? "text" : "line", "x", false, nullptr);
        // The control is held as a QWidget, so the field interface has to be reached with a
        // run-time cast.
        auto *field = dynamic_cast<OV_UiFieldControl *>(control.get());
        // 9999 has no title in the action table: still offered, empty text.
        field->setActions({OV_UiAction{QString(), 20}, OV_UiAction{QString(), 9999}});
        control->show();
        QSignalSpy spy(control.get(),
                       SIGNAL(localActionEvent(QString, QString, OV_DataDefinitionParameterList *, int, QWidget *)));
        QVERIFY(spy.isValid());
        // The number counts from the end of the menu: 0 picks the last entry, here action 9999,
        // and 1 the one before it, action 20.
        const QStringList entries = editorChooseFromContextMenuEnd(control.get(), 0);
        const qsizetype mass = entries.indexOf(kMassChange);
        QVERIFY2(mass >= 0, qPrintable(entries.join(u',')));
        QCOMPARE(entries.size() - mass, 3); // mass change, then the two actions in order
        QCOMPARE(entries.last(), QString());
        QCOMPARE(entries.at(entries.size() - 2), QStringLiteral("Delete Entry"));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(3).toInt(), 9999);
        QCOMPARE(spy.at(0).at(4).value<QWidget *>(), control.get());

        editorChooseFromContextMenuEnd(control.get(), 1);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(1).at(3).toInt(), 20);
    }
}

// The empty state is tied to the lowest date the control allows. Changing the minimum would
// therefore also touch how an empty date is told from a real one.
void EditorWidgetsTest::emptyDateHasExplicitMinimum()
{
    OV_DateEdit edit;
    QCOMPARE(edit.minimumDateTime(), OV_DateEdit::emptyDateTime());
    edit.clearDate();
    QVERIFY(edit.isEmptyDate());
    QCOMPARE(edit.text(), QString());
    edit.setDate(QDate(2025, 1, 31));
    QVERIFY(!edit.isEmptyDate());
    QVERIFY(!edit.text().isEmpty());
}

void EditorWidgetsTest::dateTyping_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expectedText");

    // Only the day is typed; month and year come from today. On 14.03.2025, "3" would give
    // "3.03.2025" and "15" would give "15.03.2025".
    const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    QTest::newRow("digit into empty starts today") << "" << "3" << QStringLiteral("3") + today.mid(2);
    QTest::newRow("two digits into empty") << "" << "15" << QStringLiteral("15") + today.mid(2);
}

void EditorWidgetsTest::dateTyping()
{
    QFETCH(QString, start);
    QFETCH(QString, keys);
    QFETCH(QString, expectedText);

    std::unique_ptr<QWidget> control = editorMakeControl("date", start, false, nullptr);
    auto *edit = static_cast<OV_DateEdit *>(control.get());
    edit->show();
    edit->setFocus();
    QTest::keyClicks(edit, keys);
    // Reads the text as typed so far, since "3" without a leading zero is not yet in the display
    // format.
    QCOMPARE(edit->innerLineEdit()->text(), expectedText);
}

void EditorWidgetsTest::dateDeleteKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<bool>("emptied");

    QTest::newRow("delete on whole text") << int(Qt::Key_Delete) << true << true;
    QTest::newRow("backspace on whole text") << int(Qt::Key_Backspace) << true << true;
    QTest::newRow("delete on part") << int(Qt::Key_Delete) << false << false;
    QTest::newRow("backspace on part") << int(Qt::Key_Backspace) << false << false;
}

// Deleting the whole text empties the date and ends the edit at once, without leaving the field.
// Deleting a part does neither, and the date keeps its value.
void EditorWidgetsTest::dateDeleteKeys()
{
    QFETCH(int, key);
    QFETCH(bool, selectAll);
    QFETCH(bool, emptied);

    std::unique_ptr<QWidget> control = editorMakeControl("date", "2023-07-04", false, nullptr);
    auto *edit = static_cast<OV_DateEdit *>(control.get());
    edit->show();
    edit->setFocus();
    QSignalSpy finished(edit, &QAbstractSpinBox::editingFinished);
    if (selectAll)
        edit->innerLineEdit()->selectAll();
    else
        edit->innerLineEdit()->setSelection(0, 2);
    QTest::keyClick(edit, Qt::Key(key));
    QCOMPARE(edit->isEmptyDate(), emptied);
    QCOMPARE(finished.count(), emptied ? 1 : 0);
    // The modified flag has to be set although the text was cleared by the control and not typed.
    QCOMPARE(edit->innerLineEdit()->isModified(), emptied);
    if (!emptied)
        QCOMPARE(edit->date(), QDate(2023, 7, 4));
}

void EditorWidgetsTest::calendarWithoutChoiceEndsNothing()
{
    // Runs once from an empty date and once from a set one, as opening the popup must not count as
    // a choice in either case.
    for (const QString &start : {QString(), QStringLiteral("2022-12-24")}) {
        std::unique_ptr<QWidget> control = editorMakeControl("date", start, false, nullptr);
        auto *edit = static_cast<OV_DateEdit *>(control.get());
        edit->show();
        QSignalSpy finished(edit, &QAbstractSpinBox::editingFinished);
        // The popup window holding the calendar, as the drop-down opens it.
        QWidget *popup = edit->calendarWidget()->window();
        QVERIFY(popup != edit);
        popup->show();
        // An empty date opens the calendar on today and not on the minimum that stands for empty.
        if (start.isEmpty())
            QCOMPARE(edit->calendarWidget()->selectedDate(), QDate::currentDate());
        popup->hide();
        QCOMPARE(finished.count(), 0);

        // Picking a date in the popup ends the edit once the popup closes.
        popup->show();
        // Setting the date while the popup is open takes the place of a click in the calendar.
        edit->setDate(QDate(2021, 5, 6));
        popup->hide();
        // The spy has counted since before the first opening, so 1 means that only the closing
        // after a new date ended the edit.
        QCOMPARE(finished.count(), 1);
        QVERIFY(edit->innerLineEdit()->isModified());
    }
}

void EditorWidgetsTest::wheelOnlyWithFocus_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("focused");

    QTest::newRow("combo without focus") << "combo" << false;
    QTest::newRow("combo with focus") << "combo" << true;
    QTest::newRow("date without focus") << "date" << false;
    QTest::newRow("date with focus") << "date" << true;
}

void EditorWidgetsTest::wheelOnlyWithFocus()
{
    QFETCH(QString, kind);
    QFETCH(bool, focused);

    QWidget parent;
    parent.resize(300, 100);
    std::unique_ptr<QWidget> control = editorMakeControl(kind, kind == QLatin1String("date") ? "2020-06-15" : "A - first",
                                                         false, nullptr);
    // The parent lives on the stack while the unique_ptr goes on owning the control. The control
    // is declared later and so destroyed first, which takes it out of its parent even if a check
    // returns early.
    control->setParent(&parent);
    // Strong focus accepts Tab and click but not the wheel, so the wheel event cannot give the
    // control the focus under test.
    control->setFocusPolicy(Qt::StrongFocus);
    auto *other = new QLineEdit(&parent);
    other->move(0, 50);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    parent.activateWindow();
    (focused ? control.get() : static_cast<QWidget *>(other))->setFocus();
    // The window system may deliver focus late, so this waits for the expected state before the
    // event is sent.
    QTRY_COMPARE(control->hasFocus(), focused);

    // Reads the value in a form that can be compared for both kinds: the combo's text, or the date
    // in ISO form.
    auto current = [&]() -> QString {
        if (auto *c = qobject_cast<QComboBox *>(control.get()))
            return c->currentText();
        return static_cast<OV_DateEdit *>(control.get())->date().toString(Qt::ISODate);
    };
    const QString before = current();
    // Wheel towards the user: the next entry, one day back.
    const QPointF pos(5, 5);
    // An angle of -120 is one notch of a common wheel. With focus, "A - first" becomes "B -
    // second" and 2020-06-15 becomes 2020-06-14; without it both stay.
    QWheelEvent wheel(pos, control->mapToGlobal(pos), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    const bool handled = QApplication::sendEvent(control.get(), &wheel);
    QCOMPARE(current() != before, focused);
    // Unfocused, the control leaves the event unhandled for the form.
    QCOMPARE(handled && wheel.isAccepted(), focused);
    control->setParent(nullptr);
}

void EditorWidgetsTest::checkBoxFrameWhenMarked()
{
    OV_CheckBox box;
    box.setText(QStringLiteral("Ölfrei"));
    // A fixed size keeps the grabbed images comparable, as images of different sizes are never
    // equal.
    box.resize(120, 30);
    box.setTristate(true);
    box.setCheckState(Qt::Unchecked);
    const QImage plain = box.grab().toImage();
    box.setMarked(true);
    QVERIFY(box.isMarked());
    const QImage marked = box.grab().toImage();
    QVERIFY(plain != marked);
    box.setMarked(false);
    // Taking the mark away has to restore the picture pixel by pixel, so the frame leaves no trace
    // in the layout or colours.
    QCOMPARE(box.grab().toImage(), plain);
}

IV_TEST_CLASS(EditorWidgetsTest)

#include "tst_editor_widgets.moc"
