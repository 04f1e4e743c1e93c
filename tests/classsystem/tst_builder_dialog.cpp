// The classification builder window: its form, tab order and empty views.

#include "DesktopApplication.h"
#include "TestApplication.h"
#include "TestMain.h"

#include "gui/classsystem/ClassificationBuilderDialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

// Checks the classification builder dialog as its constructor leaves it: title, size, child
// widgets found by object name, and views that have no model yet. Both tests build a dialog of
// their own on the stack, so they share no state and can run in either order. The first only reads
// widgets and never shows the window. The second shows it, puts the focus on the tree and walks on
// with Tab keys, which works only in an active window.
IV_TEST_APPLICATION(IvTest::DesktopApplication)

class TestBuilderDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void form()
    {
        ClassificationBuilderDialog dialog;
        QCOMPARE(dialog.objectName(), QStringLiteral("ClassificationBuilderDialog"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Dialog"));
        QCOMPARE(dialog.size(), QSize(796, 474));
        auto *tabs = dialog.findChild<QTabWidget *>(QStringLiteral("tabWidget"));
        QVERIFY(tabs);
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(tabs->tabText(0), QStringLiteral("Tab 1"));
        QCOMPARE(tabs->widget(1)->objectName(), QStringLiteral("tab_details"));
        auto *tree = dialog.findChild<QTreeView *>(QStringLiteral("treeView_classes"));
        QVERIFY(tree);
        QVERIFY(!tree->model());
        for (const char *name : {"lineEdit_className", "lineEdit_classCode", "lineEdit_classId"}) {
            // A missing widget and a prefilled one fail the same check; the name passed as the
            // message tells which one it was.
            auto *edit = dialog.findChild<QLineEdit *>(QLatin1String(name));
            QVERIFY2(edit && edit->text().isEmpty(), name);
        }
        for (const char *name : {"listView_attributes", "listView_tags"}) {
            auto *view = dialog.findChild<QListView *>(QLatin1String(name));
            QVERIFY2(view && !view->model(), name);
        }
        auto *label = dialog.findChild<QLabel *>(QStringLiteral("label_className"));
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("Class name:"));
    }

    void tabOrder()
    {
        ClassificationBuilderDialog dialog;
        const QStringList expected {QStringLiteral("treeView_classes"), QStringLiteral("tabWidget"),
                                    QStringLiteral("lineEdit_className"), QStringLiteral("lineEdit_classCode"),
                                    QStringLiteral("lineEdit_classId"), QStringLiteral("listView_attributes"),
                                    QStringLiteral("listView_tags")};
        dialog.show();
        // Widgets get the key focus only in the active window. Without this wait focusWidget()
        // could still be null, and the key clicks below would have no target.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.findChild<QTreeView *>(QStringLiteral("treeView_classes"))->setFocus();
        // The field that holds the focus (the tab widget through its tab bar).
        const auto focused = []() {
            // Climbs to the nearest ancestor with a name of its own. With the focus on the tab
            // bar, whose name starts with "qt_", the walk goes on to "tabWidget".
            for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget()) {
                if (!w->objectName().startsWith(QLatin1String("qt_")) && !w->objectName().isEmpty())
                    return w->objectName();
            }
            return QString();
        };
        // The tree is the first entry, so seven expected names take six Tab presses.
        QStringList order {focused()};
        for (int i = 1; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order.append(focused());
        }
        QCOMPARE(order, expected);
    }
};

IV_TEST_CLASS(TestBuilderDialog)
#include "tst_builder_dialog.moc"
