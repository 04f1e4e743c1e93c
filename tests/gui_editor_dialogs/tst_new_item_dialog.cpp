// The dialog that asks for the control type of a new element of the UI
// description: the type shown in the box is the one created, however it was
// chosen; Cancel and closing create nothing.

#include "TestMain.h"

#include "editor/OV_UiEntry.h"
#include "gui/editor/NewUiItemDialog.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>

// Drives the dialog the way a user does and compares what it shows with what it returns. The
// static helpers find the box and the buttons by object name, and chooseInPopup picks a row
// through the real popup. create checks that the accepted dialog returns the number of the type on
// show, whether it came from the popup, from the keyboard or from no choice at all. cancel makes a
// choice first and then leaves the dialog, so a pending choice must not turn the result into an
// acceptance.
class TestNewItemDialog : public QObject
{
    Q_OBJECT
    static QComboBox *box(NewUiItemDialog &dialog) { return dialog.findChild<QComboBox *>(QStringLiteral("cbUiTypes")); }
    static QPushButton *button(NewUiItemDialog &dialog, const char *name)
    {
        return dialog.findChild<QPushButton *>(QString::fromLatin1(name));
    }
    // Opens the popup, moves to the row of the name and takes it with Return.
    static void chooseInPopup(QComboBox *combo, const QString &name)
    {
        combo->showPopup();
        QAbstractItemView *list = combo->view();
        QTRY_VERIFY(list->isVisible());
        const int row = combo->findText(name);
        // A failed check in this helper returns from the helper only, not from the test that
        // called it, so create asks for a failure afterwards.
        QVERIFY(row >= 0);
        list->setCurrentIndex(combo->model()->index(row, 0));
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_VERIFY(!list->isVisible());
    }

private Q_SLOTS:
    void form()
    {
        NewUiItemDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Orvelo® Itemvault - New Item"));
        QCOMPARE(dialog.size(), QSize(400, 100));
        QVERIFY(!button(dialog, "btCreate")->autoDefault());
        QVERIFY(!button(dialog, "btCancel")->autoDefault());
        QCOMPARE(button(dialog, "btCancel")->iconSize(), QSize(24, 16));
        // One row per control type: its name, its number under role 257.
        QComboBox *combo = box(dialog);
        const QMap<int, QString> names = OV_UiEntry::controlTypeNames();
        QCOMPARE(combo->count(), int(names.size()));
        // A row whose number is unknown would look up an empty name and fail; together with the
        // equal counts this ties the box to the table.
        for (int row = 0; row < combo->count(); ++row)
            QCOMPARE(names.value(combo->itemData(row, 257).toInt()), combo->itemText(row));
    }

    void create_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<int>("expected");
        QTest::newRow("popup: Button") << "popup" << "Button" << 15;
        QTest::newRow("popup: DateEdit") << "popup" << "DateEdit" << 14;
        QTest::newRow("popup: Tab") << "popup" << "Tab" << 0;
        QTest::newRow("popup twice: Image after TableView") << "popup2" << "Image" << 10;
        // -1 marks rows whose number is worked out from the shown text. 0 could not serve as the
        // mark, as it is the number of "Tab".
        QTest::newRow("keyboard on the closed box") << "keys" << "" << -1;
        QTest::newRow("nothing chosen") << "none" << "" << -1;
    }
    void create()
    {
        QFETCH(QString, how);
        QFETCH(QString, choice);
        QFETCH(int, expected);
        NewUiItemDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QComboBox *combo = box(dialog);
        if (how == QLatin1String("popup")) {
            chooseInPopup(combo, choice);
        } else if (how == QLatin1String("popup2")) {
            chooseInPopup(combo, QStringLiteral("TableView"));
            chooseInPopup(combo, choice);
        } else if (how == QLatin1String("keys")) {
            combo->setFocus();
            QTest::keyClick(combo, Qt::Key_Down);
            QTest::keyClick(combo, Qt::Key_Down);
            // Two steps down end on row 2, so the box must have started on row 0.
            QCOMPARE(combo->currentIndex(), 2);
        }
        if (QTest::currentTestFailed())
            return;
        // Without a name from the table the shown type is the one created.
        if (expected < 0)
            expected = OV_UiEntry::controlTypeId(combo->currentText());
        // For "Button" this compares the shown text with the name of 15. For the -1 rows it checks
        // that name to number and back gives the same name.
        QCOMPARE(combo->currentText(), OV_UiEntry::controlTypeName(expected));
        QTest::mouseClick(button(dialog, "btCreate"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.controlType(), expected);
    }

    void cancel_data()
    {
        QTest::addColumn<bool>("closeWindow");
        QTest::newRow("cancel button") << false;
        QTest::newRow("closing the window") << true;
    }
    void cancel()
    {
        QFETCH(bool, closeWindow);
        NewUiItemDialog dialog;
        // exec blocks, so the steps are queued first and run inside its event loop.
        QTimer::singleShot(0, &dialog, [&]() {
            chooseInPopup(box(dialog), QStringLiteral("Button"));
            if (closeWindow)
                dialog.close();
            else
                QTest::mouseClick(button(dialog, "btCancel"), Qt::LeftButton);
        });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    }
};

IV_TEST_CLASS(TestNewItemDialog)
#include "tst_new_item_dialog.moc"
