// The publishing entries of the real main window: "Single Publish" opens
// the publishing dialog over the controller's assortments, and the local
// XML export writes an assortment on a worker thread while its progress
// window runs, telling the outcome.

#include "MainWindowFixture.h"
#include "TestMain.h"

#include "ArticleGenerator.h"
#include "app/MainController.h"
#include "app/mainwindow/OV_MainWindowPublishingArea.h"
#include "db/ORV_Db_Controller.h"
#include "gui/publishing/PublishingDialog.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Records the windows that open modally and closes them: the publishing
// dialog through its Cancel button, message boxes with Ok.
class MenuUser : public QObject
{
public:
    MenuUser()
    {
        connect(&m_timer, &QTimer::timeout, this, &MenuUser::act);
        m_timer.start(10);
        qApp->installEventFilter(this);
    }
    ~MenuUser() override { qApp->removeEventFilter(this); }
    // Clicks Cancel of a progress window as it opens, before its job can
    // have ended (the job's end is queued behind the opening).
    bool cancelProgress = false;
    bool cancelClicked = false;
    QStringList boxes;
    bool progressSeen = false;
    bool publishingDialogWasWindow = false;
    int assortmentsOffered = -1;
    QString publishingTitle;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *progress = qobject_cast<QProgressDialog *>(watched);
        // Seen when shown: a short job's window may close before a poll.
        if (progress && event->type() == QEvent::Show)
            progressSeen = true;
        if (cancelProgress && !cancelClicked && progress && event->type() == QEvent::Show) {
            auto *button = progress->findChild<QPushButton *>();
            if (button && button->isEnabled()) {
                button->click();
                cancelClicked = true;
            }
        }
        return false;
    }

private:
    void act()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (qobject_cast<QProgressDialog *>(modal)) {
            progressSeen = true;
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            boxes << box->windowTitle() + QLatin1Char('|') + box->text();
            box->done(QMessageBox::Ok);
        } else if (auto *dialog = qobject_cast<PublishingDialog *>(modal)) {
            publishingTitle = dialog->windowTitle();
            publishingDialogWasWindow = dialog->windowFlags().testFlag(Qt::Window);
            assortmentsOffered = dialog->findChild<QComboBox *>(QStringLiteral("AssortmentCb"))->count();
            dialog->findChild<QPushButton *>(QStringLiteral("cancelBtn"))->click();
        }
    }
    QTimer m_timer;
};

// The main window's export of an assortment without a short name (as the
// generated ones are): one box, the file named, the warning of the header
// element the import of a database without the assortment needs.
bool exportedWithHeaderWarning(const QStringList &boxes, const QString &file)
{
    return boxes.size() == 1
           && boxes.first().startsWith(QStringLiteral("Information|XML file exported with warnings.\n \"%1\"\n").arg(file))
           && boxes.first().contains(QStringLiteral("The assortment has no SORTIMENTSKURZNAME: a database without this "
                                                    "assortment refuses the file"));
}

} // namespace

class TestPublishingMenu : public QObject
{
    Q_OBJECT
    MainWindowFixture m_fixture;
    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QCOMPARE(ArticleGenerator::loadModel(), QString());
    }

    void singlePublishOpensTheDialog()
    {
        auto w = m_fixture.open();
        QAction *action = w->findChild<QAction *>(QStringLiteral("actionPublish"));
        QVERIFY(action && action->isEnabled());
        MenuUser user;
        QTimer::singleShot(60000, [] {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        action->trigger();
        QCOMPARE(user.publishingTitle, QStringLiteral("Orvelo® Itemvault - Publish Assortment"));
        QVERIFY(user.publishingDialogWasWindow);
        // The controller's publishable assortments (the pool is not one).
        QCOMPARE(user.assortmentsOffered, MainController::instance()->publishAssortmentProxyModel().rowCount());
        QVERIFY(w->close());
    }

    // The pool with generated articles into a file, without its deleted
    // article and its packages; then into a folder that does not exist.
    void localXmlExport()
    {
        auto w = m_fixture.open();
        const QUuid pool = MainController::instance()->poolAssortmentId();
        QVERIFY(!pool.isNull());
        ArticleGenerator::Profile profile;
        profile.poolArticles = 9;
        profile.clientId = ORV_Db_Controller::instance()->clientId();
        profile.poolAssortmentId = pool;
        profile.assortmentPercent = 0;
        ArticleGenerator::Dataset data = ArticleGenerator::generate(profile);
        QVERIFY(!data.packages.isEmpty());
        data.pool[1].deleted = true;
        QCOMPARE(ArticleGenerator::write(ORV_Db_Controller::instance()->connection(), data), QString());

        const QString file = m_dir.path() + QStringLiteral("/Pool Ä 工具.xml");
        {
            MenuUser user;
            QVERIFY(w->area<OV_MainWindowPublishingArea>()->exportAssortmentXml(file, pool));
            QVERIFY2(exportedWithHeaderWarning(user.boxes, file), qPrintable(user.boxes.join(QLatin1Char('\n'))));
            QVERIFY(user.progressSeen);
        }
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray content = written.readAll();
        for (qsizetype i = 0; i < data.pool.size(); ++i) {
            const ArticleGenerator::Article &a = data.pool.at(i);
            const bool left = a.deleted || data.packages.contains(int(i));
            QVERIFY2(content.contains(QByteArray("<EAN>" + a.ean.toUtf8() + "</EAN>")) != left, qPrintable(a.ean));
        }
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Pool Ä 工具.xml")});

        const QString missing = m_dir.path() + QStringLiteral("/fehlt/x.xml");
        MenuUser user;
        QVERIFY(!w->area<OV_MainWindowPublishingArea>()->exportAssortmentXml(missing, pool));
        QCOMPARE(user.boxes.size(), 1);
        QVERIFY2(user.boxes.first().startsWith(QStringLiteral("Error|The XML export of \"%1\" failed:\n").arg(missing))
                     && user.boxes.first().contains(QStringLiteral("Can not open file : %1  for writing").arg(missing)),
                 qPrintable(user.boxes.first()));
        QVERIFY(!QFile::exists(missing));
        QVERIFY(w->close());
    }

    // Cancel in the export's progress window: the export stops, no file is
    // left under its name or a temporary one, and the window says so.
    void localXmlExportCancelled()
    {
        auto w = m_fixture.open();
        const QUuid pool = MainController::instance()->poolAssortmentId();
        QVERIFY(!pool.isNull());
        ArticleGenerator::Profile profile;
        profile.poolArticles = 1500;
        // Other ids than the articles of the other tests.
        profile.seed = 7;
        profile.clientId = ORV_Db_Controller::instance()->clientId();
        profile.poolAssortmentId = pool;
        profile.assortmentPercent = 0;
        const ArticleGenerator::Dataset data = ArticleGenerator::generate(profile);
        QCOMPARE(ArticleGenerator::write(ORV_Db_Controller::instance()->connection(), data), QString());

        QTemporaryDir dir;
        const QString file = dir.path() + QStringLiteral("/Abbruch Ö 😀.xml");
        {
            MenuUser user;
            user.cancelProgress = true;
            QVERIFY(!w->area<OV_MainWindowPublishingArea>()->exportAssortmentXml(file, pool));
            QVERIFY(user.cancelClicked);
            QCOMPARE(user.boxes, QStringList{QStringLiteral("Information|The XML export was cancelled; no file was written.")});
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());

        // The next export writes the file.
        MenuUser user;
        QVERIFY(w->area<OV_MainWindowPublishingArea>()->exportAssortmentXml(file, pool));
        QVERIFY2(exportedWithHeaderWarning(user.boxes, file), qPrintable(user.boxes.join(QLatin1Char('\n'))));
        QVERIFY(QFile::exists(file));
        QVERIFY(w->close());
    }
};

IV_TEST_CLASS(TestPublishingMenu)
#include "tst_publishing_menu.moc"
