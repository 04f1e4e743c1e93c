// "Multiple Publish": the current client's export profiles listed and run
// on the export profile controller's worker, followed in the export
// progress dialog (log lines, progress, Cancel, close), the media checks
// the entries ask for before the export.

#include "ExportFixture.h"
#include "ScreenShot.h"
#include "DesktopApplication.h"
#include "TestApplication.h"
#include "TestMain.h"
#include "TestTimeouts.h"

#include "core/shell/OV_PathSettings.h"
#include "export/OV_ExportProfileController.h"
#include "gui/exportprofiles/ExportProgressDialog.h"
#include "gui/exportprofiles/OV_ExecExportProfilesDialog.h"
#include "gui/widgets/OV_SmoothProgressBar.h"
#include "xml/Xsd_Info.h"

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringListModel>
#include <QTableView>
#include <QTest>
#include <QTimer>

IV_TEST_APPLICATION(IvTest::DesktopApplication)

namespace {

// Plays the user while the run dialog starts an export: records the media
// check windows and the message boxes (closing the boxes), clicks Cancel of
// the progress dialog as it shows when asked to, and once its job has
// ended records what it shows and closes it with its button.
class RunUser : public QObject
{
public:
    explicit RunUser(bool cancelAtShow = false) : m_cancelAtShow(cancelAtShow)
    {
        connect(&m_timer, &QTimer::timeout, this, &RunUser::act);
        m_timer.start(10);
        qApp->installEventFilter(this);
    }
    ~RunUser() override { qApp->removeEventFilter(this); }

    // In the order they showed: "media check: <label> (Cancel on|off)" and
    // "progress".
    QStringList windows;
    QStringList boxes;
    QStringList log;
    QList<int> mainValues;
    int mainMaximum = -1;
    int detailMaximum = -1;
    QString buttonTextAtCancel;
    QString buttonTextAtEnd;
    bool closed = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        if (auto *check = qobject_cast<QProgressDialog *>(watched)) {
            auto *cancel = check->findChild<QPushButton *>();
            windows << QStringLiteral("media check: %1 (Cancel %2)")
                           .arg(check->labelText(), cancel && cancel->isEnabled() ? QStringLiteral("on")
                                                                                   : QStringLiteral("off"));
        } else if (auto *progress = qobject_cast<ExportProgressDialog *>(watched)) {
            windows << QStringLiteral("progress");
            auto *bar = progress->findChild<OV_SmoothProgressBar *>(QStringLiteral("mainProgress"));
            connect(bar, &QProgressBar::valueChanged, this, [this](int v) { mainValues << v; });
            if (m_cancelAtShow) {
                // Before the job can have ended: its end is queued behind
                // the opening.
                QPushButton *button = progress->findChild<QPushButton *>(QStringLiteral("btAbortExport"));
                button->click();
                buttonTextAtCancel = button->text();
            }
        }
        return false;
    }

private:
    void act()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            boxes << box->windowTitle() + QLatin1Char('|') + box->text();
            box->done(QMessageBox::Ok);
        } else if (auto *progress = qobject_cast<ExportProgressDialog *>(modal)) {
            if (!progress->isFinished() || closed)
                return;
            // The bars' painted values follow the real ones within 220 ms.
            if (IvTest::shotsWanted() && ++m_finishedTicks < 40)
                return;
            log = qobject_cast<QStringListModel *>(progress->findChild<QListView *>(QStringLiteral("lvLog"))->model())
                      ->stringList();
            mainMaximum = progress->findChild<OV_SmoothProgressBar *>(QStringLiteral("mainProgress"))->maximum();
            detailMaximum = progress->findChild<OV_SmoothProgressBar *>(QStringLiteral("detailProgress"))->maximum();
            QPushButton *button = progress->findChild<QPushButton *>(QStringLiteral("btAbortExport"));
            buttonTextAtEnd = button->text();
            IvTest::shoot(progress, "multiple-publish-progress.png");
            button->click();
            closed = true;
        }
    }

    bool m_cancelAtShow;
    int m_finishedTicks = 0;
    QTimer m_timer;
};

// The log lines without their numbers ("12: Job started ..." ->
// "Job started ...").
QStringList withoutNumbers(const QStringList &lines)
{
    QStringList out;
    for (const QString &line : lines)
        out << line.section(QStringLiteral(": "), 1);
    return out;
}

} // namespace

class TestExportProfileRun : public QObject
{
    Q_OBJECT

    ExportDb m_db;
    QString m_problem;
    std::unique_ptr<OV_ExportProfileController> m_controller;

    std::unique_ptr<OV_ExecExportProfilesDialog> openDialog()
    {
        auto dialog = std::make_unique<OV_ExecExportProfilesDialog>(m_controller.get(), m_db.connection, m_db.clientId);
        dialog->setWindowFlags(Qt::Window);
        dialog->show();
        return dialog;
    }

    static QTableView *profilesView(QWidget *dialog)
    {
        return dialog->findChild<QTableView *>(QStringLiteral("tvExportProfiles"));
    }

    static QStringList column(QTableView *view, int column)
    {
        QStringList out;
        for (int row = 0; row < view->model()->rowCount(); ++row)
            out << view->model()->index(row, column).data().toString();
        return out;
    }

    // Makes the profile named so current; false when it is not listed.
    static bool choose(QWidget *dialog, const QString &name)
    {
        QTableView *view = profilesView(dialog);
        const int row = int(column(view, 0).indexOf(name));
        if (row < 0)
            return false;
        view->setCurrentIndex(view->model()->index(row, 0));
        return true;
    }

    static void start(QWidget *dialog)
    {
        dialog->findChild<QPushButton *>(QStringLiteral("btStartExport"))->click();
    }

    // A profile of a client of its own, on the same assortment.
    QString addOtherClientsProfile(const QString &name)
    {
        const QUuid client = QUuid::createUuid();
        QString error = m_db.insertRow(QStringLiteral("Clients"), {{QStringLiteral("Id"), client},
                                                                   {QStringLiteral("Name"), QStringLiteral("Nord ✈")}});
        if (error.isEmpty())
            error = m_db.insertRow(QStringLiteral("ExportProfiles"), {{QStringLiteral("Id"), QUuid::createUuid()},
                                                                     {QStringLiteral("ClientId"), client},
                                                                     {QStringLiteral("Name"), name}});
        return error;
    }

    QStringList exportedXml() const
    {
        return ExportDb::filesIn(m_db.exportFolder()).filter(QStringLiteral(".xml"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_problem = m_db.setUp(QStringLiteral("exprun"));
        IV_REQUIRE_NO_PROBLEM(m_problem);
    }

    void init()
    {
        IV_REQUIRE_NO_PROBLEM(m_problem);
        QVERIFY(m_db.freshFolders());
        const QString error = m_db.seed(12);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        m_controller = std::make_unique<OV_ExportProfileController>();
        m_controller->setXsdInfo(Xsd_Info::current());
        m_controller->setDbConnection(m_db.connection);
    }

    void cleanup() { m_controller.reset(); }

    void cleanupTestCase() { m_db.tearDown(); }

    // Only the current client's profiles are listed; the entries of the
    // current one show; the folders are the path settings.
    void listsTheClientsProfiles()
    {
        QString error;
        m_db.addProfile(QStringLiteral("Zwei Einträge ✓"), {m_db.data.assortmentId, m_db.data.poolAssortmentId}, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        m_db.addProfile(QStringLiteral("Leer ∅"), {}, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(addOtherClientsProfile(QStringLiteral("Fremd ✗")), QString());

        auto dialog = openDialog();
        QStringList names = column(profilesView(dialog.get()), 0);
        names.sort();
        QCOMPARE(names, (QStringList{QStringLiteral("Leer ∅"), QStringLiteral("Zwei Einträge ✓")}));
        QVERIFY(profilesView(dialog.get())->isColumnHidden(1) && profilesView(dialog.get())->isColumnHidden(2));
        auto *entries = dialog->findChild<QTableView *>(QStringLiteral("tvExportProfileEntries"));
        QCOMPARE(entries->model()->rowCount(), 0);
        QVERIFY(choose(dialog.get(), QStringLiteral("Zwei Einträge ✓")));
        QStringList entryNames = column(entries, 0);
        entryNames.sort();
        QCOMPARE(entryNames, (QStringList{QStringLiteral("Eintrag 1 ✓"), QStringLiteral("Eintrag 2 ✓")}));
        QVERIFY(choose(dialog.get(), QStringLiteral("Leer ∅")));
        QCOMPARE(entries->model()->rowCount(), 0);
        QCOMPARE(dialog->findChild<QLineEdit *>(QStringLiteral("edExportOutputDir"))->text(), m_db.exportFolder());
        QCOMPARE(dialog->findChild<QLineEdit *>(QStringLiteral("edCookieOutputDir"))->text(), m_db.cookieFolder());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Orvelo® Itemvault - Multiple Publish"));
        QVERIFY(choose(dialog.get(), QStringLiteral("Zwei Einträge ✓")));
        IvTest::shoot(dialog.get(), "multiple-publish.png");
    }

    // Without a current profile "Start export" warns and starts nothing.
    void startWithoutProfileWarns()
    {
        QString error;
        m_db.addProfile(QStringLiteral("Einer ✓"), {m_db.data.assortmentId}, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        auto dialog = openDialog();
        RunUser user;
        start(dialog.get());
        QCOMPARE(user.boxes, QStringList{QStringLiteral("Multiple publishing|No Profile was selected. Please select one!!!")});
        QCOMPARE(user.windows, QStringList());
        QCOMPARE(exportedXml(), QStringList());
    }

    // Two entries run on the worker: the log from "Job started ..." to the
    // job's end, the bars on the job's own progress, two valid files; the
    // button closes the dialog only once the job has ended.
    void runsTwoEntries()
    {
        QString error;
        const QList<QUuid> assortments{m_db.data.assortmentId, m_db.data.poolAssortmentId};
        m_db.addProfile(QStringLiteral("Zwei Einträge ✓"), assortments, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        auto dialog = openDialog();
        QVERIFY(choose(dialog.get(), QStringLiteral("Zwei Einträge ✓")));
        RunUser user;
        QTimer::singleShot(IvTest::scaledTimeout(60000), [] {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        start(dialog.get());
        QVERIFY(user.closed);
        QCOMPARE(user.windows, QStringList{QStringLiteral("progress")});
        QCOMPARE(user.buttonTextAtEnd, QStringLiteral("Close dialog"));
        const QStringList log = withoutNumbers(user.log);
        QVERIFY2(log.size() > 2, qPrintable(log.join(QLatin1Char('\n'))));
        QCOMPARE(log.first(), QStringLiteral("Job started ..."));
        QVERIFY2(log.last().startsWith(QStringLiteral("job ")) && log.last().contains(QStringLiteral(" finished after ")),
                 qPrintable(log.last()));
        QVERIFY2(log.filter(QStringLiteral("Error")).isEmpty(), qPrintable(log.join(QLatin1Char('\n'))));
        QCOMPARE(log.filter(QRegularExpression(QStringLiteral("^Start .* \\.\\.\\.$"))).isEmpty(), false);
        // Three steps per entry; each entry's first step reported on its way.
        QCOMPARE(user.mainMaximum, 3 * int(assortments.size()));
        QVERIFY2(user.mainValues.contains(1) && user.mainValues.contains(4),
                 qPrintable(QString::number(user.mainValues.size())));
        QVERIFY(user.detailMaximum > 1);
        const QStringList files = exportedXml();
        QCOMPARE(files.size(), 2);
        for (const QString &file : files) {
            const QString problems = xmllintProblems(m_db.exportFolder() + QLatin1Char('/') + file);
            QVERIFY2(problems.isEmpty(), qPrintable(file + QLatin1Char('\n') + problems));
        }
    }

    // Cancel while the job runs: the job stops, no file of it remains (nor
    // a temporary one, nor a cookie), and the dialog closes at its end.
    void cancelStopsTheRun()
    {
        QVERIFY2(m_db.seed(1500).isEmpty(), "seed");
        QString error;
        m_db.addProfile(QStringLiteral("Abbruch ⏹"), {m_db.data.poolAssortmentId, m_db.data.poolAssortmentId}, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        auto dialog = openDialog();
        QVERIFY(choose(dialog.get(), QStringLiteral("Abbruch ⏹")));
        RunUser user(true);
        QTimer::singleShot(IvTest::scaledTimeout(60000), [] {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        start(dialog.get());
        QVERIFY(user.closed);
        QCOMPARE(user.buttonTextAtCancel, QStringLiteral("Aborting export..."));
        QCOMPARE(user.buttonTextAtEnd, QStringLiteral("Close dialog"));
        const QStringList log = withoutNumbers(user.log);
        QVERIFY2(log.contains(QStringLiteral("Job cancelled: nothing was published")), qPrintable(log.join(QLatin1Char('\n'))));
        QCOMPARE(ExportDb::filesIn(m_db.exportFolder()), QStringList());
        QCOMPARE(ExportDb::filesIn(m_db.cookieFolder()), QStringList());
    }

    // Entries that ask for a media check run it first, one after the other,
    // each in its own window whose Cancel is off; then the export.
    void mediaChecksRunBeforeTheExport()
    {
        QString error;
        const QUuid profileId = m_db.addProfile(QStringLiteral("Medienprüfung 🔍"),
                                                {m_db.data.assortmentId, m_db.data.assortmentId}, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        error = m_db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                              .arg(m_db.quote(QStringLiteral("ExportProfileEntries")), m_db.quote(QStringLiteral("checkChangedMedia")),
                                   m_db.quote(QStringLiteral("ProfileId"))),
                          {true, profileId});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // The check's media and report folders in the test's folder.
        OV_PathSettings::instance()->setValue(OV_PathSettings::MediaPath, QString(m_db.dir->path() + QStringLiteral("/media")));
        OV_PathSettings::instance()->setValue(OV_PathSettings::MediaValidationPath,
                                              QString(m_db.dir->path() + QStringLiteral("/validation")));
        auto dialog = openDialog();
        QVERIFY(choose(dialog.get(), QStringLiteral("Medienprüfung 🔍")));
        RunUser user;
        QTimer::singleShot(IvTest::scaledTimeout(60000), [] {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        start(dialog.get());
        QVERIFY(user.closed);
        QCOMPARE(user.windows.size(), 3);
        QCOMPARE(user.windows.last(), QStringLiteral("progress"));
        // The entries in the database's order.
        QStringList checks = user.windows.mid(0, 2);
        checks.sort();
        QCOMPARE(checks, (QStringList{QStringLiteral("media check: Checking media of Eintrag 1 ✓ ... (Cancel off)"),
                                      QStringLiteral("media check: Checking media of Eintrag 2 ✓ ... (Cancel off)")}));
    }

    // Only the dialog's own job's end finishes it; then the button closes
    // it and both bars are full.
    void onlyItsJobsEndFinishesTheDialog()
    {
        OV_ExportProfileController controller;
        ExportProgressDialog dialog(&controller);
        const QUuid job = QUuid::createUuid();
        dialog.setJob(job);
        dialog.setJob(job);
        auto *button = dialog.findChild<QPushButton *>(QStringLiteral("btAbortExport"));
        emit controller.jobFinished(QUuid::createUuid());
        QVERIFY(!dialog.isFinished());
        QCOMPARE(button->text(), QStringLiteral("Abort export"));
        dialog.setMainMaximum(6);
        dialog.setMainValue(2);
        emit controller.jobFinished(job);
        QVERIFY(dialog.isFinished());
        QCOMPARE(button->text(), QStringLiteral("Close dialog"));
        QCOMPARE(dialog.findChild<OV_SmoothProgressBar *>(QStringLiteral("mainProgress"))->value(), 6);
        const auto *detail = dialog.findChild<OV_SmoothProgressBar *>(QStringLiteral("detailProgress"));
        QVERIFY(detail->maximum() > 0 && detail->value() == detail->maximum());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Orvelo® Itemvault - Export Progress"));
        dialog.show();
        button->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // A value the job reports past the bar's range shows as the range's
    // end (the bar would keep its previous value).
    void valuesOutsideTheRangeAreClamped_data()
    {
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("shown");
        QTest::newRow("inside") << 6 << 4 << 4;
        QTest::newRow("past the maximum") << 6 << 8 << 6;
        QTest::newRow("below zero") << 6 << -3 << 0;
    }
    void valuesOutsideTheRangeAreClamped()
    {
        QFETCH(int, maximum);
        QFETCH(int, value);
        QFETCH(int, shown);
        ExportProgressDialog dialog(nullptr);
        dialog.setMainMaximum(maximum);
        dialog.setDetailMaximum(maximum);
        dialog.setMainValue(1);
        dialog.setDetailValue(1);
        dialog.setMainValue(value);
        dialog.setDetailValue(value);
        QCOMPARE(dialog.findChild<OV_SmoothProgressBar *>(QStringLiteral("mainProgress"))->value(), shown);
        QCOMPARE(dialog.findChild<OV_SmoothProgressBar *>(QStringLiteral("detailProgress"))->value(), shown);
    }
};

IV_TEST_CLASS(TestExportProfileRun)
#include "tst_exportprofilerun.moc"
