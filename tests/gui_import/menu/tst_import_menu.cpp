#include "MainWindowFixture.h"
#include "TestMain.h"
#include "XmlImportFiles.h"

#include "app/MainController.h"
#include "db/ORV_Db_Controller.h"
#include "db/dialect/OV_SqlDialect.h"
#include "gui/import/OV_ImportProgressDialog.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace XmlImportFiles;

namespace {

// Chooses the files in the file dialog, closes the progress dialog once its
// job has ended and records every message box.
class MenuUser
{
public:
    MenuUser()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { act(); });
        m_timer.start(20);
    }
    QStringList boxes;
    QString fileDialogTitle;
    QString fileDialogFolder;
    bool progressSeen = false;
    bool progressWasWindow = false;

private:
    void act()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *files = qobject_cast<QFileDialog *>(modal)) {
            // Choosing files in the offscreen file dialog stalls now and
            // then; the menu is checked up to the dialog, the import through
            // the window's file-list entry.
            fileDialogTitle = files->windowTitle();
            fileDialogFolder = files->directory().absolutePath();
            files->reject();
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            boxes << box->windowTitle() + QLatin1Char('|') + box->text();
            box->done(QMessageBox::Ok);
        } else if (auto *progress = qobject_cast<OV_ImportProgressDialog *>(modal)) {
            progressSeen = true;
            progressWasWindow = progress->windowFlags().testFlag(Qt::Window);
            if (progress->isFinished())
                progress->findChild<QPushButton *>(QStringLiteral("btAbortExport"))->click();
        }
    }
    QTimer m_timer;
};

int poolCount(const QString &ean)
{
    Orvelo_DB_Connection connection = ORV_Db_Controller::instance()->connection();
    QSqlQuery query(connection.database());
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM Article WHERE EAN = ? AND AssortmentId = ?"));
    query.addBindValue(ean);
    query.addBindValue(OV_SqlDialect::dialect(OV_SqlDialect::Sqlite)
                           .uuidValue(MainController::instance()->poolAssortmentId()));
    return query.exec() && query.next() ? query.value(0).toInt() : -1;
}

} // namespace

// "Import Orvelo® XML" of the real main window: the first chosen file is
// imported on the import thread while the progress dialog runs, and its
// folder is remembered.
class TestImportMenu : public QObject
{
    Q_OBJECT
private:
    MainWindowFixture fixture;
    QTemporaryDir dir;

private Q_SLOTS:
    void initTestCase() { QVERIFY(dir.isValid()); }

    void importsTheFirstChosenFile()
    {
        const QString folder = dir.filePath(QStringLiteral("Lieferungen Zürich"));
        QVERIFY(QDir().mkpath(folder));
        const QList<QList<Article>> files{kArticles.mid(0, 2), kArticles.mid(2, 1)};
        const QStringList names{QStringLiteral("erste Ä.xml"), QStringLiteral("zweite.xml")};
        QStringList paths;
        for (int i = 0; i < names.size(); ++i) {
            paths << folder + QLatin1Char('/') + names.at(i);
            QFile file(paths.last());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(exchangeFile({}, files.at(i)));
        }
        auto w = fixture.open();
        QVERIFY(!MainController::instance()->poolAssortmentId().isNull());

        MenuUser user;
        QTimer::singleShot(60000, [] {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        w->importXmlFiles(paths);

        QVERIFY(user.boxes.isEmpty());
        QVERIFY(user.progressSeen);
        QVERIFY(user.progressWasWindow);
        for (const Article &article : files.first())
            QCOMPARE(poolCount(article.ean), 1);
        QCOMPARE(poolCount(files.at(1).first().ean), 0);
        QCOMPARE(QDir(MainController::instance()->lastXmlDir()), QDir(folder));

        // The menu entry opens the file dialog in the remembered folder;
        // cancelling it imports nothing and asks nothing.
        QAction *action = w->findChild<QAction *>(QStringLiteral("actionxml"));
        QVERIFY(action && action->isEnabled());
        user.progressSeen = false;
        action->trigger();
        QCOMPARE(user.fileDialogTitle, QStringLiteral("Import XML"));
        QCOMPARE(QDir(user.fileDialogFolder), QDir(folder));
        QVERIFY(user.boxes.isEmpty());
        QVERIFY(!user.progressSeen);
        QCOMPARE(poolCount(files.at(1).first().ean), 0);
        QVERIFY(w->close());
    }
};

IV_TEST_CLASS(TestImportMenu)
#include "tst_import_menu.moc"
