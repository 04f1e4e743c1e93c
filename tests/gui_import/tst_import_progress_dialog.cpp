/*
 * Runs XML imports through a controller and a modal progress dialog, then checks what was asked,
 * what the job logged and which rows the database holds. runImport starts the job, hands the
 * dialog to an ImportUser and blocks in exec(); the ImportUser's timer answers the modal windows
 * from inside that event loop. What the checks need is copied into a Run before the dialog and the
 * controller go out of scope. initTestCase opens the database once, and init clears and reseeds it
 * before each test row, so rows share the connection and the temporary folder but not their ids.
 */
#include "ImportWorkerFixture.h"
#include "DesktopApplication.h"
#include "TestApplication.h"
#include "TestMain.h"
#include "XmlImportFiles.h"

#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "gui/dialogs/ErrorListDialog.h"
#include "gui/import/OV_ImportProgressDialog.h"
#include "import/OV_ImportXMLController.h"
#include "import/OV_ImportXMLWorker.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

IV_TEST_APPLICATION(IvTest::DesktopApplication)

using namespace XmlImportFiles;

namespace {

// Plays the user while the progress dialog runs: accepts the error list,
// answers "Continue?" with the next answer (after pressing "Abort import"
// first when asked to), and closes the dialog once its job has ended.
class ImportUser
{
public:
    ImportUser(OV_ImportProgressDialog *dialog, QStringList answers, bool abortAtQuestion)
        : m_dialog(dialog)
        , m_answers(std::move(answers))
        , m_abortAtQuestion(abortAtQuestion)
    {
        // The lambda holds a bare this. The connection ends with m_timer, a member of the same
        // object, so no tick can reach a destroyed ImportUser.
        QObject::connect(&m_timer, &QTimer::timeout, [this] { act(); });
        m_timer.start(20);
    }
    QStringList questions;
    QStringList listedErrors;
    QString buttonTextAtEnd;

private:
    void act()
    {
        // Only the active modal window is handled in a tick, so a box opened over the progress
        // dialog is answered before the dialog itself is looked at again.
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *list = qobject_cast<ErrorListDialog *>(modal)) {
            if (auto *view = list->findChild<QListView *>())
                listedErrors += qobject_cast<QStringListModel *>(view->model())->stringList();
            list->accept();
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            questions << box->windowTitle() + QLatin1Char('|') + box->text();
            // Pressed while the box is still open. click() is a direct call, so the modal box does
            // not hold it back as it would a real mouse press.
            if (m_abortAtQuestion)
                m_dialog->findChild<QPushButton *>(QStringLiteral("btAbortExport"))->click();
            // One answer is used up per box. A question beyond the prepared answers gets No, and
            // it still shows up in questions, where the tests compare it.
            const QString wanted = m_answers.isEmpty() ? QStringLiteral("No") : m_answers.takeFirst();
            for (QAbstractButton *button : box->buttons()) {
                // Button texts may carry a mnemonic mark: "&Yes" becomes "Yes" before it is
                // compared.
                if (button->text().remove(QLatin1Char('&')) == wanted) {
                    button->click();
                    return;
                }
            }
            // Reached when no button bears the wanted text; the box is closed so that the import
            // does not wait on it for ever.
            box->reject();
        } else if (modal == m_dialog && m_dialog->isFinished()) {
            // The same button aborts a running job and closes a finished dialog, hence the
            // isFinished() test before it. Its text is read before the click, while the dialog is
            // still open.
            auto *button = m_dialog->findChild<QPushButton *>(QStringLiteral("btAbortExport"));
            buttonTextAtEnd = button->text();
            button->click();
        }
    }
    QPointer<OV_ImportProgressDialog> m_dialog;
    QStringList m_answers;
    bool m_abortAtQuestion;
    QTimer m_timer;
};

} // namespace

// The progress dialog of an exchange-XML import over the real controller,
// thread and worker: it follows the job to its end, asks the user about
// errors with the worker waiting, and its abort button rolls the job back.
class TestImportProgressDialog : public QObject
{
    Q_OBJECT
private:
    ImportWorkerDb db;
    QString problem;
    QTemporaryDir dir;
    QUuid clientId;
    QUuid poolId;

    // Returns an empty path when opening fails or fewer bytes than given are written. The QFile
    // closes on return, so the content is on disk before the import opens the path.
    QString writeFile(const QString &name, const QByteArray &content)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return QString();
        return path;
    }

    int poolArticles()
    {
        return db.count(QStringLiteral("Article"), QStringLiteral(" WHERE AssortmentId = ?"), {db.uuid(poolId)});
    }

    struct Run
    {
        // -1 is neither Accepted (1) nor Rejected (0), so a run whose job never started fails the
        // result check.
        int result = -1;
        QStringList log;
        QStringList questions;
        QStringList listedErrors;
        QString buttonTextAtEnd;
        int mainValue = 0;
        int mainMaximum = 0;
        QString title;
    };

    Run runImport(const QString &path, const QStringList &answers, bool abortAtQuestion)
    {
        Run run;
        OV_ImportXMLController controller;
        controller.setClientId(clientId);
        controller.setPoolId(poolId);
        controller.setDbConnection(db.connection);
        const QUuid job = controller.importFile(path, Xsd_Info::current());
        if (job.isNull())
            return run;
        OV_ImportProgressDialog dialog(&controller);
        dialog.setJob(job);
        dialog.setWindowFlags(Qt::Window);
        run.title = dialog.windowTitle();
        // Made before exec(), because its timer has to be running once the dialog blocks. Declared
        // after the dialog, it is also destroyed first.
        ImportUser user(&dialog, answers, abortAtQuestion);
        // Backstop for a job that never ends: after 60 seconds the dialog is told to reject. With
        // the dialog as context, the shot is dropped if the dialog goes first.
        QTimer::singleShot(60000, &dialog, &QDialog::reject);
        run.result = dialog.exec();
        run.log = controller.jobLogModel(job)->stringList();
        run.questions = user.questions;
        run.listedErrors = user.listedErrors;
        run.buttonTextAtEnd = user.buttonTextAtEnd;
        auto *bar = dialog.findChild<QProgressBar *>(QStringLiteral("mainProgress"));
        run.mainValue = bar->value();
        run.mainMaximum = bar->maximum();
        return run;
    }

    static bool logHas(const QStringList &log, const QString &text)
    {
        for (const QString &line : log) {
            // Drops what stands before the first ": " and compares the start of the rest: "10:15:
            // Job started" yields "Job started". A line without that separator yields an empty
            // string and matches no text the tests look for.
            if (line.section(QStringLiteral(": "), 1).startsWith(text))
                return true;
        }
        return false;
    }

private Q_SLOTS:
    void initTestCase()
    {
        problem = db.setUp(QStringLiteral("guiimp"));
        if (problem.isEmpty() && !dir.isValid())
            problem = QStringLiteral("no temporary folder");
    }
    void init()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        OV_ImportXMLWorkerThread::setWorkerFactory([] { return new OV_ImportXMLWorker; });
        db.clear();
        clientId = QUuid::createUuid();
        poolId = QUuid::createUuid();
        QCOMPARE(db.addClient(clientId), QString());
        Orvelo_Assortment pool;
        pool.setId(poolId);
        pool.setGln(QStringLiteral("POOL"));
        pool.setClientId(clientId);
        pool.setName(QStringLiteral("Pool"));
        Orvelo_Assortment_Db_Object table;
        table.setConnection(db.connection);
        QVERIFY2(table.insertAssortment(pool), qPrintable(table.lastError()));
    }
    void cleanupTestCase() { db.tearDown(); }

    // A clean file: no question, the job's log fills the list, both bars end
    // full and the button turns into "Close dialog", which accepts.
    void followsTheJobToItsEnd()
    {
        // The name holds spaces, an umlaut and a character outside the Basic Multilingual Plane,
        // so the path has to survive as full Unicode.
        const QString path = writeFile(QStringLiteral("Katalog Ölmühle 🛢.xml"), exchangeFile({}, kArticles));
        const Run run = runImport(path, {}, false);
        QCOMPARE(run.result, int(QDialog::Accepted));
        QCOMPARE(run.title, QStringLiteral("Orvelo® Itemvault - Import Progress"));
        QVERIFY(run.questions.isEmpty());
        QCOMPARE(run.buttonTextAtEnd, QStringLiteral("Close dialog"));
        // A run that never started would pass here with 0 equal to 0; the result compared above
        // rules that out.
        QCOMPARE(run.mainValue, run.mainMaximum);
        QVERIFY2(logHas(run.log, QStringLiteral("Job started")), qPrintable(run.log.join(u'\n')));
        QVERIFY2(logHas(run.log, QStringLiteral("job ")), qPrintable(run.log.join(u'\n')));
        QCOMPARE(poolArticles(), int(kArticles.size()));
    }

    // An article with a bad EAN: the error list names it, then "Continue?"
    // decides; the worker waits for the answer.
    void errorPrompt_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("imported");
        QTest::addColumn<bool>("aborted");
        // Three articles go in and the middle one is bad, so Yes leaves 2.
        QTest::newRow("Yes imports the good articles") << QStringLiteral("Yes") << 2 << false;
        QTest::newRow("No imports nothing") << QStringLiteral("No") << 0 << true;
    }
    void errorPrompt()
    {
        QFETCH(QString, answer);
        QFETCH(int, imported);
        QFETCH(bool, aborted);
        const QString bad = withWrongCheckDigit(kArticles.at(1).ean);
        const QList<Article> articles{kArticles.at(0), {bad, QStringLiteral("Prüfziffer falsch")}, kArticles.at(2)};
        const QString path = writeFile(QStringLiteral("fehler.xml"), exchangeFile({}, articles));
        const Run run = runImport(path, {answer}, false);
        QCOMPARE(run.result, int(QDialog::Accepted));
        QCOMPARE(run.questions, QStringList{QStringLiteral("Error|Continue?")});
        bool named = false;
        for (const QString &line : run.listedErrors)
            named = named || line.contains(bad);
        QVERIFY2(named, qPrintable(run.listedErrors.join(u'\n')));
        QCOMPARE(poolArticles(), imported);
        QCOMPARE(logHas(run.log, QStringLiteral("Import aborted ...")), aborted);
    }

    // "Abort import" while the worker waits: the job goes on to its next
    // step, stops there and takes back what it wrote.
    void abortRollsBack()
    {
        const QString bad = withWrongCheckDigit(kArticles.at(1).ean);
        const QList<Article> articles{kArticles.at(0), {bad, QStringLiteral("x")}, kArticles.at(2)};
        const QString path = writeFile(QStringLiteral("abbruch.xml"), exchangeFile({}, articles));
        // The answer is Yes on purpose: with No, an empty Article table could come from the
        // refusal instead of the abort.
        const Run run = runImport(path, {QStringLiteral("Yes")}, true);
        QCOMPARE(run.result, int(QDialog::Accepted));
        QVERIFY2(logHas(run.log, QStringLiteral("Import cancelled, nothing was written.")), qPrintable(run.log.join(u'\n')));
        QCOMPARE(db.count(QStringLiteral("Article")), 0);
        // The one row left is the pool that init inserted, so the rollback must not reach what was
        // there before the job.
        QCOMPARE(db.count(QStringLiteral("Assortments")), 1);
    }
};

IV_TEST_CLASS(TestImportProgressDialog)
#include "tst_import_progress_dialog.moc"
