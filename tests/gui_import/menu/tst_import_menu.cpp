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
    MenuUser(QString folder, QStringList names)
        : m_folder(std::move(folder))
        , m_names(std::move(names))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { act(); });
        m_timer.start(20);
    }
    QStringList boxes;
    QString fileDialogTitle;
    bool progressSeen = false;
    bool progressWasWindow = false;

private:
    void act()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *files = qobject_cast<QFileDialog *>(modal)) {
            fileDialogTitle = files->windowTitle();
            files->setDirectory(m_folder);
            QStringList quoted;
            for (const QString &name : std::as_const(m_names))
                quoted << QLatin1Char('"') + name + QLatin1Char('"');
            files->selectFile(quoted.join(QLatin1Char(' ')));
            static_cast<QDialog *>(files)->accept();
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
    QString m_folder;
    QStringList m_names;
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
        for (int i = 0; i < names.size(); ++i) {
            QFile file(folder + QLatin1Char('/') + names.at(i));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(exchangeFile({}, files.at(i)));
        }
        auto w = fixture.open();
        QVERIFY(!MainController::instance()->poolAssortmentId().isNull());
        QAction *action = w->findChild<QAction *>(QStringLiteral("actionxml"));
        QVERIFY(action && action->isEnabled());

        MenuUser user(folder, names);
        QTimer::singleShot(60000, [] {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        action->trigger();

        QCOMPARE(user.fileDialogTitle, QStringLiteral("Import XML"));
        QVERIFY(user.boxes.isEmpty());
        QVERIFY(user.progressSeen);
        QVERIFY(user.progressWasWindow);
        for (const Article &article : files.first())
            QCOMPARE(poolCount(article.ean), 1);
        QCOMPARE(poolCount(files.at(1).first().ean), 0);
        QCOMPARE(QDir(MainController::instance()->lastXmlDir()), QDir(folder));
        QVERIFY(w->close());
    }
};

IV_TEST_CLASS(TestImportMenu)
#include "tst_import_menu.moc"
