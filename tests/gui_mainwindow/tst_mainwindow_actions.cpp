// The actions of the real main window as a user meets them: every entry of
// the menu bar that is offered opens its window when clicked, an action with
// a handler is offered, and "Execute Validation" from the menu finds the
// failing articles and shows them in the grid.

#include "ArticleGenerator.h"
#include "MainWindowFixture.h"
#include "TestMain.h"
#include "TestTimeouts.h"

#include "app/MainController.h"
#include "articlelist/OV_ArticleListTreeModel.h"
#include "core/datadef/OV_DataDefItem.h"
#include "core/items/OV_ArticleListItem.h"
#include "core/items/OV_ViewDefinition.h"
#include "validation/OV_ValidationDefEntry.h"
#include "validation/OV_ValidationGroup.h"
#include "validation/OV_ValidationProfileEntry.h"
#include "core/shell/OV_PathSettings.h"
#include "core/items/Orvelo_Assortment.h"
#include "core/Uuid.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "db/ORV_Db_Controller.h"
#include "BlockedEanProfile.h"
#include "gui/validation/ExecuteValidationDialog.h"
#include "gui/validation/ValidationErrorDialog.h"
#include "validation/OV_ValidationStore.h"

#include "ui_MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>

#include <functional>
#include <memory>

namespace {

// An entry a user can click: the action and the menu that shows it.
struct MenuEntry
{
    QMenu *menu = nullptr;
    QAction *action = nullptr;
    QString path;
};

void collectEntries(QMenu *menu, const QString &path, QList<MenuEntry> &out)
{
    for (QAction *action : menu->actions()) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        const QString here = path + QLatin1Char('/') + action->text().remove(QLatin1Char('&'));
        if (action->menu())
            collectEntries(action->menu(), here, out);
        else
            out.append({menu, action, here});
    }
}

// The visible entries of the menu bar, submenus walked through.
QList<MenuEntry> menuEntries(QMenuBar *bar)
{
    QList<MenuEntry> out;
    for (QAction *top : bar->actions()) {
        if (top->menu() && top->isVisible())
            collectEntries(top->menu(), top->text().remove(QLatin1Char('&')), out);
    }
    return out;
}

// Opens the entry's menu and clicks the entry.
bool clickEntry(const MenuEntry &entry)
{
    entry.menu->popup(QPoint(20, 20));
    if (!QTest::qWaitForWindowExposed(entry.menu))
        return false;
    const QRect where = entry.menu->actionGeometry(entry.action);
    if (!where.isValid())
        return false;
    QTest::mouseClick(entry.menu, Qt::LeftButton, Qt::NoModifier, where.center());
    return true;
}

QString className(const QWidget *widget)
{
    return QString::fromLatin1(widget->metaObject()->className());
}

// Watches for the modal windows an action opens: each is recorded by its
// class and closed as a user would leave it (Escape on a message box, so a
// question is declined), unless the handler takes it.
class ModalWatcher
{
public:
    using Handler = std::function<bool(QWidget *)>;
    explicit ModalWatcher(Handler handler = {}) : m_handler(std::move(handler))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { look(); });
        m_timer.start(20);
    }
    QStringList seen;

private:
    void look()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (modal != m_last) {
            m_last = modal;
            seen << className(modal);
            if (m_handler && m_handler(modal))
                return;
        } else if (m_handler) {
            return;
        }
        if (qobject_cast<QMessageBox *>(modal))
            QTest::keyClick(modal, Qt::Key_Escape);
        else if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
    }
    Handler m_handler;
    QTimer m_timer;
    QPointer<QWidget> m_last;
};

QSet<QWidget *> shownWindows()
{
    QSet<QWidget *> out;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && !qobject_cast<QMenu *>(w))
            out.insert(w);
    }
    return out;
}

// The connections to an action's triggered, toggled and changed signals.
int connectionsOf(const QAction *action)
{
    struct Probe : QAction
    {
        static int count(const QAction *action, const char *signal)
        {
            return (action->*(&Probe::receivers))(signal);
        }
    };
    return Probe::count(action, SIGNAL(triggered(bool))) + Probe::count(action, SIGNAL(toggled(bool)))
        + Probe::count(action, SIGNAL(changed()));
}

// Per action of the bare form (menus and tool bar, no window behind it):
// the connections the widgets make themselves.
QHash<QString, int> bareFormConnections()
{
    QMainWindow bare;
    Ui::MainWindow form;
    form.setupUi(&bare);
    QHash<QString, int> out;
    for (const QAction *action : bare.findChildren<QAction *>()) {
        if (!action->objectName().isEmpty() && !action->menu())
            out.insert(action->objectName(), connectionsOf(action));
    }
    return out;
}

OV_ArticleListTreeModel &actionsListModel()
{
    return MainController::instance()->articleListModel();
}

bool actionsListLoaded()
{
    return !actionsListModel().isLoading() && actionsListModel().rowCount() > 0;
}

class MainWindowActionsTest : public QObject
{
    Q_OBJECT

    MainWindowFixture fixture;
    ArticleGenerator::Dataset data;
    QTemporaryDir reports;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(reports.isValid());
        QCOMPARE(ArticleGenerator::loadModel(), QString());
        auto w = fixture.open();
        QVERIFY(MainController::instance()->isConnected());
        QCOMPARE(MainWindowFixture::seedPool(5, 11, &data), QString());
        QVERIFY(w->close());
        actionsListModel().clearTreeCache();
    }
    void cleanupTestCase() { QThreadPool::globalInstance()->waitForDone(30000); }

    // An action is offered exactly when the window connects a handler to
    // it: more connections than the bare form's menus and tool bar make.
    // The data-status actions follow rules of their own.
    void actionsWithHandlersAreOffered()
    {
        const QHash<QString, int> bare = bareFormConnections();
        auto w = fixture.open();
        const QSet<QString> ownRule{QStringLiteral("actionAssortment_Data_Status"),
                                    QStringLiteral("actionFilter_Data_Status")};
        int handled = 0;
        for (auto it = bare.cbegin(); it != bare.cend(); ++it) {
            if (ownRule.contains(it.key()))
                continue;
            auto *a = w->findChild<QAction *>(it.key());
            QVERIFY2(a, qPrintable(it.key()));
            const bool handler = connectionsOf(a) > it.value();
            handled += handler ? 1 : 0;
            QVERIFY2(a->isEnabled() == handler, qPrintable(it.key()));
        }
        QVERIFY(handled > 0);
    }

    // Every offered entry of the menu bar does its work when clicked: a
    // window opens (modal or not), or the entry's own effect shows.
    void everyOfferedEntryOpensItsWindow()
    {
        auto w = fixture.open();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QTRY_VERIFY_WITH_TIMEOUT(actionsListLoaded(), 20000);
        const QList<MenuEntry> entries = menuEntries(w->form()->menuBar);
        QVERIFY(!entries.isEmpty());
        int clicked = 0;
        for (const MenuEntry &entry : entries) {
            QAction *action = entry.action;
            if (!action->isEnabled())
                continue;
            // Quit ends the event loops of the whole test process.
            if (action == w->form()->actionQuit)
                continue;
            const QSet<QWidget *> before = shownWindows();
            const bool toolBarShown = w->form()->mainToolBar->isVisible();
            QSignalSpy loads(&actionsListModel(), &OV_ArticleListTreeModel::loadArticleStarted);
            const bool opensWindow = action != w->form()->actionRefresh && action != w->form()->ToolBarToggle;
            QStringList windows;
            {
                ModalWatcher watcher;
                QVERIFY2(clickEntry(entry), qPrintable(entry.path));
                // A window may come a moment later on a busy machine.
                if (opensWindow) {
                    (void)QTest::qWaitFor([&] { return !watcher.seen.isEmpty() || !(shownWindows() - before).isEmpty(); },
                                    IvTest::scaledTimeout(5000));
                } else {
                    QTest::qWait(50);
                }
                windows = watcher.seen;
            }
            for (QWidget *shown : shownWindows() - before) {
                windows << className(shown);
                shown->close();
            }
            ++clicked;
            if (action == w->form()->actionRefresh) {
                QVERIFY2(loads.size() > 0 || actionsListModel().isLoading(), qPrintable(entry.path));
                QTRY_VERIFY_WITH_TIMEOUT(actionsListLoaded(), 20000);
            } else if (action == w->form()->ToolBarToggle) {
                QVERIFY2(w->form()->mainToolBar->isVisible() != toolBarShown, qPrintable(entry.path));
            } else {
                QVERIFY2(!windows.isEmpty(), qPrintable(entry.path + QStringLiteral(": no window")));
            }
        }
        QVERIFY(clicked > 10);
    }

    // An action placed in no menu: triggered, its form opens modally as a
    // window of its own.
    void classificationBuilderOpensModally()
    {
        auto w = fixture.open();
        QAction *action = w->form()->actionClassification_Builder;
        QVERIFY(action->isEnabled());
        bool window = false;
        ModalWatcher watcher([&window](QWidget *modal) {
            window = modal->isWindow() && modal->windowFlags().testFlag(Qt::Window);
            return false;
        });
        action->trigger();
        QCOMPARE(watcher.seen, QStringList{QStringLiteral("ClassificationBuilderDialog")});
        QVERIFY(window);
    }

    // Execute Validation from the menu: a check that fails on two articles,
    // the findings window, and its "show in grid" limiting the grid to them.
    void executeValidationShowsTheFindingsInTheGrid()
    {
        auto w = fixture.open();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QTRY_VERIFY_WITH_TIMEOUT(actionsListLoaded(), 20000);
        OV_PathSettings::instance()->setValue(OV_PathSettings::ValidationReport, reports.path());

        // Two articles the grid shows.
        QAbstractItemModel *grid = w->form()->tvArticles->model();
        const int allRows = grid->rowCount();
        QVERIFY(allRows > 2);
        const QSet<QString> failing{grid->index(0, 0).data(OV_ArticleListItem::FieldEan).toString(),
                                    grid->index(allRows - 1, 0).data(OV_ArticleListItem::FieldEan).toString()};
        QCOMPARE(failing.size(), 2);
        OV_ValidationProfileEntry profile;
        QCOMPARE(saveBlockedEanProfile(failing.values(), QStringLiteral("Sperrliste „EAN“"), QStringLiteral("Gruppe"),
                                       QStringLiteral("gesperrt"), &profile),
                 QString());

        QAction *execute = w->form()->actionExecute_Validation;
        MenuEntry entry;
        for (const MenuEntry &e : menuEntries(w->form()->menuBar)) {
            if (e.action == execute)
                entry = e;
        }
        QVERIFY(entry.menu);
        QVERIFY(execute->isEnabled());

        bool started = false;
        ModalWatcher watcher([&](QWidget *modal) {
            auto *dialog = qobject_cast<ExecuteValidationDialog *>(modal);
            if (!dialog)
                return false;
            auto *profiles = dialog->findChild<QComboBox *>(QStringLiteral("ProfileCb"));
            profiles->setCurrentIndex(profiles->findText(profile.name()));
            started = dialog->profileId() == profile.id();
            QMetaObject::invokeMethod(dialog->findChild<QPushButton *>(QStringLiteral("OkBtn")), "click",
                                      Qt::QueuedConnection);
            return true;
        });
        QVERIFY(clickEntry(entry));
        QVERIFY(started);

        ValidationErrorDialog *findings = nullptr;
        QTRY_VERIFY([&findings] {
            for (QWidget *shown : QApplication::topLevelWidgets()) {
                if (auto *window = qobject_cast<ValidationErrorDialog *>(shown); window && window->isVisible())
                    findings = window;
            }
            return findings != nullptr;
        }());
        QCOMPARE(findings->view()->model()->rowCount(), 2);

        QTest::mouseClick(findings->findChild<QPushButton *>(QStringLiteral("btShowValidationsArticles")),
                          Qt::LeftButton);
        QSet<QString> shown;
        for (int row = 0; row < grid->rowCount(); ++row)
            shown.insert(grid->index(row, 0).data(OV_ArticleListItem::FieldEan).toString());
        QCOMPARE(shown, failing);
        findings->close();
        QTRY_COMPARE(grid->rowCount(), allRows);
    }

    // F5 reads the assortments again when the import profile window is
    // open but hidden (it may have changed them); while it shows, the list
    // of assortments stays as it is.
    void refreshReadsAssortmentsBehindAHiddenProfileWindow_data()
    {
        QTest::addColumn<bool>("hidden");
        QTest::newRow("window hidden") << true;
        QTest::newRow("window shown") << false;
    }
    void refreshReadsAssortmentsBehindAHiddenProfileWindow()
    {
        QFETCH(bool, hidden);
        auto w = fixture.open();
        w->show();
        QTRY_VERIFY_WITH_TIMEOUT(actionsListLoaded(), 20000);
        w->form()->actionCSV_Import_Profiles->trigger();
        QWidget *profiles = nullptr;
        for (QWidget *child : w->findChildren<QWidget *>()) {
            if (child->isWindow() && className(child) == QLatin1String("ImportProfileDialog"))
                profiles = child;
        }
        QVERIFY(profiles);
        const auto closeProfiles = qScopeGuard([profiles] { profiles->close(); });
        if (hidden)
            profiles->hide();
        MainController *controller = MainController::instance();
        Orvelo_Assortment assortment;
        assortment.setId(createUuid(1));
        assortment.setClientId(controller->clientId());
        assortment.setName(QStringLiteral("Hinter dem Fenster"));
        assortment.setGln(QStringLiteral("40123450%1").arg(hidden ? 1 : 2, 5, 10, QLatin1Char('0')));
        QVERIFY(Orvelo_Assortment_Db_Object::instance()->insertAssortment(assortment));
        QComboBox *assortments = w->form()->cbAssortments;
        const int before = assortments->count();
        const int current = assortments->currentIndex();
        QTest::keyClick(w.get(), Qt::Key_F5);
        QCOMPARE(assortments->count(), before + (hidden ? 1 : 0));
        QCOMPARE(assortments->currentIndex(), current);
        QTRY_VERIFY_WITH_TIMEOUT(actionsListLoaded(), 20000);
        // The next open window reads them all.
        controller->updateAssortmentModel();
    }

    // "Calculate Maintenance Status" is offered only when the client
    // calculates data states and the view shows the status column; the tool
    // tip says why not. The column shows only while the calculation is on.
    void dataStatusAction_data()
    {
        QTest::addColumn<bool>("calculate");
        QTest::addColumn<bool>("statusView");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("toolTip");
        QTest::newRow("calculation off")
            << false << true << false << QStringLiteral("Data Status calculation for the selected assortment not activated");
        QTest::newRow("view without the column")
            << true << false << false << QStringLiteral("Your view has to have the pflegestatus column to see the result!");
        QTest::newRow("calculation on, column shown")
            << true << true << true << QStringLiteral("Update data status of all the products of the selected assortment");
    }
    void dataStatusAction()
    {
        QFETCH(bool, calculate);
        QFETCH(bool, statusView);
        QFETCH(bool, enabled);
        QFETCH(QString, toolTip);
        const QString viewName = QStringLiteral("Pflegestatus ✓");
        const QStringList columns{QStringLiteral("EAN"), QStringLiteral("PFLEGESTATUS"), QStringLiteral("TEXT1")};
        auto w = fixture.open();
        QTRY_VERIFY_WITH_TIMEOUT(actionsListLoaded(), 20000);
        // The client's setting as the connection read it; the view switch
        // below looks at it again.
        ORV_Db_Controller::instance()->setCalcDataStatus(calculate);
        const auto off = qScopeGuard([] { ORV_Db_Controller::instance()->setCalcDataStatus(false); });
        MainController *controller = MainController::instance();
        if (controller->viewDefinitionModel().rowOfName(viewName) < 0) {
            OV_ViewDefinition view;
            view.setName(viewName);
            OV_DataDefItemPtr root(new OV_DataDefItem);
            root->setDataDef(QStringLiteral("article"));
            for (const QString &field : columns) {
                OV_DataDefItemPtr node(new OV_DataDefItem);
                node->setDataDef(field);
                root->appendChild(OV_TreeItemPtr(node.data()));
            }
            view.setLayout(root);
            QVERIFY(controller->viewDefinitionModel().insertRow(controller->viewDefinitionModel().rowCount(), view, true));
        }
        QComboBox *views = w->form()->cbViews;
        const int index = statusView ? views->findText(viewName) : views->findText(QStringLiteral("default"));
        QVERIFY(index >= 0);
        views->setCurrentIndex(index);
        w->on_cbViews_activated(index);

        QAction *run = w->form()->actionAssortment_Data_Status;
        QCOMPARE(run->isEnabled(), enabled);
        QCOMPARE(run->toolTip(), toolTip);
        // The status filter goes with the run. The window hides it, and a
        // hidden action reports itself disabled: its state shows once visible.
        QAction *filter = w->form()->actionFilter_Data_Status;
        filter->setVisible(true);
        const bool filterEnabled = filter->isEnabled();
        filter->setVisible(false);
        QCOMPARE(filterEnabled, enabled);
        if (statusView)
            QCOMPARE(w->form()->tvArticles->isColumnHidden(int(columns.indexOf(QStringLiteral("PFLEGESTATUS")))),
                     !calculate);
        // Resetting the status filter reloads the list and follows the
        // client's setting as it is now.
        ORV_Db_Controller::instance()->setCalcDataStatus(!calculate);
        QSignalSpy loads(&actionsListModel(), &OV_ArticleListTreeModel::loadArticleStarted);
        w->resetDataStatusFilter();
        QCOMPARE(run->isEnabled(), !calculate && statusView);
        QVERIFY(loads.size() > 0 || actionsListModel().isLoading());
        QTRY_VERIFY_WITH_TIMEOUT(actionsListLoaded(), 20000);
        views->setCurrentIndex(views->findText(QStringLiteral("default")));
        w->on_cbViews_activated(views->currentIndex());
    }
};

} // namespace

IV_TEST_CLASS(MainWindowActionsTest)
#include "tst_mainwindow_actions.moc"
