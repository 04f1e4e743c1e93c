// The classification clean-up and the consistency check from the real main
// window: the questions (a refusal starts nothing), the progress dialog that
// cannot be cancelled, the result boxes, and the list clean-up of the
// article list's context menu.

#include "ArticleGenerator.h"
#include "MainWindowFixture.h"
#include "TestMain.h"

#include "app/MainController.h"
#include "articlelist/OV_ArticleListTreeModel.h"
#include "core/items/OV_ArticleListItem.h"
#include "datastate/OV_ConsistencyCheck.h"
#include "db/ORV_Db_Controller.h"

#include "ui_MainWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QTreeView>

#include <memory>

namespace {

// Answers the modal windows as they appear: a message box by the button
// with the next text (OK when none is left), any other dialog but a
// progress dialog by rejecting it. Records every box as
// "title|text|detailed text". A progress dialog is looked at when it is
// shown (before its job can end): its Cancel state is recorded and a user's
// Escape is tried on it.
class CleanupAnswers : public QObject
{
public:
    explicit CleanupAnswers(QStringList buttons) : m_buttons(std::move(buttons))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
        m_timer.start(15);
        qApp->installEventFilter(this);
    }
    ~CleanupAnswers() override { qApp->removeEventFilter(this); }
    QStringList boxes;
    QStringList dialogs;
    // Per progress dialog: "cancel enabled" / "cancel disabled" / "no
    // cancel", and "closed early" when Escape or a close request ended it.
    QStringList progress;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *bar = qobject_cast<QProgressDialog *>(watched);
        if (bar && event->type() == QEvent::Show && !m_seen.contains(bar)) {
            m_seen << bar;
            const QList<QPushButton *> buttons = bar->findChildren<QPushButton *>();
            progress << (buttons.isEmpty()                ? QStringLiteral("no cancel")
                         : buttons.first()->isEnabled() ? QStringLiteral("cancel enabled")
                                                        : QStringLiteral("cancel disabled"));
            // While the job still runs, Escape and a close request are
            // tried (a fast job may have ended already).
            QTimer::singleShot(0, bar, [this, bar] {
                if (!bar->isVisible())
                    return;
                QTest::keyClick(bar, Qt::Key_Escape);
                bar->close();
                if (!bar->isVisible() && m_seen.contains(bar))
                    progress << QStringLiteral("closed early");
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void answer()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal == m_last || qobject_cast<QProgressDialog *>(modal))
            return;
        m_last = modal;
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            boxes << box->windowTitle() + QLatin1Char('|') + box->text() + QLatin1Char('|') + box->detailedText();
            const QString wanted = m_buttons.isEmpty() ? QStringLiteral("OK") : m_buttons.takeFirst();
            for (QAbstractButton *button : box->buttons()) {
                if (button->text().remove(QLatin1Char('&')) == wanted) {
                    button->click();
                    return;
                }
            }
            box->done(QMessageBox::Ok);
        } else if (auto *dialog = qobject_cast<QDialog *>(modal)) {
            dialogs << QString::fromLatin1(dialog->metaObject()->className());
            QTimer::singleShot(100, dialog, &QDialog::reject);
        }
    }
    QStringList m_buttons;
    QTimer m_timer;
    QPointer<QWidget> m_last;
    QList<QObject *> m_seen;
};

OV_ArticleListTreeModel &cleanupListModel()
{
    return MainController::instance()->articleListModel();
}

} // namespace

class MainWindowCleanupTest : public QObject
{
    Q_OBJECT

    MainWindowFixture fixture;

private Q_SLOTS:
    void initTestCase()
    {
        QCOMPARE(ArticleGenerator::loadModel(), QString());
        auto w = fixture.open();
        QCOMPARE(MainWindowFixture::seedPool(12, 15), QString());
        QTRY_VERIFY(!cleanupListModel().isLoading());
        QVERIFY(w->close());
        cleanupListModel().clearTreeCache();
    }

    // Refusing the question starts nothing: no progress dialog, no
    // further box, no new line in the check's log.
    void refusalStartsNothing_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("question");
        QTest::newRow("classification clean-up, Cancel")
            << "actionClean_up_classification_properties" << "Cancel"
            << "Clean up classification properties|Are you sure you want to delete all classification foreign "
               "properties of every article?\nThis action cannot be canceled or undone.|";
        QTest::newRow("consistency check, No")
            << "actionConsistency_check" << "No" << "Consistency Check|Do you want to check consistency and delete invalid data?|";
    }

    void refusalStartsNothing()
    {
        QFETCH(QString, action);
        QFETCH(QString, refusal);
        QFETCH(QString, question);
        auto w = fixture.open();
        const QString logBefore = OV_ConsistencyCheck::instance()->log();
        QAction *item = w->findChild<QAction *>(action);
        QVERIFY(item);
        QVERIFY(item->isEnabled());
        CleanupAnswers answers({refusal});
        item->trigger();
        QCOMPARE(answers.boxes, QStringList {question});
        QCOMPARE(answers.progress, QStringList());
        QVERIFY(QThreadPool::globalInstance()->waitForDone(5000));
        QCOMPARE(OV_ConsistencyCheck::instance()->log(), logBefore);
    }

    // Yes: the check runs behind a progress dialog whose Cancel is disabled
    // and which Escape does not close; the box shows the log, which leaves
    // out the pool as an assortment and grows with every run.
    void consistencyCheckRuns()
    {
        auto w = fixture.open();
        MainController *controller = MainController::instance();
        QString poolName;
        for (const Orvelo_Assortment &a : std::as_const(controller->assortmentModel().rows)) {
            if (a.id() == controller->poolAssortmentId())
                poolName = a.name();
        }
        for (int run = 1; run <= 2; ++run) {
            CleanupAnswers answers({QStringLiteral("Yes")});
            w->form()->actionConsistency_check->trigger();
            QCOMPARE(answers.progress, QStringList {QStringLiteral("cancel disabled")});
            QCOMPARE(answers.boxes.size(), 2);
            const QStringList parts = answers.boxes.last().split(QLatin1Char('|'));
            QCOMPARE(parts.at(0), QStringLiteral("Consistency Check"));
            QCOMPARE(parts.at(1), QStringLiteral("Consistency check finished"));
            QCOMPARE(parts.at(2).count(QStringLiteral("Start POOL consistency check...\n")), run);
            QCOMPARE(parts.at(2).count(QStringLiteral("End assortments consistency check\n")), run);
            if (!poolName.isEmpty())
                QVERIFY2(!parts.at(2).contains(QStringLiteral("Start %1 consistency check...").arg(poolName)),
                         qPrintable(parts.at(2)));
        }
    }

    // Yes on a database without classifications: the job ends with its
    // error, shown in the error box; the busy dialog had no Cancel.
    void classificationCleanupReportsItsError()
    {
        auto w = fixture.open();
        CleanupAnswers answers({QStringLiteral("Yes")});
        w->form()->actionClean_up_classification_properties->trigger();
        QVERIFY(QThreadPool::globalInstance()->waitForDone(20000));
        QTRY_COMPARE(answers.boxes.size(), 2);
        QCOMPARE(answers.progress, QStringList {QStringLiteral("no cancel")});
        QCOMPARE(answers.boxes.last(), QStringLiteral("Error while cleaning classification properties|"
                                                      "Error while cleaning up classification properties: "
                                                      "No classifications found|"));
    }

    // The result box by what the job deleted and what failed.
    void classificationResultBox_data()
    {
        QTest::addColumn<QStringList>("success");
        QTest::addColumn<QStringList>("errors");
        QTest::addColumn<QString>("expected");
        const QString done = QStringLiteral("ArticleId: {1} Classification: ECLASS-11.1 Group: 23 Attribute: Größe");
        const QString failed = QStringLiteral("ArticleId: {2} Classification: ECLASS-11.1 Group: 23 Attribute: 色 Error: locked");
        QTest::newRow("nothing found") << QStringList() << QStringList()
                                       << "Delete classification foreign properties|No classification foreign properties found.|";
        QTest::newRow("deleted only")
            << QStringList {done, done} << QStringList()
            << "Delete classification foreign properties|Successfully deleted 2 classification foreign properties.|Success\r\n"
                   + done + "\r\n" + done + "\r\n";
        QTest::newRow("failed only") << QStringList() << QStringList {failed}
                                     << "Delete classification foreign properties|1 records couldn't be deleted.|Errors\r\n"
                                            + failed + "\r\n";
        QTest::newRow("both") << QStringList {done} << QStringList {failed}
                              << "Delete classification foreign properties|Successfully deleted 1 classification foreign "
                                 "properties.\r\n 1 records couldn't be deleted.|Success\r\n"
                                     + done + "\r\nErrors\r\n" + failed + "\r\n";
    }

    void classificationResultBox()
    {
        QFETCH(QStringList, success);
        QFETCH(QStringList, errors);
        QFETCH(QString, expected);
        auto w = fixture.open();
        CleanupAnswers answers({});
        w->classificationCleanupFinished(success, errors);
        // The box's detail pane gives its lines back with plain line feeds.
        const qsizetype details = expected.lastIndexOf(QLatin1Char('|'));
        expected = expected.left(details) + expected.mid(details).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QCOMPARE(answers.boxes, QStringList {expected});
    }

    // "Clean up lists" sits after "eClass Migration", follows the editor,
    // opens nothing without a selected row and its dialog with one.
    void cleanUpListsEntry()
    {
        auto w = fixture.open();
        QTRY_VERIFY_WITH_TIMEOUT(!cleanupListModel().isLoading() && cleanupListModel().rowCount() > 0, 20000);
        for (bool editable : {true, false}) {
            w->form()->ArtikelTab->setEnabled(editable);
            std::unique_ptr<QMenu> menu(w->buildArticleContextMenu());
            const QList<QAction *> actions = menu->actions();
            QCOMPARE(actions.at(3)->text(), QStringLiteral("Enable edit product"));
            QCOMPARE(actions.at(5)->text(), QStringLiteral("Clean up lists"));
            QCOMPARE(actions.at(5)->data().toInt(), int(MainWindow::MenuCleanUpLists));
            QCOMPARE(actions.at(5)->isEnabled(), editable);
        }
        w->form()->ArtikelTab->setEnabled(true);
        QTreeView *view = w->form()->tvArticles;
        view->clearSelection();
        {
            CleanupAnswers answers({});
            w->runArticleMenuEntry(MainWindow::MenuCleanUpLists);
            QTest::qWait(100);
            QCOMPARE(answers.dialogs, QStringList());
        }
        const QModelIndex first = view->model()->index(0, 0);
        view->selectionModel()->select(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        {
            CleanupAnswers answers({});
            w->runArticleMenuEntry(MainWindow::MenuCleanUpLists);
            QCOMPARE(answers.dialogs, QStringList {QStringLiteral("CleanupSelectedProductsListsDialog")});
        }
    }
};

IV_TEST_CLASS(MainWindowCleanupTest)
#include "tst_mainwindow_cleanup.moc"
