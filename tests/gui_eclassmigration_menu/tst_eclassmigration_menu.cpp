// The migration entries of the real main window: the context-menu entry
// without and with marked products, the menu action and the continue
// action, each with the window it opens.

#include "MainWindowFixture.h"
#include "TestMain.h"

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"
#include "core/items/OV_ArticleListItem.h"
#include "articlelist/OV_ArticleCache.h"
#include "articlelist/OV_ArticleListTreeModel.h"
#include "articlelist/OV_ArticleListTreeProxyModel.h"
#include "gui/eclassmigration/OV_AttributeValueWizard.h"
#include "gui/eclassmigration/OV_Migration_Main_Dialog.h"
#include "gui/eclassmigration/OV_eClassMigration_ContinueDialog.h"
#include "gui/eclassmigration/OV_eClassMigration_Start.h"
#include "db/ORV_Db_Controller.h"
#include "ui_MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QPointer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>

namespace {

OV_ArticleListTreeModel &migrationListModel()
{
    return MainController::instance()->articleListModel();
}

// Hands every modal window to look and closes it: message boxes record
// "title|text", other windows their class name.
class ModalLooker
{
public:
    // An empty look is allowed: windows are then only recorded and closed.
    explicit ModalLooker(std::function<void(QWidget *)> look = {})
        : m_look(std::move(look))
    {
        // A modal window that blocks the calling statement still runs an event loop, so the timer
        // fires while that statement has not returned. That is how a test can trigger an action
        // and read seen on the next line. The lambda captures this without a context object, which
        // holds because m_timer is a member and dies with the looker.
        QObject::connect(&m_timer, &QTimer::timeout, [this] { visit(); });
        m_timer.start(20);
    }
    QStringList seen;

private:
    void visit()
    {
        QWidget *modal = QApplication::activeModalWidget();
        // A window can still be the active modal one on a later tick, so the last one visited is
        // skipped and seen gets a single entry for it.
        if (!modal || modal == m_last)
            return;
        // Set before the callback runs, so a tick that arrives while look spins an event loop does
        // not visit the same window again.
        m_last = modal;
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            seen << box->windowTitle() + QLatin1Char('|') + box->text();
            // Message boxes end here and never reach look; callbacks only get the other windows.
            box->close();
            return;
        }
        seen << QString::fromLatin1(modal->metaObject()->className());
        if (m_look)
            m_look(modal);
        modal->close();
    }
    std::function<void(QWidget *)> m_look;
    QTimer m_timer;
    // A QPointer turns null when its window is destroyed, so a new window created at the same
    // address is not taken for the old one.
    QPointer<QWidget> m_last;
};

} // namespace

// The slots run in the order they are declared, after initTestCase(). Each opens its own window,
// but the models, the cache and the settings come from the one MainController, so marks and
// languages changed in one slot would carry over to the next.
class TestEClassMigrationMenu : public QObject
{
    Q_OBJECT
    MainWindowFixture fixture;

private Q_SLOTS:
    void initTestCase()
    {
        // The generator helpers return an error text, and an empty one means success.
        QCOMPARE(ArticleGenerator::loadModel(), QString());
        auto w = fixture.open();
        QCOMPARE(MainWindowFixture::seedPool(3, 5), QString());
        QTRY_VERIFY(!migrationListModel().isLoading());
        QVERIFY(w->close());
        // The list model is reached through the controller and not the window, so closing the
        // window is followed by an explicit clearing of its tree cache.
        migrationListModel().clearTreeCache();
    }

    // Without marked products the entry only says so; with one marked the
    // dialog opens on that product, without the assortment choice.
    void contextMenuEntry()
    {
        auto w = fixture.open();
        // Not loading is not enough on its own, as it also holds for an empty list; the row count
        // makes sure index(0, 0) below exists.
        QTRY_VERIFY_WITH_TIMEOUT(!migrationListModel().isLoading() && migrationListModel().rowCount() > 0, 20000);
        OV_ArticleListTreeProxyModel &proxy = MainController::instance()->articleListProxyModel();
        proxy.clearChecked();
        {
            // The block ends this looker before the second one starts. With two timers running,
            // the first could close the dialog before the second has looked into it.
            ModalLooker looker;
            w->runArticleMenuEntry(MainWindow::MenuEClassMigration);
            QCOMPARE(looker.seen, QStringList{QStringLiteral("No product(s) selected|No product(s) were selected!")});
        }
        QTreeView *view = w->form()->tvArticles;
        const QModelIndex first = view->model()->index(0, 0);
        view->selectionModel()->select(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // Read before the product is marked, because a plain QModelIndex is not kept up to date
        // when the model changes.
        const QUuid id = first.data(OV_ArticleListItem::FieldId).toUuid();
        // Selecting a row does not stand for marking it: this entry turns the selection into the
        // mark that the migration entry needs.
        w->runArticleMenuEntry(MainWindow::MenuMarkSelected);
        QList<QUuid> handedIn;
        bool assortmentHidden = false;
        ModalLooker looker([&](QWidget *modal) {
            if (auto *dialog = qobject_cast<OV_Migration_Main_Dialog *>(modal)) {
                // Copied into locals because the dialog is closed as soon as the callback returns.
                handedIn = dialog->startPage()->selectedArticles;
                // isHidden() reports whether the box itself was hidden. isVisible() would also be
                // false when merely a parent is not shown.
                assortmentHidden = dialog->findChild<QComboBox *>(QStringLiteral("cbAssortments"))->isHidden();
            }
        });
        w->runArticleMenuEntry(MainWindow::MenuEClassMigration);
        QCOMPARE(looker.seen, QStringList{QStringLiteral("OV_Migration_Main_Dialog")});
        QCOMPARE(handedIn, QList<QUuid>{id});
        QVERIFY(assortmentHidden);
        proxy.clearChecked();
    }

    // The menu action offers the assortments (not the pool); the continue
    // action opens the continue dialog.
    void menuActions()
    {
        auto w = fixture.open();
        bool assortmentShown = false;
        // One looker serves both actions. For the continue dialog the cast gives null, so only its
        // class name is recorded and assortmentShown keeps its value.
        ModalLooker looker([&](QWidget *modal) {
            if (auto *dialog = qobject_cast<OV_Migration_Main_Dialog *>(modal))
                assortmentShown = !dialog->findChild<QComboBox *>(QStringLiteral("cbAssortments"))->isHidden();
        });
        // trigger() does nothing on a disabled action, so this check separates a disabled action
        // from one that opens no window.
        QVERIFY(w->form()->actioneClass_Migration->isEnabled());
        w->form()->actioneClass_Migration->trigger();
        QVERIFY(w->form()->actionContinue_eCl_ss_Migration->isEnabled());
        w->form()->actionContinue_eCl_ss_Migration->trigger();
        QCOMPARE(looker.seen, (QStringList{QStringLiteral("OV_Migration_Main_Dialog"),
                                           QStringLiteral("OV_eClassMigration_ContinueDialog")}));
        QVERIFY(assortmentShown);
    }

    // A migration writes behind the window's cached articles: once its
    // dialog is closed, the article is read again (the editor and the shop
    // preview show what it wrote).
    void migrationRereadsTheArticles()
    {
        auto w = fixture.open();
        QTRY_VERIFY_WITH_TIMEOUT(!migrationListModel().isLoading() && w->currentArticle(), 20000);
        const QUuid id = w->currentArticleId();
        OV_ArticleCache &cache = MainController::instance()->articleCache();
        // The EAN is the key for the UPDATE below, hence the check that it is not empty. Reading
        // it here also takes the article through the cache before the write, so a stale copy would
        // show up as the old TEXT1.
        const QString ean = cache.article(id)->value(QStringLiteral("EAN")).toString();
        QVERIFY(!ean.isEmpty());
        const QString written = QStringLiteral("migriert ✓");
        ModalLooker looker([&](QWidget *modal) {
            if (!qobject_cast<OV_Migration_Main_Dialog *>(modal))
                return;
            // Plain SQL takes the place of a migration run: it changes the row while the dialog is
            // open, without telling the cache or the window.
            QSqlQuery update(ORV_Db_Controller::instance()->connection().database());
            update.prepare(QStringLiteral("UPDATE Article SET TEXT1 = ? WHERE EAN = ?"));
            update.addBindValue(written);
            update.addBindValue(ean);
            // Inside the lambda a failed QVERIFY2 leaves only the lambda. The failure is recorded,
            // the dialog is still closed and the test goes on.
            QVERIFY2(update.exec(), qPrintable(update.lastError().text()));
        });
        w->form()->actioneClass_Migration->trigger();
        QCOMPARE(looker.seen, QStringList{QStringLiteral("OV_Migration_Main_Dialog")});
        // Compared without waiting: the cache has to give the new text as soon as trigger() has
        // returned. The list may reload later, which is why the window's article is waited for
        // below.
        QCOMPARE(cache.article(id)->value(QStringLiteral("TEXT1")).toString(), written);
        QTRY_VERIFY_WITH_TIMEOUT(!migrationListModel().isLoading() && w->currentArticle(), 20000);
        QCOMPARE(w->currentArticleId(), id);
        QCOMPARE(w->currentArticle()->value(QStringLiteral("TEXT1")).toString(), written);
    }

    // The value wizard's language button offers the application's language
    // list; its choice becomes the ECLASS languages of the settings.
    void valueWizardLanguagesAreTheSettings()
    {
        auto w = fixture.open();
        MainController *controller = MainController::instance();
        const QStringList before = controller->eclassLanguages();
        // Starts from false so that the true checked after store() can only come from that call.
        controller->setEclassLanguagesAsColumns(false);
        ModalLooker looker;
        w->form()->actioneClass_Migration->trigger();
        const OV_AttributeValueWizard::LanguageSettings &settings = OV_AttributeValueWizard::languageSettings();
        // Compares addresses: the wizard has to use the controller's own model, not a copy with
        // the same languages.
        QCOMPARE(settings.model, &controller->languageFilterModel());
        QVERIFY(!settings.asColumns);
        // Checked first because store is called on the next line.
        QVERIFY(settings.store);
        settings.store({QStringLiteral("EN")});
        QCOMPARE(controller->eclassLanguages(), QStringList{QStringLiteral("EN")});
        QVERIFY(controller->eclassLanguagesAsColumns());
        // The languages live in the shared controller, so the list from before is put back.
        controller->setEclassLanguages(before);
    }
};

IV_TEST_CLASS(TestEClassMigrationMenu)
#include "tst_eclassmigration_menu.moc"
