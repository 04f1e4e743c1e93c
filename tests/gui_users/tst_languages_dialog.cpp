// "Maintenance Languages" of the real main window: the search over every
// column, clicks on the "Active" check box written at once, the restart
// question only after a written row, and a refused write.

#include "ArticleGenerator.h"
#include "BackendFixture.h"
#include "MessageBoxCloser.h"
#include "ModalDialogSteps.h"
#include "MainWindowFixture.h"
#include "TestMain.h"
#include "TestTimeouts.h"

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"
#include "db/ORV_Db_Controller.h"
#include "db/tables/OV_Language_Db_Object.h"
#include "gui/users/ManageLanguageDialog.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>
#include <memory>

namespace {

// The proxy row whose ISO column shows the code.
QModelIndex rowOfIso(QTreeView *view, const QString &iso, int column)
{
    // The code is compared with the display text of column 2, exactly and with case. The returned
    // index lies in the same row but in the requested column. A language that the search has
    // filtered out gives an invalid index, which search() takes as proof that the row is hidden.
    QAbstractItemModel *model = view->model();
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->index(row, 2).data().toString() == iso)
            return model->index(row, column);
    return QModelIndex();
}

// A mouse click on the cell, on its check box when inCheckBox.
void clickCell(QTreeView *view, const QModelIndex &index, bool inCheckBox)
{
    // A failed check leaves only this helper, not the calling test; the failure is still recorded.
    QVERIFY(index.isValid());
    // visualRect() answers in viewport coordinates, so the row has to be scrolled into view first,
    // or the click could land outside the visible area.
    view->scrollTo(index);
    const QRect rect = view->visualRect(index);
    // The box is hit 12 pixels from the left edge at half height: a cell starting at x = 20 is
    // clicked at x = 32. The other case clicks the middle of the cell.
    const QPoint at = inCheckBox ? QPoint(rect.left() + 12, rect.center().y()) : rect.center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

} // namespace

// The test functions share one backend and one main window, and the check boxes they toggle are
// not set back. Each test that clicks a language therefore works from its current state instead of
// assuming a fixed one.
class TestLanguagesDialog : public QObject
{
    Q_OBJECT
    BackendFixture fixture;
    std::unique_ptr<MainWindow> window;

    // Asks the table object, not the dialog's model, so it can be compared with what the view
    // shows. An unknown code gives false, the same as an inactive language.
    bool storedActive(const QString &iso)
    {
        for (const KQ_Language &language : OV_Language_Db_Object::instance()->allLanguages())
            if (language.iso() == iso)
                return language.isActive();
        return false;
    }
    // Switches the refusal of UPDATE statements on LanguageList on or off. The result is empty on
    // success, which the caller checks.
    QString refuseUpdates(bool on)
    {
        return BackendFixture::refuseWrites(OV_Language_Db_Object::instance()->connection().database(),
                                            QStringLiteral("LanguageList"), QStringLiteral("UPDATE"), on);
    }

    // Runs the steps on the dialog the menu entry opens; the steps close it.
    void inDialog(const std::function<void(ManageLanguageDialog *, QTreeView *)> &steps)
    {
        QAction *action = window->findChild<QAction *>(QStringLiteral("actionManage_languages"));
        QVERIFY(action && action->isEnabled());
        QVERIFY(runInModalDialog<ManageLanguageDialog>(action, [&](ManageLanguageDialog *dialog) {
            steps(dialog, dialog->findChild<QTreeView *>(QStringLiteral("tvLanguages")));
        }));
    }

    static void close(ManageLanguageDialog *dialog)
    {
        // When a row was written, this click also brings up the restart question, so a
        // MessageBoxCloser must already exist by then.
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnOK")), Qt::LeftButton);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The macro takes a problem text, so success is turned into an empty string.
        IV_REQUIRE_NO_PROBLEM(fixture.setUp(QStringLiteral("guilanguages")) ? QString() : fixture.problem());
        QCOMPARE(MainWindowFixture::openOnBackend(fixture, window), QString());
        QVERIFY(!OV_Language_Db_Object::languageIds().isEmpty());
        QVERIFY(OV_Language_Db_Object::instance()->allLanguages().size() > 10);
    }
    void cleanupTestCase()
    {
        // The pointer is still null if initTestCase stopped before the window was opened.
        if (window)
            window->close();
        // The window has to be gone before the backend it works on is torn down.
        window.reset();
        fixture.tearDown();
    }

    // The search finds the text anywhere in any column, ignoring case, with
    // wildcards; the word "true" lists the active languages.
    void search_data()
    {
        // An empty mustShow or mustHide switches that check off for the row.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("mustShow");
        QTest::addColumn<QString>("mustHide");
        QTest::newRow("empty") << "" << "de" << "";
        QTest::newRow("ISO, other case") << "FR" << "fr" << "de";
        QTest::newRow("part of a name") << "erma" << "de" << "fr";
        QTest::newRow("wildcard") << "Fr?nch" << "fr" << "de";
        QTest::newRow("nothing") << "no such language" << "" << "de";
    }
    void search()
    {
        QFETCH(QString, text);
        QFETCH(QString, mustShow);
        QFETCH(QString, mustHide);
        const int all = int(OV_Language_Db_Object::instance()->allLanguages().size());
        inDialog([&](ManageLanguageDialog *dialog, QTreeView *view) {
            // The checks follow without a wait, so the filter must have been applied by the time
            // the last key is handled.
            QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("tbSearch")), text);
            if (text.isEmpty())
                QCOMPARE(view->model()->rowCount(), all);
            if (!mustShow.isEmpty())
                QVERIFY(rowOfIso(view, mustShow, 0).isValid());
            if (!mustHide.isEmpty())
                QVERIFY(!rowOfIso(view, mustHide, 0).isValid());
            close(dialog);
        });
    }

    void searchTrueListsActive()
    {
        int active = 0;
        for (const KQ_Language &language : OV_Language_Db_Object::instance()->allLanguages())
            active += language.isActive() ? 1 : 0;
        // Without an active language, an empty list would pass the count below and prove nothing.
        QVERIFY(active > 0);
        inDialog([&](ManageLanguageDialog *dialog, QTreeView *view) {
            QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("tbSearch")), QStringLiteral("TRUE"));
            QCOMPARE(view->model()->rowCount(), active);
            close(dialog);
        });
    }

    // A click beside the check box, or in another column, writes nothing
    // that changes; only a click in the first column leads to the question.
    void clicksAndTheRestartQuestion_data()
    {
        // "toggles" is about the stored value, "asks" about isChanged() and the question on
        // closing. They differ for a click beside the box: nothing flips, yet the question comes.
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("inCheckBox");
        QTest::addColumn<bool>("toggles");
        QTest::addColumn<bool>("asks");
        QTest::newRow("check box") << 0 << true << true << true;
        QTest::newRow("first column, beside the box") << 0 << false << false << true;
        QTest::newRow("other column") << 1 << false << false << false;
    }
    void clicksAndTheRestartQuestion()
    {
        QFETCH(int, column);
        QFETCH(bool, inCheckBox);
        QFETCH(bool, toggles);
        QFETCH(bool, asks);
        const QString iso = QStringLiteral("fr");
        // Read anew for each data row, because the "check box" row leaves the value flipped. If
        // "fr" starts active, that row expects inactive, and the next two start from inactive and
        // expect no change.
        const bool before = storedActive(iso);
        MessageBoxCloser answerer(QMessageBox::No);
        inDialog([&](ManageLanguageDialog *dialog, QTreeView *view) {
            QSignalSpy restart(dialog, &ManageLanguageDialog::restartRequested);
            clickCell(view, rowOfIso(view, iso, column), inCheckBox);
            // Checked while the dialog is still open, which shows that the click writes and not
            // the OK button.
            QCOMPARE(storedActive(iso), toggles ? !before : before);
            QCOMPARE(rowOfIso(view, iso, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked, storedActive(iso));
            QCOMPARE(dialog->isChanged(), asks);
            close(dialog);
            QVERIFY(!dialog->isVisible());
            // The answer was "No", so the dialog closes without asking for a restart.
            QCOMPARE(restart.count(), 0);
        });
        // A box is recorded as title, "|" and text. Comparing the whole list also catches a box
        // that should not have appeared.
        const QStringList expected = asks ? QStringList{QStringLiteral(
                                                "Restart required|The application needs to be restarted for the "
                                                "languages to be available.\nWould you like to restart now?")}
                                          : QStringList();
        QCOMPARE(answerer.boxes, expected);
    }

    // A refused write says so and keeps the stored row; an earlier written
    // row still leads to the question.
    void refusedWrite()
    {
        const QString written = QStringLiteral("it");
        const QString refused = QStringLiteral("es");
        const bool writtenBefore = storedActive(written);
        const bool refusedBefore = storedActive(refused);
        MessageBoxCloser answerer(QMessageBox::No);
        inDialog([&](ManageLanguageDialog *dialog, QTreeView *view) {
            clickCell(view, rowOfIso(view, written, 0), true);
            // Switched on only after the first click, so "it" is written and "es" is refused
            // within the same dialog.
            QCOMPARE(refuseUpdates(true), QString());
            clickCell(view, rowOfIso(view, refused, 0), true);
            // Lifted before the results are compared, since the later tests write through the same
            // backend.
            QCOMPARE(refuseUpdates(false), QString());
            QCOMPARE(storedActive(written), !writtenBefore);
            QCOMPARE(storedActive(refused), refusedBefore);
            close(dialog);
        });
        // The message depends on the direction of the click: an active "es" would be deactivated
        // and gives the first text, an inactive one gives the second.
        const QString error = refusedBefore ? QStringLiteral("Error!!! User can't be language")
                                            : QStringLiteral("Error!!! language can't be updated");
        // The size is checked first because at(0) and at(1) need both entries. The error comes at
        // the click, the question at closing.
        QCOMPARE(answerer.boxes.size(), 2);
        QCOMPARE(answerer.boxes.at(0), QStringLiteral("Error updating language|") + error);
        QVERIFY(answerer.boxes.at(1).startsWith(QLatin1String("Restart required|")));
    }

    // "Yes" asks for the restart (the main window restarts the program on
    // that signal; here the dialog stands alone).
    void yesAsksForRestart()
    {
        ManageLanguageDialog dialog;
        QSignalSpy restart(&dialog, &ManageLanguageDialog::restartRequested);
        dialog.show();
        QTreeView *view = dialog.findChild<QTreeView *>(QStringLiteral("tvLanguages"));
        // The dialog is shown without inDialog(), so the test itself waits until the window is on
        // screen before using cell positions.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        clickCell(view, rowOfIso(view, QStringLiteral("nl"), 0), true);
        QVERIFY(dialog.isChanged());
        MessageBoxCloser answerer(QMessageBox::Yes);
        close(&dialog);
        QCOMPARE(restart.count(), 1);
        QVERIFY(!dialog.isVisible());
    }

    void screenshot()
    {
        // Without a target directory in the environment, this passes and does nothing.
        if (qEnvironmentVariableIsEmpty("IV_SHOT_DIR"))
            return;
        inDialog([&](ManageLanguageDialog *dialog, QTreeView *) {
            dialog->resize(900, 600);
            // Lets the new size reach the layout before the picture is taken.
            QApplication::processEvents();
            QVERIFY(dialog->grab().save(qEnvironmentVariable("IV_SHOT_DIR") + QStringLiteral("/users-languages-dialog.png")));
            close(dialog);
        });
    }
};

// The class with Q_OBJECT lives in a .cpp file, so its moc output has to be included here for the
// slots to be found and linked.
IV_TEST_CLASS(TestLanguagesDialog)
#include "tst_languages_dialog.moc"
