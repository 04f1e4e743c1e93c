// "Multiple Publish" of the real main window (Ctrl+Q): the run dialog of
// export profiles opens modally as a window of its own and lists the
// window's client's profiles only; a profile and entry made new in
// Configuration > Export > XML Profiles publish the pool with its prices,
// texts and media, and a run with job errors says so at its end.

#include "MainWindowFixture.h"
#include "ExportProfileRunSteps.h"
#include "TestMain.h"

#include "app/MainController.h"
#include "db/ORV_Db_Controller.h"
#include "db/OV_SqlValue.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/dialect/OV_SqlDriver.h"
#include "core/items/OV_UuidValue.h"
#include "core/items/Orvelo_Assortment.h"
#include "gui/exportprofiles/EditExportProfileEntryDialog.h"
#include "gui/exportprofiles/EditExportProfilesDialog.h"
#include "gui/exportprofiles/ExportProgressDialog.h"
#include "gui/exportprofiles/OV_EditExportProfiles.h"
#include "gui/exportprofiles/OV_ExecExportProfilesDialog.h"
#include "ui_MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringListModel>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

QVariant bindable(const QVariant &value)
{
    const Orvelo_DB_Connection connection = ORV_Db_Controller::instance()->connection();
    return OV_SqlValue::toSql(value, QMetaType::UnknownType, OV_SqlDialect::dialect(connection.dialectKind()),
                              OV_SqlDriver(connection.driverName()));
}

QString addProfile(const QUuid &clientId, const QString &name)
{
    QSqlQuery query(ORV_Db_Controller::instance()->connection().database());
    query.prepare(QStringLiteral("INSERT INTO ExportProfiles (Id, ClientId, Name) VALUES (?, ?, ?)"));
    query.addBindValue(bindable(QUuid::createUuid()));
    query.addBindValue(bindable(clientId));
    query.addBindValue(name);
    return query.exec() ? QString() : query.lastError().text();
}

QString addClient(const QUuid &clientId)
{
    QSqlQuery query(ORV_Db_Controller::instance()->connection().database());
    query.prepare(QStringLiteral("INSERT INTO Clients (Id, Name) VALUES (?, ?)"));
    query.addBindValue(bindable(clientId));
    query.addBindValue(QStringLiteral("Nord ✈"));
    return query.exec() ? QString() : query.lastError().text();
}

// Rows of a table joined to the articles of an assortment.
int detailRows(const QString &table, const QUuid &assortmentId)
{
    QSqlQuery query(ORV_Db_Controller::instance()->connection().database());
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM %1 d INNER JOIN Article a ON a.Id = d.ArticleId "
                                 "WHERE a.AssortmentId = ?")
                      .arg(table));
    query.addBindValue(bindable(assortmentId));
    return query.exec() && query.next() ? query.value(0).toInt() : -1;
}

// Elements of the name in the document.
int elements(const QString &xml, const char *name)
{
    return int(xml.count(QRegularExpression(QStringLiteral("<%1[ >]").arg(QLatin1String(name)))));
}

// Answers the modal windows as a user: types the name into an input dialog
// and presses Return, closes message boxes with OK ("title|text" kept).
class UserAnswers
{
public:
    explicit UserAnswers(const QString &name) : m_name(name)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *input = qobject_cast<QInputDialog *>(modal)) {
                auto *edit = input->findChild<QLineEdit *>();
                QTest::keyClicks(edit, m_name);
                QTest::keyClick(edit, Qt::Key_Return);
            } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                boxes << box->windowTitle() + QLatin1Char('|') + box->text();
                box->done(QMessageBox::Ok);
            }
        });
        m_timer.start(20);
    }
    QStringList boxes;

private:
    QString m_name;
    QTimer m_timer;
};

template<typename T>
T *child(const QObject *parent, const char *name)
{
    return parent->findChild<T *>(QLatin1String(name));
}

// Clicks the middle of the view's row.
void clickRow(QTableView *view, int row)
{
    const QRect cell = view->visualRect(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

int rowNamed(QTableView *view, const QString &name)
{
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        if (view->model()->index(row, 0).data().toString() == name)
            return row;
    }
    return -1;
}

} // namespace

class TestExportProfileRunMenu : public QObject
{
    Q_OBJECT
    MainWindowFixture m_fixture;

private Q_SLOTS:
    void multiplePublishOpensTheRunDialog()
    {
        auto w = m_fixture.open();
        QVERIFY(MainController::instance()->isConnected());
        const QUuid other = QUuid::createUuid();
        QCOMPARE(addClient(other), QString());
        QCOMPARE(addProfile(ORV_Db_Controller::instance()->clientId(), QStringLiteral("Eigen ✓")), QString());
        QCOMPARE(addProfile(other, QStringLiteral("Fremd ✗")), QString());
        QAction *action = w->findChild<QAction *>(QStringLiteral("actionXML_Export_Profiles"));
        QVERIFY(action && action->isEnabled());

        QString title;
        bool window = false;
        QStringList listed;
        QTimer poll;
        connect(&poll, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<OV_ExecExportProfilesDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            title = dialog->windowTitle();
            window = dialog->windowFlags().testFlag(Qt::Window);
            QAbstractItemModel *model = dialog->findChild<QTableView *>(QStringLiteral("tvExportProfiles"))->model();
            for (int row = 0; row < model->rowCount(); ++row)
                listed << model->index(row, 0).data().toString();
            dialog->close();
        });
        poll.start(20);
        QTimer::singleShot(60000, [] {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        action->trigger();
        QCOMPARE(title, QStringLiteral("Orvelo® Itemvault - Multiple Publish"));
        QVERIFY(window);
        QCOMPARE(listed, QStringList{QStringLiteral("Eigen ✓")});
        QVERIFY(w->close());
    }

    // A new user's road: XML Profiles, a new profile and a new entry on the
    // pool saved with the entry editor's defaults, then Ctrl+Q and "Start
    // export". The file in the export folder holds every pool article with
    // its price, texts and medium; the pool's missing supplier is a job
    // error, and the log says so right above the job's finished line.
    void newProfilePublishesThePoolWithItsDetails()
    {
        auto w = m_fixture.open();
        QVERIFY(MainController::instance()->isConnected());
        ArticleGenerator::Profile pool;
        pool.poolArticles = 5;
        pool.seed = 21;
        pool.packagePercent = 0;
        pool.variantPercent = 0;
        pool.assortmentPercent = 0;
        QCOMPARE(MainWindowFixture::seedPool(pool), QString());
        const QUuid poolId = MainController::instance()->poolAssortmentId();
        w->show();
        QApplication::setActiveWindow(w.get());
        QVERIFY(QTest::qWaitForWindowActive(w.get()));

        // Configuration > Export > XML Profiles: the profile, its entry and
        // the entry's form saved on the pool.
        bool edited = false;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<EditExportProfilesDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            QTableView *profiles = child<QTableView>(dialog, "tvExportProfiles");
            {
                UserAnswers user(QStringLiteral("Neu"));
                child<QPushButton>(dialog, "btAddProfile")->click();
            }
            clickRow(profiles, rowNamed(profiles, QStringLiteral("Neu")));
            QTableView *entries = child<QTableView>(dialog, "tvExportProfileEntries");
            {
                UserAnswers user(QStringLiteral("Pool"));
                child<QPushButton>(dialog, "btAddProfileEntry")->click();
            }
            clickRow(entries, rowNamed(entries, QStringLiteral("Pool")));
            child<QPushButton>(dialog, "btEditProfileEntry")->click();
            auto *entryDialog = dialog->findChild<EditExportProfileEntryDialog *>();
            if (!entryDialog)
                return;
            auto *assortments = child<QComboBox>(entryDialog, "cbAssortment");
            for (int i = 0; i < assortments->count(); ++i) {
                if (OV_UuidValue::read(assortments->model()->index(i, 0).data(int(Orvelo_Assortment::FieldIdUuid))) == poolId)
                    assortments->setCurrentIndex(i);
            }
            UserAnswers user{QString()};
            child<QPushButton>(entryDialog, "btSave")->click();
            edited = user.boxes.isEmpty() && entries->model()->rowCount() == 1;
            child<QPushButton>(dialog, "pushButton")->click();
        });
        w->form()->actionEdit_Export_Profiles->trigger();
        QVERIFY(edited);

        // Ctrl+Q, the profile, "Start export"; the progress dialog's log
        // once the job has ended.
        QApplication::setActiveWindow(w.get());
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        const ExportProfileRun run = runExportProfileByMenu(
            w.get(), [](QTableView *profiles) { clickRow(profiles, rowNamed(profiles, QStringLiteral("Neu"))); }, 120000);
        const QStringList &log = run.log;
        QVERIFY(run.started);
        QVERIFY2(!log.isEmpty(), "the job did not end");
        const QString logText = log.join(QLatin1Char('\n'));
        QVERIFY2(!log.filter(QStringLiteral("Supplier with id")).isEmpty(), qPrintable(logText));
        QVERIFY2(log.size() > 2 && log.at(log.size() - 2).contains(QStringLiteral("reported 1 error")), qPrintable(logText));
        QVERIFY2(log.last().contains(QStringLiteral(" finished after ")), qPrintable(logText));

        // The file lands in the export folder of the path settings.
        const QDir folder(QDir::homePath() + QStringLiteral("/ORVDaten/Export"));
        const QStringList files = folder.entryList({QStringLiteral("*.xml")}, QDir::Files);
        QCOMPARE(files.size(), 1);
        QFile file(folder.filePath(files.first()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString xml = QString::fromUtf8(file.readAll());
        QCOMPARE(elements(xml, "ARTIKEL"), pool.poolArticles);
        QCOMPARE(detailRows(QStringLiteral("Prices"), poolId), pool.poolArticles);
        QCOMPARE(elements(xml, "VK_PREIS"), pool.poolArticles);
        QCOMPARE(elements(xml, "ARTIKELTEXTE"), detailRows(QStringLiteral("Texts"), poolId));
        QCOMPARE(elements(xml, "MEDIEN"), detailRows(QStringLiteral("Medien"), poolId));
        QVERIFY(w->close());
    }
};

IV_TEST_CLASS(TestExportProfileRunMenu)
#include "tst_exportprofilerun_menu.moc"
