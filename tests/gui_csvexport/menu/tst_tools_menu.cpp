// Help / "Pflegestatus Legende" and Configuration / "Target Systems" of the
// real main window: one legend window that shows again as it was, and the
// target systems editor modal and destroyed after.

#include "MainWindowFixture.h"
#include "TestMain.h"

#include "gui/articletools/PflegestatusDialog.h"
#include "gui/validation/DialogTargteSystems.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>

// Triggers two menu actions of the main window and checks how long the window behind each one
// lives. The legend is modeless, so its test simply goes on after the trigger and can close the
// legend and trigger again. The target systems dialog is modal, so its answers have to be queued
// before the trigger.
class TestToolsMenu : public QObject
{
    Q_OBJECT
    MainWindowFixture fixture;

private Q_SLOTS:
    void legendIsOneKeptWindow()
    {
        auto w = fixture.open();
        QAction *action = w->findChild<QAction *>(QStringLiteral("actionPflegestatus"));
        QVERIFY(action);
        action->trigger();
        const QList<PflegestatusDialog *> first = w->findChildren<PflegestatusDialog *>();
        QCOMPARE(first.size(), 1);
        PflegestatusDialog *legend = first.first();
        QVERIFY(legend->isVisible());
        QVERIFY(!legend->isModal());
        QCOMPARE(legend->model()->rowCount(), 16);
        legend->close();
        QVERIFY(!legend->isVisible());
        action->trigger();
        // Compares pointers, so a second trigger that built another legend, or replaced the closed
        // one, would fail here.
        QCOMPARE(w->findChildren<PflegestatusDialog *>(), first);
        QVERIFY(legend->isVisible());
        QVERIFY(w->close());
    }

    void targetSystemsEditorIsModal()
    {
        auto w = fixture.open();
        QAction *action = w->findChild<QAction *>(QStringLiteral("actionTarget_Systems"));
        QVERIFY(action);
        QString seen;
        // Runs inside the modal dialog's event loop, before trigger() returns. Should another
        // widget be modal, seen stays empty and the title check fails.
        QTimer::singleShot(0, [&] {
            if (auto *dialog = qobject_cast<DialogTargteSystems *>(QApplication::activeModalWidget())) {
                seen = dialog->windowTitle();
                dialog->accept();
            }
        });
        QTimer::singleShot(60000, [] {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        action->trigger();
        QCOMPARE(seen, QStringLiteral("TargetSystem to Validation"));
        // Being closed is not enough: no such child may be left in the window.
        QVERIFY(!w->findChild<DialogTargteSystems *>());
        QVERIFY(w->close());
    }
};

IV_TEST_CLASS(TestToolsMenu)
#include "tst_tools_menu.moc"
