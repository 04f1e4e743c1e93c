// The "Auto create text" choice: the control's own type is fixed, the
// chosen types come back in a fixed order, Cancel chooses nothing.

#include "TestMain.h"

#include "gui/classsystem/creatingTextChoiceDialog.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

// Drives creatingTextChoiceDialog through its own widgets, found by object name, without running
// exec(). Each data row gives a preset type, the boxes to tick, the button to click and the
// expected outcome; choice() plays the row in that order. Result and chosen types are read after
// the click, since both depend on the button.
class TestTextChoiceDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void choice_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QStringList>("tick");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("fixedBox");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("chosen");
        // The preset is matched whatever its case: "kurztext" fixes the short text box and comes
        // back as "KURZTEXT".
        QTest::newRow("lower-case short text fixed, OK") << "kurztext" << QStringList{} << "ok_btn" << "shortText_cb"
                                                          << int(QDialog::Accepted) << QStringList{"KURZTEXT"};
        // The boxes are ticked separated first, then headline, so the order of the result cannot
        // stem from the clicks. LANGTEXT is in it without being ticked, because the preset box
        // counts as chosen.
        QTest::newRow("order is headline, short, long, separated")
            << "LANGTEXT" << QStringList{"sepLongText_cb", "headline_cb"} << "ok_btn" << "longtext_cb"
            << int(QDialog::Accepted) << QStringList{"UEBERSCHRIFT", "LANGTEXT", "LANGTEXTGETRENNT"};
        QTest::newRow("unknown type: nothing preset, empty OK")
            << "MedienTextGroup" << QStringList{} << "ok_btn" << "" << int(QDialog::Accepted) << QStringList{};
        QTest::newRow("cancel chooses nothing") << "UEBERSCHRIFT" << QStringList{"longtext_cb"} << "cancel_btn"
                                                << "headline_cb" << int(QDialog::Rejected) << QStringList{};
    }
    void choice()
    {
        QFETCH(QString, preset);
        QFETCH(QStringList, tick);
        QFETCH(QString, button);
        QFETCH(QString, fixedBox);
        QFETCH(int, result);
        QFETCH(QStringList, chosen);
        creatingTextChoiceDialog dialog;
        dialog.setTextType(preset);
        QStringList fixed;
        // Disabled means fixed, and a fixed box must be ticked as well.
        for (QCheckBox *box : dialog.findChildren<QCheckBox *>()) {
            if (!box->isEnabled()) {
                QVERIFY(box->isChecked());
                fixed << box->objectName();
            }
        }
        QCOMPARE(fixed, fixedBox.isEmpty() ? QStringList() : QStringList{fixedBox});
        for (const QString &name : tick)
            dialog.findChild<QCheckBox *>(name)->setChecked(true);
        // Only this row, and only with IV_SHOT_DIR set, shows the dialog and writes a picture.
        if (QTest::currentDataTag() == QLatin1String("order is headline, short, long, separated")
            && !qEnvironmentVariableIsEmpty("IV_SHOT_DIR")) {
            dialog.show();
            QVERIFY(dialog.grab().save(qEnvironmentVariable("IV_SHOT_DIR") + QStringLiteral("/auto-create-text-dialog.png")));
        }
        dialog.findChild<QPushButton *>(button)->click();
        QCOMPARE(dialog.result(), result);
        QCOMPARE(dialog.selectedTextTypes(), chosen);
    }
};

IV_TEST_CLASS(TestTextChoiceDialog)
#include "tst_text_choice_dialog.moc"
