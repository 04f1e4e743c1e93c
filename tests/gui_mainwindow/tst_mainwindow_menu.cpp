// The article list's context menu on the real main window over a generated
// pool: its entries, marking, and deleting and recovering articles with the
// questions answered as a user would.

#include "ArticleGenerator.h"
#include "MainWindowFixture.h"
#include "TestMain.h"

#include "app/MainController.h"
#include "articlelist/OV_ArticleListTreeModel.h"
#include "articlelist/OV_ArticleListTreeProxyModel.h"
#include "core/items/OV_ArticleListItem.h"
#include "db/ORV_Db_Controller.h"

#include "ui_MainWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <memory>

namespace {

OV_ArticleListTreeModel &menuListModel()
{
    return MainController::instance()->articleListModel;
}

bool menuListLoaded()
{
    return !menuListModel().isLoading() && menuListModel().rowCount() > 0;
}

// Answers the modal windows as they appear: a message box by the button
// with the next text, any other dialog by accepting it. Records
// "title|text" of every message box.
class MenuAnswers
{
public:
    explicit MenuAnswers(QStringList buttons) : m_buttons(std::move(buttons))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
        m_timer.start(20);
    }
    QStringList boxes;

private:
    void answer()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal == m_last)
            return;
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            m_last = modal;
            boxes << box->windowTitle() + QLatin1Char('|') + box->text();
            const QString wanted = m_buttons.isEmpty() ? QString() : m_buttons.takeFirst();
            for (QAbstractButton *button : box->buttons()) {
                if (button->text().remove(QLatin1Char('&')) == wanted) {
                    button->click();
                    return;
                }
            }
            box->done(QMessageBox::Ok);
        } else if (auto *dialog = qobject_cast<QDialog *>(modal)) {
            m_last = modal;
            QTimer::singleShot(200, dialog, &QDialog::accept);
        }
    }
    QStringList m_buttons;
    QTimer m_timer;
    QPointer<QWidget> m_last;
};

} // namespace

class MainWindowMenuTest : public QObject
{
    Q_OBJECT

    MainWindowFixture fixture;
    ArticleGenerator::Dataset data;

    QUuid selectFirstRow(MainWindow &w)
    {
        QTreeView *view = w.form()->tvArticles;
        const QModelIndex first = view->model()->index(0, 0);
        view->selectionModel()->select(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        view->setCurrentIndex(first);
        return first.data(OV_ArticleListItem::FieldId).toUuid();
    }

    QVariant articleValue(const QUuid &id, const char *column)
    {
        for (const auto &a : data.pool) {
            if (a.id != id)
                continue;
            QSqlQuery query(ORV_Db_Controller::instance()->connection().database());
            query.prepare(QStringLiteral("SELECT %1 FROM Article WHERE EAN = ? AND BaseArticleId IS NULL")
                              .arg(QLatin1String(column)));
            query.addBindValue(a.ean);
            if (query.exec() && query.next())
                return query.value(0);
        }
        return QVariant();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QCOMPARE(ArticleGenerator::loadModel(), QString());
        auto w = fixture.open();
        QCOMPARE(MainWindowFixture::seedPool(60, 7, &data), QString());
        QTRY_VERIFY(!menuListModel().isLoading());
        QVERIFY(w->close());
        menuListModel().clearTreeCache();
    }

    // Adding and deleting wait while the editor is disabled (a deleted
    // current article); "Enable edit product" is offered then.
    void entriesFollowTheEditor_data()
    {
        QTest::addColumn<bool>("editable");
        QTest::newRow("editor enabled") << true;
        QTest::newRow("editor disabled") << false;
    }
    void entriesFollowTheEditor()
    {
        QFETCH(bool, editable);
        auto w = fixture.open();
        QTRY_VERIFY_WITH_TIMEOUT(menuListLoaded(), 20000);
        w->form()->ArtikelTab->setEnabled(editable);
        std::unique_ptr<QMenu> menu(w->buildArticleContextMenu());
        QStringList texts;
        QList<bool> enabled;
        for (QAction *a : menu->actions()) {
            texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
            enabled << a->isEnabled();
        }
        QCOMPARE(texts, (QStringList{QStringLiteral("Add Products To Assortment"), QStringLiteral("Delete Products"),
                                     QStringLiteral("Recover Products"), QStringLiteral("Enable edit product"),
                                     QStringLiteral("Clean up lists"),
                                     QStringLiteral("-"), QStringLiteral("Mark Selected Products"),
                                     QStringLiteral("Mark Shown Products"), QStringLiteral("Unmark All Products"),
                                     QStringLiteral("-"), QStringLiteral("Expand All"),
                                     QStringLiteral("Collpase All")}));
        QCOMPARE(enabled.at(0), editable);
        QCOMPARE(enabled.at(1), editable);
        QCOMPARE(enabled.at(2), true);
        QCOMPARE(enabled.at(3), !editable);
        QCOMPARE(enabled.at(4), editable);
        w->runArticleMenuEntry(MainWindow::MenuEnableEdit);
        QVERIFY(w->form()->ArtikelTab->isEnabled());
    }

    void marking()
    {
        auto w = fixture.open();
        QTRY_VERIFY_WITH_TIMEOUT(menuListLoaded(), 20000);
        OV_ArticleListTreeProxyModel &proxy = MainController::instance()->articleListProxy;
        proxy.clearChecked();
        const QUuid id = selectFirstRow(*w);
        w->runArticleMenuEntry(MainWindow::MenuMarkSelected);
        QCOMPARE(proxy.checkedArticleIds(), QList<QUuid>{id});
        w->runArticleMenuEntry(MainWindow::MenuMarkShown);
        QCOMPARE(proxy.checkedCount(), w->form()->tvArticles->model()->rowCount());
        QVERIFY(w->form()->tvArticles->selectionModel()->selectedRows().isEmpty());
        w->runArticleMenuEntry(MainWindow::MenuUnmarkAll);
        QCOMPARE(proxy.checkedCount(), 0);
    }

    // Without a selection the deletion only says so.
    void deleteWithoutSelection()
    {
        auto w = fixture.open();
        QTRY_VERIFY_WITH_TIMEOUT(menuListLoaded(), 20000);
        w->form()->tvArticles->clearSelection();
        MenuAnswers answers({});
        w->runArticleMenuEntry(MainWindow::MenuDelete);
        QCOMPARE(answers.boxes, QStringList{QStringLiteral("Orvelo Itemvault - Delete product(s)|"
                                                           "Please choose product(s) to delete.")});
    }

    // Cancel writes nothing; the delete flag hides the article and says so;
    // recovery brings it back.
    void deleteFlagAndRecover()
    {
        auto w = fixture.open();
        QTRY_VERIFY_WITH_TIMEOUT(menuListLoaded(), 20000);
        const int shown = w->form()->tvArticles->model()->rowCount();
        const QUuid id = selectFirstRow(*w);
        {
            MenuAnswers answers({QStringLiteral("Cancel")});
            w->runArticleMenuEntry(MainWindow::MenuDelete);
            QCOMPARE(answers.boxes.size(), 1);
        }
        QCOMPARE(articleValue(id, "Deleted").toInt(), 0);
        {
            MenuAnswers answers({QStringLiteral("Set delete flag"), QStringLiteral("OK")});
            w->runArticleMenuEntry(MainWindow::MenuDelete);
            QCOMPARE(answers.boxes.size(), 2);
            QVERIFY2(answers.boxes.last().startsWith(QStringLiteral("Orvelo Itemvault - delete products|")),
                     qPrintable(answers.boxes.join(QLatin1Char('\n'))));
            QVERIFY2(answers.boxes.last().contains(QStringLiteral("flagged as deleted")),
                     qPrintable(answers.boxes.last()));
        }
        QCOMPARE(articleValue(id, "Deleted").toInt(), 1);
        QCOMPARE(articleValue(id, "ArticleState").toInt(), 20);
        QTRY_COMPARE(w->form()->tvArticles->model()->rowCount(), shown - 1);

        // Shown again among the recoverable ones, then recovered.
        w->form()->rbRestorableArticle->click();
        QTreeView *view = w->form()->tvArticles;
        const QModelIndex row = MainController::instance()->articleListProxy.mapFromSource(
            menuListModel().indexOfArticle(id));
        QVERIFY(row.isValid());
        view->selectionModel()->select(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        {
            MenuAnswers answers({QStringLiteral("Yes"), QStringLiteral("OK")});
            w->runArticleMenuEntry(MainWindow::MenuRecover);
            QCOMPARE(answers.boxes.first(), QStringLiteral("Orvelo Itemvault - restore products|"
                                                           "Restore 1 selected products?"));
        }
        QCOMPARE(articleValue(id, "Deleted").toInt(), 0);
        QCOMPARE(articleValue(id, "ArticleState").toInt(), 15);
        // The list reloads and shows the article as active again.
        const auto reloaded = [] { return menuListLoaded(); };
        if (!QTest::qWaitFor(reloaded, 20000))
            qWarning() << "reload state" << menuListModel().isLoading() << menuListModel().rowCount();
        QVERIFY(reloaded());
        const QModelIndex back = menuListModel().indexOfArticle(id);
        QVERIFY(back.isValid());
        QCOMPARE(back.data(OV_ArticleListItem::FieldDeleted).toBool(), false);
    }

    // Only flagged articles are recovered; an active one gives the refusal.
    void recoverActiveRefused()
    {
        auto w = fixture.open();
        QTRY_VERIFY_WITH_TIMEOUT(menuListLoaded(), 20000);
        const QUuid id = selectFirstRow(*w);
        const int state = articleValue(id, "ArticleState").toInt();
        MenuAnswers answers({});
        w->runArticleMenuEntry(MainWindow::MenuRecover);
        QCOMPARE(answers.boxes, QStringList{QStringLiteral("Orvelo Itemvault - restore products|"
                                                           "There are no products to restore.")});
        QCOMPARE(articleValue(id, "ArticleState").toInt(), state);
    }
};

IV_TEST_CLASS(MainWindowMenuTest)
#include "tst_mainwindow_menu.moc"
